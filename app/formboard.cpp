#include "app/formboard.h"

#include "about/aboutbox.h"
#include "about/programicon.h"
#include "analysis/formreview.h"
#include "analysis/gameanalysis.h"
#include "app/toolbaricons.h"
#include "engine/gameboard.h"
#include "gamefile/datafiles.h"
#include "gamefile/formfileinfo.h"
#include "library/formlibrary.h"
#include "library/formselect.h"
#include "platform/imagewidget.h"
#include "platform/sjisconv.h"
#include "platform/system.h"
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
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFormBoard* FormBoard = nullptr;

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
constexpr int FieldGap = 2;        // between a field and the next label
constexpr int MaxHeaderBytes = 63; // the header fields of a game file hold 63 bytes
const QString FixedFace = QStringLiteral("ＭＳ ゴシック");
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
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

// The size of every line of the move list: as wide as the widest line the list can hold (the
// numbers go up to its capacity, the squares to J10, beside the pass lines) and as high as its
// font's lines, with the style's margins around the text.
QSize MoveLineExtent(const QListWidget* list)
{
    const QFontMetrics fm(list->font());
    const int last = MaxMoveLines - 1;
    int widest = 0;
    for (const std::string& line : {MoveLineText(last, "J10"), PassLineText(last), StartLineText()})
        widest = std::max(widest, fm.horizontalAdvance(Qs(line)));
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
    EditDate->setText(date);
    EditDate->setCursorPosition(0);
    ShowFromStart(CBPlace, place);
    ShowFromStart(CBPlayer0, black);
    ShowFromStart(CBPlayer1, white);
}

TFormBoard::TFormBoard(QWidget* parent, TGameSession* session)
    : QMainWindow(parent), OwnSession(session ? nullptr : std::make_unique<TGameSession>()),
      Session(session ? session : OwnSession.get()), Engine(&Session->Engine())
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
    PlayerBoxes = {CBPlayer0, CBPlayer1};
    ScoreLabels = {LabelScore0, LabelScore1};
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
    action(ActNewGame, "ActNewGame", QStringLiteral("新規盤面"),
           QStringLiteral("新規盤面（クロス）"));
    action(ActNewGameParalell, "ActNewGameParalell", QStringLiteral("新規盤面（パラレル）"),
           QStringLiteral("新規盤面（パラレル）"));
    action(ActNewGameOriginal, "ActNewGameOriginal", QStringLiteral("新規盤面（オリジナル）"),
           QStringLiteral("新規盤面（オリジナル）"));
    action(ActLoad, "ActLoad", QStringLiteral("開く(&O)"), {});
    action(ActSave, "ActSave", QStringLiteral("保存(&S)"), {});
    action(ActSaveAs, "ActSaveAs", QStringLiteral("名前を付けて保存(&A)"), {});
    action(ActReflectUp, "ActReflectUp", QStringLiteral("ホワイトラインを軸として反転"), {});
    action(ActReflectDown, "ActReflectDown", QStringLiteral("ブラックラインを軸として反転"), {});
    action(ActReflectCenter, "ActReflectCenter", QStringLiteral("盤面を１８０度回転"), {});
    action(ActGoStart, "ActGoStart", QStringLiteral("最初の局面(&S)"),
           QStringLiteral("最初の局面へ"));
    action(ActGoBack, "ActGoBack", QStringLiteral("１手戻す(&B)"), {});
    action(ActGoForward, "ActGoForward", QStringLiteral("１手進む(&F)"), {});
    action(ActGoLast, "ActGoLast", QStringLiteral("最終局面へ(&L)"), {});
    ActLoad->setIcon(ToolIcon(TToolIcon::Open));
    ActSave->setIcon(ToolIcon(TToolIcon::Save));
    ActNewGame->setIcon(ToolIcon(TToolIcon::NewCross));
    ActNewGameParalell->setIcon(ToolIcon(TToolIcon::NewParallel));
    ActNewGameOriginal->setIcon(ToolIcon(TToolIcon::NewOriginal));
    ActReflectDown->setIcon(ToolIcon(TToolIcon::ReflectDown));
    ActReflectUp->setIcon(ToolIcon(TToolIcon::ReflectUp));
    ActReflectCenter->setIcon(ToolIcon(TToolIcon::ReflectCenter));
    ActGoStart->setIcon(ToolIcon(TToolIcon::GoStart));
    ActGoBack->setIcon(ToolIcon(TToolIcon::GoBack));
    ActGoForward->setIcon(ToolIcon(TToolIcon::GoForward));
    ActGoLast->setIcon(ToolIcon(TToolIcon::GoLast));

    connect(ActLoad, &QAction::triggered, this, &TFormBoard::ActLoadExecute);
    connect(ActSave, &QAction::triggered, this, &TFormBoard::ActSaveExecute);
    connect(ActSaveAs, &QAction::triggered, this, &TFormBoard::ActSaveAsExecute);
    connect(ActGoStart, &QAction::triggered, this, &TFormBoard::ActGoStartExecute);
    connect(ActGoBack, &QAction::triggered, this, &TFormBoard::ActGoBackExecute);
    connect(ActGoForward, &QAction::triggered, this, &TFormBoard::ActGoForwardExecute);
    connect(ActGoLast, &QAction::triggered, this, &TFormBoard::ActGoLastExecute);
    connect(ActReflectUp, &QAction::triggered, this, [this] { ReflectGame(0); });
    connect(ActReflectDown, &QAction::triggered, this, [this] { ReflectGame(1); });
    connect(ActReflectCenter, &QAction::triggered, this, [this] { ReflectGame(2); });
    connect(ActNewGame, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 0); });
    connect(ActNewGameParalell, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 1); });
    connect(ActNewGameOriginal, &QAction::triggered, this,
            [this] { StartNewGame(Engine->GetVariant(), 2); });
}

