#include "library/formselect.h"

#include "about/programicon.h"
#include "library/formlibrary.h"
#include "library/gamelibrary.h"
#include "library/libraryviews.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sjisconv.h"
#include "platform/system.h"
#include "settings/settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int ClientWidth = 513;
constexpr int ClientHeight = 380;
constexpr int FontHeight = 12;
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
const QString Caption = QStringLiteral("Velmora");
// The usual spellings, looked for when the folder holds neither in any letter case.
const char* const PlayerFileName = "Wthor.jou";
const char* const TournamentFileName = "Wthor.trn";
constexpr char Separator = '/';

std::vector<bool> SelectedRows(const QListWidget* list)
{
    std::vector<bool> selected(static_cast<size_t>(list->count()));
    for (int row = 0; row < list->count(); ++row) selected[row] = list->item(row)->isSelected();
    return selected;
}

QListWidget* ChoiceList(QWidget* parent, const char* name, QRect geometry)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    // Each click selects or deselects one more row.
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setGeometry(geometry);
    return list;
}

std::string NameFilePath(const std::string& folder, const std::string& found, const char* usual)
{
    return folder + (found.empty() ? std::string(usual) : found);
}

// Keeps the wait cursor up while the game files load.
class TBusyCursor {
public:
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

TFormSelectGame::TFormSelectGame(TFormLib* library, const std::string& settingsFile,
                                 QWidget* parent)
    : QDialog(parent), LibraryWindow(library), SettingsPath(settingsFile)
{
    setObjectName("FormSelectGame");
    setWindowTitle(QStringLiteral("ゲームの選択"));
    setWindowIcon(ProgramIcon());
    QFont font(SubstituteFontFace(ProportionalFace));
    font.setPixelSize(FontHeight);
    setFont(font);
    CreateComponents();
    setFixedSize(ClientWidth, ClientHeight);
    FormCreate();
}

TFormSelectGame::~TFormSelectGame() = default;

void TFormSelectGame::CreateComponents()
{
    auto label = [this](QLabel*& field, const char* name, const QString& text, int x, int y) {
        field = new QLabel(text, this);
        field->setObjectName(name);
        field->move(x, y);
    };
    auto button = [this](QPushButton*& field, const char* name, const QString& text, QRect at,
                         void (TFormSelectGame::*handler)()) {
        field = new QPushButton(text, this);
        field->setObjectName(name);
        field->setGeometry(at);
        field->setAutoDefault(false);
        connect(field, &QPushButton::clicked, this, handler);
    };
    // The name lists give the bottom of their height to their search boxes.
    constexpr int ListTop = 24, ListHeight = 257, FindHeight = 22, FindGap = 4;
    constexpr int NameListHeight = ListHeight - FindHeight - FindGap;
    label(Label1, "Label1", QStringLiteral("ファイル"), 8, 8);
    ListBox1 = ChoiceList(this, "ListBox1", QRect(8, ListTop, 121, ListHeight));
    label(Label2, "Label2", QStringLiteral("大会"), 137, 8);
    ListBox2 = ChoiceList(this, "ListBox2", QRect(137, ListTop, 185, NameListHeight));
    label(Label3, "Label3", QStringLiteral("プレイヤー"), 330, 8);
    ListBox3 = ChoiceList(this, "ListBox3", QRect(330, ListTop, 175, NameListHeight));
    auto chosen = [this](QLabel*& field, const char* name, const QListWidget* list) {
        field = new QLabel(this);
        field->setObjectName(name);
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Right of the list's own label, to the list's right edge.
        field->setGeometry(list->x() + 60, 6, list->width() - 60, 16);
    };
    chosen(LabelChosen1, "LabelChosen1", ListBox1);
    chosen(LabelChosen2, "LabelChosen2", ListBox2);
    chosen(LabelChosen3, "LabelChosen3", ListBox3);
    auto find = [this](QLineEdit*& field, const char* name, QListWidget* list) {
        field = new QLineEdit(this);
        field->setObjectName(name);
        field->setPlaceholderText(QStringLiteral("検索"));
        field->setClearButtonEnabled(true);
        field->setGeometry(list->x(), list->y() + list->height() + FindGap, list->width(),
                           FindHeight);
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this,
                [list](const QString& text) { ShowMatchingRows(list, text); });
    };
    find(EditFindTournament, "EditFindTournament", ListBox2);
    find(EditFindPlayer, "EditFindPlayer", ListBox3);
    for (QListWidget* list : {ListBox1, ListBox2, ListBox3}) {
        list->installEventFilter(this);
        connect(list, &QListWidget::itemSelectionChanged, this, &TFormSelectGame::ShowChosenCounts);
    }
    label(Label4, "Label4", QStringLiteral("ディレクトリ"), 8, 292);
    EditDir = new QLineEdit(this);
    EditDir->setObjectName("EditDir");
    EditDir->setReadOnly(true);
    EditDir->setGeometry(8, 308, 417, 22);
    button(BtnChDir, "BtnChDir", QStringLiteral("変更"), QRect(433, 307, 72, 24),
           &TFormSelectGame::BtnChDirClick);
    button(BtnOK, "BtnOK", QStringLiteral("OK"), QRect(349, 344, 75, 25),
           &TFormSelectGame::BtnOKClick);
    button(BtnCancel, "BtnCancel", QStringLiteral("キャンセル"), QRect(430, 344, 75, 25),
           &TFormSelectGame::BtnCancelClick);
    BtnOK->setDefault(true);
}

void TFormSelectGame::FormCreate()
{
    const std::string programFolder = AppSystem().ProgramFolder() + Separator;
    if (SettingsPath.empty())
        SettingsPath = AppSystem().Folders().UserFile(settings::SettingsFileName);
    DataDir = settings::DataDir.Read(SettingsPath, programFolder);
    RefreshLists();
}

