#include "library/formlibrary.h"

#include "about/programicon.h"
#include "app/formboard.h"
#include "app/toolbaricons.h"
#include "engine/gameboard.h"
#include "library/formselect.h"
#include "library/libraryviews.h"
#include "library/wthornames.h"
#include "platform/imagewidget.h"

#include <QAction>
#include <QCollator>
#include <QEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

TFormLib* FormLib = nullptr;

namespace {

constexpr int ClientWidth = 697;
constexpr int ClientHeight = 465;
constexpr int PanelWidth = 221;
constexpr int PanelHeight = 214;
constexpr int MinimumListWidth = 120;
constexpr int MinimumListHeight = 60;
constexpr QRgb PanelColour = qRgb(255, 255, 217);
constexpr int CellSize = 16;
constexpr int BoardPixels = 160;
constexpr int MarkSize = 16;
constexpr int Black = 1;
constexpr int White = 2;
constexpr int StandardBoard = 0;
constexpr int CrossSetup = 0;
// F5, the move every line of the small board starts with.
constexpr int FirstMoveColumn = 5;
constexpr int FirstMoveRow = 4;
constexpr int FirstStepPosition = 1;
constexpr int MoveRowsSortKey = -2; // by number of games, most first
constexpr int BoardSide = 8;
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int FontHeight = 12;

enum ImageIndex { BlackDiscImage, WhiteDiscImage, FirstImage, BackImage, ForwardImage, LastImage };

struct TColumn {
    QString Caption;
    int Width;
    Qt::Alignment Align;
};

constexpr int DefaultColumnWidth = 50;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

const std::vector<TColumn>& GameColumns()
{
    static const std::vector<TColumn> columns = {
        {QStringLiteral("次の手"), 100, Left},
        {QStringLiteral("黒"), 80, Left},
        {QStringLiteral("白"), 80, Left},
        {QStringLiteral("スコア"), DefaultColumnWidth, Centre},
        {QStringLiteral("大会名"), 100, Left},
        {QStringLiteral("年"), DefaultColumnWidth, Centre}};
    return columns;
}

const std::vector<TColumn>& MoveColumns()
{
    // The move column holds a disc picture before its label, which with the item view's margins
    // takes a few pixels more than a 40-pixel column; the average column gives them up so that the
    // four columns still fit the panel's width.
    static const std::vector<TColumn> columns = {
        {QStringLiteral("手"), 48, Left},
        {QStringLiteral("データ数"), 65, Right},
        {QStringLiteral("勝率"), DefaultColumnWidth, Centre},
        {QStringLiteral("平均値"), 54, Centre}};
    return columns;
}

QTreeWidget* ReportView(QWidget* parent, const char* name, const std::vector<TColumn>& columns)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setItemsExpandable(false);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setIconSize(QSize(MarkSize, MarkSize));
    list->setSortingEnabled(false); // the window sorts its rows itself
    auto* header = new QTreeWidgetItem;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        header->setText(c, columns[c].Caption);
        header->setTextAlignment(c, columns[c].Align);
    }
    list->setHeaderItem(header);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(true);
    for (int c = 0; c < static_cast<int>(columns.size()); ++c)
        list->setColumnWidth(c, columns[c].Width);
    return list;
}

// Replaces a list view's lines with the rows, aligned as its columns are.
void ShowRows(QTreeWidget* list, const std::vector<TListRow>& rows,
              const std::vector<TColumn>& columns)
{
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const TListRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, WthorText(row.Caption));
        for (size_t i = 0; i < row.SubItems.size() && i + 1 < columns.size(); ++i)
            item->setText(static_cast<int>(i + 1), WthorText(row.SubItems[i]));
        for (int c = 0; c < static_cast<int>(columns.size()); ++c)
            item->setTextAlignment(c, columns[c].Align);
        items.push_back(item);
    }
    list->addTopLevelItems(items);
}

QPixmap DiscPicture(QColor fill)
{
    QPixmap picture(MarkSize, MarkSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);
    p.setBrush(fill);
    p.drawEllipse(QRectF(1.5, 1.5, MarkSize - 3, MarkSize - 3));
    return picture;
}

QPixmap ToolPicture(TToolIcon kind)
{
    return ToolIcon(kind).pixmap(MarkSize, MarkSize);
}

QFont ProgramFont()
{
    QFont font(SubstituteFontFace(ProportionalFace));
    font.setPixelSize(FontHeight);
    return font;
}

QColor DiscColour(int colour)
{
    return colour == Black ? QColor(Qt::black) : QColor(Qt::white);
}

