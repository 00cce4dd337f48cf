#include "app/formboard.h"

#include "about/aboutbox.h"
#include "about/programicon.h"
#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "engine/boardview.h"
#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "gamefile/formfileinfo.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "platform/clipboard.h"
#include "platform/fileprompts.h"
#include "platform/sjisconv.h"
#include "platform/system.h"
#include "platform/toolbaricons.h"
#include "problems/formsolitaire.h"
#include "settings/appletsettings.h"
#include "settings/formopt.h"
#include "settings/settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t WindowColour = 0xCCFFFF;
constexpr int BoardLeft = 8;
constexpr int BoardTop = 36;
constexpr int PanelWidth = 153;
constexpr int Gap = 8;
constexpr int CellSize = 28;
constexpr int ToolBarHeight = 28;
// The move list shows at least this many lines: with rows a whole line of the font high, the
// board's height alone would leave room for only three or four of them.
constexpr int MinimumListLines = 8;
constexpr int FieldHeight = 22;
constexpr int TaskLineHeight = 24;
// The analysis' status line over the board's bottom margin.
constexpr int StatusHeight = 22;
constexpr int StatusBottomGap = 3;
constexpr int FieldGap = 2;        // between a field and the next label
constexpr int MaxHeaderBytes = 63; // the header fields of a game file hold 63 bytes
const QString FixedFace = QStringLiteral("ＭＳ ゴシック");
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
// The date goes into the game file with the header, so it is written the same in every language.
const char* const Weekdays[7] = {"日", "月", "火", "水", "木", "金", "土"};

QFont ProgramFont(const QString& face, int height)
{
    QFont font(SubstituteFontFace(face));
    font.setPixelSize(height);
    return font;
}

QString Qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QPalette WindowPalette()
{
    QPalette pal;
    pal.setColor(QPalette::Window, QColor(ColorRefToRgb(WindowColour)));
    return pal;
}

// The pass and start lines in the windows' language; a move line is its number and square alone.
QString PassLineShown(int index)
{
    return TFormBoard::tr("%1:パス").arg(index, 2);
}

QString StartLineShown()
{
    return TFormBoard::tr("開始");
}

QString LineShown(const TGameSession& session, int line)
{
    switch (session.Lines()[line].LineKind) {
    case TMoveLine::Pass:
        return PassLineShown(line);
    case TMoveLine::Start:
        return StartLineShown();
    case TMoveLine::Move:
        break;
    }
    return Qs(session.LineText(line));
}

// The size of every line of the move list: as wide as the widest line the list can hold (the
// numbers go up to its capacity, the squares to J10, beside the pass lines) and as high as its
// font's lines, with the style's margins around the text.
QSize MoveLineExtent(const QListWidget* list)
{
    const QFontMetrics fm(list->font());
    const int last = MaxMoveLines - 1;
    int widest = 0;
    for (const QString& line :
         {Qs(MoveLineText(last, "J10")), PassLineShown(last), StartLineShown()})
        widest = std::max(widest, fm.horizontalAdvance(line));
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return {widest + 2 * margin, fm.height()};
}

// The turn marker: a blue circle in a 12 x 17 box.
QPixmap TurnMarker(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(Qt::blue);
    const int d = std::min(w, h) - 1;
    p.drawEllipse(QRect((w - 1 - d) / 2, (h - 1 - d) / 2, d, d));
    return pm;
}

// A menu item bound to an action: it keeps its own name, caption and enabled state (edit mode
// disables items, not actions) and runs the action.
QAction* BoundItem(QMenu* menu, const char* name, const QString& caption, QAction* action)
{
    auto* item = menu->addAction(caption);
    item->setObjectName(name);
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    return item;
}

QAction* Item(QMenu* menu, const char* name, const QString& caption)
{
    auto* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QMenu* SubMenu(QWidget* parent, const char* name, const QString& caption)
{
    auto* menu = new QMenu(caption, parent);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    return menu;
}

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

} // namespace

QString DateText(int year, int month, int day, int weekday)
{
    return QString::asprintf("%04d/%02d/%02d(", year, month, day) +
           QString::fromUtf8(Weekdays[((weekday % 7) + 7) % 7]) + QStringLiteral(")");
}

void ShowFromStart(QComboBox* box, const QString& text)
{
    box->setEditText(text);
    box->lineEdit()->setCursorPosition(0);
}

void TFormBoard::ShowGameHeader(const QString& date, const QString& place, const QString& black,
                                const QString& white)
{
    dateField->setText(date);
    dateField->setCursorPosition(0);
    ShowFromStart(placeBox, place);
    ShowFromStart(blackPlayerBox, black);
    ShowFromStart(whitePlayerBox, white);
}

TFormBoard::TFormBoard(QWidget* parent, TGameSession* session)
    : QMainWindow(parent), OwnSession(session ? nullptr : std::make_unique<TGameSession>()),
      Session(session ? session : OwnSession.get()), Engine(&Session->Engine()),
      Files(*Session, *this), Edit(*Session, *this), Export(*Session, *this),
      LibraryCommands(*Session, *this), Problems(*Session, *this), Analysis(*Session, *this),
      Play(*Session, *this)
{
    setObjectName("FormBoard");
    setWindowTitle(QStringLiteral("Velmora"));
    setWindowIcon(ProgramIcon());
    setPalette(WindowPalette());
    setFont(ProgramFont(ProportionalFace, 12));

    CreateActions();
    CreateMenus();
    CreatePanels();
    CreateToolBar();

    // Construction: the window's own state and the paths of its files.
    PlayerBoxes = {blackPlayerBox, whitePlayerBox};
    ScoreLabels = {blackScoreLabel, whiteScoreLabel};
    const ProgramFolders folders = AppSystem().Folders();
    PlayerFile = folders.UserFile(PlayerFileName);
    PlaceFile = folders.UserFile(PlaceFileName);
    AppletFile = folders.PreferredFile(AppletFileName);
    IniFile = folders.UserFile(settings::SettingsFileName);
    DocumentsFolder = folders.Documents;

    FormCreate();
}

TFormBoard::~TFormBoard()
{
    Session->RemoveListener(this);
}

