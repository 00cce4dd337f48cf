#pragma once

#include "gamefile/gamefileopener.h"

#include <QCollator>
#include <QWidget>

#include <string>

class QAction;
class QComboBox;
class QFileSystemWatcher;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

// The file information window: every game file of one folder in a list with its header texts,
// score, board, start and first moves, sortable by any column; a listed game opens on the main
// board through its LoadGame. The folder is chosen in a folder tree below one mounted file system
// (the drive); the list is read when the window is shown and whenever the folder or the drive
// changes, and not otherwise, so it shows the folder as it was at the last scan. The tree, by
// contrast, follows the disk: every folder whose subfolders it lists is watched, and a subfolder
// made or removed meanwhile appears or goes at once.
//
// SortColumn remembers the last sort: +k for ascending on column k-1, -k for descending, 0 before
// the first. A rescan lists the rows in the folder's own order again but keeps SortColumn, so the
// next click on the same column reverses the remembered direction.
class TFormFileInfo : public QWidget {
    Q_OBJECT
public:
    explicit TFormFileInfo(TGameFileOpener* opener = nullptr, QWidget* parent = nullptr);

    // The folder whose files are listed, in the file system's encoding without a trailing "/"
    // (the root stays "/").
    const std::string& GetDirectory() const { return Directory; }
    // Chooses a folder as the user does in the folder tree: the tree and the drive follow it and
    // the list is read again. A folder that does not exist gives way to its nearest existing
    // parent.
    void SetDirectory(const std::string& folder);
    int GetSortColumn() const { return SortColumn; }

    // Handlers.
    void FormCreate();
    void FormShow();
    void DirectoryListBox1Change();
    void DriveComboBox1Change();
    void ListViewInfoColumnClick(int column);
    void ListViewInfoDblClick();
    void pmnuOpenGameClick();
    void PMenuInfoPopup();

    void ScanFolder();
    // Negative, zero or positive as row1 sorts before, with or after row2 for the key.
    int CompareItems(const QTreeWidgetItem* row1, const QTreeWidgetItem* row2, int key) const;
    void OpenSelected();

    // Components.
    QTreeWidget* ListViewInfo = nullptr;
    QTreeWidget* DirectoryListBox1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QMenu* PMenuInfo = nullptr;
    QAction* pmnuOpenGame = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGameFileOpener* Opener = nullptr;
    void CreateList();
    void CreateFolderControls();
    void FillDrives();
    // Shows folder in the tree and its drive in the drive box without reading the list.
    void ShowFolder(const std::string& folder);
    void ShowDrive(const std::string& root);
    QTreeWidgetItem* AddFolderItem(QTreeWidgetItem* parent, const std::string& path,
                                   const QString& text);
    void FillSubFolders(QTreeWidgetItem* item);
    QTreeWidgetItem* FindSubFolder(QTreeWidgetItem* item, const std::string& path);
    void FolderItemChosen(QTreeWidgetItem* item);
    // A watched folder changed on disk: its listed subfolders are brought up to date.
    void FolderChangedOnDisk(const QString& folder);
    void RefreshSubFolders(QTreeWidgetItem* item);
    void RemoveFolderItem(QTreeWidgetItem* item);
    QFileSystemWatcher* FolderWatcher = nullptr;

    std::string Directory;
    std::string Drive; // the mount point the tree starts from
    int SortColumn = 0;
    bool ShowingFolder = false; // the tree and drive box are being set from code
    QCollator Collator;
};