QAction* Item(QMenu* menu, const char* name, const QString& caption)
{
    auto* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

} // namespace

QString WthorText(const std::string& name)
{
    return QString::fromStdString(WthorNameToUtf8(name));
}

int CompareShownText(const std::string& a, const std::string& b)
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(WthorText(a), WthorText(b));
}

TShape::TShape(Kind kind, QColor brush, QWidget* parent)
    : QWidget(parent), ShapeKind(kind), Brush(brush)
{
    setFixedSize(MarkSize, MarkSize);
}

void TShape::SetBrushColor(QColor colour)
{
    Brush = colour;
    update();
}

void TShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Brush);
    const QRect box(0, 0, width() - 1, height() - 1);
    if (ShapeKind == Kind::Circle) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawEllipse(box);
    } else {
        p.drawRect(box);
    }
}

TFormLib::TFormLib(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("FormLib");
    setWindowTitle(QStringLiteral("データベース"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    CreateImages();
    CreateMenus();
    CreateLists();
    CreatePanel();
    // Room for the panel and a strip of the game list, so the layout never turns negative.
    centralWidget()->setMinimumSize(PanelWidth + MinimumListWidth, PanelHeight + MinimumListHeight);
    resize(ClientWidth, ClientHeight);
    if (const QScreen* desk = screen()) move(desk->availableGeometry().center() - rect().center());
    FormCreate();
}

TFormLib::~TFormLib() = default;

void TFormLib::CreateImages()
{
    ImageListDisc = {DiscPicture(Qt::black),
                     DiscPicture(Qt::white),
                     ToolPicture(TToolIcon::GoStart),
                     ToolPicture(TToolIcon::GoBack),
                     ToolPicture(TToolIcon::GoForward),
                     ToolPicture(TToolIcon::GoLast)};
}

void TFormLib::CreateMenus()
{
    MnuGame = menuBar()->addMenu(QStringLiteral("ゲーム(&G)"));
    MnuGame->setObjectName("MnuGame");
    Mnu_Load = Item(MnuGame, "Mnu_Load", QStringLiteral("読み込み(&L)"));
    MnuTranscript = Item(MnuGame, "MnuTranscript", QStringLiteral("鑑賞(&T)"));
    MnuShow = menuBar()->addMenu(QStringLiteral("表示(&V)"));
    MnuShow->setObjectName("MnuShow");
    MnuShowAll = Item(MnuShow, "MnuShowAll", QStringLiteral("全てのゲーム(&A)"));
    MnuShowCurrent = Item(MnuShow, "MnuShowCurrent", QStringLiteral("現在の進行のゲーム(&C)"));
    MnuLink = Item(MnuShow, "MnuLink", QStringLiteral("局面とデータを連動(&L)"));
    MnuLink->setCheckable(true);

    connect(Mnu_Load, &QAction::triggered, this, &TFormLib::Mnu_LoadClick);
    connect(MnuTranscript, &QAction::triggered, this, &TFormLib::MnuTranscriptClick);
    connect(MnuShowAll, &QAction::triggered, this, &TFormLib::MnuShowAllClick);
    connect(MnuShowCurrent, &QAction::triggered, this, &TFormLib::MnuShowCurrentClick);
    connect(MnuLink, &QAction::triggered, this, &TFormLib::MnuLinkClick);
}

void TFormLib::CreateLists()
{
    auto* client = new QWidget(this);
    client->setObjectName("Client");
    setCentralWidget(client);
    client->installEventFilter(this);

    ListViewLib = ReportView(client, "ListViewLib", GameColumns());
    ListViewMove = ReportView(client, "ListViewMove", MoveColumns());
    connect(ListViewLib->header(), &QHeaderView::sectionClicked, this,
            &TFormLib::ListViewLibColumnClick);
    connect(ListViewMove->header(), &QHeaderView::sectionClicked, this,
            &TFormLib::ListViewMoveColumnClick);
    connect(ListViewLib, &QTreeWidget::itemDoubleClicked, this, &TFormLib::ListViewLibDblClick);
    connect(ListViewMove, &QTreeWidget::itemDoubleClicked, this, &TFormLib::ListViewMoveDblClick);
}

void TFormLib::CreatePanel()
{
    PanelBoard = new QFrame(centralWidget());
    PanelBoard->setObjectName("PanelBoard");
    PanelBoard->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanelBoard->setLineWidth(1);
    PanelBoard->setAutoFillBackground(true);
    QPalette pal = PanelBoard->palette();
    pal.setColor(QPalette::Window, QColor(PanelColour));
    PanelBoard->setPalette(pal);
    PanelBoard->resize(PanelWidth, PanelHeight);

    ImageGame = new TImageWidget(PanelBoard);
    ImageGame->setObjectName("ImageGame");
    ImageGame->move(16, 16);
    ImageGame->SetImageSize(BoardPixels, BoardPixels);
    connect(ImageGame, &TImageWidget::MouseDown, this, &TFormLib::ImageGameMouseDown);

    auto shape = [this](TShape*& field, const char* name, TShape::Kind kind, QColor brush, int x,
                        int y) {
        field = new TShape(kind, brush, PanelBoard);
        field->setObjectName(name);
        field->move(x, y);
    };
    auto label = [this](QLabel*& field, const char* name, int x, int y) {
        field = new QLabel(QStringLiteral("0"), PanelBoard);
        field->setObjectName(name);
        field->setGeometry(x, y, PanelWidth - x - 2, FontHeight + 4);
    };
    shape(Shape1, "Shape1", TShape::Kind::Circle, Qt::black, 192, 32);
    label(LabelScore0, "LabelScore0", 188, 56);
    shape(Shape2, "Shape2", TShape::Kind::Circle, Qt::white, 192, 88);
    label(LabelScore1, "LabelScore1", 188, 112);
    shape(ShapeTurn, "ShapeTurn", TShape::Kind::Square, Qt::black, 192, 144);

    ImageBoard.SetSize(BoardPixels, BoardPixels);
    ImageDisc.SetSize(3 * CellSize, 2 * CellSize);

    ToolBar1 = new QToolBar(PanelBoard);
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(MarkSize, MarkSize));
    ToolBar1->move(48, 176);
    auto button = [this](QToolButton*& field, const char* name, int image,
                         void (TFormLib::*handler)()) {
        field = new QToolButton(ToolBar1);
        field->setObjectName(name);
        field->setIcon(QIcon(ImageListDisc[image]));
        field->setAutoRaise(true);
        ToolBar1->addWidget(field);
        connect(field, &QToolButton::clicked, this, handler);
    };
    button(ToolButton1, "ToolButton1", FirstImage, &TFormLib::ToolButton1Click);
    button(ToolButton2, "ToolButton2", BackImage, &TFormLib::ToolButton2Click);
    ToolBar1->addSeparator();
    button(ToolButton5, "ToolButton5", ForwardImage, &TFormLib::ToolButton5Click);
    button(ToolButton4, "ToolButton4", LastImage, &TFormLib::ToolButton4Click);
    ToolBar1->adjustSize();
}

void TFormLib::FormCreate()
{
    LibBoard = std::make_unique<TGameBoard>();
    LibBoard->SetImages(&ImageBoard, &ImageDisc);
    LibBoard->SetMargins(CellSize, CellSize);
    LibBoard->SetCellSize(CellSize, CellSize);
    LibBoard->NewGame(StandardBoard, CrossSetup);
    LibBoard->DrawBoardBackground(ImageBoard, StandardBoard, 0, 0);
    LibBoard->DrawDiscSprites(ImageDisc);
    ImageGame->Canvas.CopyRect(0, 0, BoardPixels, BoardPixels, ImageBoard, 0, 0);
    LibBoard->PlayMove(FirstMoveColumn, FirstMoveRow, Black);
}

void TFormLib::SetLibrary(std::unique_ptr<TGameLibrary> library)
{
    // The rows shown point into the old library: they go with it.
    MoveRows.clear();
    GameRows.clear();
    Library = std::move(library);
    RefreshMoves();
    RefreshGames();
}

void TFormLib::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Coming back from the task bar is no new showing.
    if (!event->spontaneous()) FormShow();
}

