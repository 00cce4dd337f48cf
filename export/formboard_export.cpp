// The main window's export commands: the replay applet's HTML page and its code on the clipboard,
// and the game diagram as an 8-bit bitmap.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "export/appletblock.h"
#include "gamefile/fileio.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/sjisconv.h"

#include <QBuffer>
#include <QByteArray>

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

void TFormBoard::MnuAppletClick()
{
    FileDialogOptions options = SaveOptions(HtmlFilter, HtmlExt, Folders.Applet);
    // SaveDialog2CanClose.
    options.CanClose = [this](const std::string& path) { return ConfirmOverwrite(path, HtmlExt); };
    const auto path = AppDialogs().SaveFile(options, this);
    if (!path) return;
    if (!WriteAppletPage(*path, AppletFile, *Engine, AppletData)) {
        // Like any unexpected failure: an error box naming the file; the folder stays as it was.
        AppDialogs().MessageBox(FromNativePath(*path) +
                                    QStringLiteral("\nファイルを作成できません。"),
                                Caption, MsgIcon::Error, MsgButtons::Ok, this);
        return;
    }
    Folders.Applet = FolderOfPath(*path);
}

void TFormBoard::Mnu_CopyAppletClick()
{
    SetClipboardText(AppletBlockText(*Engine, AppletData));
}

void TFormBoard::MnuBitMapClick()
{
    FileDialogOptions options = SaveOptions(BitmapFilter, BitmapExt, Folders.Bitmap);
    // SaveDialog3CanClose.
    options.CanClose = [this](const std::string& path) {
        return ConfirmOverwrite(path, BitmapExt);
    };
    const auto path = AppDialogs().SaveFile(options, this);
    if (!path) return;
    const int size = Engine->GetVariant() == 0 ? StandardPictureSize : LargePictureSize;
    Engine->SetImages(&boardPanels, &discSprites);
    if (!DrawDiagram(*Engine, size, exportBitmap) || !WriteBitmap(exportBitmap, *path))
        AppDialogs().MessageBox(QStringLiteral("ファイルにアクセスできません"), Caption,
                                MsgIcon::Warning, MsgButtons::Ok, this);
    // The folder is remembered even when the file could not be written.
    Folders.Bitmap = FolderOfPath(*path);
}
