#include "gamefile/transcript.h"

#include "engine/gameboard.h"
#include "platform/sjis.h"

namespace {

constexpr std::string_view BlackMarker = "\x90\xe6\x8e\xe8:"; // "先手:"
constexpr std::string_view WhiteMarker = "\x8c\xe3\x8e\xe8:"; // "後手:"
constexpr std::size_t MarkerBytes = 5;
static_assert(BlackMarker.size() == MarkerBytes && WhiteMarker.size() == MarkerBytes);
// The two markers stand on one line with a short black name between them; a greater distance
// means the words belong to ordinary text.
constexpr std::size_t MaxMarkerDistance = 23;
// The black name is followed by four blanks that keep it apart from "後手:".
constexpr std::size_t BlanksBeforeWhiteMarker = 4;
constexpr std::size_t MaxWhiteNameBytes = 20;
constexpr unsigned char LastBlankByte = ' ';
constexpr int RowTen = 9;
constexpr int RowsForRowTen = 10;
constexpr std::size_t NotFound = std::string_view::npos;

bool IsBlank(std::string_view text, std::size_t pos, std::size_t len) {
    return len == 1 && static_cast<unsigned char>(text[pos]) <= LastBlankByte;
}

bool IsLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks and control characters off both ends; the end is found by characters, so a lead byte
// keeps whatever byte it took with it.
std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = NotFound, end = 0;
    sjis::ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (IsBlank(text, pos, len)) return;
        if (begin == NotFound) begin = pos;
        end = pos + len;
    });
    return begin == NotFound ? std::string_view() : text.substr(begin, end - begin);
}

// First occurrences, each starting on a character boundary, of the header markers and of the
// first line break. Windows texts break lines with CR LF, texts from elsewhere with LF alone;
// both end the header line.
struct HeaderMarks {
    std::size_t Black = NotFound;
    std::size_t White = NotFound;
    std::size_t LineBreak = NotFound;
};

HeaderMarks FindHeaderMarks(std::string_view text) {
    HeaderMarks marks;
    sjis::ForEachChar(text, [&](std::size_t pos, std::size_t) {
        const std::string_view rest = text.substr(pos);
        if (marks.Black == NotFound && rest.starts_with(BlackMarker)) marks.Black = pos;
        if (marks.White == NotFound && rest.starts_with(WhiteMarker)) marks.White = pos;
        if (marks.LineBreak == NotFound && (rest.starts_with("\r\n") || rest.starts_with('\n')))
            marks.LineBreak = pos;
    });
    return marks;
}

// The text up to the first line break inside it; a name never runs into the next line. Found
// byte by byte: no character has a CR or LF as its trail byte, so a break after a broken lead
// byte is a break all the same.
std::string_view CutAtLineEnd(std::string_view text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// Reads the player names of a header line "先手:black    後手:white" into pasted and returns the
// text the moves are to be read from: everything from the first line break on when there is a
// header, so the letters and digits of the names are not taken for moves.
std::string_view ReadHeader(std::string_view text, PastedTranscript& pasted) {
    const HeaderMarks marks = FindHeaderMarks(text);
    if (marks.Black == NotFound || marks.White == NotFound || marks.White <= marks.Black ||
        marks.White - marks.Black > MaxMarkerDistance)
        return text;

    pasted.HeaderFound = true;
    const std::size_t blackStart = marks.Black + MarkerBytes;
    if (marks.White >= blackStart + BlanksBeforeWhiteMarker) {
        const std::size_t blackBytes = marks.White - BlanksBeforeWhiteMarker - blackStart;
        pasted.BlackName = sjis::Truncate(text.substr(blackStart), blackBytes);
    }
    const std::string white =
        sjis::Truncate(text.substr(marks.White + MarkerBytes), MaxWhiteNameBytes);
    pasted.WhiteName = std::string(CutAtLineEnd(white));

    return marks.LineBreak == NotFound ? text : text.substr(marks.LineBreak);
}

// The single-byte letters (upper-cased) and digits of text, in order; every other character,
// double-byte ones whole, is dropped.
std::string LabelCharacters(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    sjis::ForEachChar(text, [&](std::size_t pos, std::size_t len) {
        if (len != 1) return;
        char c = text[pos];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (IsLetter(c) || IsDigit(c)) kept += c;
    });
    return kept;
}

// Plays every letter-and-row pair of labels for the side to move; refused moves are skipped.
// Row "10" needs a board with ten rows; on eight rows "A10" is A1 and a stray "0".
int PlayLabels(TGameBoard& board, std::string_view labels, int& read) {
    int played = 0;
    const auto play = [&](int x, int y) {
        ++read;
        if (board.PlayMove(x, y, board.SideToMove()) > 0) ++played;
    };
    std::size_t i = 0;
    while (i < labels.size()) {
        if (!IsLetter(labels[i])) {
            ++i;
            continue;
        }
        const int x = labels[i] - 'A';
        ++i;
        if (i == labels.size() || IsLetter(labels[i])) continue; // a letter without a row
        const char row = labels[i++];
        if (row == '0') {
            play(x, RowTen);
        } else if (row == '1' && i < labels.size() && labels[i] == '0' &&
                   board.GetHeight() >= RowsForRowTen) {
            ++i;
            play(x, RowTen);
        } else {
            play(x, row - '1');
        }
    }
    return played;
}

} // namespace

std::string TranscriptText(const TGameBoard& board) {
    return board.GetMoveString();
}

PastedTranscript PasteTranscript(TGameBoard& board, std::string_view clipboardText) {
    PastedTranscript pasted;
    if (board.InEditMode()) return pasted;

    const std::string_view moves = ReadHeader(TrimBlanks(clipboardText), pasted);
    const std::string labels = LabelCharacters(moves);
    board.GoStart();
    pasted.MovesPlayed = PlayLabels(board, labels, pasted.LabelsRead);
    board.GoLast();
    return pasted;
}
