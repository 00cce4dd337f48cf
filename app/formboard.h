#pragma once

#include "analysis/analysiscommands.h"
#include "edit/editcommands.h"
#include "engine/gameboard.h"
#include "export/exportcommands.h"
#include "gamefile/filecommands.h"
#include "gamefile/gamefileopener.h"
#include "library/libraryboard.h"
#include "library/librarycommands.h"
#include "platform/canvas.h"
#include "play/playcommands.h"
#include "problems/problemcommands.h"
#include "problems/problemplay.h"
#include "session/gamesession.h"
#include "settings/appletsettings.h"
#include "settings/optionstarget.h"
#include "settings/settings.h"

#include <QImage>
#include <QMainWindow>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QButtonGroup;
class QGroupBox;
class QToolBar;
class QToolButton;
class TBoardView;
class QTimer;
class TFormReview;
class TFormFileInfo;
class TFormLib;
class TFormSelectGame;
class TFormSol;
class TFormOpt;
class TAboutBox;
struct LibraryGame;
struct TNameEntry;
struct TProblemHeader;
struct TProblemRecord;
class TNameTable;

// The program's other windows, as the main window opens them from its menus; any may be missing.
struct TOtherWindows {
    TFormFileInfo* FileInfo = nullptr;
    TFormLib* Library = nullptr;
    TFormSelectGame* SelectGame = nullptr;
    TFormSol* Problems = nullptr;
    TFormOpt* Options = nullptr;
    TAboutBox* About = nullptr;
};
namespace analysis {
class TGameAnalysis;
class TGameEstimates;
struct TBoardPosition;
} // namespace analysis