void TFormBoard::CreateMenus()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName("MainMenu1");
    setMenuBar(MainMenu1);

    auto boardItems = [this](QMenu* menu, const char* n8, const char* n10, const char* nOct) {
        connect(Item(menu, n8, QStringLiteral("スタンダード(&S)")), &QAction::triggered, this,
                [this] { StartNewGame(0, 0); });
        connect(Item(menu, n10, QStringLiteral("パーフェクト(&P)")), &QAction::triggered, this,
                [this] { StartNewGame(1, 0); });
        connect(Item(menu, nOct, QStringLiteral("オクト(&O)")), &QAction::triggered, this,
                [this] { StartNewGame(2, 0); });
    };

    QMenu* file = SubMenu(this, "Mnu_File", QStringLiteral("ﾌｧｲﾙ(&F)"));
    NewGame = SubMenu(file, "NewGame", QStringLiteral("新規盤面(&N)"));
    BoundItem(NewGame, "NewGameCross", QStringLiteral("クロス(&C)"), ActNewGame);
    BoundItem(NewGame, "NewGameParalell", QStringLiteral("パラレル(&P)"), ActNewGameParalell);
    BoundItem(NewGame, "NewGameOriginal", QStringLiteral("オリジナル(&O)"), ActNewGameOriginal);
    file->addMenu(NewGame);
    ChangeBoard = SubMenu(file, "ChangeBoard", QStringLiteral("盤の変更(&C)"));
    boardItems(ChangeBoard, "N8x8", "N10x10", "N10x10Oct");
    file->addMenu(ChangeBoard);
    file->addSeparator();
    Open1 = BoundItem(file, "Open1", ActLoad->text(), ActLoad);
    Save1 = BoundItem(file, "Save1", ActSave->text(), ActSave);
    SaveAs = BoundItem(file, "SaveAs", ActSaveAs->text(), ActSaveAs);
    MnuExport = SubMenu(file, "MnuExport", QStringLiteral("出力(&E)"));
    MnuApplet = Item(MnuExport, "MnuApplet", QStringLiteral("Quoril用コード(&A)"));
    connect(MnuApplet, &QAction::triggered, this, &TFormBoard::MnuAppletClick);
    MnuBitMap = Item(MnuExport, "MnuBitMap", QStringLiteral("ビットマップ(&B)"));
    connect(MnuBitMap, &QAction::triggered, this, &TFormBoard::MnuBitMapClick);
    file->addMenu(MnuExport);
    file->addSeparator();
    Exit1 = Item(file, "Exit1", QStringLiteral("終了(&X)"));
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    MainMenu1->addMenu(file);

    QMenu* edit = SubMenu(this, "Mnu_Edit", QStringLiteral("編集(&E)"));
    Mnu_Copy = Item(edit, "Mnu_Copy", QStringLiteral("棋譜をコピー(&C)"));
    connect(Mnu_Copy, &QAction::triggered, this, &TFormBoard::Mnu_CopyClick);
    Mnu_Paste = Item(edit, "Mnu_Paste", QStringLiteral("棋譜を貼り付け(&P)"));
    connect(Mnu_Paste, &QAction::triggered, this, &TFormBoard::Mnu_PasteClick);
    Mnu_CopyBoard = Item(edit, "Mnu_CopyBoard", QStringLiteral("局面をコピー(&K)"));
    connect(Mnu_CopyBoard, &QAction::triggered, this, &TFormBoard::Mnu_CopyBoardClick);
    edit->addSeparator();
    Mnu_CopyApplet = Item(edit, "Mnu_CopyApplet", QStringLiteral("Quoril用コードをコピー(&A)"));
    connect(Mnu_CopyApplet, &QAction::triggered, this, &TFormBoard::Mnu_CopyAppletClick);
    edit->addSeparator();
    Mnu_GoStart = BoundItem(edit, "Mnu_GoStart", ActGoStart->text(), ActGoStart);
    Mnu_GoBack = BoundItem(edit, "Mnu_GoBack", ActGoBack->text(), ActGoBack);
    Mnu_GoBack->setShortcut(QKeySequence("Ctrl+B"));
    Mnu_GoForward = BoundItem(edit, "Mnu_GoForward", ActGoForward->text(), ActGoForward);
    Mnu_GoForward->setShortcut(QKeySequence("Ctrl+F"));
    Mnu_GoLast = BoundItem(edit, "Mnu_GoLast", ActGoLast->text(), ActGoLast);
    Mnu_Reflect = SubMenu(edit, "Mnu_Reflect", QStringLiteral("反転(&R)"));
    BoundItem(Mnu_Reflect, "Mnu_ReflectUp", QStringLiteral("／"), ActReflectUp);
    BoundItem(Mnu_Reflect, "Mnu_ReflectDown", QStringLiteral("＼"), ActReflectDown);
    BoundItem(Mnu_Reflect, "Mnu_ReflectCenter", QStringLiteral("１８０度回転"), ActReflectCenter);
    edit->addMenu(Mnu_Reflect);
    edit->addSeparator();
    Mnu_EditBoard = Item(edit, "Mnu_EditBoard", QStringLiteral("盤の編集(&E)"));
    connect(Mnu_EditBoard, &QAction::triggered, this, &TFormBoard::Mnu_EditBoardClick);
    MainMenu1->addMenu(edit);

    QMenu* show = SubMenu(this, "MnuShow", QStringLiteral("表示(&V)"));
    MnuGuide = Item(show, "MnuGuide", QStringLiteral("ガイド機能(&G)"));
    MnuGuide->setCheckable(true);
    connect(MnuGuide, &QAction::triggered, this, &TFormBoard::MnuGuideClick);
    MnuAnalysis = Item(show, "MnuAnalysis", QStringLiteral("解析(&A)"));
    MnuAnalysis->setCheckable(true);
    MnuAnalysis->setShortcut(QKeySequence("Ctrl+K"));
    connect(MnuAnalysis, &QAction::triggered, this, &TFormBoard::MnuAnalysisClick);
    MnuReview = Item(show, "MnuReview", QStringLiteral("終盤解析(&R)"));
    connect(MnuReview, &QAction::triggered, this, &TFormBoard::MnuReviewClick);
    show->addSeparator();
    MnuShowFileInfo = Item(show, "MnuShowFileInfo", QStringLiteral("ファイル情報(&I)"));
    MnuDatabase = Item(show, "MnuDatabase", QStringLiteral("データベース(&D)"));
    MnuLookUpPosition =
        Item(show, "MnuLookUpPosition", QStringLiteral("この局面をデータベースで検索(&P)"));
    MnuSolitare = Item(show, "MnuSolitare", QStringLiteral("終盤問題(&S)"));
    MainMenu1->addMenu(show);
    connect(MnuShowFileInfo, &QAction::triggered, this, [] {
        if (FormFileInfo) FormFileInfo->show();
    });
    connect(MnuDatabase, &QAction::triggered, this, [] {
        if (FormSelectGame) FormSelectGame->exec();
    });
    connect(MnuLookUpPosition, &QAction::triggered, this, &TFormBoard::MnuLookUpPositionClick);
    connect(MnuSolitare, &QAction::triggered, this, [] {
        if (FormSol) FormSol->show();
    });

    QMenu* set = SubMenu(this, "Mnu_Set", QStringLiteral("設定(&S)"));
    MnuOption = Item(set, "MnuOption", QStringLiteral("オプション(&O)"));
    Mnu_SetTop = Item(set, "Mnu_SetTop", QStringLiteral("常に手前に表示(&T)"));
    Mnu_SetTop->setCheckable(true);
    connect(Mnu_SetTop, &QAction::triggered, this, &TFormBoard::Mnu_SetTopClick);
    MainMenu1->addMenu(set);
    connect(MnuOption, &QAction::triggered, this, [this] {
        if (FormOpt) FormOpt->exec();
        Redraw();
    });

    QMenu* help = SubMenu(this, "Mnu_Help", QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    Mnu_ReadHelp = Item(help, "Mnu_ReadHelp", QStringLiteral("ヘルプ(&H)"));
    Mnu_ReadHelp->setShortcut(QKeySequence(Qt::Key_F1));
    help->addSeparator();
    Mnu_About = Item(help, "Mnu_About", QStringLiteral("バージョン情報(&A)"));
    MainMenu1->addMenu(help);
    connect(Mnu_ReadHelp, &QAction::triggered, this, [] { OpenHelp(); });
    connect(Mnu_About, &QAction::triggered, this, [] {
        if (AboutBox) AboutBox->exec();
    });

    // The drop-down of the tool bar's board button.
    MenuChangeBoard = SubMenu(this, "MenuChangeBoard", QString());
    QMenu* chBoard = SubMenu(MenuChangeBoard, "MnuChBoard", QStringLiteral("盤面変更"));
    boardItems(chBoard, "Ch8x8", "Ch10x10", "Ch10x10Oct");
    MenuChangeBoard->addMenu(chBoard);
}

