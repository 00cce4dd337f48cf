// The main window's game files: open, save and save as, the overwrite question of its save
// dialogs, and what it stores when it closes.
#include "app/formboard.h"
#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "gamefile/fileio.h"
#include "gamefile/gamerecord.h"
#include "platform/dialogs.h"
#include "platform/sjisconv.h"
#include "settings/settings.h"

#include <QComboBox>
#include <QLineEdit>

#include <filesystem>

namespace {

const QString GameFilter = QStringLiteral("棋譜ﾌｧｲﾙ(*.vgr)|*.vgr");
const char* const GameExt = "vgr";

std::vector<std::string> Items(const QComboBox* box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i)
        items.push_back(EntryBytes(box->itemText(i), box->itemData(i, SjisBytesRole)));
    return items;
}

// Replaces the items and keeps the text typed in the box.
void SetItems(QComboBox* box, const std::vector<std::string>& items)
{
    const QString text = box->currentText();
    box->clear();
    for (const auto& item : items) {
        box->addItem(FromSjis(item));
        box->setItemData(box->count() - 1, KeptBytes(item), SjisBytesRole);
    }
    ShowFromStart(box, text);
}

// The box's text as bytes; a text that is one of its entries as shown takes that entry's bytes,
// so a name picked from the list is stored as the list holds it.
std::string BoxText(const QComboBox* box)
{
    const QString text = box->currentText();
    const int entry = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return entry >= 0 ? EntryBytes(text, box->itemData(entry, SjisBytesRole)) : ToSjis(text);
}

void Warn(QWidget* owner, const QString& text)
{
    AppDialogs().MessageBox(text, QStringLiteral("Velmora"), MsgIcon::Warning, MsgButtons::Ok,
                            owner);
}

bool FileExists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

std::vector<std::string> TFormBoard::GetPlayerList() const
{
    return Items(blackPlayerBox);
}
std::vector<std::string> TFormBoard::GetPlaceList() const
{
    return Items(placeBox);
}

void TFormBoard::SetPlayerList(const std::vector<std::string>& names)
{
    SetItems(blackPlayerBox, names);
    SetItems(whitePlayerBox, names);
}

void TFormBoard::SetPlaceList(const std::vector<std::string>& names)
{
    SetItems(placeBox, names);
}

void TFormBoard::TakeHeaderFromFields()
{
    Session->SetHeaderFromUser({ToSjis(dateField->text()), BoxText(placeBox),
                                BoxText(blackPlayerBox), BoxText(whitePlayerBox)});
}

bool TFormBoard::SaveGame(const std::string& path)
{
    TakeHeaderFromFields();
    const TGameHeader& h = Session->Header();
    GameHeaderTexts texts{h.Date, h.Place, h.Black, h.White};
    if (!WriteGameFile(path, *Engine, texts)) return false;
    Folders.Save = FolderOfPath(path);
    Session->SetCurrentFile(path);
    if (AutoSave) {
        std::vector<std::string> places = GetPlaceList(), players = GetPlayerList();
        MoveSavedNamesToTop(places, players, texts);
        SetPlaceList(places);
        SetPlayerList(players);
        ShowGameHeader(dateField->text(), FromSjis(texts.PlaceText), FromSjis(texts.BlackName),
                       FromSjis(texts.WhiteName));
    }
    return true;
}

bool TFormBoard::LoadGame(const std::string& path)
{
    GameRecordFile record;
    if (!ReadGameFile(path, record)) return false;
    Session->ReplaceGame([&](TGameBoard& board) { ApplyGameRecord(record, board); });
    Session->SetHeader({record.Texts.DateText, record.Texts.PlaceText, record.Texts.BlackName,
                        record.Texts.WhiteName});
    Redraw();
    Folders.Load = FolderOfPath(path);
    Session->SetCurrentFile(path);
    return true;
}

bool TFormBoard::OpenGameFile(const std::string& path)
{
    if (!LoadGame(path)) return false;
    show();
    raise();
    activateWindow();
    return true;
}

bool TFormBoard::ConfirmOverwrite(const std::string& chosen, const std::string& defaultExt)
{
    std::string path = chosen;
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.find('.') == std::string::npos && !defaultExt.empty()) path += "." + defaultExt;
    if (!FileExists(path)) return true;
    const QString text =
        FromNativePath(path) + QStringLiteral("\nこのファイルは既に存在します。\n上書きしますか？");
    return AppDialogs().MessageBox(text, QStringLiteral("Velmora"), MsgIcon::Warning,
                                   MsgButtons::YesNo, this) != MsgResult::No;
}

void TFormBoard::OpenCommandLineFile(int argc, char** argv)
{
    // The name as the system handed it over, byte for byte: decoded into a QString it would lose
    // every byte that is not UTF-8, and a game from a Windows archive often has a Shift-JIS name.
    if (argc < 2 || argv[1] == nullptr) return;
    if (!LoadGame(argv[1]))
        Warn(this, QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
}

void TFormBoard::ActLoadExecute()
{
    FileDialogOptions options;
    options.Filter = GameFilter;
    options.DefaultExt = GameExt;
    options.InitialDir = Folders.Load;
    // OpenDialog1CanClose: only a file that exists may be chosen.
    options.CanClose = [](const std::string& path) { return FileExists(path); };
    const auto path = AppDialogs().OpenFile(options, this);
    if (!path) return;
    if (!LoadGame(*path))
        Warn(this, QStringLiteral("ファイルにアクセスできないか、不正なファイルです"));
}

void TFormBoard::ActSaveAsExecute()
{
    FileDialogOptions options;
    options.Filter = GameFilter;
    options.DefaultExt = GameExt;
    options.InitialDir = Folders.Save;
    // SaveDialog1CanClose.
    options.CanClose = [this](const std::string& path) { return ConfirmOverwrite(path, GameExt); };
    const auto path = AppDialogs().SaveFile(options, this);
    if (!path) return;
    if (!SaveGame(*path)) Warn(this, QStringLiteral("ファイルにアクセスできません"));
}

void TFormBoard::ActSaveExecute()
{
    if (Session->CurrentFile().empty()) {
        ActSaveAsExecute();
        return;
    }
    if (!SaveGame(Session->CurrentFile()))
        Warn(this, QStringLiteral("ファイルにアクセスできません"));
}

void TFormBoard::SaveAtClose()
{
    // A program folder that cannot be written loses these silently; the program still closes.
    SaveNameList(PlaceFile, GetPlaceList());
    SaveNameList(PlayerFile, GetPlayerList());
    // One replacement of the settings file for all of them.
    profile::Document ini = profile::Document::Load(IniFile);
    settings::AutoSaveData.Write(ini, AutoSave);
    settings::Guide.Write(ini, Engine->GetGuide());
    settings::BoardColor.Write(ini, Engine->GetBoardColor());
    settings::Analysis.Write(ini, AnalysisOn());
    settings::AnalysisEmpties.Write(ini, AnalysisEmpties);
    settings::AnalysisEmpties10.Write(ini, AnalysisEmpties10);
    settings::LoadDir.Write(ini, Folders.Load);
    settings::SaveDir.Write(ini, Folders.Save);
    settings::AplDir.Write(ini, Folders.Applet);
    settings::BmpDir.Write(ini, Folders.Bitmap);
    ini.Save();
}