void TFormBoard::CreateActions()
{
    auto action = [this](QAction*& field, const char* name, const QString& caption,
                         const QString& hint) {
        field = new QAction(caption, this);
        field->setObjectName(name);
        field->setToolTip(hint.isEmpty() ? QString(caption).remove(QRegularExpression("\\(&.\\)"))
                                         : hint);
        field->setStatusTip(field->toolTip());
    };
    action(newCrossAction, "ActNewGame", tr("新規盤面"), tr("新規盤面（クロス）"));
    action(newParallelAction, "ActNewGameParalell", tr("新規盤面（パラレル）"),
           tr("新規盤面（パラレル）"));
    action(newOriginalAction, "ActNewGameOriginal", tr("新規盤面（オリジナル）"),
           tr("新規盤面（オリジナル）"));
    action(loadAction, "ActLoad", tr("開く(&O)"), {});
    action(saveAction, "ActSave", tr("保存(&S)"), {});
    action(saveAsAction, "ActSaveAs", tr("名前を付けて保存(&A)"), {});
    action(reflectWhiteLineAction, "ActReflectUp", tr("ホワイトラインを軸として反転"), {});
    action(reflectBlackLineAction, "ActReflectDown", tr("ブラックラインを軸として反転"), {});
    action(turnAction, "ActReflectCenter", tr("盤面を１８０度回転"), {});
    action(goStartAction, "ActGoStart", tr("最初の局面(&S)"), tr("最初の局面へ"));
    action(goBackAction, "ActGoBack", tr("１手戻す(&B)"), {});
    action(goForwardAction, "ActGoForward", tr("１手進む(&F)"), {});
    action(goLastAction, "ActGoLast", tr("最終局面へ(&L)"), {});
    loadAction->setIcon(ToolIcon(TToolIcon::Open));
    saveAction->setIcon(ToolIcon(TToolIcon::Save));
    newCrossAction->setIcon(ToolIcon(TToolIcon::NewCross));
    newParallelAction->setIcon(ToolIcon(TToolIcon::NewParallel));
    newOriginalAction->setIcon(ToolIcon(TToolIcon::NewOriginal));
    reflectBlackLineAction->setIcon(ToolIcon(TToolIcon::ReflectDown));
    reflectWhiteLineAction->setIcon(ToolIcon(TToolIcon::ReflectUp));
    turnAction->setIcon(ToolIcon(TToolIcon::ReflectCenter));
    goStartAction->setIcon(ToolIcon(TToolIcon::GoStart));
    goBackAction->setIcon(ToolIcon(TToolIcon::GoBack));
    goForwardAction->setIcon(ToolIcon(TToolIcon::GoForward));
    goLastAction->setIcon(ToolIcon(TToolIcon::GoLast));

    connect(loadAction, &QAction::triggered, this, &TFormBoard::ActLoadExecute);
    connect(saveAction, &QAction::triggered, this, &TFormBoard::ActSaveExecute);
    connect(saveAsAction, &QAction::triggered, this, &TFormBoard::ActSaveAsExecute);
    connect(goStartAction, &QAction::triggered, this, &TFormBoard::ActGoStartExecute);
    connect(goBackAction, &QAction::triggered, this, &TFormBoard::ActGoBackExecute);
    connect(goForwardAction, &QAction::triggered, this, &TFormBoard::ActGoForwardExecute);
    connect(goLastAction, &QAction::triggered, this, &TFormBoard::ActGoLastExecute);
    connect(reflectWhiteLineAction, &QAction::triggered, this, [this] { ReflectGame(0); });
    connect(reflectBlackLineAction, &QAction::triggered, this, [this] { ReflectGame(1); });
    connect(turnAction, &QAction::triggered, this, [this] { ReflectGame(2); });
    connect(newCrossAction, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 0); });
    connect(newParallelAction, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 1); });
    connect(newOriginalAction, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 2); });
}

