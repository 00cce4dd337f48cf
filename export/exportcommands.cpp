#include "export/exportcommands.h"

#include "engine/gameboard.h"
#include "export/appletblock.h"
#include "gamefile/fileio.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/fileprompts.h"
#include "platform/sjisconv.h"

#include <QBuffer>
#include <QByteArray>

#include <cstring>
#include <string_view>

namespace {

const QString HtmlFilter = QStringLiteral("HTMLﾌｧｲﾙ(*.html;*.htm)|*.html;*.htm");
const char* const HtmlExt = "html";
const QString BitmapFilter = QStringLiteral("ﾋﾞｯﾄﾏｯﾌﾟ(*.bmp)|*.bmp");
const char* const BitmapExt = "bmp";
const QString Caption = QStringLiteral("Velmora");
// The diagram covers the label margins and the grid with its last line, not the margins beyond.
constexpr int StandardPictureSize = 253;
constexpr int LargePictureSize = 309;

// The picture at the shown position with every later move numbered, reduced to the colours of
// image (the 256-colour palette the window prepared) and stored in it.
bool DrawDiagram(const TGameBoard& engine, int size, QImage& image)
{
    TCanvas picture(size, size);
    engine.DrawNumbered(picture);
    // Qt maps every pixel to its nearest palette entry, without dithering.
    QImage reduced =
        picture.GetImage().convertToFormat(QImage::Format_Indexed8, image.colorTable());
    if (reduced.isNull() || reduced.width() != size) return false;
    // The writer stores whole rows, the bytes that pad them to 4 too; Qt leaves those as the
    // memory held them, which would put stray bytes into the file.
    for (int y = 0; y < size; ++y)
        std::memset(reduced.scanLine(y) + size, 0, std::size_t(reduced.bytesPerLine() - size));
    image = std::move(reduced);
    return true;
}

// Qt's writer keeps an 8-bit image with more than 16 colours at 8 bits and stores its colour
// table as the file's palette.
bool WriteBitmap(const QImage& image, const std::string& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "BMP")) return false;
    return WriteFileReplacing(path, std::string_view(bytes.constData(), bytes.size()));
}

FileDialogOptions SaveOptions(const QString& filter, const char* ext, const std::string& folder)
{
    FileDialogOptions options;
    options.Filter = filter;
    options.DefaultExt = ext;
    options.InitialDir = folder;
    return options;
}

} // namespace

TExportCommands::TExportCommands(TGameSession& session, TExportWindow& window)
    : Session(session), Window(window)
{
    // The 256-colour picture for bitmap export: the 6 x 6 x 6 colour cube, then black.
    Picture = QImage(1, 1, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    for (int i = 0; i < 216; ++i)
        palette[i] = qRgb((i / 36) * 51, ((i / 6) % 6) * 51, (i % 6) * 51);
    Picture.setColorTable(palette);
    Picture.fill(0);
}

void TExportCommands::AppletPage()
{
    QWidget* owner = Window.DialogOwner();
    FileDialogOptions options = SaveOptions(HtmlFilter, HtmlExt, Window.DialogFolders().Applet);
    // SaveDialog2CanClose.
    options.CanClose = [owner](const std::string& path) {
        return ConfirmOverwrite(path, HtmlExt, owner);
    };
    const auto path = AppDialogs().SaveFile(options, owner);
    if (!path) return;
    if (!WriteAppletPage(*path, Window.AppletTemplateFile(), Session.Engine(),
                         Window.GetAppletData())) {
        // Like any unexpected failure: an error box naming the file; the folder stays as it was.
        AppDialogs().MessageBox(FromNativePath(*path) +
                                    QStringLiteral("\nファイルを作成できません。"),
                                Caption, MsgIcon::Error, MsgButtons::Ok, owner);
        return;
    }
    Window.DialogFolders().Applet = FolderOfPath(*path);
}

void TExportCommands::CopyApplet()
{
    SetClipboardText(AppletBlockText(Session.Engine(), Window.GetAppletData()));
}

void TExportCommands::Bitmap()
{
    QWidget* owner = Window.DialogOwner();
    FileDialogOptions options = SaveOptions(BitmapFilter, BitmapExt, Window.DialogFolders().Bitmap);
    // SaveDialog3CanClose.
    options.CanClose = [owner](const std::string& path) {
        return ConfirmOverwrite(path, BitmapExt, owner);
    };
    const auto path = AppDialogs().SaveFile(options, owner);
    if (!path) return;
    TGameBoard& engine = Session.Engine();
    const int size = engine.GetVariant() == 0 ? StandardPictureSize : LargePictureSize;
    Window.LendBoardImages(engine);
    if (!DrawDiagram(engine, size, Picture) || !WriteBitmap(Picture, *path))
        AppDialogs().MessageBox(QStringLiteral("ファイルにアクセスできません"), Caption,
                                MsgIcon::Warning, MsgButtons::Ok, owner);
    // The folder is remembered even when the file could not be written.
    Window.DialogFolders().Bitmap = FolderOfPath(*path);
}
