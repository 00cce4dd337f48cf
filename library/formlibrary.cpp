#include "library/formlibrary.h"

#include "about/programicon.h"
#include "engine/gameboard.h"
#include "library/formselect.h"
#include "library/libraryviews.h"
#include "library/wthornames.h"
#include "platform/dialogs.h"
#include "platform/imagewidget.h"
#include "platform/toolbaricons.h"

#include <QAction>
#include <QCollator>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>

namespace {

// Wider and taller than the window once was: the next-move list has the side to move's results
// and the filter sits beside the board panel.
constexpr int ClientWidth = 1000;
constexpr int ClientHeight = 500;
constexpr int PanelWidth = 221;
constexpr int PanelHeight = 214;
constexpr int FilterWidth = 250;
constexpr int RightWidth = PanelWidth + FilterWidth;
// The filter's rows: a label, then its field up to the group's right edge.
constexpr int FilterLabelX = 8, FilterFieldX = 76, FilterMargin = 8;
constexpr int FilterClearWidth = 75, FilterClearHeight = 25;
constexpr int NoYear = 0;
constexpr int LastYear = 9999;
const QString Caption = QStringLiteral("Velmora");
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
constexpr int MoveRowsSortKey = -2; // by number of games, most first
constexpr int BoardSide = 8;
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");
constexpr int FontHeight = 12;

enum ImageIndex { BlackDiscImage, WhiteDiscImage, FirstImage, BackImage, ForwardImage, LastImage };

struct TColumn {
    QString Caption;
    int Width;
    Qt::Alignment Align;
    QString Tip = {}; // what the column counts, where the caption alone leaves it open
    // The widest text the column shows, when its texts are numbers: the column is as wide as
    // it or the caption in the list's font, whatever the language and font sizes.
    QString Widest = {};
};

constexpr int DefaultColumnWidth = 50;
constexpr Qt::Alignment Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment Right = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment Centre = Qt::AlignCenter;

// Built at each call: the captions are in the language of the moment.
std::vector<TColumn> GameColumns()
{
    return {{TFormLib::tr("次の手"), 100, Left},
            {TFormLib::tr("黒"), 80, Left},
            {TFormLib::tr("白"), 80, Left},
            {TFormLib::tr("スコア"), DefaultColumnWidth, Centre, {}, QStringLiteral("64-64")},
            {TFormLib::tr("大会名"), 100, Left},
            {TFormLib::tr("年"), DefaultColumnWidth, Centre, {}, QStringLiteral("8888")}};
}

std::vector<TColumn> MoveColumns()
{
    // The move column holds a disc picture before its label, which with the item view's margins
    // takes a few pixels more than a 40-pixel column; the average column gives them up so that the
    // four columns still fit the panel's width.
    return {
        {TFormLib::tr("手"), 48, Left, {}, QStringLiteral("J10")},
        {TFormLib::tr("データ数"), 65, Right, {}, QStringLiteral("888888")},
        {TFormLib::tr("勝率"), DefaultColumnWidth, Centre, TFormLib::tr("黒の勝率"),
         QStringLiteral("100.0%")},
        {TFormLib::tr("平均値"), 54, Centre, TFormLib::tr("黒の平均石数"), QStringLiteral("64.0")},
        {TFormLib::tr("勝"), 70, Right, TFormLib::tr("行の石の側の勝ち（割合）"),
         QStringLiteral("88888 (100.0%)")},
        {TFormLib::tr("引分"), 70, Right, TFormLib::tr("引き分け（割合）"),
         QStringLiteral("88888 (100.0%)")},
        {TFormLib::tr("負"), 70, Right, TFormLib::tr("行の石の側の負け（割合）"),
         QStringLiteral("88888 (100.0%)")}};
}

// The columns that fit their texts at the first fill: the names, score, tournament and year of
// the game list (the moves can be a whole game long), and the numbers of the next-move list.
const std::vector<int> FittedGameColumns = {1, 2, 3, 4, 5};
const std::vector<int> FittedMoveColumns = {1, 2, 3, 4, 5, 6};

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
        if (!columns[c].Tip.isEmpty()) header->setToolTip(c, columns[c].Tip);
    }
    list->setHeaderItem(header);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    list->header()->setSectionsClickable(true);
    // Columns of numbers are as wide as their widest text or their caption, measured in the
    // fonts shown; a column of names starts at its width and grows with its texts as they come.
    const QFontMetrics fm(list->font());
    const int margin =
        2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1) + 4;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        int width = columns[c].Width;
        if (!columns[c].Widest.isEmpty()) {
            const int icon = c == 0 ? list->iconSize().width() + margin : 0;
            width = std::max(list->header()->sectionSizeHint(c),
                             fm.horizontalAdvance(columns[c].Widest) + margin + icon);
        }
        list->setColumnWidth(c, width);
    }
    return list;
}

