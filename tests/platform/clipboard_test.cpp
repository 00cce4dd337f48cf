#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

const std::string Kaishi = "\x8A\x4A\x8E\x6E"; // "開始"
const std::string Pasu = "\x83\x70\x83\x58";   // "パス"

} // namespace

TEST(Clipboard, TextRoundTripsAsShiftJisWithCrLfLineBreaks)
{
    const std::string text = Kaishi + "\r\n" + Pasu + "\r\nF5d6";
    SetClipboardText(text);
    EXPECT_EQ(ClipboardText(), text);
    // Other programs on the desktop get ordinary lines.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("開始\nパス\nF5d6"));
}

TEST(Clipboard, TextOfOtherProgramsArrivesWithCrLfAndQuestionMarks)
{
    QGuiApplication::clipboard()->setText(QString::fromUtf8("開始\nF5\r\nd6😀"));
    EXPECT_EQ(ClipboardText(), Kaishi + "\r\nF5\r\nd6?");
}

TEST(Clipboard, NoTextIsNotEmptyText)
{
    SetClipboardText("");
    EXPECT_EQ(ClipboardText(), std::string());

    QGuiApplication::clipboard()->clear();
    EXPECT_EQ(ClipboardText(), std::nullopt);

    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    EXPECT_EQ(ClipboardText(), std::nullopt);
}