void TFormBoard::CreateToolBar()
{
    ToolBar = new QToolBar(centralWidget());
    ToolBar->setObjectName("ToolBar");
    ToolBar->setMovable(false);
    ToolBar->setIconSize(QSize(16, 16));
    ToolBar->setGeometry(0, 0, 465, ToolBarHeight);

    auto button = [this](QToolButton*& field, const char* name, QAction* action) {
        field = new QToolButton(ToolBar);
        field->setObjectName(name);
        field->setDefaultAction(action);
        field->setAutoRaise(true);
        ToolBar->addWidget(field);
    };
    button(TBNewGameCross, "TBNewGameCross", ActNewGame);
    button(TBNewGameParalell, "TBNewGameParalell", ActNewGameParalell);
    button(TBNewGameOriginal, "TBNewGameOriginal", ActNewGameOriginal);
    ToolBar->addSeparator();
    TBChangeBoard = new QToolButton(ToolBar);
    TBChangeBoard->setObjectName("TBChangeBoard");
    TBChangeBoard->setIcon(ToolIcon(TToolIcon::ChangeBoard));
    TBChangeBoard->setToolTip(QStringLiteral("盤面変更"));
    TBChangeBoard->setAutoRaise(true);
    TBChangeBoard->setMenu(MenuChangeBoard->findChild<QMenu*>("MnuChBoard"));
    TBChangeBoard->setPopupMode(QToolButton::InstantPopup);
    ToolBar->addWidget(TBChangeBoard);
    ToolBar->addSeparator();
    button(ToolButton3, "ToolButton3", ActLoad);
    button(ToolButton4, "ToolButton4", ActSave);
    ToolBar->addSeparator();
    button(ToolButton6, "ToolButton6", ActReflectDown);
    button(ToolButton7, "ToolButton7", ActReflectUp);
    button(ToolButton8, "ToolButton8", ActReflectCenter);
    ToolBar->addSeparator();
    button(ToolButton10, "ToolButton10", ActGoStart);
    button(ToolButton11, "ToolButton11", ActGoBack);
    button(ToolButton12, "ToolButton12", ActGoForward);
    button(ToolButton13, "ToolButton13", ActGoLast);
}