// Puts the rows from row first on into a list view's lines, after its first lines (all of them
// are replaced when first is 0), aligned as its columns are: the caption, the sub-items, then
// the side to move's results.
void ShowRows(QTreeWidget* list, const std::vector<TListRow>& rows,
              const std::vector<TColumn>& columns, size_t first = 0)
{
    if (first == 0) list->clear();
    QList<QTreeWidgetItem*> items;
    for (size_t r = first; r < rows.size(); ++r) {
        const TListRow& row = rows[r];
        auto* item = new QTreeWidgetItem;
        item->setText(0, WthorText(row.Caption));
        int column = 1;
        for (const auto* texts : {&row.SubItems, &row.SideResults})
            for (const std::string& text : *texts)
                if (column < static_cast<int>(columns.size()))
                    item->setText(column++, WthorText(text));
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

TFormLib::TFormLib(TLibraryBoard* board, const TGameSession* session, QWidget* parent)
    : QMainWindow(parent), Board(board), Session(session)
{
    setObjectName("FormLib");
    setWindowTitle(tr("データベース"));
    setWindowIcon(ProgramIcon());
    setFont(ProgramFont());
    CreateImages();
    CreateMenus();
    CreateLists();
    CreatePanel();
    CreateFilter();
    // Room for the panel and a strip of the game list, so the layout never turns negative.
    centralWidget()->setMinimumSize(RightWidth + MinimumListWidth, PanelHeight + MinimumListHeight);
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
    MnuGame = menuBar()->addMenu(tr("ゲーム(&G)"));
    MnuGame->setObjectName("MnuGame");
    Mnu_Load = Item(MnuGame, "Mnu_Load", tr("読み込み(&L)"));
    MnuTranscript = Item(MnuGame, "MnuTranscript", tr("鑑賞(&T)"));
    MnuShow = menuBar()->addMenu(tr("表示(&V)"));
    MnuShow->setObjectName("MnuShow");
    MnuShowAll = Item(MnuShow, "MnuShowAll", tr("全てのゲーム(&A)"));
    MnuShowCurrent = Item(MnuShow, "MnuShowCurrent", tr("現在の進行のゲーム(&C)"));
    MnuLink = Item(MnuShow, "MnuLink", tr("局面とデータを連動(&L)"));
    MnuLink->setCheckable(true);
    MnuShow->addSeparator();
    MnuLookUpBoard = Item(MnuShow, "MnuLookUpBoard", tr("メイン盤面の局面を検索(&B)"));
    MnuByPosition = Item(MnuShow, "MnuByPosition", tr("手順違いと対称形を含める(&P)"));
    MnuByPosition->setCheckable(true);

    connect(MnuLookUpBoard, &QAction::triggered, this, &TFormLib::MnuLookUpBoardClick);
    connect(MnuShow, &QMenu::aboutToShow, this,
            [this] { MnuLookUpBoard->setEnabled(MainBoardShowsItsGame()); });
    connect(MnuByPosition, &QAction::triggered, this, &TFormLib::MnuByPositionClick);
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
    // The list fills further as the user scrolls to its end.
    connect(ListViewLib->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (!FillingGames && value == ListViewLib->verticalScrollBar()->maximum()) FetchMoreGames();
    });
    LabelGameCount = new QLabel(this);
    LabelGameCount->setObjectName("LabelGameCount");
    statusBar()->addWidget(LabelGameCount);
    statusBar()->setSizeGripEnabled(false);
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
    // Drawn at the screen's pixel ratio, so that the small board is as sharp as the main one.
    Scale = std::max(1, static_cast<int>(std::ceil(devicePixelRatioF())));
    ImageGame->SetImageSize(BoardPixels, BoardPixels, Scale);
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

    ImageBoard.SetSize(BoardPixels * Scale, BoardPixels * Scale);
    ImageDisc.SetSize(3 * CellSize * Scale, 2 * CellSize * Scale);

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

void TFormLib::CreateFilter()
{
    GroupFilter = new QGroupBox(tr("絞り込み"), centralWidget());
    GroupFilter->setObjectName("GroupFilter");
    GroupFilter->resize(FilterWidth, PanelHeight);
    constexpr int LabelX = FilterLabelX, RowHeight = 30, FirstRow = 22, FieldHeight = 22;
    const QString playerText = tr("プレイヤー"), tournamentText = tr("大会"), yearText = tr("年");
    // The fields start after the longest label of the windows' language.
    const QFontMetrics metrics(GroupFilter->font());
    int fieldX = FilterFieldX;
    for (const QString& text : {playerText, tournamentText, yearText})
        fieldX = std::max(fieldX, LabelX + metrics.horizontalAdvance(text) + 8);
    const int fieldWidth = FilterWidth - fieldX - FilterMargin;
    auto label = [this, fieldX](const QString& text, int y) {
        auto* l = new QLabel(text, GroupFilter);
        l->setGeometry(LabelX, y, fieldX - LabelX, FieldHeight);
    };
    // Names are found through a pop-up list of those containing the text typed; the box keeps
    // what was typed unless a name is picked.
    auto nameBox = [this](QComboBox*& field, const char* name) {
        field = new QComboBox(GroupFilter);
        field->setObjectName(name);
        field->setEditable(true);
        field->setInsertPolicy(QComboBox::NoInsert);
        field->setMaxVisibleItems(20);
        connect(field, &QComboBox::activated, this, &TFormLib::FilterChanged);
        connect(field->lineEdit(), &QLineEdit::editingFinished, this, &TFormLib::FilterChanged);
    };
    int y = FirstRow;
    label(playerText, y);
    nameBox(CBFilterPlayer, "CBFilterPlayer");
    CBFilterPlayer->setGeometry(fieldX, y, fieldWidth, FieldHeight);
    y += RowHeight;
    CBFilterColour = new QComboBox(GroupFilter);
    CBFilterColour->setObjectName("CBFilterColour");
    CBFilterColour->addItems({tr("黒番か白番"), tr("黒番"), tr("白番")});
    CBFilterColour->setGeometry(fieldX, y, fieldWidth, FieldHeight);
    connect(CBFilterColour, &QComboBox::activated, this, &TFormLib::FilterChanged);
    y += RowHeight;
    label(tournamentText, y);
    nameBox(CBFilterTournament, "CBFilterTournament");
    CBFilterTournament->setGeometry(fieldX, y, fieldWidth, FieldHeight);
    y += RowHeight;
    label(yearText, y);
    auto year = [this](QSpinBox*& field, const char* name) {
        field = new QSpinBox(GroupFilter);
        field->setObjectName(name);
        field->setRange(NoYear, LastYear);
        // 0 leaves that end of the range open and shows as an empty box.
        field->setSpecialValueText(QStringLiteral(" "));
        field->setKeyboardTracking(false);
        connect(field, &QSpinBox::valueChanged, this, &TFormLib::FilterChanged);
    };
    constexpr int YearWidth = 66, DashWidth = 20;
    year(EditYearFrom, "EditYearFrom");
    EditYearFrom->setGeometry(fieldX, y, YearWidth, FieldHeight);
    auto* dash = new QLabel(tr("～"), GroupFilter);
    dash->setAlignment(Qt::AlignCenter);
    dash->setGeometry(fieldX + YearWidth, y, DashWidth, FieldHeight);
    year(EditYearTo, "EditYearTo");
    EditYearTo->setGeometry(fieldX + YearWidth + DashWidth, y, YearWidth, FieldHeight);
    y += RowHeight + 8;
    BtnFilterClear = new QPushButton(tr("解除"), GroupFilter);
    BtnFilterClear->setObjectName("BtnFilterClear");
    BtnFilterClear->setGeometry(FilterWidth - FilterMargin - FilterClearWidth, y, FilterClearWidth,
                                FilterClearHeight);
    connect(BtnFilterClear, &QPushButton::clicked, this, &TFormLib::BtnFilterClearClick);
}

void TFormLib::FormCreate()
{
    LibBoard = std::make_unique<TGameBoard>();
    LibBoard->SetImages(&ImageBoard, &ImageDisc);
    LibBoard->SetMargins(CellSize * Scale, CellSize * Scale);
    LibBoard->SetCellSize(CellSize * Scale, CellSize * Scale);
    LibBoard->DrawBoardBackground(ImageBoard, StandardBoard, 0, 0);
    LibBoard->DrawDiscSprites(ImageDisc);
    ImageGame->Canvas.CopyRect(0, 0, BoardPixels * Scale, BoardPixels * Scale, ImageBoard, 0, 0);
    StartAtF5();
}

void TFormLib::StartAtF5()
{
    LibBoard->NewGame(StandardBoard, CrossSetup);
    LibBoard->PlayMove(FirstMoveColumn, FirstMoveRow, Black);
    FromPosition = false;
}

void TFormLib::SetLibrary(std::unique_ptr<TGameLibrary> library)
{
    // The rows shown point into the old library: they go with it.
    MoveRows.clear();
    GameRows.clear();
    Library = std::move(library);
    FillFilterNames();
    if (Library) Library->SetFilter(ChosenFilter());
    RefreshMoves();
    RefreshGames();
}

void TFormLib::FillFilterNames()
{
    // The typed texts stay: the filter carries over to the new library.
    for (const auto& [box, names] :
         {std::pair{CBFilterPlayer, Library ? &Library->GetPlayers() : nullptr},
          std::pair{CBFilterTournament, Library ? &Library->GetTournaments() : nullptr}}) {
        const QString typed = box->currentText();
        QStringList shown;
        if (names)
            for (const int32_t number : NameOrder(*names, CompareShownText))
                shown << WthorText((*names)[number].Name);
        shown.removeDuplicates();
        box->clear();
        box->addItems(shown);
        box->setEditText(typed);
        auto* completer = new QCompleter(shown, box);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        box->setCompleter(completer);
    }
}

TLibraryFilter TFormLib::ChosenFilter() const
{
    TLibraryFilter filter;
    filter.Player = CBFilterPlayer->currentText().trimmed().toStdString();
    filter.PlayerColour = CBFilterColour->currentIndex();
    filter.Tournament = CBFilterTournament->currentText().trimmed().toStdString();
    filter.FirstYear = EditYearFrom->value();
    filter.LastYear = EditYearTo->value();
    return filter;
}

void TFormLib::FilterChanged()
{
    if (!Library) return;
    const TLibraryFilter filter = ChosenFilter();
    if (filter == Library->GetFilter()) return;
    Library->SetFilter(filter);
    RefreshMoves();
    RefreshGames();
}

void TFormLib::BtnFilterClearClick()
{
    for (QComboBox* box : {CBFilterPlayer, CBFilterTournament}) box->setEditText(QString());
    CBFilterColour->setCurrentIndex(TLibraryFilter::EitherColour);
    for (QSpinBox* year : {EditYearFrom, EditYearTo}) {
        const QSignalBlocker quiet(year);
        year->setValue(NoYear);
    }
    FilterChanged();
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

// The next-move list is as wide as its columns need, so that every result shows without
// scrolling, while the window leaves the game list its least width; the filter below it takes the
// width the board panel leaves.
void TFormLib::FormResize()
{
    const QSize client = centralWidget()->size();
    const int room = std::max(RightWidth, client.width() - MinimumListWidth);
    const int width = std::clamp(MoveListWidth(), RightWidth, room);
    const int right = client.width() - width;
    ListViewLib->setGeometry(0, 0, right, client.height());
    ListViewMove->setGeometry(right, 0, width, client.height() - PanelHeight);
    LayOutFilter(width - PanelWidth);
    GroupFilter->move(right, client.height() - PanelHeight);
    PanelBoard->move(client.width() - PanelWidth, client.height() - PanelHeight);
}

int TFormLib::MoveListWidth() const
{
    int width =
        2 * ListViewMove->frameWidth() + ListViewMove->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < ListViewMove->columnCount(); ++c) width += ListViewMove->columnWidth(c);
    return width;
}

void TFormLib::LayOutFilter(int width)
{
    GroupFilter->resize(width, PanelHeight);
    for (QComboBox* field : {CBFilterPlayer, CBFilterColour, CBFilterTournament})
        field->resize(width - field->x() - FilterMargin, field->height());
    BtnFilterClear->move(width - FilterMargin - FilterClearWidth, BtnFilterClear->y());
}

std::vector<int32_t> TFormLib::ShownCells() const
{
    std::vector<int32_t> cells(static_cast<size_t>(BoardSide * BoardSide));
    for (int i = 0; i < BoardSide * BoardSide; ++i)
        cells[i] = LibBoard->CellAt(LibBoard->GetCurrent(), i % BoardSide, i / BoardSide);
    return cells;
}

void TFormLib::RefreshMoves()
{
    LibBoard->Draw(ImageGame->Canvas);
    LabelScore0->setText(QString::number(LibBoard->DiscCount(Black)));
    LabelScore1->setText(QString::number(LibBoard->DiscCount(White)));
    ShapeTurn->SetBrushColor(DiscColour(LibBoard->SideToMove()));

    if (Library) {
        if (ByPosition)
            Library->ListPositionMoves(ShownCells().data(), LibBoard->SideToMove(), MoveRows);
        else
            Library->ListNextMoves(ShownMoveSequence(*LibBoard).data(), MoveRows);
    }
    MoveSortColumn = MoveRowsSortKey;
    SortMoveRows(MoveRows, MoveSortColumn, CompareShownText);
    ShowMoveRows();
    if (!MoveColumnsFitted) {
        FitColumns(ListViewMove, MoveColumnsFitted, FittedMoveColumns);
        if (MoveColumnsFitted) FormResize();
    }
}

void TFormLib::ShowMoveRows()
{
    ShowRows(ListViewMove, MoveRows, MoveColumns());
    // Each row's disc is the side whose results it shows.
    for (int i = 0; i < ListViewMove->topLevelItemCount(); ++i)
        ListViewMove->topLevelItem(i)->setIcon(
            0, ImageListDisc[MoveRows[i].Side == White ? WhiteDiscImage : BlackDiscImage]);
}

void TFormLib::FitColumns(QTreeWidget* list, bool& fitted, const std::vector<int>& columns)
{
    if (fitted || list->topLevelItemCount() == 0) return;
    fitted = true;
    for (const int c : columns) {
        const int least = list->columnWidth(c);
        list->resizeColumnToContents(c);
        list->setColumnWidth(c, std::max(least, list->columnWidth(c)));
    }
}

TFormLib::TGameQuery TFormLib::CurrentGameQuery() const
{
    TGameQuery query;
    query.Mode = ListMode;
    query.ByPosition = ByPosition;
    if (ByPosition) {
        query.Cells = ShownCells();
        query.Side = LibBoard->SideToMove();
    } else {
        query.Moves = ShownMoveSequence(*LibBoard);
    }
    return query;
}

size_t TFormLib::ListGames(const TGameQuery& query, std::vector<TListRow>& rows, size_t first)
{
    if (!Library) {
        rows.clear();
        return 0;
    }
    if (query.Mode == 0) return Library->ListAllGames(rows, first);
    if (query.ByPosition)
        return Library->ListPositionGames(query.Cells.data(), query.Side, rows, first);
    return Library->ListCurrentGames(query.Moves.data(), rows, first);
}

void TFormLib::RefreshGames()
{
    ListedQuery = CurrentGameQuery();
    GameTotal = ListGames(ListedQuery, GameRows, 0);
    ShowGameRows();
    FitColumns(ListViewLib, GameColumnsFitted, FittedGameColumns);
}

void TFormLib::FetchMoreGames()
{
    if (GameRows.size() >= GameTotal) return;
    std::vector<TListRow> more;
    ListGames(ListedQuery, more, GameRows.size());
    if (more.empty()) return;
    const size_t first = GameRows.size();
    GameRows.insert(GameRows.end(), std::make_move_iterator(more.begin()),
                    std::make_move_iterator(more.end()));
    FillingGames = true;
    ShowRows(ListViewLib, GameRows, GameColumns(), first);
    FillingGames = false;
    ShowGameCount();
}

void TFormLib::ShowGameRows()
{
    FillingGames = true;
    ShowRows(ListViewLib, GameRows, GameColumns());
    // A new list starts at its top, so that the bar's range catching up is no scroll to its end.
    ListViewLib->verticalScrollBar()->setValue(0);
    FillingGames = false;
    ShowGameCount();
}

void TFormLib::ShowGameCount()
{
    if (!Library) {
        LabelGameCount->setText(QString());
        return;
    }
    QString text = QString::fromStdString(ListedCountText(GameRows.size(), GameTotal));
    // Records the load left out are no games of the list, but the user should know of them.
    if (const size_t bad = Library->GetBadRecordCount())
        text = tr("%1（不正な棋譜 %2 局を除外）")
                   .arg(text, QString::fromStdString(GroupedNumber(bad)));
    LabelGameCount->setText(text);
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
    if (row < 0 || row >= static_cast<int>(GameRows.size()) || !Library || !Board) return;
    if (const LibraryGame* game = RowGame(GameRows[row]))
        Board->ShowLibraryGame(*game, Library->GetTournaments(), Library->GetPlayers(),
                               GameRows[row].Orientation);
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
    if (SelectDialog && SelectDialog->exec() == QDialog::Accepted) {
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

bool TFormLib::MainBoardShowsItsGame() const
{
    // While the main board is edited its engine still holds the position before the edit, and
    // while a problem's answer plays the board is the answer's.
    return Session && !Session->InEditMode() && !Session->IsAnswering();
}

void TFormLib::MnuLookUpBoardClick()
{
    if (MainBoardShowsItsGame()) LookUpPosition(Session->Engine());
}

bool TFormLib::LookUpPosition(const TGameBoard& board)
{
    if (board.GetVariant() != StandardBoard) {
        AppDialogs().MessageBox(tr("標準盤の局面だけを検索できます"), Caption, MsgIcon::NoIcon,
                                MsgButtons::Ok, this);
        return false;
    }
    std::vector<int32_t> cells(static_cast<size_t>(BoardSide * BoardSide));
    for (int i = 0; i < BoardSide * BoardSide; ++i)
        cells[i] = board.CellAt(board.GetCurrent(), i % BoardSide, i / BoardSide);
    LibBoard->LoadBoard(StandardBoard, cells.data(), board.SideToMove());
    FromPosition = true;
    ByPosition = true;
    MnuByPosition->setChecked(true);
    // The game list holds the position's games and follows the small board.
    ListMode = 2;
    MnuLink->setChecked(true);
    if (Library) {
        show();
        raise();
        activateWindow();
    }
    RefreshMoves();
    RefreshGames();
    return true;
}

void TFormLib::MnuByPositionClick()
{
    ByPosition = MnuByPosition->isChecked();
    // A looked-up position has no move sequence to ask for: back to the first line.
    if (!ByPosition && FromPosition) StartAtF5();
    RefreshMoves();
    RefreshGames();
}

void TFormLib::ToolButton1Click()
{
    LibBoard->GoToMove(FirstStep());
    AfterBoardChange();
}

void TFormLib::ToolButton2Click()
{
    if (LibBoard->GetCurrent() > FirstStep()) LibBoard->GoBack();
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