void TFormLib::FormShow()
{
    RefreshMoves();
    RefreshGames();
}

bool TFormLib::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == centralWidget() && event->type() == QEvent::Resize) FormResize();
    return QMainWindow::eventFilter(watched, event);
}

void TFormLib::FormResize()
{
    const QSize client = centralWidget()->size();
    const int right = client.width() - PanelWidth;
    ListViewLib->setGeometry(0, 0, right, client.height());
    ListViewMove->setGeometry(right, 0, PanelWidth, client.height() - PanelHeight);
    PanelBoard->move(right, client.height() - PanelHeight);
}

void TFormLib::RefreshMoves()
{
    const std::vector<int32_t> sequence = ShownMoveSequence(*LibBoard);
    LibBoard->Draw(ImageGame->Canvas);
    LabelScore0->setText(QString::number(LibBoard->DiscCount(Black)));
    LabelScore1->setText(QString::number(LibBoard->DiscCount(White)));
    ShapeTurn->SetBrushColor(DiscColour(LibBoard->SideToMove()));

    if (Library) Library->ListNextMoves(sequence.data(), MoveRows);
    MoveSortColumn = MoveRowsSortKey;
    SortMoveRows(MoveRows, MoveSortColumn, CompareShownText);
    ShowMoveRows();
}