void TFormBoard::CreatePanels()
{
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    client->setAutoFillBackground(true);
    client->setPalette(WindowPalette());
    setCentralWidget(client);

    ImageGameBoard = new TImageWidget(client);
    ImageGameBoard->setObjectName("ImageGameBoard");
    ImageGameBoard->move(BoardLeft, BoardTop);
    ImageGameBoard->SetImageSize(8 * CellSize + 57, 8 * CellSize + 57);
    connect(ImageGameBoard, &TImageWidget::MouseDown, this, &TFormBoard::ImageGameBoardMouseDown);
    connect(ImageGameBoard, &TImageWidget::MouseMove, this, &TFormBoard::ImageGameBoardMouseMove);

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

    PanelGame = new QFrame(client);
    PanelGame->setObjectName("PanelGame");
    PanelGame->setFrameShape(QFrame::NoFrame);
    PanelGame->setAutoFillBackground(true);
    PanelGame->setPalette(WindowPalette());
    PanelGame->setGeometry(BoardLeft + 281 + Gap, BoardTop, PanelWidth, 281);

    // Each label with its field below it, top to bottom; a field is high enough for a line of
    // its font inside its frame, and `top` is where the next label goes.
    int top = 0;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 1;
    const auto placeBelowLabel = [&](QWidget* field) {
        const int height = std::max(FieldHeight, QFontMetrics(field->font()).height() + 2 * frame);
        field->setGeometry(0, top + labelHeight, PanelWidth, height);
        top += labelHeight + height + FieldGap;
    };
    Label3 = label(PanelGame, "Label3", QStringLiteral("日付"), 0, top, 60);
    EditDate = new QLineEdit(PanelGame);
    EditDate->setObjectName("EditDate");
    EditDate->setFont(fieldFont);
    EditDate->setValidator(new SjisValidator(MaxHeaderBytes, EditDate));
    placeBelowLabel(EditDate);
    Label5 = label(PanelGame, "Label5", QStringLiteral("場所"), 0, top, 60);
    CBPlace = combo(PanelGame, "CBPlace");
    placeBelowLabel(CBPlace);
    Label1 = label(PanelGame, "Label1", QStringLiteral("黒"), 16, top, 20);
    LabelScore0 = label(PanelGame, "LabelScore0", QString(), 44, top, 50);
    CBPlayer0 = combo(PanelGame, "CBPlayer0");
    placeBelowLabel(CBPlayer0);
    Label2 = label(PanelGame, "Label2", QStringLiteral("白"), 16, top, 20);
    LabelScore1 = label(PanelGame, "LabelScore1", QString(), 44, top, 50);
    CBPlayer1 = combo(PanelGame, "CBPlayer1");
    placeBelowLabel(CBPlayer1);
    // The session keeps the texts as typed; those the program shows are its own already.
    const auto typed = [this] {
        if (!ShowingHeader) TakeHeaderFromFields();
    };
    connect(EditDate, &QLineEdit::textChanged, this, typed);
    for (QComboBox* box : {CBPlace, CBPlayer0, CBPlayer1})
        connect(box, &QComboBox::editTextChanged, this, typed);

    ShapeTurn = new QLabel(PanelGame);
    ShapeTurn->setObjectName("ShapeTurn");
    ShapeTurn->setFixedSize(12, 17);
    ShapeTurn->setPixmap(TurnMarker(12, 17));

    ListMoves = new QListWidget(PanelGame);
    ListMoves->setObjectName("ListMoves");
    ListMoves->setFont(ProgramFont(FixedFace, 16));
    ListMoves->setUniformItemSizes(true);
    // Every line fits beside the vertical scroll bar, so the list never scrolls sideways (which
    // would hide the numbers and cost a line).
    ListMoves->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MoveLineSize = MoveLineExtent(ListMoves);
    ListMoves->setGeometry(0, top + FieldGap, PanelWidth, 281 - top - FieldGap);
    // A line chosen by the user shows its position; lines selected by the program do not.
    connect(ListMoves, &QListWidget::currentRowChanged, this, [this] {
        if (!SelectingLine) ListMovesClick();
    });
    connect(ListMoves, &QListWidget::itemPressed, this, [this] { ListMovesClick(); });

    PanelEdit = new QFrame(client);
    PanelEdit->setObjectName("PanelEdit");
    PanelEdit->setFrameShape(QFrame::NoFrame);
    PanelEdit->setAutoFillBackground(true);
    PanelEdit->setPalette(WindowPalette());
    PanelEdit->setGeometry(PanelGame->geometry());
    PanelEdit->hide();
    PanelEdit->setEnabled(false);

    auto radioGroup = [&](QGroupBox*& box, QButtonGroup*& items, const char* name,
                          const QString& title, const QStringList& captions, int y) {
        box = new QGroupBox(title, PanelEdit);
        box->setObjectName(name);
        box->setFont(fieldFont);
        items = new QButtonGroup(box);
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
    radioGroup(RGColor, RGColorItems, "RGColor", QStringLiteral("石"),
               {QStringLiteral("空き"), QStringLiteral("黒石"), QStringLiteral("白石")}, 0);
    radioGroup(RGTurn, RGTurnItems, "RGTurn", QStringLiteral("次の手"),
               {QStringLiteral("黒番"), QStringLiteral("白番")}, 122);
    BtnEditOK = new QPushButton(QStringLiteral("OK"), PanelEdit);
    BtnEditOK->setObjectName("BtnEditOK");
    BtnEditOK->setGeometry(0, 222, 72, 26);
    BtnEditCancel = new QPushButton(QStringLiteral("キャンセル"), PanelEdit);
    BtnEditCancel->setObjectName("BtnEditCancel");
    BtnEditCancel->setGeometry(80, 222, 72, 26);
    connect(BtnEditOK, &QPushButton::clicked, this, &TFormBoard::BtnEditOKClick);
    connect(BtnEditCancel, &QPushButton::clicked, this, &TFormBoard::BtnEditCancelClick);

    LabelSolitaire = new QLabel(client);
    LabelSolitaire->setObjectName("LabelSolitaire");
    LabelSolitaire->setFont(ProgramFont(ProportionalFace, 19));
    LabelSolitaire->setAlignment(Qt::AlignCenter);
    LabelSolitaire->setAttribute(Qt::WA_TranslucentBackground);
    LabelSolitaire->hide();

    // The analysis' status, in the board's empty bottom margin.
    LabelAnalysis = new QLabel(client);
    LabelAnalysis->setObjectName("LabelAnalysis");
    LabelAnalysis->setFont(ProgramFont(ProportionalFace, 13));
    LabelAnalysis->setAlignment(Qt::AlignCenter);
    LabelAnalysis->setAttribute(Qt::WA_TranslucentBackground);
    LabelAnalysis->setAttribute(Qt::WA_TransparentForMouseEvents);
    LabelAnalysis->hide();

    client->setFixedSize(465, 330);
}

void TFormBoard::FormCreate()
{
    // The 256-colour picture for bitmap export: the 6 x 6 x 6 colour cube, then black.
    ImageBmp = QImage(1, 1, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(0, 0, 0));
    for (int i = 0; i < 216; ++i)
        palette[i] = qRgb((i / 36) * 51, ((i / 6) % 6) * 51, (i % 6) * 51);
    ImageBmp.setColorTable(palette);
    ImageBmp.fill(0);

    // The settings file is read once for everything the window takes from it.
    const profile::Document ini = profile::Document::Load(IniFile);
    // Initial folders of the file dialogs.
    SaveDir = settings::SaveDir.Read(ini, DocumentsFolder);
    AplDir = settings::AplDir.Read(ini, DocumentsFolder);
    BmpDir = settings::BmpDir.Read(ini, DocumentsFolder);
    LoadDir = settings::LoadDir.Read(ini, DocumentsFolder);

    // Name lists: one empty entry when a list cannot be read.
    SetPlaceList(LoadNameList(PlaceFile));
    SetPlayerList(LoadNameList(PlayerFile));

    Session->AddListener(this);
    ReadSettings(ini);

    Engine->SetImages(&ImageBoard, &ImageDisc);
    Engine->SetMargins(CellSize, CellSize);
    Engine->SetCellSize(CellSize, CellSize);
    RenderBoardImages();

    StartNewGame(0, 0);

    const CalendarDate today = AppSystem().Today();
    EditDate->setText(DateText(today.Year, today.Month, today.Day, today.Weekday));
    TakeHeaderFromFields();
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
    MnuAnalysis->setChecked(settings::Analysis.Read(ini));
    AnalysisEmpties = settings::AnalysisEmpties.Read(ini);
    AnalysisEmpties10 = settings::AnalysisEmpties10.Read(ini);
}

void TFormBoard::RenderBoardImages()
{
    const int cw = CellSize;
    ImageBoard.SetSize(3 * TGameBoard::PanelPitch, TGameBoard::PanelPitch);
    ImageDisc.SetSize(3 * cw, 2 * cw);
    for (int variant = 0; variant < 3; ++variant)
        Engine->DrawBoardBackground(ImageBoard, variant, variant * TGameBoard::PanelPitch, 0);
    Engine->DrawDiscSprites(ImageDisc);
}

void TFormBoard::SetGuideOption(bool on)
{
    Engine->SetGuide(on);
    MnuGuide->setChecked(on);
}

void TFormBoard::Redraw()
{
    RefreshAnalysis();
    DrawBoardImage();
    if (!Session->InEditMode()) {
        for (int c = 0; c < 2; ++c)
            ScoreLabels[c]->setText(QString::number(Engine->DiscCount(c + 1)));
        const QLabel* beside = Engine->SideToMove() == 1 ? Label1 : Label2;
        ShapeTurn->move(beside->x() - ShapeTurn->width(),
                        beside->y() + (beside->height() - ShapeTurn->height()) / 2);
    }
    repaint();
}

void TFormBoard::ApplyLayout()
{
    const int w = Engine->GetWidth(), h = Engine->GetHeight();
    ImageGameBoard->SetImageSize(w * CellSize + 57, h * CellSize + 57);
    const QRect board = ImageGameBoard->geometry();
    const int listFrame = 2 * ListMoves->frameWidth();
    const int panelHeight =
        std::max(board.y() + board.height() - PanelGame->y(),
                 ListMoves->y() + MinimumListLines * MoveLineSize.height() + listFrame);
    PanelGame->setGeometry(board.x() + board.width() + Gap, PanelGame->y(), PanelWidth,
                           panelHeight);
    PanelEdit->setGeometry(PanelGame->x(), PanelEdit->y(), PanelEdit->width(), PanelGame->height());
    PanelGameResize();
    const int clientWidth = PanelGame->x() + PanelGame->width() + Gap;
    const int clientHeight =
        std::max(board.y() + board.height(), PanelGame->y() + PanelGame->height()) + Gap;
    centralWidget()->setFixedSize(clientWidth, clientHeight);
    ToolBar->setGeometry(0, 0, clientWidth, ToolBarHeight);
    setFixedSize(clientWidth, clientHeight + MainMenu1->sizeHint().height());
    KeepReviewBeside();
}

void TFormBoard::PanelGameResize()
{
    ListMoves->setGeometry(ListMoves->x(), ListMoves->y(), ListMoves->width(),
                           PanelGame->height() - ListMoves->y());
}

void TFormBoard::RebuildView()
{
    Session->RecordReplaced();
}

void TFormBoard::GameReplaced()
{
    // The answer played on the game that was replaced: it ends before anything is shown.
    StopAnswerAndWait();
    LabelSolitaire->hide();
    ApplyLayout();

    TCanvas& image = ImageGameBoard->Canvas;
    image.CopyRect(0, 0, image.Width(), image.Height(), ImageBoard,
                   Engine->GetVariant() * TGameBoard::PanelPitch, 0);
    UpdateActions();
    ImageGameBoard->repaint();

    SyncMoveList();
    AnalysisGameReplaced();
}

void TFormBoard::ModeChanged()
{
    const bool editing = Session->InEditMode();
    const bool panelsChange = editing == PanelEdit->isHidden();
    if (panelsChange && editing)
        if (QAbstractButton* turn = RGTurnItems->button(Engine->SideToMove() - 1))
            turn->setChecked(true);
    UpdateActions();
    if (panelsChange) {
        PanelGame->setVisible(!editing);
        PanelGame->setEnabled(!editing);
        PanelEdit->setVisible(editing);
        PanelEdit->setEnabled(editing);
    }
    // Problem play keeps its answers to itself.
    if (Session->InProblemMode() && FormReview) FormReview->close();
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
        ListMoves->clear();
        ListGeneration = Session->LinesGeneration();
    }
    const int lines = Session->LineCount();
    while (ListMoves->count() > lines) delete ListMoves->takeItem(ListMoves->count() - 1);
    for (int i = 0; i < lines; ++i) {
        const QString text = Qs(Session->LineText(i));
        if (i < ListMoves->count()) {
            if (ListMoves->item(i)->text() != text) ListMoves->item(i)->setText(text);
            continue;
        }
        auto* item = new QListWidgetItem(text);
        item->setSizeHint(MoveLineSize);
        ListMoves->addItem(item);
    }
    if (const int line = Session->SelectedLine(); line >= 0 && line < lines)
        ListMoves->setCurrentRow(line);
    SelectingLine = false;
}

