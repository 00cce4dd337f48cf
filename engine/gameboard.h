#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TCanvas;

// TGameBoard holds one game of Reversi on one of three boards (Standard 8 x 8, Perfect 10 x 10,
// Octo 10 x 10 without the three cells of each corner) and every position of it.
//
// Position n is kept whole in Boards[n], so stepping through the game only changes Current; a move
// played at an earlier position cuts the old continuation. Sides[n] is the colour to move at
// position n; a pass is not a move of the record and shows only as the same colour to move at two
// successive positions. Counts[n] holds black's and white's discs there.
//
// Colours are 1 (black) and 2 (white); cells are 0 (empty), 1, 2, or -1 (a removed Octo cell).
// Square indices are y * width + x from the top-left corner.
//
// Driving it: NewGame or LoadBoard starts a game, PlayMove(x, y, SideToMove()) extends it (it
// passes for the side that cannot move by itself), the Go... calls move through it, Transform
// mirrors the whole record. Edit mode (BeginEdit .. EndEdit) works on the separate EditBoard; the
// drawing operations paint the position into canvases owned by the window.
class TGameBoard {
public:
    static constexpr int MaxCells = 100;
    static constexpr int MaxMoves = 100;
    static constexpr int EditBoardIndex = 101;

    TGameBoard();
    TGameBoard(const TGameBoard&) = delete;
    TGameBoard& operator=(const TGameBoard&) = delete;

    // Both start a new record at position 0; in edit mode they only reset the record's numbers.
    virtual void LoadBoard(int variant, const int32_t* cells, int colour);
    virtual void NewGame(int variant, int setup);
    virtual ~TGameBoard();

    // Rules, at position Current.
    int PlayMove(int x, int y, int colour);
    bool CanPlay(int x, int y, int colour) const;
    int LegalMoveCount(int colour) const;

    // Record.
    int GetCurrent() const { return Current; }
    int GetMoveCount() const { return MoveCount; }
    int MoveAt(int n) const;
    int SideToMove() const { return SideToMoveAt(Current); }
    int SideToMoveAt(int n) const;
    int DiscCount(int colour) const { return DiscCountAt(Current, colour); }
    int DiscCountAt(int n, int colour) const;
    bool IsGameOver() const { return IsGameOverAt(Current); }
    // Whether position n is the end of a finished game.
    bool IsGameOverAt(int n) const { return GameOver && n == MoveCount; }
    std::string GetMoveString() const;

    // Navigation: these change only Current.
    void GoToMove(int n);
    void GoBack();
    void GoForward();
    void GoStart() { Current = 0; }
    void GoLast() { Current = MoveCount; }

    int GetWidth() const { return Width; }
    int GetHeight() const { return Height; }
    int GetVariant() const { return Variant; }
    int GetSetup() const { return Setup; }
    int GetStartEmpties() const { return StartEmpties; }
    // The cell at (x, y) of position n; -1 off the board.
    int CellAt(int n, int x, int y) const;
    // The width * height cells of the start position, one byte each (0xFF for a removed cell).
    void GetStartBoard(uint8_t* bytes) const;
    // The square under a pixel of a drawn image, or -1.
    int SquareAt(int px, int py) const;

    void SetGuide(bool on) { GuideOn = on; }
    bool GetGuide() const { return GuideOn; }
    void SetBoardColor(int32_t value) { BoardColor = value; }
    int32_t GetBoardColor() const { return BoardColor; }
    void SetMargins(int top, int left);
    void SetCellSize(int width, int height);

    // Edit mode.
    void BeginEdit();
    void EndEdit() { EditMode = false; }
    bool InEditMode() const { return EditMode; }
    void SetEditCell(int x, int y, int value);
    int GetEditCell(int x, int y) const;
    void CommitEdit(int colour);

    // The record and the position shown, without the drawing's settings: what an undo brings
    // back. Only the positions of the record are kept.
    struct TRecordCopy {
        int32_t Width = 8, Height = 8, Current = 0, MoveCount = 0, StartEmpties = 0;
        int32_t Variant = 0, Setup = 0;
        bool GameOver = false, PlacementPhase = false;
        std::vector<int32_t> Positions; // (MoveCount + 1) x MaxCells
        std::vector<int32_t> Moves, Sides, Counts;
    };
    TRecordCopy CopyRecord() const;
    // Puts a copied record back; refused in edit mode.
    void RestoreRecord(const TRecordCopy& copy);

