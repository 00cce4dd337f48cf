#include "gamefile/formfileinfo.h"

#include "about/programicon.h"
#include "gamefile/fileinfo.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/sjisconv.h"
#include "platform/system.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace {

constexpr int ClientWidth = 678;
constexpr int ClientHeight = 349;
constexpr int ListWidth = 553;
constexpr int Gap = 6;
constexpr int FolderLeft = ListWidth + Gap;
constexpr int FolderWidth = ClientWidth - FolderLeft - Gap;
constexpr int DriveHeight = 22;
constexpr int DriveTop = ClientHeight - Gap - DriveHeight;
constexpr int FontHeight = 12;
const QString ProportionalFace = QStringLiteral("ＭＳ Ｐゴシック");

// Header texts and widths of the list's columns; 0 leaves the width to the list.
struct Column {
    const char* Header;
    int Width;
};
constexpr Column Columns[] = {
    {"ファイル名", 100}, {"棋譜", 80}, {"黒", 80}, {"白", 80},       {"スコア", 50},
    {"日付", 80},        {"場所", 80}, {"盤", 80}, {"初期配置", 80},
};
constexpr int ColumnCount = static_cast<int>(std::size(Columns));

// Every item keeps its path (rows: the file name) in the file system's bytes, which a display
// text cannot always give back.
constexpr int PathRole = Qt::UserRole;
constexpr int FilledRole = Qt::UserRole + 1; // a folder item whose subfolders are listed

const QString OpenFailed = QStringLiteral("ファイルにアクセスできないか、不正なファイルです");

std::string PathOf(const QTreeWidgetItem* item)
{
    return item->data(0, PathRole).toByteArray().toStdString();
}

QStringList RowTexts(const GameFileSummary& row)
{
    return {FromNativePath(row.FileName),
            QString::fromLatin1(row.Moves),
            FromSjis(row.Texts.BlackName),
            FromSjis(row.Texts.WhiteName),
            QString::fromLatin1(ScoreText(row.BlackCount, row.WhiteCount)),
            FromSjis(row.Texts.DateText),
            FromSjis(row.Texts.PlaceText),
            QString::fromStdString(BoardTypeName(row.BoardType)),
            QString::fromStdString(StartSetupName(row.StartSetup))};
}

// The mount point of the file system that holds path; "/" when none can be told.
std::string MountPointOf(const std::string& path)
{
    const QStorageInfo storage(FromNativePath(path));
    return storage.isValid() ? ToNativePath(storage.rootPath()) : std::string("/");
}

// The mounted file systems that hold folders (not the single files a container binds in),
// root first.
std::vector<QStorageInfo> FolderVolumes()
{
    std::vector<QStorageInfo> volumes;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            volumes.push_back(volume);
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo& a, const QStorageInfo& b) {
        return a.rootPath() < b.rootPath();
    });
    volumes.erase(std::unique(volumes.begin(), volumes.end(),
                              [](const QStorageInfo& a, const QStorageInfo& b) {
                                  return a.rootPath() == b.rootPath();
                              }),
                  volumes.end());
    return volumes;
}

QString DriveText(const QString& root, const QString& name)
{
    return name.isEmpty() || name == root ? root : root + QStringLiteral(" [") + name + "]";
}

} // namespace

TFormFileInfo::TFormFileInfo(TGameFileOpener* opener, QWidget* parent)
    : QWidget(parent), Opener(opener)
{
    setWindowFlag(Qt::Window);
    setObjectName("FormFileInfo");
    setWindowTitle(QStringLiteral("ファイル情報"));
    setWindowIcon(ProgramIcon());
    QFont font(SubstituteFontFace(ProportionalFace));
    font.setPixelSize(FontHeight);
    setFont(font);
    setFixedSize(ClientWidth, ClientHeight);
    Collator.setCaseSensitivity(Qt::CaseInsensitive);

    CreateList();
    CreateFolderControls();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    FormCreate();
}