void TFormBoard::UpdateActions()
{
    const bool editing = Session->InEditMode(), problem = Session->InProblemMode(),
               answering = Session->IsAnswering();
    const bool normal = !editing && !answering;
    for (QWidget* w : std::initializer_list<QWidget*>{
             TBNewGameCross, TBNewGameParalell, TBNewGameOriginal, TBChangeBoard, ToolButton3,
             ToolButton4, ToolButton6, ToolButton7, ToolButton8, ToolButton10, ToolButton11,
             ToolButton12, ToolButton13})
        w->setEnabled(normal);
    for (QAction* a : std::initializer_list<QAction*>{
             NewGame->menuAction(), ChangeBoard->menuAction(), Open1, Save1, SaveAs,
             MnuExport->menuAction(), Mnu_Copy, Mnu_Paste, Mnu_GoStart, Mnu_GoBack, Mnu_GoForward,
             Mnu_GoLast, Mnu_Reflect->menuAction(), Mnu_EditBoard})
        a->setEnabled(normal);
    // The replay applet knows only the Standard board and the Cross and Parallel starts.
    const bool appletOk = Engine->GetVariant() == 0 && Engine->GetSetup() != 2;
    Mnu_CopyBoard->setEnabled(normal);
    MnuLookUpPosition->setEnabled(normal);
    // Problem play keeps its answers to itself.
    MnuAnalysis->setEnabled(!problem && !answering);
    MnuReview->setEnabled(!problem && !answering && !editing);
    MnuApplet->setEnabled(appletOk);
    Mnu_CopyApplet->setEnabled(appletOk);
    // While the answer plays, the board and the move list are its own.
    ImageGameBoard->setEnabled(!answering);
    ListMoves->setEnabled(!answering);
    if (FormSol) FormSol->UpdateButtons();
}