void TFormBoard::CreateMenus()
{
    mainMenu = new QMenuBar(this);
    mainMenu->setObjectName("MainMenu1");
    setMenuBar(mainMenu);

    auto boardItems = [this](QMenu* menu, const char* n8, const char* n10, const char* nOct) {
        connect(Item(menu, n8, tr("スタンダード(&S)")), &QAction::triggered, this,
                [this] { StartNewGame(0, 0); });
        connect(Item(menu, n10, tr("パーフェクト(&P)")), &QAction::triggered, this,
                [this] { StartNewGame(1, 0); });
        connect(Item(menu, nOct, tr("オクト(&O)")), &QAction::triggered, this,
                [this] { StartNewGame(2, 0); });
    };

    QMenu* file = SubMenu(this, "Mnu_File", tr("ﾌｧｲﾙ(&F)"));
    newGameMenu = SubMenu(file, "NewGame", tr("新規盤面(&N)"));
    BoundItem(newGameMenu, "NewGameCross", tr("クロス(&C)"), newCrossAction);
    BoundItem(newGameMenu, "NewGameParalell", tr("パラレル(&P)"), newParallelAction);
    BoundItem(newGameMenu, "NewGameOriginal", tr("オリジナル(&O)"), newOriginalAction);
    file->addMenu(newGameMenu);
    changeBoardMenu = SubMenu(file, "ChangeBoard", tr("盤の変更(&C)"));
    boardItems(changeBoardMenu, "N8x8", "N10x10", "N10x10Oct");
    file->addMenu(changeBoardMenu);
    file->addSeparator();
    openItem = BoundItem(file, "Open1", loadAction->text(), loadAction);
    openItem->setShortcut(QKeySequence::Open);
    saveItem = BoundItem(file, "Save1", saveAction->text(), saveAction);
    saveItem->setShortcut(QKeySequence::Save);
    saveAsItem = BoundItem(file, "SaveAs", saveAsAction->text(), saveAsAction);
    saveAsItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    exportMenu = SubMenu(file, "MnuExport", tr("出力(&E)"));
    appletPageItem = Item(exportMenu, "MnuApplet", tr("Quoril用コード(&A)"));
    connect(appletPageItem, &QAction::triggered, this, &TFormBoard::MnuAppletClick);
    bitmapItem = Item(exportMenu, "MnuBitMap", tr("ビットマップ(&B)"));
    connect(bitmapItem, &QAction::triggered, this, &TFormBoard::MnuBitMapClick);
    file->addMenu(exportMenu);
    file->addSeparator();
    connect(Item(file, "MnuPlay", tr("対局(&G)...")), &QAction::triggered, this,
            &TFormBoard::MnuPlayClick);
    connect(Item(file, "MnuPlayStop", tr("対局をやめる(&Q)")), &QAction::triggered, this,
            [this] { Play.Stop(); });
    file->addSeparator();
    exitItem = Item(file, "Exit1", tr("終了(&X)"));
    exitItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(exitItem, &QAction::triggered, this, &QWidget::close);
    mainMenu->addMenu(file);

    QMenu* edit = SubMenu(this, "Mnu_Edit", tr("編集(&E)"));
    undoItem = Item(edit, "Mnu_Undo", tr("元に戻す(&U)"));
    undoItem->setShortcut(QKeySequence::Undo);
    connect(undoItem, &QAction::triggered, this, &TFormBoard::Mnu_UndoClick);
    redoItem = Item(edit, "Mnu_Redo", tr("やり直し(&Y)"));
    // Both habits: Ctrl+Shift+Z and Ctrl+Y; the menu shows the first.
    redoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redoItem, &QAction::triggered, this, &TFormBoard::Mnu_RedoClick);
    edit->addSeparator();
    // A text field that has the focus takes its own copy and paste keys first (its shortcut
    // override), so these act on the game only when the focus is elsewhere.
    copyItem = Item(edit, "Mnu_Copy", tr("棋譜をコピー(&C)"));
    copyItem->setShortcut(QKeySequence::Copy);
    connect(copyItem, &QAction::triggered, this, &TFormBoard::Mnu_CopyClick);
    pasteItem = Item(edit, "Mnu_Paste", tr("棋譜を貼り付け(&P)"));
    pasteItem->setShortcut(QKeySequence::Paste);
    connect(pasteItem, &QAction::triggered, this, &TFormBoard::Mnu_PasteClick);
    copyBoardItem = Item(edit, "Mnu_CopyBoard", tr("局面をコピー(&K)"));
    connect(copyBoardItem, &QAction::triggered, this, &TFormBoard::Mnu_CopyBoardClick);
    edit->addSeparator();
    copyAppletItem = Item(edit, "Mnu_CopyApplet", tr("Quoril用コードをコピー(&A)"));
    connect(copyAppletItem, &QAction::triggered, this, &TFormBoard::Mnu_CopyAppletClick);
    edit->addSeparator();
    goStartItem = BoundItem(edit, "Mnu_GoStart", goStartAction->text(), goStartAction);
    goStartItem->setShortcut(QKeySequence(Qt::Key_Home));
    goBackItem = BoundItem(edit, "Mnu_GoBack", goBackAction->text(), goBackAction);
    goBackItem->setShortcut(QKeySequence("Ctrl+B"));
    goForwardItem = BoundItem(edit, "Mnu_GoForward", goForwardAction->text(), goForwardAction);
    goForwardItem->setShortcut(QKeySequence("Ctrl+F"));
    goLastItem = BoundItem(edit, "Mnu_GoLast", goLastAction->text(), goLastAction);
    goLastItem->setShortcut(QKeySequence(Qt::Key_End));
    reflectMenu = SubMenu(edit, "Mnu_Reflect", tr("反転(&R)"));
    BoundItem(reflectMenu, "Mnu_ReflectUp", tr("／"), reflectWhiteLineAction);
    BoundItem(reflectMenu, "Mnu_ReflectDown", tr("＼"), reflectBlackLineAction);
    BoundItem(reflectMenu, "Mnu_ReflectCenter", tr("１８０度回転"), turnAction);
    edit->addMenu(reflectMenu);
    edit->addSeparator();
    editBoardItem = Item(edit, "Mnu_EditBoard", tr("盤の編集(&E)"));
    editBoardItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(editBoardItem, &QAction::triggered, this, &TFormBoard::Mnu_EditBoardClick);
    mainMenu->addMenu(edit);

    QMenu* show = SubMenu(this, "MnuShow", tr("表示(&V)"));
    guideItem = Item(show, "MnuGuide", tr("ガイド機能(&G)"));
    guideItem->setCheckable(true);
    connect(guideItem, &QAction::triggered, this, &TFormBoard::MnuGuideClick);
    analysisItem = Item(show, "MnuAnalysis", tr("解析(&A)"));
    analysisItem->setCheckable(true);
    analysisItem->setShortcut(QKeySequence("Ctrl+K"));
    connect(analysisItem, &QAction::triggered, this, &TFormBoard::MnuAnalysisClick);
    reviewItem = Item(show, "MnuReview", tr("棋譜解析(&R)"));
    connect(reviewItem, &QAction::triggered, this, &TFormBoard::MnuReviewClick);
    show->addSeparator();
    fileInfoItem = Item(show, "MnuShowFileInfo", tr("ファイル情報(&I)"));
    databaseItem = Item(show, "MnuDatabase", tr("データベース(&D)"));
    lookUpItem = Item(show, "MnuLookUpPosition", tr("この局面をデータベースで検索(&P)"));
    problemsItem = Item(show, "MnuSolitare", tr("終盤問題(&S)"));
    mainMenu->addMenu(show);
    connect(fileInfoItem, &QAction::triggered, this, [this] {
        if (Windows.FileInfo) Windows.FileInfo->show();
    });
    connect(databaseItem, &QAction::triggered, this, [this] {
        if (Windows.SelectGame) Windows.SelectGame->exec();
    });
    connect(lookUpItem, &QAction::triggered, this, &TFormBoard::MnuLookUpPositionClick);
    connect(problemsItem, &QAction::triggered, this, [this] {
        if (Windows.Problems) Windows.Problems->show();
    });

    QMenu* set = SubMenu(this, "Mnu_Set", tr("設定(&S)"));
    optionsItem = Item(set, "MnuOption", tr("オプション(&O)"));
    stayOnTopItem = Item(set, "Mnu_SetTop", tr("常に手前に表示(&T)"));
    stayOnTopItem->setCheckable(true);
    connect(stayOnTopItem, &QAction::triggered, this, &TFormBoard::Mnu_SetTopClick);
    mainMenu->addMenu(set);
    connect(optionsItem, &QAction::triggered, this, [this] {
        if (Windows.Options) Windows.Options->exec();
        Redraw();
    });

    QMenu* help = SubMenu(this, "Mnu_Help", tr("ﾍﾙﾌﾟ(&H)"));
    helpItem = Item(help, "Mnu_ReadHelp", tr("ヘルプ(&H)"));
    helpItem->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    aboutItem = Item(help, "Mnu_About", tr("バージョン情報(&A)"));
    mainMenu->addMenu(help);
    connect(helpItem, &QAction::triggered, this, [] { OpenHelp(); });
    connect(aboutItem, &QAction::triggered, this, [this] {
        if (Windows.About) Windows.About->exec();
    });

    // The drop-down of the tool bar's board button.
    boardButtonMenu = SubMenu(this, "MenuChangeBoard", QString());
    QMenu* chBoard = SubMenu(boardButtonMenu, "MnuChBoard", tr("盤面変更"));
    boardItems(chBoard, "Ch8x8", "Ch10x10", "Ch10x10Oct");
    boardButtonMenu->addMenu(chBoard);
}