void TFormFileInfo::CreateList()
{
    ListViewInfo = new QTreeWidget(this);
    ListViewInfo->setObjectName("ListViewInfo");
    ListViewInfo->setGeometry(0, 0, ListWidth, ClientHeight);
    ListViewInfo->setColumnCount(ColumnCount);
    QStringList headers;
    for (const Column& column : Columns) headers << QString::fromUtf8(column.Header);
    ListViewInfo->setHeaderLabels(headers);
    for (int c = 0; c < ColumnCount; ++c) ListViewInfo->setColumnWidth(c, Columns[c].Width);
    ListViewInfo->header()->setStretchLastSection(false);
    ListViewInfo->header()->setSectionsMovable(false);
    ListViewInfo->setRootIsDecorated(false);
    ListViewInfo->setItemsExpandable(false);
    ListViewInfo->setUniformRowHeights(true);
    ListViewInfo->setAllColumnsShowFocus(true);
    ListViewInfo->setSelectionMode(QAbstractItemView::SingleSelection);
    ListViewInfo->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListViewInfo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The window sorts by its own comparison; turning the view's sorting off also makes the
    // header unclickable, so the clicks are switched on after it.
    ListViewInfo->setSortingEnabled(false);
    ListViewInfo->header()->setSectionsClickable(true);
    connect(ListViewInfo->header(), &QHeaderView::sectionClicked, this,
            &TFormFileInfo::ListViewInfoColumnClick);
    // A double click anywhere in the list opens the selected game, not only one on a row.
    ListViewInfo->viewport()->installEventFilter(this);

    PMenuInfo = new QMenu(this);
    PMenuInfo->setObjectName("PMenuInfo");
    pmnuOpenGame = PMenuInfo->addAction(QStringLiteral("開く(&O)"));
    pmnuOpenGame->setObjectName("pmnuOpenGame");
    connect(pmnuOpenGame, &QAction::triggered, this, &TFormFileInfo::pmnuOpenGameClick);
    connect(PMenuInfo, &QMenu::aboutToShow, this, &TFormFileInfo::PMenuInfoPopup);
    ListViewInfo->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListViewInfo, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        PMenuInfo->popup(ListViewInfo->viewport()->mapToGlobal(pos));
    });
}

void TFormFileInfo::CreateFolderControls()
{
    DirectoryListBox1 = new QTreeWidget(this);
    DirectoryListBox1->setObjectName("DirectoryListBox1");
    DirectoryListBox1->setGeometry(FolderLeft, Gap, FolderWidth, DriveTop - 2 * Gap);
    DirectoryListBox1->setHeaderHidden(true);
    DirectoryListBox1->setColumnCount(1);
    DirectoryListBox1->setIndentation(10);
    DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
    DirectoryListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Folder names stay whole in the narrow box; a long one scrolls it sideways.
    DirectoryListBox1->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    DirectoryListBox1->header()->setStretchLastSection(false);
    connect(DirectoryListBox1, &QTreeWidget::itemExpanded, this, &TFormFileInfo::FillSubFolders);
    connect(DirectoryListBox1, &QTreeWidget::currentItemChanged, this,
            &TFormFileInfo::FolderItemChosen);
    FolderWatcher = new QFileSystemWatcher(this);
    connect(FolderWatcher, &QFileSystemWatcher::directoryChanged, this,
            &TFormFileInfo::FolderChangedOnDisk);

    DriveComboBox1 = new QComboBox(this);
    DriveComboBox1->setObjectName("DriveComboBox1");
    DriveComboBox1->setGeometry(FolderLeft, DriveTop, FolderWidth, DriveHeight);
    FillDrives();
    connect(DriveComboBox1, &QComboBox::currentIndexChanged, this,
            &TFormFileInfo::DriveComboBox1Change);
}

void TFormFileInfo::FillDrives()
{
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    DriveComboBox1->clear();
    DriveComboBox1->addItem(icon, QStringLiteral("/"), QByteArray("/"));
    for (const QStorageInfo& volume : FolderVolumes()) {
        const QString root = volume.rootPath();
        if (root != QStringLiteral("/"))
            DriveComboBox1->addItem(icon, DriveText(root, volume.name()),
                                    QByteArray::fromStdString(ToNativePath(root)));
    }
}

void TFormFileInfo::FormCreate()
{
    ShowFolder(Opener ? Opener->SaveFolder() : AppSystem().Folders().Documents);
}

void TFormFileInfo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFormFileInfo::FormShow()
{
    ScanFolder();
}

void TFormFileInfo::SetDirectory(const std::string& folder)
{
    ShowFolder(folder);
    DirectoryListBox1Change();
}

