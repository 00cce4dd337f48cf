#include "gamefile/filecommands.h"

#include "engine/boardstring.h"
#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "gamefile/fileio.h"
#include "gamefile/gamerecord.h"
#include "gamefile/sessionfiles.h"
#include "gamefile/transcript.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/fileprompts.h"

#include <filesystem>

namespace {

const QString GameFilter = QStringLiteral("棋譜ﾌｧｲﾙ(*.vgr)|*.vgr");
const char* const GameExt = "vgr";

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

TFileCommands::TFileCommands(TGameSession& session, TFileWindow& window)
    : Session(session), Window(window)
{
}

bool TFileCommands::Save(const std::string& path)
{
    Window.TakeHeaderFromFields();
    if (!SaveGameFile(Session, path)) return false;
    Window.DialogFolders().Save = FolderOfPath(path);
    const TGameHeader& h = Session.Header();
    GameHeaderTexts texts{h.Date, h.Place, h.Black, h.White};
    if (Window.GetAutoSave()) {
        std::vector<std::string> places = Window.GetPlaceList(), players = Window.GetPlayerList();
        MoveSavedNamesToTop(places, players, texts);
        Window.SetPlaceList(places);
        Window.SetPlayerList(players);
        // A name typed in another letter case is kept as the list spells it.
        Session.SetHeaderFromUser({h.Date, texts.PlaceText, texts.BlackName, texts.WhiteName});
        Window.ShowHeader();
    }
    return true;
}

bool TFileCommands::Load(const std::string& path)
{
    if (!LoadGameFile(Session, path)) return false;
    Window.Redraw();
    Window.DialogFolders().Load = FolderOfPath(path);
    return true;
}

void TFileCommands::OpenCommandLineFile(int argc, char** argv)
{
    if (argc < 2 || argv[1] == nullptr) return;
    if (!Load(argv[1])) WarnUnreadableGame(Window.DialogOwner());
}

void TFileCommands::Open()
{
    FileDialogOptions options;
    options.Filter = GameFilter;
    options.DefaultExt = GameExt;
    options.InitialDir = Window.DialogFolders().Load;
    // OpenDialog1CanClose: only a file that exists may be chosen.
    options.CanClose = [](const std::string& path) { return FileExists(path); };
    const auto path = AppDialogs().OpenFile(options, Window.DialogOwner());
    if (!path) return;
    if (!Load(*path)) WarnUnreadableGame(Window.DialogOwner());
}

void TFileCommands::SaveAs()
{
    FileDialogOptions options;
    options.Filter = GameFilter;
    options.DefaultExt = GameExt;
    options.InitialDir = Window.DialogFolders().Save;
    // SaveDialog1CanClose.
    QWidget* owner = Window.DialogOwner();
    options.CanClose = [owner](const std::string& path) {
        return ConfirmOverwrite(path, GameExt, owner);
    };
    const auto path = AppDialogs().SaveFile(options, owner);
    if (!path) return;
    if (!Save(*path)) WarnUnwritable(owner);
}

void TFileCommands::SaveCurrent()
{
    if (Session.CurrentFile().empty()) {
        SaveAs();
        return;
    }
    if (!Save(Session.CurrentFile())) WarnUnwritable(Window.DialogOwner());
}

void TFileCommands::CopyTranscript()
{
    // The items are disabled in edit mode, where the engine's record is not the game on show.
    if (Session.InEditMode()) return;
    SetClipboardText(TranscriptText(Session.Engine()));
}

void TFileCommands::Paste()
{
    if (Session.InEditMode()) return;
    // A board line is a position to set up on its board, as the board editor's OK does; no
    // transcript can look like one, since X and O name no column. A clipboard without text reads
    // as an empty text: nothing is played, and the game is still shown at its last position with
    // no file of its own, as after any paste.
    const TPasted pasted = PasteText(Session, ClipboardText().value_or(""));
    if (pasted.Moves.HeaderFound)
        Window.ShowPlayerNames(pasted.Moves.BlackName, pasted.Moves.WhiteName);
    Window.Redraw();
    // The reading is lenient: what it could not use is told, not asked about.
    if (pasted.BoardLine) return;
    if (pasted.Moves.LabelsRead == 0)
        Window.ShowNote(QStringLiteral("貼り付けた文字に棋譜が見つかりませんでした"));
    else if (pasted.Moves.LabelsSkipped() > 0)
        Window.ShowNote(
            QStringLiteral("%1 個の手を読み飛ばしました").arg(pasted.Moves.LabelsSkipped()));
}

void TFileCommands::CopyBoard()
{
    if (Session.InEditMode()) return;
    const TGameBoard& engine = Session.Engine();
    SetClipboardText(FormatBoardText(BoardTextAt(engine, engine.GetCurrent())));
}