void TFormBoard::CreateToolBar()
{
    toolBar = new QToolBar(centralWidget());
    toolBar->setObjectName("ToolBar");
    toolBar->setMovable(false);
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setGeometry(0, 0, 465, ToolBarHeight);

    auto button = [this](QToolButton*& field, const char* name, QAction* action) {
        field = new QToolButton(toolBar);
        field->setObjectName(name);
        field->setDefaultAction(action);
        field->setAutoRaise(true);
        toolBar->addWidget(field);
    };
    button(newCrossButton, "TBNewGameCross", newCrossAction);
    button(newParallelButton, "TBNewGameParalell", newParallelAction);
    button(newOriginalButton, "TBNewGameOriginal", newOriginalAction);
    toolBar->addSeparator();
    changeBoardButton = new QToolButton(toolBar);
    changeBoardButton->setObjectName("TBChangeBoard");
    changeBoardButton->setIcon(ToolIcon(TToolIcon::ChangeBoard));
    changeBoardButton->setToolTip(tr("盤面変更"));
    changeBoardButton->setAutoRaise(true);
    changeBoardButton->setMenu(boardButtonMenu->findChild<QMenu*>("MnuChBoard"));
    changeBoardButton->setPopupMode(QToolButton::InstantPopup);
    toolBar->addWidget(changeBoardButton);
    toolBar->addSeparator();
    button(openButton, "ToolButton3", loadAction);
    button(saveButton, "ToolButton4", saveAction);
    toolBar->addSeparator();
    button(reflectBlackLineButton, "ToolButton6", reflectBlackLineAction);
    button(reflectWhiteLineButton, "ToolButton7", reflectWhiteLineAction);
    button(turnButton, "ToolButton8", turnAction);
    toolBar->addSeparator();
    button(goStartButton, "ToolButton10", goStartAction);
    button(goBackButton, "ToolButton11", goBackAction);
    button(goForwardButton, "ToolButton12", goForwardAction);
    button(goLastButton, "ToolButton13", goLastAction);
}

void TFormBoard::CreatePanels()
{
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    client->setAutoFillBackground(true);
    client->setPalette(WindowPalette());
    client->installEventFilter(this);
    setCentralWidget(client);

    boardView = new TBoardView(client);
    boardView->setObjectName("ImageGameBoard");
    boardView->setGeometry(QRect(QPoint(BoardLeft, BoardTop), TBoardLayout::BitmapSize(0)));
    // The board takes the keyboard first: the arrow keys step through the game from the start.
    boardView->setFocusPolicy(Qt::StrongFocus);
    boardView->installEventFilter(this);
    connect(boardView, &TBoardView::SquarePressed, this, &TFormBoard::ImageGameBoardMouseDown);
    connect(boardView, &TBoardView::SquareDragged, this, &TFormBoard::ImageGameBoardMouseMove);

    const QFont fieldFont = ProgramFont(FixedFace, 16);
    const QFont comboFont = ProgramFont(FixedFace, 12);
    // Labels are as high as their font's lines really are: the installed faces have a larger
    // ascent and descent than their pixel size, and a shorter label cuts its glyphs or lets them
    // run into the field below.
    const int labelHeight = QFontMetrics(fieldFont).height();
    auto label = [&](QWidget* parent, const char* name, const QString& text, int x, int y, int w) {
        auto* l = new QLabel(text, parent);
        l->setObjectName(name);
        l->setFont(fieldFont);
        l->setGeometry(x, y, w, labelHeight);
        return l;
    };
    auto combo = [&](QWidget* parent, const char* name) {
        auto* c = new QComboBox(parent);
        c->setObjectName(name);
        c->setEditable(true);
        c->setFont(comboFont);
        c->lineEdit()->setValidator(new SjisValidator(MaxHeaderBytes, c));
        // A name is recorded as typed: the listed names are offered in a list to pick from,
        // never written into the field on their own, and only an exact match counts as the item
        // (a case-blind one would turn "tanaka" into a listed "Tanaka" when the field is left).
        // The lists change at save time and in the options dialog, not on Enter.
        c->setInsertPolicy(QComboBox::NoInsert);
        c->completer()->setCompletionMode(QCompleter::PopupCompletion);
        c->completer()->setCaseSensitivity(Qt::CaseSensitive);
        c->completer()->popup()->setFont(comboFont);
        return c;
    };

    gamePanel = new QFrame(client);
    gamePanel->setObjectName("PanelGame");
    gamePanel->setFrameShape(QFrame::NoFrame);
    gamePanel->setAutoFillBackground(true);
    gamePanel->setPalette(WindowPalette());
    gamePanel->setGeometry(BoardLeft + 281 + Gap, BoardTop, PanelWidth, 281);

    // Each label with its field below it, top to bottom; a field is high enough for a line of
    // its font inside its frame, and `top` is where the next label goes.
    int top = 0;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1;
    const auto placeBelowLabel = [&](QWidget* field) {
        const int height = std::max(FieldHeight, QFontMetrics(field->font()).height() + 2 * frame);
        field->setGeometry(0, top + labelHeight, PanelWidth, height);
        top += labelHeight + height + FieldGap;
    };
    dateLabel = label(gamePanel, "Label3", tr("日付"), 0, top, 60);
    dateField = new QLineEdit(gamePanel);
    dateField->setObjectName("EditDate");
    dateField->setFont(fieldFont);
    dateField->setValidator(new SjisValidator(MaxHeaderBytes, dateField));
    placeBelowLabel(dateField);
    placeLabel = label(gamePanel, "Label5", tr("場所"), 0, top, 60);
    placeBox = combo(gamePanel, "CBPlace");
    placeBelowLabel(placeBox);
    // The colour names are as wide as the longer of them in the windows' language, the disc
    // counts after them.
    const QString blackText = tr("黒"), whiteText = tr("白");
    const QFontMetrics labelMetrics(fieldFont);
    const int colourWidth = std::max({20, labelMetrics.horizontalAdvance(blackText) + 2,
                                      labelMetrics.horizontalAdvance(whiteText) + 2});
    const int scoreLeft = 16 + colourWidth + 8;
    blackLabel = label(gamePanel, "Label1", blackText, 16, top, colourWidth);
    blackScoreLabel = label(gamePanel, "LabelScore0", QString(), scoreLeft, top, 50);
    blackPlayerBox = combo(gamePanel, "CBPlayer0");
    placeBelowLabel(blackPlayerBox);
    whiteLabel = label(gamePanel, "Label2", whiteText, 16, top, colourWidth);
    whiteScoreLabel = label(gamePanel, "LabelScore1", QString(), scoreLeft, top, 50);
    whitePlayerBox = combo(gamePanel, "CBPlayer1");
    placeBelowLabel(whitePlayerBox);
    // The session keeps the texts as typed; those the program shows are its own already.
    const auto typed = [this] {
        if (!ShowingHeader) TakeHeaderFromFields();
    };
    connect(dateField, &QLineEdit::textChanged, this, typed);
    for (QComboBox* box : {placeBox, blackPlayerBox, whitePlayerBox})
        connect(box, &QComboBox::editTextChanged, this, typed);

    turnMarker = new QLabel(gamePanel);
    turnMarker->setObjectName("ShapeTurn");
    turnMarker->setFixedSize(12, 17);
    turnMarker->setPixmap(TurnMarker(12, 17));

    moveList = new QListWidget(gamePanel);
    moveList->setObjectName("ListMoves");
    moveList->setFont(ProgramFont(FixedFace, 16));
    moveList->setUniformItemSizes(true);
    // Every line fits beside the vertical scroll bar, so the list never scrolls sideways (which
    // would hide the numbers and cost a line).
    moveList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    moveList->installEventFilter(this);
    MoveLineSize = MoveLineExtent(moveList);
    moveList->setGeometry(0, top + FieldGap, PanelWidth, 281 - top - FieldGap);
    // A line chosen by the user shows its position; lines selected by the program do not.
    connect(moveList, &QListWidget::currentRowChanged, this, [this] {
        if (!SelectingLine) ListMovesClick();
    });
    connect(moveList, &QListWidget::itemPressed, this, [this] { ListMovesClick(); });

    editPanel = new QFrame(client);
    editPanel->setObjectName("PanelEdit");
    editPanel->setFrameShape(QFrame::NoFrame);
    editPanel->setAutoFillBackground(true);
    editPanel->setPalette(WindowPalette());
    editPanel->setGeometry(gamePanel->geometry());
    editPanel->hide();
    editPanel->setEnabled(false);

    auto radioGroup = [&](QGroupBox*& box, QButtonGroup*& items, const char* name,
                          const QString& title, const QStringList& captions, int y) {
        box = new QGroupBox(title, editPanel);
        box->setObjectName(name);
        box->setFont(fieldFont);
        items = new QButtonGroup(box);
        items->setObjectName(QString::fromLatin1(name) + QStringLiteral("Items"));
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(8, 4, 8, 4);
        layout->setSpacing(2);
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = new QRadioButton(captions[i], box);
            layout->addWidget(b);
            items->addButton(b, i);
        }
        items->button(0)->setChecked(true);
        box->setGeometry(0, y, PanelWidth, 34 + 26 * int(captions.size()));
    };
    radioGroup(discGroup, discChoice, "RGColor", tr("石"), {tr("空き"), tr("黒石"), tr("白石")}, 0);
    radioGroup(turnGroup, turnChoice, "RGTurn", tr("次の手"), {tr("黒番"), tr("白番")}, 122);
    editOkButton = new QPushButton(QStringLiteral("OK"), editPanel);
    editOkButton->setObjectName("BtnEditOK");
    editOkButton->setGeometry(0, 222, 72, 26);
    editCancelButton = new QPushButton(tr("キャンセル"), editPanel);
    editCancelButton->setObjectName("BtnEditCancel");
    editCancelButton->setGeometry(80, 222, 72, 26);
    connect(editOkButton, &QPushButton::clicked, this, &TFormBoard::BtnEditOKClick);
    connect(editCancelButton, &QPushButton::clicked, this, &TFormBoard::BtnEditCancelClick);

    taskLine = new QLabel(client);
    taskLine->setObjectName("LabelSolitaire");
    taskLine->setFont(ProgramFont(ProportionalFace, 19));
    taskLine->setAlignment(Qt::AlignCenter);
    taskLine->setAttribute(Qt::WA_TranslucentBackground);
    taskLine->hide();

    // The analysis' status, in the board's empty bottom margin.
    analysisStatus = new QLabel(client);
    analysisStatus->setObjectName("LabelAnalysis");
    analysisStatus->setFont(ProgramFont(ProportionalFace, 13));
    analysisStatus->setAlignment(Qt::AlignCenter);
    analysisStatus->setAttribute(Qt::WA_TranslucentBackground);
    analysisStatus->setAttribute(Qt::WA_TransparentForMouseEvents);
    analysisStatus->hide();

    // What a command did, over the same margin, for a few seconds.
    noteLine = new QLabel(client);
    noteLine->setObjectName("LabelNote");
    noteLine->setFont(ProgramFont(ProportionalFace, 13));
    noteLine->setAlignment(Qt::AlignCenter);
    noteLine->setAutoFillBackground(true);
    noteLine->setAttribute(Qt::WA_TransparentForMouseEvents);
    noteLine->hide();
    noteTimer = new QTimer(this);
    noteTimer->setSingleShot(true);
    noteTimer->setInterval(6000);
    connect(noteTimer, &QTimer::timeout, noteLine, &QWidget::hide);
}