    // Kind 0 mirrors on the white line (A1 to the bottom-right corner), 1 on the black line,
    // 2 (and any other value) turns the board by 180 degrees.
    void Transform(int kind);

    // Drawing into canvases owned by the window: the empty panels of the three boards side by
    // side in BoardImage (337 pixels apart), the disc and guide sprites with their masks in
    // DiscImage; Draw copies the panel and stamps the sprites.
    void SetImages(TCanvas* boardImage, TCanvas* discImage);
    void DrawBoardBackground(TCanvas& image, int variant, int x, int y) const;
    void DrawDiscSprites(TCanvas& image) const;
    void Draw(TCanvas& image) const;
    // A text on an empty square of the position shown, drawn in place of its guide mark: the
    // analysis' score of the move there. Best marks stand out from the others.
    struct TSquareMark {
        int Square = -1; // y * width + x
        std::string Text;
        bool Best = false;
        bool Estimate = false; // a midgame estimate, drawn apart from proven scores
    };
    // Draw with the marks on their squares; with no marks exactly Draw(image).
    void Draw(TCanvas& image, const std::vector<TSquareMark>& marks) const;
    // The position shown, with every later move of the record stamped on it and numbered.
    void DrawNumbered(TCanvas& image) const;

    // What every drawing shows, whatever its size: the cell drawn at a square (the edit board's
    // in edit mode), whether the guide mark stands there (never under a mark), whether a mark is
    // drawn at all (on an empty square of the position shown, never in edit mode).
    int CellShown(int square) const;
    bool GuideShown(int square, const std::vector<TSquareMark>& marks) const;
    bool MarkShown(const TSquareMark& mark) const;
    // The drawing's colours, 0x00BBGGRR.
    struct TBoardColours {
        int32_t Board, Corner, Margin, Line, Black, White;
    };
    TBoardColours Colours() const
    {
        return {BoardColor, CornerColor, MarginColor, LineColor, BlackColor, WhiteColor};
    }
    // The labels drawn beside column and row i.
    const std::string& ColumnLabel(int i) const { return ColumnLabels[0][i]; }
    const std::string& RowLabel(int i) const { return RowLabels[0][i]; }
    static constexpr int PanelPitch = 337;
    static constexpr int PanelSize = 336;

    // Exact endgame search on the position shown (Standard board, at most 20 empties).
    int FindBestMove();
    // Whether FindBestMove searches the position shown at all; no move comes otherwise.
    bool SearchDecides() const;
    void AbortSearch();

    // Variant helpers shared with the readers of files and the windows.
    static int SideOf(int variant) { return variant == 0 ? 8 : 10; }
    static int SquaresOf(int variant);
    static bool IsRemovedOctoCell(int index);

private:
    void StartRecord(int variant, int setup);
    void SetDimensions(int variant);
    bool InPlacement() const { return PlacementPhase && Current < 4; }
    bool InCentreBlock(int x, int y) const;
    bool OnBoard(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height; }
    int FlipsInDirection(const int32_t* cells, int x, int y, int dx, int dy, int colour) const;
    void AppendPosition(const int32_t* cells, int square);
    void CopyPanel(TCanvas& image) const;
    void StampSprite(TCanvas& image, int column, int x, int y) const;
    void DrawMark(TCanvas& image, const TSquareMark& mark) const;

    // Field order follows the class's data model.
    int32_t Width = 8;
    int32_t Height = 8;
    int32_t Boards[102][MaxCells];
    int32_t Current = 0;
    int32_t MoveCount = 0;
    int32_t StartEmpties = 0;
    int32_t Moves[MaxMoves];
    int32_t Sides[MaxMoves];
    int32_t Counts[MaxMoves + 1][2];
    int32_t BoardColor;
    int32_t CornerColor;
    int32_t MarginColor;
    int32_t LineColor;
    int32_t BlackColor;
    int32_t WhiteColor;
    int32_t CellWidth = 28;
    int32_t CellHeight = 28;
    int32_t DiscRadius = 11;
    int32_t TopMargin = 28;
    int32_t LeftMargin = 28;
    int32_t Variant = 0;
    int32_t Setup = 0;
    std::string ColumnLabels[2][10];
    std::string RowLabels[2][10];
    bool GameOver = false;
    bool PlacementPhase = false;
    bool GuideOn = false;
    bool EditMode = false;
    TCanvas* BoardImage = nullptr;
    TCanvas* DiscImage = nullptr;
};
