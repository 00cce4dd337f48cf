#pragma once

#include "library/libraryboard.h"
#include "session/gamesession.h"

#include "library/gamelibrary.h"
#include "platform/canvas.h"

#include <QColor>
#include <QMainWindow>
#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;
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

// The library window: a small board of its own that starts with F5, the next moves the library's
// games played from its position (totals row first) and a list of games, all of them or those
// that reach the position. It owns the library the selection dialog hands it and keeps the list
// rows it shows (MoveRows, GameRows, in the order of the list views' lines), whose data
// references point into that library.
//
// By default the small board's position is asked for by its move sequence, so only games
// played in that order count. Looking up the main board's position loads that position onto the
// small board and asks for it by position (ByPosition): every move order and the four
// orientations that keep the start, shown in the small board's orientation. The filter applies
// to the statistics and the game list alike; the game list shows its first rows and fetches the
// next ones when it is scrolled to its end, and LabelGameCount says how many of how many it shows.
class TFormSelectGame;

class TFormLib : public QMainWindow {
    Q_OBJECT
public:
    // Games chosen go to the board; the session tells whether the board shows its game now.
    explicit TFormLib(TLibraryBoard* board = nullptr, const TGameSession* session = nullptr,
                      QWidget* parent = nullptr);
    // The dialog that opens a library, made after this window.
    void SetSelectDialog(TFormSelectGame* dialog) { SelectDialog = dialog; }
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
    bool GetByPosition() const { return ByPosition; }
    size_t GetGameTotal() const { return GameTotal; }

    // Shows the board's position (the Standard board only) on the small board and asks for it by
    // position; false, with a message, for another board.
    bool LookUpPosition(const TGameBoard& board);
    // The next rows of the game list, when it does not show them all yet.
    void FetchMoreGames();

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
    void MnuLookUpBoardClick();
    bool MainBoardShowsItsGame() const;
    void MnuByPositionClick();
    void FilterChanged();
    void BtnFilterClearClick();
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
    // Canvas pixels per pixel of the small board: the screen's pixel ratio, rounded up.
    int Scale = 1;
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
    QAction* MnuLookUpBoard = nullptr;
    QAction* MnuByPosition = nullptr;
    QGroupBox* GroupFilter = nullptr;
    QComboBox* CBFilterPlayer = nullptr;
    QComboBox* CBFilterColour = nullptr; // either colour, black, white
    QComboBox* CBFilterTournament = nullptr;
    QSpinBox* EditYearFrom = nullptr;
    QSpinBox* EditYearTo = nullptr;
    QPushButton* BtnFilterClear = nullptr;
    QLabel* LabelGameCount = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TLibraryBoard* Board = nullptr;
    const TGameSession* Session = nullptr;
    TFormSelectGame* SelectDialog = nullptr;
    void CreateImages();
    void CreateMenus();
    void CreateLists();
    void CreatePanel();
    void CreateFilter();
    // The width the next-move list's columns take, its frame and scroll bar included.
    int MoveListWidth() const;
    void LayOutFilter(int width);
    void FillFilterNames();
    TLibraryFilter ChosenFilter() const;
    // The position of the small board, as the position queries take it.
    std::vector<int32_t> ShownCells() const;
    // What the game list shows: its mode and the position it was made for, kept so that the rows
    // fetched later belong to the same list whatever the small board does meanwhile.
    struct TGameQuery {
        int Mode = 0;
        bool ByPosition = false;
        std::vector<int32_t> Moves;
        std::vector<int32_t> Cells;
        int Side = 0;
    };
    TGameQuery CurrentGameQuery() const;
    // The query's games from row first on, a page of them; returns how many there are.
    size_t ListGames(const TGameQuery& query, std::vector<TListRow>& rows, size_t first);
    void ShowGameCount();
    // The small board back at its first line: the start, F5 played.
    void StartAtF5();
    int FirstStep() const { return FromPosition ? 0 : FirstStepPosition; }
    static constexpr int FirstStepPosition = 1;
    void FormCreate();
    void FormShow();
    // A move played or a step of the small board.
    void AfterBoardChange();
    void PlayListedMove(int square);
    void ShowMoveRows();
    void ShowGameRows();
    // The columns whose texts vary fit them when the list is first filled.
    void FitColumns(QTreeWidget* list, bool& fitted, const std::vector<int>& columns);
    void ShowSelectedGame();
    int SelectedRow(const QTreeWidget* list) const;

    std::unique_ptr<TGameBoard> LibBoard;
    int GameSortColumn = 0;
    int MoveSortColumn = 0;
    int ListMode = 0;
    std::unique_ptr<TGameLibrary> Library;
    std::vector<TListRow> MoveRows;
    std::vector<TListRow> GameRows;
    bool ByPosition = false;
    // The small board's record starts from a looked-up position instead of the start.
    bool FromPosition = false;
    size_t GameTotal = 0;
    TGameQuery ListedQuery;
    // While the list's lines change, its scroll bar's moves are not the user's.
    bool FillingGames = false;
    bool GameColumnsFitted = false;
    bool MoveColumnsFitted = false;
};

// A WTHOR name (Windows-1252 bytes) as the windows show it.
QString WthorText(const std::string& name);
// The list views' and name lists' text order: case-insensitive in the user's locale, on the
// texts as shown.
int CompareShownText(const std::string& a, const std::string& b);