void TFormBoard::FormCreate()
{
    // The settings file is read once for everything the window takes from it.
    const profile::Document ini = profile::Document::Load(IniFile);
    // Initial folders of the file dialogs.
    Folders.Save = settings::SaveDir.Read(ini, DocumentsFolder);
    Folders.Applet = settings::AplDir.Read(ini, DocumentsFolder);
    Folders.Bitmap = settings::BmpDir.Read(ini, DocumentsFolder);
    Folders.Load = settings::LoadDir.Read(ini, DocumentsFolder);

    // Name lists: one empty entry when a list cannot be read.
    SetPlaceList(LoadNameList(PlaceFile));
    SetPlayerList(LoadNameList(PlayerFile));

    Session->AddListener(this);
    ReadSettings(ini);

    Engine->SetImages(&boardPanels, &discSprites);
    Engine->SetMargins(CellSize, CellSize);
    Engine->SetCellSize(CellSize, CellSize);
    RenderBoardImages();
    boardView->SetBoard(Engine);

    StartNewGame(0, 0);
    // The size the user left, as far as this screen holds it (another screen may be smaller).
    QSize saved(settings::MainWidth.Read(ini), settings::MainHeight.Read(ini));
    if (saved.width() > 0 && saved.height() > 0) {
        if (const QScreen* place = screen())
            saved = saved.boundedTo(place->availableGeometry().size());
        const QSize window = saved.expandedTo(minimumSize());
        ResizeClient({window.width(), window.height() - WindowSizeFor({0, 0}).height()});
    }

    const CalendarDate today = AppSystem().Today();
    dateField->setText(DateText(today.Year, today.Month, today.Day, today.Weekday));
    TakeHeaderFromFields();
    // The program's start is no step to go back to.
    Session->ForgetHistory();
    UpdateUndoItems();
    boardView->setFocus();
}

void TFormBoard::ReadSettings()
{
    ReadSettings(profile::Document::Load(IniFile));
}

