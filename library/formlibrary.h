#pragma once

#include "library/gamelibrary.h"
#include "platform/canvas.h"

#include <QColor>
#include <QMainWindow>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class TGameBoard;
class TImageWidget;

// A filled circle or square with a black outline: the disc-count marks and the turn marker.
class TShape : public QWidget {
public:
    enum class Kind { Circle, Square };
    TShape(Kind kind, QColor brush, QWidget* parent);
    void SetBrushColor(QColor colour);
    QColor BrushColor() const { return Brush; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind ShapeKind;
    QColor Brush;
};

// The library window: a small board of its own that always starts with F5, the next moves the
// library's games played from its position (totals row first) and a list of games, all of them
// or those that reach the position. It owns the library the selection dialog hands it and keeps
// the list rows it shows (MoveRows, GameRows, in the order of the list views' lines), whose data
// references point into that library.
class TFormLib : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormLib(QWidget* parent = nullptr);
    ~TFormLib() override;

    // Takes the library (the one held before is deleted) and shows it at once.
    void SetLibrary(std::unique_ptr<TGameLibrary> library);
    const TGameLibrary* GetLibrary() const { return Library.get(); }
    const TGameBoard& GetLibBoard() const { return *LibBoard; }
    int GetListMode() const { return ListMode; }
    int GetGameSortColumn() const { return GameSortColumn; }
    int GetMoveSortColumn() const { return MoveSortColumn; }

    void RefreshMoves();
    void RefreshGames();

    // Handlers.
    void FormResize();
    void ImageGameMouseDown(Qt::MouseButton button, int x, int y);
    void ListViewLibColumnClick(int column);
    void ListViewMoveColumnClick(int column);
    void ListViewLibDblClick();
    void ListViewMoveDblClick();
    void Mnu_LoadClick();
    void MnuTranscriptClick();
    void MnuShowAllClick();
    void MnuShowCurrentClick();
    void MnuLinkClick();
    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton5Click();
    void ToolButton4Click();

    // Components.
    QTreeWidget* ListViewLib = nullptr;
    QTreeWidget* ListViewMove = nullptr;
    QFrame* PanelBoard = nullptr;
    TImageWidget* ImageGame = nullptr;
    TShape* Shape1 = nullptr;
    TShape* Shape2 = nullptr;
    TShape* ShapeTurn = nullptr;
    QLabel* LabelScore0 = nullptr;
    QLabel* LabelScore1 = nullptr;
    TCanvas ImageBoard;
    TCanvas ImageDisc;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* ToolButton1 = nullptr; // the position after F5
    QToolButton* ToolButton2 = nullptr; // back
    QToolButton* ToolButton5 = nullptr; // forward
    QToolButton* ToolButton4 = nullptr; // the last position
    // 0 black disc, 1 white disc, 2 to 5 the tool buttons' pictures (first, back, forward, last).
    std::vector<QPixmap> ImageListDisc;
    QMenu* MnuGame = nullptr;
    QMenu* MnuShow = nullptr;
    QAction* Mnu_Load = nullptr;
    QAction* MnuTranscript = nullptr;
    QAction* MnuShowAll = nullptr;
    QAction* MnuShowCurrent = nullptr;
    QAction* MnuLink = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateImages();
    void CreateMenus();
    void CreateLists();
    void CreatePanel();
    void FormCreate();
    void FormShow();
    // A move played or a step of the small board.
    void AfterBoardChange();
    void PlayListedMove(int square);
    void ShowMoveRows();
    void ShowGameRows();
    void ShowSelectedGame();
    int SelectedRow(const QTreeWidget* list) const;

    std::unique_ptr<TGameBoard> LibBoard;
    int GameSortColumn = 0;
    int MoveSortColumn = 0;
    int ListMode = 0;
    std::unique_ptr<TGameLibrary> Library;
    std::vector<TListRow> MoveRows;
    std::vector<TListRow> GameRows;
};

extern TFormLib* FormLib;

// A WTHOR name (Windows-1252 bytes) as the windows show it.
QString WthorText(const std::string& name);
// The list views' and name lists' text order: case-insensitive in the user's locale, on the
// texts as shown.
int CompareShownText(const std::string& a, const std::string& b);