void TFormFileInfo::DirectoryListBox1Change()
{
    ScanFolder();
}

void TFormFileInfo::DriveComboBox1Change()
{
    if (ShowingFolder || DriveComboBox1->currentIndex() < 0) return;
    SetDirectory(DriveComboBox1->currentData().toByteArray().toStdString());
}

void TFormFileInfo::ShowFolder(const std::string& folder)
{
    ShowingFolder = true;
    Directory = NearestExistingFolder(folder);
    ShowDrive(MountPointOf(Directory));

    // Open the tree from the drive down to the folder.
    QTreeWidgetItem* item = DirectoryListBox1->topLevelItem(0);
    const std::filesystem::path relative =
        std::filesystem::path(Directory).lexically_relative(Drive);
    for (const auto& part : relative) {
        if (part.empty() || part == ".") continue;
        if (part == "..") break; // not below the drive; the drive's own folder stands for it
        FillSubFolders(item);
        item->setExpanded(true);
        const std::string path = PathInFolder(PathOf(item), part.string());
        QTreeWidgetItem* child = FindSubFolder(item, path);
        // A hidden folder is not listed until it is the one chosen.
        item = child ? child : AddFolderItem(item, path, FromNativePath(part.string()));
    }
    DirectoryListBox1->setCurrentItem(item);
    DirectoryListBox1->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    ShowingFolder = false;
}

void TFormFileInfo::ShowDrive(const std::string& root)
{
    Drive = root;
    const QByteArray data = QByteArray::fromStdString(root);
    int index = DriveComboBox1->findData(data);
    if (index < 0) {
        DriveComboBox1->addItem(style()->standardIcon(QStyle::SP_DriveHDIcon), FromNativePath(root),
                                data);
        index = DriveComboBox1->count() - 1;
    }
    DriveComboBox1->setCurrentIndex(index);

    if (const QStringList watched = FolderWatcher->directories(); !watched.isEmpty())
        FolderWatcher->removePaths(watched);
    DirectoryListBox1->clear();
    QTreeWidgetItem* top = AddFolderItem(nullptr, root, FromNativePath(root));
    FillSubFolders(top);
    top->setExpanded(true);
}

QTreeWidgetItem* TFormFileInfo::AddFolderItem(QTreeWidgetItem* parent, const std::string& path,
                                              const QString& text)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, PathRole, QByteArray::fromStdString(path));
    item->setToolTip(0, FromNativePath(path));
    item->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (parent)
        parent->addChild(item);
    else
        DirectoryListBox1->addTopLevelItem(item);
    return item;
}