void TFormBoard::ReadSettings(const profile::Document& ini)
{
    using namespace settings;
    AutoSave = AutoSaveData.Read(ini);
    SetGuideOption(Guide.Read(ini));
    Engine->SetBoardColor(BoardColor.Read(ini));
    AppletData = ReadAppletData(ini);
    analysisItem->setChecked(settings::Analysis.Read(ini));
    Analysis.TakeLimits(settings::AnalysisEmpties.Read(ini), settings::AnalysisEmpties10.Read(ini));
    Analysis.TakeReviewSettings(ini);
}

void TFormBoard::RenderBoardImages()
{
    const int cw = CellSize;
    boardPanels.SetSize(3 * TGameBoard::PanelPitch, TGameBoard::PanelPitch);
    discSprites.SetSize(3 * cw, 2 * cw);
    for (int variant = 0; variant < 3; ++variant)
        Engine->DrawBoardBackground(boardPanels, variant, variant * TGameBoard::PanelPitch, 0);
    Engine->DrawDiscSprites(discSprites);
}

void TFormBoard::SetGuideOption(bool on)
{
    Engine->SetGuide(on);
    guideItem->setChecked(on);
}

void TFormBoard::Redraw()
{
    Analysis.Refresh();
    Play.Refresh();
    DrawBoardImage();
    if (!Session->InEditMode()) {
        for (int c = 0; c < 2; ++c)
            ScoreLabels[c]->setText(QString::number(Engine->DiscCount(c + 1)));
        const QLabel* beside = Engine->SideToMove() == 1 ? blackLabel : whiteLabel;
        turnMarker->move(beside->x() - turnMarker->width(),
                         beside->y() + (beside->height() - turnMarker->height()) / 2);
    }
    repaint();
}

void TFormBoard::ApplyLayout()
{
    // Today's fixed size for the board shown is the smallest: the board at its bitmap squares,
    // the header column at its width, the move list with room for its lines.
    const QSize board = TBoardLayout::BitmapSize(Engine->GetVariant());
    const int listFrame = 2 * moveList->frameWidth();
    const int panelHeight = std::max(
        board.height(), moveList->y() + MinimumListLines * MoveLineSize.height() + listFrame);
    const QSize smallest(BoardLeft + board.width() + Gap + PanelWidth + Gap,
                         BoardTop + panelHeight + Gap);
    // A window left at its smallest size follows the board; one the user made larger keeps its
    // size as far as the new board fits.
    const QSize client = centralWidget()->size();
    const bool atSmallest =
        SmallestClient.isEmpty() ||
        (client.width() <= SmallestClient.width() && client.height() <= SmallestClient.height());
    SmallestClient = smallest;
    centralWidget()->setMinimumSize(smallest);
    setMinimumSize(WindowSizeFor(smallest));
    ResizeClient(atSmallest ? smallest : client.expandedTo(smallest));
    Analysis.KeepReviewBeside();
}

QSize TFormBoard::WindowSizeFor(QSize client) const
{
    return {client.width(), client.height() + mainMenu->sizeHint().height()};
}

void TFormBoard::ResizeClient(QSize client)
{
    // The main window's layout gives the client its size only once the window is shown; the
    // panels are placed for it now all the same.
    centralWidget()->resize(client);
    resize(WindowSizeFor(client));
    LayOutClient();
}

void TFormBoard::LayOutClient()
{
    if (SmallestClient.isEmpty()) return; // not laid out yet
    const QSize client = centralWidget()->size().expandedTo(SmallestClient);
    // The board and the header column share the width as they do at the smallest size; the board
    // stays square, the column and the move list take what is left.
    const int smallestBoard = TBoardLayout::BitmapSize(Engine->GetVariant()).width();
    const int byHeight = client.height() - BoardTop - Gap;
    const int byWidth =
        (client.width() - BoardLeft - 2 * Gap) * smallestBoard / (smallestBoard + PanelWidth);
    const int side = std::max(smallestBoard, std::min(byHeight, byWidth));
    boardView->setGeometry(BoardLeft, BoardTop, side, side);
    const int panelX = BoardLeft + side + Gap;
    const int panelWidth = std::max(PanelWidth, client.width() - panelX - Gap);
    gamePanel->setGeometry(panelX, BoardTop, panelWidth, client.height() - BoardTop - Gap);
    editPanel->setGeometry(gamePanel->geometry());
    for (QWidget* w : std::initializer_list<QWidget*>{
             dateField, placeBox, blackPlayerBox, whitePlayerBox, moveList, discGroup, turnGroup})
        w->resize(panelWidth, w->height());
    PanelGameResize();
    toolBar->setGeometry(0, 0, client.width(), ToolBarHeight);
    PlaceAnalysisStatus();
    const QRect board = boardView->geometry();
    taskLine->setGeometry(board.x(), board.y() + board.height() - TaskLineHeight, board.width(),
                          TaskLineHeight);
    noteLine->setGeometry(analysisStatus->geometry());
}

void TFormBoard::PanelGameResize()
{
    moveList->setGeometry(moveList->x(), moveList->y(), moveList->width(),
                          gamePanel->height() - moveList->y());
}

void TFormBoard::RebuildView()
{
    Session->RecordReplaced();
}

void TFormBoard::GameReplaced()
{
    // The answer played on the game that was replaced: it ends before anything is shown.
    Problems.StopAnswerAndWait();
    Play.GameReplaced();
    taskLine->hide();
    noteLine->hide();
    boardView->SetMarks({});
    boardView->Refresh();
    ApplyLayout();
    UpdateActions();
    boardView->repaint();

    SyncMoveList();
    Analysis.GameReplaced();
}

void TFormBoard::ModeChanged()
{
    const bool editing = Session->InEditMode();
    const bool panelsChange = editing == editPanel->isHidden();
    if (panelsChange && editing)
        if (QAbstractButton* turn = turnChoice->button(Engine->SideToMove() - 1))
            turn->setChecked(true);
    UpdateActions();
    if (panelsChange) {
        gamePanel->setVisible(!editing);
        gamePanel->setEnabled(!editing);
        editPanel->setVisible(editing);
        editPanel->setEnabled(editing);
    }
    // Cancelling an edit during problem play brings its task line back.
    if (panelsChange && !editing && Session->InProblemMode()) taskLine->show();
    Analysis.ModeChanged();
}

void TFormBoard::HeaderChanged()
{
    const TGameHeader& h = Session->Header();
    ShowingHeader = true;
    ShowGameHeader(FromSjis(h.Date), FromSjis(h.Place), FromSjis(h.Black), FromSjis(h.White));
    ShowingHeader = false;
}

void TFormBoard::StartNewGame(int variant, int setup)
{
    Session->NewGame(variant, setup);
    Redraw();
}