// The main window: a view of the game session (session/gamesession.h). It shows the session's
// board, header texts and move lines and turns the user's clicks and commands into session
// operations; it keeps the session's header texts as the user types them. Its widgets and actions
// are private, each under its component name as objectName, so tests reach them by name. Other
// windows see it only through the small interfaces it implements (the options, the file opener,
// the library's board, problem play); the feature commands it holds see it through their window
// services. Its other public functions are its commands and handlers, as the menus run them.
class TFormBoard : public QMainWindow,
                   public TOptionsTarget,
                   public TGameFileOpener,
                   public TLibraryBoard,
                   public TProblemPlay,
                   private TFileWindow,
                   private TExportWindow,
                   private TProblemWindow,
                   private TAnalysisWindow,
                   private TSessionListener {
    Q_OBJECT
public:
    // Without a session the window keeps one of its own.
    explicit TFormBoard(QWidget* parent = nullptr, TGameSession* session = nullptr);
    ~TFormBoard() override;
    // The windows made after this one.
    void SetWindows(const TOtherWindows& windows);

    // Showing the game.
    void Redraw() override;
    void RebuildView();
    void StartNewGame(int variant, int setup);
    void RenderBoardImages();
    void ReadSettings();
    void ReadSettings(const profile::Document& ini);
    void SetGuideOption(bool on) override;
    void GoToPosition(int n);
    void StepBack();
    void StepForward();
    void ReflectGame(int kind);
    void EnterEditMode();
    void LeaveEditMode();
    // Sets the enabled state of every command from the window's current mode.
    void UpdateActions();

    // Game files.
    bool SaveGame(const std::string& path);
    bool LoadGame(const std::string& path);
    // The file information window's: the save dialog's folder, and a game opened from it.
    std::string SaveFolder() const override { return Folders.Save; }
    bool OpenGameFile(const std::string& path) override;
    // Opens the game file named after the program's name (argv[1]; Qt has taken its own options
    // out of argv by then), warning when it cannot be opened.
    void OpenCommandLineFile(int argc, char** argv);
    // The save dialogs' question before an existing file is replaced; false keeps the dialog open.
    bool ConfirmOverwrite(const std::string& path, const std::string& defaultExt);
    void ActLoadExecute();
    void ActSaveExecute();
    void ActSaveAsExecute();
    // Writes the name lists and the "Option" and "File" settings, as at close.
    void SaveAtClose();

    // Fills the header fields for a game the program put on the board; each shows the start of
    // its text, however long.
    void ShowGameHeader(const QString& date, const QString& place, const QString& black,
                        const QString& white);

    // Name lists of the boxes (Shift-JIS), as the options dialog hands them back.
    void SetPlayerList(const std::vector<std::string>& names) override;
    void SetPlaceList(const std::vector<std::string>& names) override;
    std::vector<std::string> GetPlayerList() const override;
    std::vector<std::string> GetPlaceList() const override;

    // Undo and redo of the commands that changed the game.
    void Mnu_UndoClick();
    void Mnu_RedoClick();

    // Transcripts.
    void Mnu_CopyClick();
    void Mnu_PasteClick();
    // The position shown as one board line.
    void Mnu_CopyBoardClick();

    // Export.
    void MnuAppletClick();
    void Mnu_CopyAppletClick();
    void MnuBitMapClick();
    // What the options dialog sets besides the lists.
    void SetAppletData(const TAppletData& data) override { AppletData = data; }
    void SetAutoSave(bool on) override { AutoSave = on; }
    // Sets the engine's board colour and draws the board panels again in it.
    void ChangeBoardColor(int32_t colour) override;
    int32_t GetBoardColour() const override { return Engine->GetBoardColor(); }
    bool GetGuide() const override { return Engine->GetGuide(); }

    // Game library.
    // Replays a library game from the Cross start on the Standard board, with its year, tournament
    // and players in the header fields, as a game not yet saved, and brings the window forward.
    // The game is turned by the orientation first (library/positionindex.h).
    void ShowLibraryGame(const LibraryGame& game, const std::vector<TNameEntry>& tournaments,
                         const std::vector<TNameEntry>& players, int orientation = 0) override;
    // Shows the library window with the position on the board; without a library the selection
    // dialog comes first.
    void MnuLookUpPositionClick();

    // Problem play.
    // Sets a problem up as the start of a new record: the user plays the goal colour against the
    // exact search, with the task line over the board.
    void SetUpProblem(const TProblemHeader& header, const TProblemRecord& record, int empties,
                      const TNameTable& playerNames, const TNameTable& tournamentNames) override;
    // The game a problem was taken from, as an ordinary game from its start.
    void ShowProblemGame(const TProblemHeader& header, const TProblemRecord& record,
                         const TNameTable& playerNames, const TNameTable& tournamentNames) override;
    // Starts the automatic answer, or stops it at once when it runs.
    void ToggleAnswer() override;
    void BeginAnswer() { Problems.BeginAnswer(); }
    void EndAnswer() { Problems.EndAnswer(); }
    bool IsAnswering() const override { return Session->IsAnswering(); }
    QWidget* BoardWindow() override { return this; }
    // Stops a running answer and waits until its worker has ended; nobody else may search before.
    void StopAnswerAndWait() { Problems.StopAnswerAndWait(); }

    // Exact analysis: the scores of every move on the board's squares, and the review of the
    // game's endgame in a window of its own.
    void MnuAnalysisClick();
    void MnuReviewClick();
    bool AnalysisOn() const override;
    int GetAnalysisEmpties() const override { return Analysis.GetEmpties(); }
    void SetAnalysisEmpties(int empties) override { Analysis.SetEmpties(empties); }
    // The limit of the Perfect and Octo boards.
    int GetAnalysisEmpties10() const override { return Analysis.GetEmpties10(); }
    void SetAnalysisEmpties10(int empties) override { Analysis.SetEmpties10(empties); }
    // The limit that holds on a board.
    int AnalysisEmptiesOf(int variant) const { return Analysis.EmptiesOf(variant); }
    // The marks drawn on the board now.
    std::vector<TGameBoard::TSquareMark> AnalysisMarks() const { return Analysis.Marks(); }
    // The analysis of the game, made on first use; nullptr before.
    analysis::TGameAnalysis* GetAnalysis() const { return Analysis.GetAnalysis(); }
    analysis::TGameAnalysis& UseAnalysis() { return Analysis.UseAnalysis(); }
    analysis::TGameEstimates* GetEstimates() const { return Analysis.GetEstimates(); }
    // Shows position n of the record with its move list line, as a click on that line does.
    void ShowPositionOfRecord(int n) { Analysis.ShowPositionOfRecord(n); }
    TFormReview* GetFormReview() const { return Analysis.GetReview(); }

    // A game against the program.
    void MnuPlayClick() { Play.Open(); }
    TPlayCommands& PlayCommands() { return Play; }
    int GetMistakeLoss() const override { return Analysis.GetMistakeLoss(); }
    void SetMistakeLoss(int loss) override { Analysis.SetMistakeLoss(loss); }
    int GetAnalysisDepth() const override { return Analysis.GetDepth(); }
    void SetAnalysisDepth(int depth) override { Analysis.SetDepth(depth); }

private:
    // The window's services to the feature commands.
    QWidget* DialogOwner() override { return this; }
    void ShowMoveList() override { SyncMoveList(); }
    void BringForward() override;
    void TakeHeaderFromFields() override;
    void ShowHeader() override { HeaderChanged(); }
    void ShowPlayerNames(const std::string& black, const std::string& white) override;
    void ShowNote(const QString& text) override;
    void LendBoardImages(TGameBoard& engine) override;
    const std::string& AppletTemplateFile() const override { return AppletFile; }
    QString TaskLineText() const override;
    void SetTaskLineText(const QString& text) override;
    void RepaintTaskLine() override;
    void ShowTaskLine() override;
    void KeepMoveListReadable() override;
    void PlaceAnalysisStatus() override;
    void SetAnalysisStatus(const QString& text) override;
    void HideAnalysisStatus() override;
    void DrawBoardImage() override;

public:
    // Handlers: a press and a drag on a square of the board (y * width + x).
    void ImageGameBoardMouseDown(Qt::MouseButton button, int square);
    void ImageGameBoardMouseMove(Qt::MouseButtons buttons, int square);
    void ListMovesClick();
    void ActGoStartExecute();
    void ActGoBackExecute() { StepBack(); }
    void ActGoForwardExecute() { StepForward(); }
    void ActGoLastExecute();
    void MnuGuideClick();
    void Mnu_SetTopClick();
    void Mnu_EditBoardClick();
    void BtnEditOKClick();
    void BtnEditCancelClick();

    TGameBoard& GetEngine() { return *Engine; }
    TGameSession& GetSession() { return *Session; }
    const std::string& GetIniFile() const override { return IniFile; }
    const std::string& GetCurrentFile() const { return Session->CurrentFile(); }
    const TAppletData& GetAppletData() const override { return AppletData; }
    bool GetAutoSave() const override { return AutoSave; }
    bool InEditMode() const { return Session->InEditMode(); }
    bool InProblemMode() const { return Session->InProblemMode(); }
    int LineCount() const;
    int LinePosition(int line) const { return Session->LinePosition(line); }

    // The initial folders of the file dialogs.
    TDialogFolders& DialogFolders() override { return Folders; }
    // The board panels of the three boards, drawn in the board colour.
    TCanvas& BoardPanels() { return boardPanels; }
    // The 256-colour picture of the last bitmap export.
    const QImage& ExportBitmap() const { return Export.BitmapImage(); }

signals:
    // The window has closed: the program ends.
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanels();
    void FormCreate();
    void ApplyLayout();
    // Places the board, the header column and the move list in the client's present size.
    void LayOutClient();
    // Gives the client this size and the window the size that holds it.
    void ResizeClient(QSize client);
    QSize WindowSizeFor(QSize client) const;
    void PanelGameResize();

    // The session's listener.
    void GameReplaced() override;
    void PositionChanged() override { UpdateUndoItems(); }
    void ModeChanged() override;
    void UpdateUndoItems();
    void HeaderChanged() override;

    // Move list: brings the list widget to the session's lines and selection.
    void SyncMoveList();

    bool SelectingLine = false;
    bool ShowingHeader = false;
    int ListGeneration = -1;
    bool AutoSave = true;
    std::unique_ptr<TGameSession> OwnSession;
    TGameSession* Session = nullptr;
    TGameBoard* Engine = nullptr; // the session's
    // Widgets and actions by their role; each keeps its component name as its objectName.
    QMenuBar* mainMenu = nullptr;                  // MainMenu1
    QToolBar* toolBar = nullptr;                   // ToolBar
    QToolButton* newCrossButton = nullptr;         // TBNewGameCross
    QToolButton* newParallelButton = nullptr;      // TBNewGameParalell
    QToolButton* newOriginalButton = nullptr;      // TBNewGameOriginal
    QToolButton* changeBoardButton = nullptr;      // TBChangeBoard
    QToolButton* openButton = nullptr;             // ToolButton3
    QToolButton* saveButton = nullptr;             // ToolButton4
    QToolButton* reflectBlackLineButton = nullptr; // ToolButton6
    QToolButton* reflectWhiteLineButton = nullptr; // ToolButton7
    QToolButton* turnButton = nullptr;             // ToolButton8
    QToolButton* goStartButton = nullptr;          // ToolButton10
    QToolButton* goBackButton = nullptr;           // ToolButton11
    QToolButton* goForwardButton = nullptr;        // ToolButton12
    QToolButton* goLastButton = nullptr;           // ToolButton13
    TBoardView* boardView = nullptr;               // ImageGameBoard
    QFrame* gamePanel = nullptr;                   // PanelGame
    QFrame* editPanel = nullptr;                   // PanelEdit
    QLabel* blackLabel = nullptr;                  // Label1
    QLabel* whiteLabel = nullptr;                  // Label2
    QLabel* dateLabel = nullptr;                   // Label3
    QLabel* placeLabel = nullptr;                  // Label5
    QLineEdit* dateField = nullptr;                // EditDate
    QComboBox* placeBox = nullptr;                 // CBPlace
    QComboBox* blackPlayerBox = nullptr;           // CBPlayer0
    QComboBox* whitePlayerBox = nullptr;           // CBPlayer1
    QLabel* blackScoreLabel = nullptr;             // LabelScore0
    QLabel* whiteScoreLabel = nullptr;             // LabelScore1
    QLabel* turnMarker = nullptr;                  // ShapeTurn
    QListWidget* moveList = nullptr;               // ListMoves
    QLabel* taskLine = nullptr;                    // LabelSolitaire
    QLabel* analysisStatus = nullptr;              // LabelAnalysis
    QLabel* noteLine = nullptr;                    // LabelNote
    QTimer* noteTimer = nullptr;                   // hides LabelNote
    QGroupBox* discGroup = nullptr;                // RGColor
    QGroupBox* turnGroup = nullptr;                // RGTurn
    QButtonGroup* discChoice = nullptr;            // RGColorItems
    QButtonGroup* turnChoice = nullptr;            // RGTurnItems
    QPushButton* editOkButton = nullptr;           // BtnEditOK
    QPushButton* editCancelButton = nullptr;       // BtnEditCancel
    QAction* newCrossAction = nullptr;             // ActNewGame
    QAction* newParallelAction = nullptr;          // ActNewGameParalell
    QAction* newOriginalAction = nullptr;          // ActNewGameOriginal
    QAction* loadAction = nullptr;                 // ActLoad
    QAction* saveAction = nullptr;                 // ActSave
    QAction* saveAsAction = nullptr;               // ActSaveAs
    QAction* reflectWhiteLineAction = nullptr;     // ActReflectUp
    QAction* reflectBlackLineAction = nullptr;     // ActReflectDown
    QAction* turnAction = nullptr;                 // ActReflectCenter
    QAction* goStartAction = nullptr;              // ActGoStart
    QAction* goBackAction = nullptr;               // ActGoBack
    QAction* goForwardAction = nullptr;            // ActGoForward
    QAction* goLastAction = nullptr;               // ActGoLast
    QAction* appletPageItem = nullptr;             // MnuApplet
    QAction* bitmapItem = nullptr;                 // MnuBitMap
    QAction* undoItem = nullptr;                   // Mnu_Undo
    QAction* redoItem = nullptr;                   // Mnu_Redo
    QAction* copyItem = nullptr;                   // Mnu_Copy
    QAction* pasteItem = nullptr;                  // Mnu_Paste
    QAction* copyBoardItem = nullptr;              // Mnu_CopyBoard
    QAction* copyAppletItem = nullptr;             // Mnu_CopyApplet
    QAction* editBoardItem = nullptr;              // Mnu_EditBoard
    QAction* guideItem = nullptr;                  // MnuGuide
    QAction* fileInfoItem = nullptr;               // MnuShowFileInfo
    QAction* databaseItem = nullptr;               // MnuDatabase
    QAction* lookUpItem = nullptr;                 // MnuLookUpPosition
    QAction* problemsItem = nullptr;               // MnuSolitare
    QAction* analysisItem = nullptr;               // MnuAnalysis
    QAction* reviewItem = nullptr;                 // MnuReview
    QAction* optionsItem = nullptr;                // MnuOption
    QAction* stayOnTopItem = nullptr;              // Mnu_SetTop
    QAction* helpItem = nullptr;                   // Mnu_ReadHelp
    QAction* aboutItem = nullptr;                  // Mnu_About
    QAction* exitItem = nullptr;                   // Exit1
    QMenu* boardButtonMenu = nullptr;              // MenuChangeBoard
    QMenu* newGameMenu = nullptr;                  // NewGame
    QMenu* changeBoardMenu = nullptr;              // ChangeBoard
    QMenu* exportMenu = nullptr;                   // MnuExport
    QMenu* reflectMenu = nullptr;                  // Mnu_Reflect
    QAction* openItem = nullptr;                   // Open1
    QAction* saveItem = nullptr;                   // Save1
    QAction* saveAsItem = nullptr;                 // SaveAs
    QAction* goStartItem = nullptr;                // Mnu_GoStart
    QAction* goBackItem = nullptr;                 // Mnu_GoBack
    QAction* goForwardItem = nullptr;              // Mnu_GoForward
    QAction* goLastItem = nullptr;                 // Mnu_GoLast
    TCanvas boardPanels;
    TCanvas discSprites;
    TDialogFolders Folders;
    TOtherWindows Windows;
    std::array<QComboBox*, 2> PlayerBoxes{};
    std::array<QLabel*, 2> ScoreLabels{};
    QSize MoveLineSize;
    // The client's smallest size for the board shown: the fixed size of earlier versions.
    QSize SmallestClient;
    std::string PlayerFile, PlaceFile, AppletFile, IniFile;
    std::string DocumentsFolder; // the dialogs' folder when the settings name none
    TAppletData AppletData;
    // The feature commands, on the session and this window's services.
    TFileCommands Files;
    TEditCommands Edit;
    TExportCommands Export;
    TLibraryCommands LibraryCommands;
    TProblemCommands Problems;
    TAnalysisCommands Analysis;
    TPlayCommands Play;
};

// Puts a text into a header box as the program does, showing its start (a line edit left alone
// would show its end).
void ShowFromStart(QComboBox* box, const QString& text);

// The date as the header field shows it: "2001/05/12(土)"; weekday 0 is Sunday.
QString DateText(int year, int month, int day, int weekday);