// Subfolders are read when a folder is first opened, so the tree never walks a whole disk; from
// then on the folder is watched.
void TFormFileInfo::FillSubFolders(QTreeWidgetItem* item)
{
    if (item->data(0, FilledRole).toBool()) return;
    item->setData(0, FilledRole, true);
    const std::string folder = PathOf(item);
    std::vector<std::string> names = SubFolderNames(folder);
    std::sort(names.begin(), names.end(), [this](const std::string& a, const std::string& b) {
        return Collator.compare(FromNativePath(a), FromNativePath(b)) < 0;
    });
    for (const std::string& name : names)
        AddFolderItem(item, PathInFolder(folder, name), FromNativePath(name));
    if (names.empty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    FolderWatcher->addPath(FromNativePath(folder));
}

void TFormFileInfo::FolderChangedOnDisk(const QString& folder)
{
    const std::string path = ToNativePath(folder);
    for (QTreeWidgetItemIterator it(DirectoryListBox1); *it; ++it)
        if ((*it)->data(0, FilledRole).toBool() && PathOf(*it) == path) {
            RefreshSubFolders(*it);
            return;
        }
    FolderWatcher->removePath(folder); // no longer in the tree
}

void TFormFileInfo::RefreshSubFolders(QTreeWidgetItem* item)
{
    const std::string folder = PathOf(item);
    const std::vector<std::string> names = SubFolderNames(folder);
    ShowingFolder = true; // the tree changes under the user, who has chosen nothing
    // Gone: every listed folder that is no folder any more (a hidden one listed because it was
    // chosen stays while it exists).
    for (int i = item->childCount() - 1; i >= 0; --i) {
        std::error_code ec;
        if (!std::filesystem::is_directory(PathOf(item->child(i)), ec))
            RemoveFolderItem(item->child(i));
    }
    // New: each in its place in the tree's order.
    for (const std::string& name : names) {
        const std::string path = PathInFolder(folder, name);
        if (FindSubFolder(item, path)) continue;
        const QString text = FromNativePath(name);
        int at = 0;
        while (at < item->childCount() && Collator.compare(item->child(at)->text(0), text) < 0)
            ++at;
        QTreeWidgetItem* added = AddFolderItem(item, path, text);
        item->insertChild(at, item->takeChild(item->indexOfChild(added)));
    }
    item->setChildIndicatorPolicy(item->childCount() > 0
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    ShowingFolder = false;
    // The listed folder itself was removed: the nearest folder left takes its place.
    std::error_code ec;
    if (!std::filesystem::is_directory(Directory, ec)) SetDirectory(Directory);
}

void TFormFileInfo::RemoveFolderItem(QTreeWidgetItem* item)
{
    // Neither its folder nor any listed below it is watched any more.
    std::vector<QTreeWidgetItem*> pending{item};
    while (!pending.empty()) {
        const QTreeWidgetItem* next = pending.back();
        pending.pop_back();
        if (next->data(0, FilledRole).toBool())
            FolderWatcher->removePath(FromNativePath(PathOf(next)));
        for (int i = 0; i < next->childCount(); ++i) pending.push_back(next->child(i));
    }
    delete item;
}

QTreeWidgetItem* TFormFileInfo::FindSubFolder(QTreeWidgetItem* item, const std::string& path)
{
    for (int i = 0; i < item->childCount(); ++i)
        if (PathOf(item->child(i)) == path) return item->child(i);
    return nullptr;
}

void TFormFileInfo::FolderItemChosen(QTreeWidgetItem* item)
{
    if (ShowingFolder || item == nullptr) return;
    Directory = PathOf(item);
    DirectoryListBox1Change();
}

void TFormFileInfo::ScanFolder()
{
    ListViewInfo->clear();
    QList<QTreeWidgetItem*> rows;
    for (const GameFileSummary& file : ScanGameFolder(Directory)) {
        auto* row = new QTreeWidgetItem(RowTexts(file));
        row->setData(0, PathRole, QByteArray::fromStdString(file.FileName));
        rows.append(row);
    }
    ListViewInfo->addTopLevelItems(rows);
}

void TFormFileInfo::ListViewInfoColumnClick(int column)
{
    const int key = column + 1;
    SortColumn = SortColumn == key ? -key : key;

    QTreeWidgetItem* selected = ListViewInfo->currentItem();
    QList<QTreeWidgetItem*> rows = ListViewInfo->invisibleRootItem()->takeChildren();
    std::stable_sort(rows.begin(), rows.end(), [this](const auto* a, const auto* b) {
        return CompareItems(a, b, SortColumn) < 0;
    });
    ListViewInfo->addTopLevelItems(rows);
    if (selected) ListViewInfo->setCurrentItem(selected);
}

int TFormFileInfo::CompareItems(const QTreeWidgetItem* row1, const QTreeWidgetItem* row2,
                                int key) const
{
    const int column = std::abs(key) - 1;
    if (column < 0 || column >= ColumnCount) return 0;
    const int order = Collator.compare(row1->text(column), row2->text(column));
    return key > 0 ? order : -order;
}

void TFormFileInfo::OpenSelected()
{
    const QList<QTreeWidgetItem*> selected = ListViewInfo->selectedItems();
    if (selected.isEmpty()) return;
    const std::string path = PathInFolder(Directory, PathOf(selected.first()));
    if (Opener && Opener->OpenGameFile(path)) return;
    AppDialogs().MessageBox(OpenFailed, QStringLiteral("Velmora"), MsgIcon::Warning, MsgButtons::Ok,
                            this);
}

void TFormFileInfo::ListViewInfoDblClick()
{
    OpenSelected();
}

void TFormFileInfo::pmnuOpenGameClick()
{
    OpenSelected();
}

void TFormFileInfo::PMenuInfoPopup()
{
    pmnuOpenGame->setEnabled(!ListViewInfo->selectedItems().isEmpty());
}

bool TFormFileInfo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListViewInfo->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        ListViewInfoDblClick();
    return QWidget::eventFilter(watched, event);
}