void TFormBoard::ImageGameBoardMouseDown(Qt::MouseButton, int px, int py)
{
    const int s = Engine->SquareAt(px, py);
    if (s < 0 || !Session->UsersTurn()) return;
    if (Session->InEditMode()) {
        Session->PaintEditCell(s, RGColorItems->checkedId());
        Redraw();
        return;
    }
    if (!Session->PlayUserMove(s)) return;
    Redraw();
    SyncMoveList();
    const bool replies = Session->InProblemMode() && !Session->IsFreePlay();
    if (replies) AnswerUserMove();
    Session->SelectLastLine();
    SyncMoveList();
    if (replies && Engine->IsGameOver()) JudgeProblemEnd();
}

void TFormBoard::ImageGameBoardMouseMove(Qt::MouseButtons buttons, int px, int py)
{
    if (!Session->InEditMode() || !(buttons & Qt::LeftButton)) return;
    const int s = Engine->SquareAt(px, py);
    if (s < 0) return;
    Session->PaintEditCell(s, RGColorItems->checkedId());
    Redraw();
}

void TFormBoard::ListMovesClick()
{
    const int line = ListMoves->currentRow();
    if (LineCount() == 0 || line < 0) return;
    if (Session->GoToLine(line)) Redraw();
}

void TFormBoard::StepBack()
{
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
    Engine->SetGuide(MnuGuide->isChecked());
    Redraw();
}

void TFormBoard::Mnu_SetTopClick()
{
    const QRect frame = geometry();
    setWindowFlag(Qt::WindowStaysOnTopHint, Mnu_SetTop->isChecked());
    setGeometry(frame);
    show();
}

void TFormBoard::closeEvent(QCloseEvent* event)
{
    // Closing while the program thinks about its reply does not wait for the search; the handler
    // that runs it unwinds once this event is done.
    StopReplies();
    SaveAtClose();
    for (QWidget* w : std::initializer_list<QWidget*>{FormFileInfo, FormLib, FormSol, FormReview})
        if (w) w->close();
    event->accept();
    emit Closed();
}
