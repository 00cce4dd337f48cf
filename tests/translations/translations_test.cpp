#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// The English translation file against the texts in the sources: every text the windows show has
// a finished translation, no translation is left for a text the sources no longer have, and each
// translation keeps what the program fills in or acts on (placeholders, the menu accelerator, the
// file patterns of a file filter).

namespace {

const QString CommittedFile = QStringLiteral(VELMORA_SOURCE_DIR "/translations/velmora_en.ts");

struct Message {
    QString Context, Source, Translation, Type;
};

std::vector<Message> ReadMessages(const QString& path)
{
    std::vector<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    Message current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            current = Message{context, {}, {}, {}};
        } else if (name == QLatin1String("source")) {
            current.Source = xml.readElementText();
        } else if (name == QLatin1String("translation")) {
            current.Type = xml.attributes().value(QLatin1String("type")).toString();
            current.Translation = xml.readElementText();
            messages.push_back(current);
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return messages;
}

std::string Name(const Message& m)
{
    return m.Context.toStdString() + " \"" + m.Source.toStdString() + "\"";
}

QSet<QString> Matches(const QString& text, const QRegularExpression& pattern)
{
    QSet<QString> found;
    for (auto it = pattern.globalMatch(text); it.hasNext();) found.insert(it.next().captured());
    return found;
}

// The letter after a single "&", or an empty text; "&&" is a plain ampersand.
int AcceleratorCount(const QString& text)
{
    int count = 0;
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        if (!text[i + 1].isSpace()) ++count;
    }
    return count;
}

// The pattern parts of a "description|patterns|description|patterns" file filter.
QStringList FilterPatterns(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    QStringList patterns;
    for (int i = 1; i < parts.size(); i += 2) patterns << parts[i];
    return patterns;
}

} // namespace

TEST(EnglishTranslation, EveryTextOfTheSourcesHasAFinishedTranslationAndNoneIsLeftOver)
{
    // Given the committed file brought up to date with the sources as a developer would, in a
    // copy: a text added to the sources comes in unfinished, one taken out goes away.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString updated = dir.filePath(QStringLiteral("velmora_en.ts"));
    ASSERT_TRUE(QFile::copy(CommittedFile, updated));
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LUPDATE"), QStringLiteral(VELMORA_LUPDATE));
    update.setProcessEnvironment(env);
    update.start(QStringLiteral("bash"),
                 {QStringLiteral(VELMORA_SOURCE_DIR "/scripts/update-translations.sh"), updated});
    ASSERT_TRUE(update.waitForFinished(120000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAll().toStdString();

    const std::vector<Message> committed = ReadMessages(CommittedFile);
    const std::vector<Message> fromSources = ReadMessages(updated);
    ASSERT_GT(fromSources.size(), 200u); // the windows' texts were found at all

    std::map<std::pair<QString, QString>, int> inCommitted;
    for (const Message& m : committed) ++inCommitted[{m.Context, m.Source}];
    for (const Message& m : fromSources) {
        EXPECT_TRUE(m.Type.isEmpty() && !m.Translation.isEmpty())
            << Name(m) << " has no finished translation (type \"" << m.Type.toStdString()
            << "\"): translate it in translations/velmora_en.ts (scripts/update-translations.sh)";
        inCommitted.erase({m.Context, m.Source});
    }
    for (const auto& [key, count] : inCommitted)
        ADD_FAILURE() << key.first.toStdString() << " \"" << key.second.toStdString()
                      << "\" is translated but no longer in the sources";
    for (const Message& m : committed) EXPECT_NE(m.Type, QLatin1String("vanished")) << Name(m);
}

TEST(EnglishTranslation, KeepsPlaceholdersAcceleratorsLineBreaksAndFilePatterns)
{
    const QRegularExpression placeholder(QStringLiteral("%\\d+"));
    const std::vector<Message> messages = ReadMessages(CommittedFile);
    ASSERT_FALSE(messages.empty());
    for (const Message& m : messages) {
        EXPECT_EQ(Matches(m.Source, placeholder), Matches(m.Translation, placeholder)) << Name(m);
        EXPECT_EQ(AcceleratorCount(m.Source), AcceleratorCount(m.Translation)) << Name(m);
        EXPECT_EQ(m.Source.count(QLatin1Char('\n')), m.Translation.count(QLatin1Char('\n')))
            << Name(m);
        if (m.Source.contains(QLatin1Char('|'))) {
            EXPECT_EQ(FilterPatterns(m.Source), FilterPatterns(m.Translation)) << Name(m);
        }
    }
}

TEST(EnglishTranslation, TheHelpersTellAFaultyEntryFromASoundOne)
{
    // The counting helpers the check above relies on, on the cases it must tell apart.
    EXPECT_EQ(AcceleratorCount(QStringLiteral("開く(&O)")), 1);
    EXPECT_EQ(AcceleratorCount(QStringLiteral("Fish && Chips")), 0);
    EXPECT_EQ(AcceleratorCount(QStringLiteral("Open")), 0);
    EXPECT_EQ(FilterPatterns(QStringLiteral("a(*.db)|*.db|b(*.*)|*.*")),
              (QStringList{QStringLiteral("*.db"), QStringLiteral("*.*")}));
    EXPECT_NE(FilterPatterns(QStringLiteral("Game file|*.vgr")),
              FilterPatterns(QStringLiteral("Game file|*.vg")));
}