void TFormSelectGame::RefreshLists()
{
    EditDir->setText(FromNativePath(DataDir));
    if (DataDir.empty() || DataDir.back() != Separator) DataDir += Separator;

    const TWthorFiles found = FindWthorFiles(DataDir);
    PlayerNamesPath = NameFilePath(DataDir, found.PlayerFile, PlayerFileName);
    TournamentNamesPath = NameFilePath(DataDir, found.TournamentFile, TournamentFileName);

    GameFiles = found.GameFiles;
    ListBox1->clear();
    for (const std::string& file : GameFiles) ListBox1->addItem(FromNativePath(file));

    // A name file cut short still lists the names before the cut.
    TGameLibrary names;
    names.LoadPlayers(PlayerNamesPath);
    names.LoadTournaments(TournamentNamesPath);
    FillNameList(ListBox3, names.GetPlayers(), PlayerOrder);
    FillNameList(ListBox2, names.GetTournaments(), TournamentOrder);

    BtnOK->setEnabled(ListBox1->count() > 0 && ListBox2->count() > 0 && ListBox3->count() > 0);
    ShowMatchingRows(ListBox2, EditFindTournament->text());
    ShowMatchingRows(ListBox3, EditFindPlayer->text());
    ShowChosenCounts();
}

void TFormSelectGame::ShowMatchingRows(QListWidget* list, const QString& text)
{
    const QString wanted = text.trimmed();
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setHidden(!wanted.isEmpty() &&
                                   !list->item(row)->text().contains(wanted, Qt::CaseInsensitive));
}

void TFormSelectGame::ShowChosenCounts()
{
    // No row chosen takes every one.
    for (const auto& [list, label] :
         {std::pair{ListBox1, LabelChosen1}, std::pair{ListBox2, LabelChosen2},
          std::pair{ListBox3, LabelChosen3}}) {
        const qsizetype chosen = list->selectedItems().size();
        label->setText(chosen == 0 ? QStringLiteral("全て")
                                   : QStringLiteral("%1 件選択").arg(chosen));
    }
}

bool TFormSelectGame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // Enter in a search box finds; it does not confirm the dialog.
    if (watched == EditFindTournament || watched == EditFindPlayer)
        return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto* list = qobject_cast<QListWidget*>(watched);
    if (!list) return QDialog::eventFilter(watched, event);
    const bool searching = TypedInto == list && LastTyped.isValid() &&
                           LastTyped.elapsed() < QApplication::keyboardInputInterval();
    if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier && searching) {
        list->keyboardSearch(QStringLiteral(" "));
        LastTyped.restart();
        return true;
    }
    if (key->key() != Qt::Key_Space && !key->text().isEmpty() && key->text().at(0).isPrint()) {
        TypedInto = list;
        LastTyped.restart();
    }
    return QDialog::eventFilter(watched, event);
}

void TFormSelectGame::FillNameList(QListWidget* list, const std::vector<TNameEntry>& names,
                                   std::vector<int32_t>& order)
{
    order = NameOrder(names, CompareShownText);
    list->clear();
    QStringList rows;
    rows.reserve(static_cast<qsizetype>(order.size()));
    for (const int32_t number : order) rows << WthorText(names[number].Name);
    list->addItems(rows);
}

void TFormSelectGame::BtnChDirClick()
{
    const std::optional<std::string> folder = AppDialogs().BrowseFolder(QString(), {}, this);
    if (!folder) return;
    DataDir = *folder;
    RefreshLists();
}

bool TFormSelectGame::BuildLibrary(QString& failure)
{
    if (!Library->LoadPlayers(PlayerNamesPath)) {
        failure = QStringLiteral("プレイヤデータを読み込めません");
        return false;
    }
    if (!Library->LoadTournaments(TournamentNamesPath)) {
        failure = QStringLiteral("大会データを読み込めません");
        return false;
    }
    ApplyNameSelection(TournamentOrder, SelectedRows(ListBox2), [this](int number, bool chosen) {
        Library->SelectTournament(number, chosen);
    });
    ApplyNameSelection(PlayerOrder, SelectedRows(ListBox3),
                       [this](int number, bool chosen) { Library->SelectPlayer(number, chosen); });
    const TBusyCursor busy;
    for (const std::string& file : FilesToLoad(GameFiles, SelectedRows(ListBox1))) {
        if (!Library->LoadGames(DataDir + file)) {
            failure = QStringLiteral("ファイルが不正です\n") + FromNativePath(DataDir + file);
            return false;
        }
    }
    // Looking up a position is then a search, whatever the library holds.
    Library->BuildPositionIndex();
    return true;
}

void TFormSelectGame::BtnOKClick()
{
    Library = std::make_unique<TGameLibrary>();
    QString failure;
    if (!BuildLibrary(failure)) {
        Library.reset();
        Inform(failure);
        return;
    }
    if (Library->GetGameCount() == 0) {
        Library.reset();
        Inform(QStringLiteral("該当するデータがありません"));
        return;
    }
    settings::DataDir.Write(SettingsPath, DataDir);
    if (LibraryWindow) {
        LibraryWindow->SetLibrary(std::move(Library));
        LibraryWindow->show();
        LibraryWindow->raise();
    }
    Library.reset();
    accept();
}

void TFormSelectGame::BtnCancelClick()
{
    reject();
}

void TFormSelectGame::Inform(const QString& text)
{
    AppDialogs().MessageBox(text, Caption, MsgIcon::NoIcon, MsgButtons::Ok, this);
}