void TFormBoard::GoToPosition(int n)
{
    Session->GoToPosition(n);
    Redraw();
}

int TFormBoard::LineCount() const
{
    return Session->LineCount();
}

void TFormBoard::SyncMoveList()
{
    // Lines the program selects do not count as the user's choice.
    SelectingLine = true;
    if (ListGeneration != Session->LinesGeneration()) {
        moveList->clear();
        ListGeneration = Session->LinesGeneration();
    }
    const int lines = Session->LineCount();
    while (moveList->count() > lines) delete moveList->takeItem(moveList->count() - 1);
    for (int i = 0; i < lines; ++i) {
        const QString text = LineShown(*Session, i);
        if (i < moveList->count()) {
            if (moveList->item(i)->text() != text) moveList->item(i)->setText(text);
            continue;
        }
        auto* item = new QListWidgetItem(text);
        item->setSizeHint(MoveLineSize);
        moveList->addItem(item);
    }
    if (const int line = Session->SelectedLine(); line >= 0 && line < lines)
        moveList->setCurrentRow(line);
    SelectingLine = false;
}

void TFormBoard::UpdateActions()
{
    const bool editing = Session->InEditMode(), problem = Session->InProblemMode(),
               answering = Session->IsAnswering();
    const bool normal = !editing && !answering;
    for (QWidget* w : std::initializer_list<QWidget*>{
             newCrossButton, newParallelButton, newOriginalButton, changeBoardButton, openButton,
             saveButton, reflectBlackLineButton, reflectWhiteLineButton, turnButton, goStartButton,
             goBackButton, goForwardButton, goLastButton})
        w->setEnabled(normal);
    for (QAction* a : std::initializer_list<QAction*>{
             newGameMenu->menuAction(), changeBoardMenu->menuAction(), openItem, saveItem,
             saveAsItem, exportMenu->menuAction(), copyItem, pasteItem, goStartItem, goBackItem,
             goForwardItem, goLastItem, reflectMenu->menuAction(), editBoardItem})
        a->setEnabled(normal);
    // The replay applet knows only the Standard board and the Cross and Parallel starts.
    const bool appletOk = Engine->GetVariant() == 0 && Engine->GetSetup() != 2;
    copyBoardItem->setEnabled(normal);
    lookUpItem->setEnabled(normal);
    // Problem play keeps its answers to itself.
    analysisItem->setEnabled(!problem && !answering);
    reviewItem->setEnabled(!problem && !answering && !editing);
    if (QAction* play = findChild<QAction*>("MnuPlay"))
        play->setEnabled(!problem && !answering && !editing);
    appletPageItem->setEnabled(appletOk);
    copyAppletItem->setEnabled(appletOk);
    // While the answer plays, the board and the move list are its own.
    boardView->setEnabled(!answering);
    moveList->setEnabled(!answering);
    UpdateUndoItems();
}

void TFormBoard::UpdateUndoItems()
{
    undoItem->setEnabled(Session->CanUndo());
    redoItem->setEnabled(Session->CanRedo());
}

void TFormBoard::Mnu_UndoClick()
{
    if (!Session->Undo()) return;
    Redraw();
    SyncMoveList();
}

void TFormBoard::Mnu_RedoClick()
{
    if (!Session->Redo()) return;
    Redraw();
    SyncMoveList();
}