void TFormLib::ShowMoveRows()
{
    ShowRows(ListViewMove, MoveRows, MoveColumns());
    const int p = LibBoard->GetCurrent();
    const QIcon next(ImageListDisc[LibBoard->SideToMove() - 1]);
    const QIcon played(ImageListDisc[LibBoard->SideToMoveAt(p - 1) - 1]);
    for (int i = 0; i < ListViewMove->topLevelItemCount(); ++i)
        ListViewMove->topLevelItem(i)->setIcon(0, i == 0 ? played : next);
}

void TFormLib::RefreshGames()
{
    if (Library) {
        if (ListMode == 0) {
            Library->ListAllGames(GameRows);
        } else {
            const std::vector<int32_t> sequence = ShownMoveSequence(*LibBoard);
            Library->ListCurrentGames(sequence.data(), GameRows);
        }
    }
    ShowGameRows();
}

void TFormLib::ShowGameRows()
{
    ShowRows(ListViewLib, GameRows, GameColumns());
}

void TFormLib::AfterBoardChange()
{
    RefreshMoves();
    if (ListMode == 2) RefreshGames();
}

void TFormLib::PlayListedMove(int square)
{
    if (LibBoard->PlayMove(square % BoardSide, square / BoardSide, LibBoard->SideToMove()) == 0)
        return;
    AfterBoardChange();
}

void TFormLib::ImageGameMouseDown(Qt::MouseButton, int x, int y)
{
    const int square = LibBoard->SquareAt(x, y);
    if (OffersMove(MoveRows, square)) PlayListedMove(square);
}

int TFormLib::SelectedRow(const QTreeWidget* list) const
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->indexOfTopLevelItem(selected.first());
}

void TFormLib::ListViewMoveDblClick()
{
    const int row = SelectedRow(ListViewMove);
    if (row < 0 || row >= static_cast<int>(MoveRows.size())) return;
    const int square = MoveRowSquare(MoveRows[row]);
    if (square >= 0) PlayListedMove(square);
}

void TFormLib::ListViewLibColumnClick(int column)
{
    GameSortColumn = NextSortKey(GameSortColumn, column);
    SortGameRows(GameRows, GameSortColumn, CompareShownText);
    ShowGameRows();
}

void TFormLib::ListViewMoveColumnClick(int column)
{
    MoveSortColumn = NextSortKey(MoveSortColumn, column);
    SortMoveRows(MoveRows, MoveSortColumn, CompareShownText);
    ShowMoveRows();
}

void TFormLib::ShowSelectedGame()
{
    const int row = SelectedRow(ListViewLib);
    if (row < 0 || row >= static_cast<int>(GameRows.size()) || !Library || !FormBoard) return;
    if (const LibraryGame* game = RowGame(GameRows[row]))
        FormBoard->ShowLibraryGame(*game, Library->GetTournaments(), Library->GetPlayers());
}

void TFormLib::ListViewLibDblClick()
{
    ShowSelectedGame();
}

void TFormLib::MnuTranscriptClick()
{
    ShowSelectedGame();
}

void TFormLib::Mnu_LoadClick()
{
    if (FormSelectGame && FormSelectGame->exec() == QDialog::Accepted) {
        RefreshMoves();
        RefreshGames();
    }
}

void TFormLib::MnuShowAllClick()
{
    ListMode = 0;
    RefreshGames();
    MnuLink->setChecked(false);
}

void TFormLib::MnuShowCurrentClick()
{
    ListMode = 1;
    RefreshGames();
    MnuLink->setChecked(false);
}

void TFormLib::MnuLinkClick()
{
    if (ListMode == 2) {
        ListMode = 1;
        MnuLink->setChecked(false);
    } else {
        ListMode = 2;
        RefreshGames();
        MnuLink->setChecked(true);
    }
}

void TFormLib::ToolButton1Click()
{
    LibBoard->GoToMove(FirstStepPosition);
    AfterBoardChange();
}

void TFormLib::ToolButton2Click()
{
    if (LibBoard->GetCurrent() > FirstStepPosition) LibBoard->GoBack();
    AfterBoardChange();
}

void TFormLib::ToolButton5Click()
{
    LibBoard->GoForward();
    AfterBoardChange();
}

void TFormLib::ToolButton4Click()
{
    LibBoard->GoLast();
    AfterBoardChange();
}