bool TFormBoard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) LayOutClient();
    // Left and right step through the game on the board and in the move list; up and down do on
    // the board what they do in the list.
    if ((watched == boardView || watched == moveList) && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        const bool back =
            key->key() == Qt::Key_Left || (watched == boardView && key->key() == Qt::Key_Up);
        const bool forward =
            key->key() == Qt::Key_Right || (watched == boardView && key->key() == Qt::Key_Down);
        if (plain && (back || forward)) {
            QAction* step = back ? goBackItem : goForwardItem;
            if (step->isEnabled()) step->trigger();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TFormBoard::ImageGameBoardMouseDown(Qt::MouseButton, int s)
{
    if (s < 0 || !Session->UsersTurn() || Play.ProgramToMove()) return;
    if (Session->InEditMode()) {
        Session->PaintEditCell(s, discChoice->checkedId());
        Redraw();
        return;
    }
    if (!Session->PlayUserMove(s)) return;
    Redraw();
    SyncMoveList();
    const bool replies = Session->InProblemMode() && !Session->IsFreePlay();
    if (replies) Problems.AnswerUserMove();
    Session->SelectLastLine();
    SyncMoveList();
    if (replies && Engine->IsGameOver()) Problems.JudgeProblemEnd();
}

void TFormBoard::ImageGameBoardMouseMove(Qt::MouseButtons buttons, int s)
{
    if (!Session->InEditMode() || !(buttons & Qt::LeftButton)) return;
    if (s < 0) return;
    Session->PaintEditCell(s, discChoice->checkedId());
    Redraw();
}

void TFormBoard::ListMovesClick()
{
    const int line = moveList->currentRow();
    if (LineCount() == 0 || line < 0) return;
    if (Session->GoToLine(line)) Redraw();
}

void TFormBoard::StepBack()
{
    if (Play.StepBack()) return;
    Session->StepBack();
    Redraw();
    SyncMoveList();
}

void TFormBoard::StepForward()
{
    Session->StepForward();
    Redraw();
    SyncMoveList();
}

void TFormBoard::ActGoStartExecute()
{
    Session->GoStart();
    Redraw();
    SyncMoveList();
}

void TFormBoard::ActGoLastExecute()
{
    Session->GoLast();
    Redraw();
    SyncMoveList();
}

void TFormBoard::ReflectGame(int kind)
{
    Session->Transform(kind);
    SyncMoveList();
    Redraw();
}

void TFormBoard::MnuGuideClick()
{
    // The action toggled its own check mark already.
    Engine->SetGuide(guideItem->isChecked());
    Redraw();
}

void TFormBoard::Mnu_SetTopClick()
{
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, stayOnTopItem->isChecked());
    setGeometry(frame);
    show();
}

void TFormBoard::closeEvent(QCloseEvent* event)
{
    // Closing while the program thinks about its reply does not wait for the search; the handler
    // that runs it unwinds once this event is done.
    Problems.StopReplies();
    SaveAtClose();
    for (QWidget* w : std::initializer_list<QWidget*>{Windows.FileInfo, Windows.Library,
                                                      Windows.Problems, Analysis.GetReview()})
        if (w) w->close();
    event->accept();
    emit Closed();
}

void TFormBoard::SetWindows(const TOtherWindows& windows)
{
    Windows = windows;
    LibraryCommands.SetWindows(windows.Library, windows.SelectGame);
    Problems.SetProblemWindow(windows.Problems);
}

// Name lists and header fields.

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

void TFormBoard::ShowPlayerNames(const std::string& black, const std::string& white)
{
    ShowFromStart(blackPlayerBox, FromSjis(black));
    ShowFromStart(whitePlayerBox, FromSjis(white));
}

// Game files and transcripts.

bool TFormBoard::SaveGame(const std::string& path)
{
    return Files.Save(path);
}
bool TFormBoard::LoadGame(const std::string& path)
{
    return Files.Load(path);
}

bool TFormBoard::OpenGameFile(const std::string& path)
{
    if (!LoadGame(path)) return false;
    BringForward();
    return true;
}

void TFormBoard::BringForward()
{
    show();
    raise();
    activateWindow();
}

bool TFormBoard::ConfirmOverwrite(const std::string& path, const std::string& defaultExt)
{
    return ::ConfirmOverwrite(path, defaultExt, this);
}

void TFormBoard::OpenCommandLineFile(int argc, char** argv)
{
    Files.OpenCommandLineFile(argc, argv);
}
void TFormBoard::ActLoadExecute()
{
    Files.Open();
}
void TFormBoard::ActSaveAsExecute()
{
    Files.SaveAs();
}
void TFormBoard::ActSaveExecute()
{
    Files.SaveCurrent();
}
void TFormBoard::Mnu_CopyClick()
{
    Files.CopyTranscript();
}
void TFormBoard::Mnu_PasteClick()
{
    Files.Paste();
}
void TFormBoard::Mnu_CopyBoardClick()
{
    Files.CopyBoard();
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
    settings::AnalysisEmpties.Write(ini, Analysis.GetEmpties());
    settings::AnalysisEmpties10.Write(ini, Analysis.GetEmpties10());
    settings::AnalysisDepth.Write(ini, Analysis.GetDepth());
    settings::MistakeLoss.Write(ini, Analysis.GetMistakeLoss());
    settings::LoadDir.Write(ini, Folders.Load);
    settings::SaveDir.Write(ini, Folders.Save);
    settings::AplDir.Write(ini, Folders.Applet);
    settings::BmpDir.Write(ini, Folders.Bitmap);
    // The smallest size is the board's own and is not kept: a window left so opens at the
    // smallest size of the board it shows next time.
    const bool smallest = centralWidget()->size() == SmallestClient;
    settings::MainWidth.Write(ini, smallest ? 0 : width());
    settings::MainHeight.Write(ini, smallest ? 0 : height());
    ini.Save();
}

// Board edit.

void TFormBoard::EnterEditMode()
{
    Session->BeginEdit();
}
void TFormBoard::LeaveEditMode()
{
    Session->CancelEdit();
}
void TFormBoard::Mnu_EditBoardClick()
{
    Edit.Begin();
}
void TFormBoard::BtnEditOKClick()
{
    Edit.Apply(turnChoice->checkedId() + 1);
}
void TFormBoard::BtnEditCancelClick()
{
    Edit.Cancel();
}

// Export.

void TFormBoard::MnuAppletClick()
{
    Export.AppletPage();
}
void TFormBoard::Mnu_CopyAppletClick()
{
    Export.CopyApplet();
}
void TFormBoard::MnuBitMapClick()
{
    Export.Bitmap();
}

void TFormBoard::LendBoardImages(TGameBoard& engine)
{
    engine.SetImages(&boardPanels, &discSprites);
}

void TFormBoard::ChangeBoardColor(int32_t colour)
{
    Engine->SetBoardColor(colour);
    RenderBoardImages();
}

// Game library.

void TFormBoard::ShowLibraryGame(const LibraryGame& game,
                                 const std::vector<TNameEntry>& tournaments,
                                 const std::vector<TNameEntry>& players, int orientation)
{
    LibraryCommands.ShowLibraryGame(game, tournaments, players, orientation);
}

void TFormBoard::MnuLookUpPositionClick()
{
    LibraryCommands.LookUpPosition();
}

// Problem play.

void TFormBoard::SetUpProblem(const TProblemHeader& header, const TProblemRecord& record,
                              int empties, const TNameTable& playerNames,
                              const TNameTable& tournamentNames)
{
    Problems.SetUpProblem(header, record, empties, playerNames, tournamentNames);
}

void TFormBoard::ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                                 const TNameTable& playerNames, const TNameTable& tournamentNames)
{
    Problems.ShowProblemGame(header, record, playerNames, tournamentNames);
}

void TFormBoard::ToggleAnswer()
{
    Problems.ToggleAnswer();
}

QString TFormBoard::TaskLineText() const
{
    return taskLine->text();
}
void TFormBoard::SetTaskLineText(const QString& text)
{
    taskLine->setText(text);
}
void TFormBoard::RepaintTaskLine()
{
    taskLine->repaint();
}

void TFormBoard::ShowTaskLine()
{
    const QRect board = boardView->geometry();
    taskLine->setGeometry(board.x(), board.y() + board.height() - TaskLineHeight, board.width(),
                          TaskLineHeight);
    noteLine->hide();
    taskLine->show();
    taskLine->raise();
}

void TFormBoard::KeepMoveListReadable()
{
    QPalette readable = moveList->palette();
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::Base, QPalette::Highlight, QPalette::HighlightedText})
        readable.setColor(QPalette::Disabled, role, readable.color(QPalette::Active, role));
    moveList->setPalette(readable);
}

// Exact analysis.

bool TFormBoard::AnalysisOn() const
{
    return analysisItem->isChecked();
}

void TFormBoard::MnuAnalysisClick()
{
    // The action toggled its own check mark already.
    Redraw();
}

void TFormBoard::MnuReviewClick()
{
    Analysis.OpenReview();
}

void TFormBoard::PlaceAnalysisStatus()
{
    const QRect board = boardView->geometry();
    analysisStatus->setGeometry(board.x(), board.bottom() + 1 - StatusHeight - StatusBottomGap,
                                board.width(), StatusHeight);
}

void TFormBoard::SetAnalysisStatus(const QString& text)
{
    analysisStatus->setText(text);
    analysisStatus->setVisible(!text.isEmpty());
}

void TFormBoard::HideAnalysisStatus()
{
    analysisStatus->hide();
}

void TFormBoard::DrawBoardImage()
{
    // The view paints the board at its own size; the bitmap drawing is the exports'.
    boardView->SetMarks(Analysis.Marks());
    boardView->Refresh();
}

void TFormBoard::ShowNote(const QString& text)
{
    noteLine->setGeometry(analysisStatus->geometry());
    noteLine->setText(text);
    noteLine->setToolTip(text);
    noteLine->show();
    noteLine->raise();
    noteTimer->start();
}
