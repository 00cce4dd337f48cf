// Writes the seed corpora of the fuzz targets into the folder given as the only argument, one
// subfolder per target, from the program's own encoders and a few damaged variants:
//     build-fuzz/fuzz/make_fuzz_corpus fuzz/corpus

#include "engine/gameboard.h"
#include "fuzz/wthor_files.h"
#include "gamefile/datafiles.h"
#include "gamefile/gamerecord.h"
#include "gamefile/transcript.h"
#include "solver/weightsfile.h"

#ifdef VELMORA_FUZZ_PROBLEMS
#include "problems/problemfile.h"
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int Standard = 0, Perfect = 1, Octo = 2;
constexpr int Cross = 0, Parallel = 1, Original = 2;

void WriteSeeds(const fs::path& root, const std::string& target,
                const std::vector<std::string>& seeds)
{
    const fs::path folder = root / target;
    fs::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "seed-%02zu", i + 1);
        std::ofstream(folder / name, std::ios::binary)
            .write(seeds[i].data(), static_cast<std::streamsize>(seeds[i].size()));
    }
}

// Plays the first legal square, in index order, until the game ends or maxMoves are played.
void PlayOut(TGameBoard& board, int maxMoves)
{
    for (int played = 0; played < maxMoves && !board.IsGameOver(); ++played) {
        bool moved = false;
        for (int y = 0; y < board.GetHeight() && !moved; ++y)
            for (int x = 0; x < board.GetWidth() && !moved; ++x)
                moved = board.PlayMove(x, y, board.SideToMove()) > 0;
        if (!moved) break;
    }
}

const GameHeaderTexts JapaneseTexts = {"2003/10/12", "\x93\x8c\x8b\x9e", // 東京
                                       "\x8d\x95\x8e\xe8 \x91\xbe\x98\x59", "White Player"};

std::vector<std::string> GameFiles()
{
    std::vector<std::string> files;
    TGameBoard board;
    board.NewGame(Standard, Cross);
    PasteTranscript(board, "F5d6");
    files.push_back(BuildGameFile(board, {}));

    board.NewGame(Standard, Original);
    PlayOut(board, 64);
    files.push_back(BuildGameFile(board, JapaneseTexts));

    board.NewGame(Perfect, Parallel);
    PlayOut(board, 30);
    files.push_back(BuildGameFile(board, JapaneseTexts));

    // An Octo game from a given position with white to move.
    int32_t cells[TGameBoard::MaxCells] = {};
    cells[44] = cells[55] = 1;
    cells[45] = cells[54] = cells[46] = 2;
    board.LoadBoard(Octo, cells, 2);
    PlayOut(board, 10);
    files.push_back(BuildGameFile(board, {"", "Paris", "A", "B"}));

    // Damaged: another magic, one byte short of the header, the move area cut short.
    std::string wrongMagic = files[0];
    wrongMagic[7] = '_';
    files.push_back(wrongMagic);
    files.push_back(files[0].substr(0, gamefile::HeaderSize - 1));
    files.push_back(files[2].substr(0, files[2].size() - 1));
    return files;
}

std::vector<std::string> PasteTexts()
{
    TGameBoard board;
    board.NewGame(Perfect, Cross);
    PlayOut(board, 60);
    const std::string perfectGame = TranscriptText(board);
    board.NewGame(Standard, Cross);
    PlayOut(board, 60);
    const std::string standardGame = TranscriptText(board);

    const auto config = [](int variant, int setup, bool earlierGame = false) {
        return std::string(1, static_cast<char>(variant + 3 * setup + (earlierGame ? 0x10 : 0)));
    };
    return {
        config(Standard, Cross) + "F5d6C3d3",
        config(Standard, Cross, true) + "\x90\xe6\x8e\xe8:Tamenori    \x8c\xe3\x8e\xe8:Murakami"
                                        "\r\n1. f5 d6 2. c3 d3 3. c4",
        config(Perfect, Cross) + perfectGame,
        config(Standard, Cross) + standardGame,
        config(Perfect, Parallel) + "A10 j10 \x82\x60\x82\x50 e6", // full-width "Ａ１" between
        config(Octo, Original) + "E5 f5 F6 e6 d4",
    };
}

// The weights file whole is megabytes; the seeds are its beginnings. Mode byte 0 gives the bytes
// to the loader as they are, 1 has the target complete them to the size the header announces.
std::vector<std::string> WeightsInputs()
{
    const std::string file = eval::EncodeWeightsFile({}, "velmora-train: seeds");
    const std::string start = file.substr(0, eval::WeightsHeaderBytes + 20);
    // Weights of both signs and two positions (mover, opponent) for the evaluation.
    static const char bytes[] = "\x10\x00\xf0\xff\x00\x01\x80\x7f\x01\x00\x00\x00\x00\x00\x00\x00"
                                "\x00\x00\x00\x18\x18\x00\x00\x00\x00\x00\x00\x08\x10\x00\x00\x00";
    const std::string payload(bytes, sizeof bytes - 1);
    std::string otherVersion = start;
    otherVersion[8] = 2;
    return {
        std::string(1, '\0') + start,
        std::string(1, '\0') + file.substr(0, 12),
        std::string(1, '\0') + otherVersion,
        std::string(1, '\1') + file.substr(0, eval::WeightsHeaderBytes) + payload,
        std::string(1, '\1') + otherVersion + payload,
    };
}

std::string ProfileInput(int keyIndex, std::string_view value, std::string_view file)
{
    std::string input(1, static_cast<char>(keyIndex));
    input += value;
    input += '\0';
    input += file;
    return input;
}

std::vector<std::string> ProfileInputs()
{
    const std::string written =
        "[Option]\r\nAutoSaveData=1\r\nGuide=1\r\nBoardColor=16750848\r\n\r\n"
        "[File]\r\nLoadDir=/home/user/games\r\nSaveDir=/home/user/games\r\nAplDir=/tmp\r\n"
        "BmpDir=/tmp\r\n\r\n[Applet]\r\nVersion=1\r\nMode=1\r\nSWait=1500\r\nEWait=2000\r\n"
        "PWait=1000\r\nTWait=100\r\nFWait=50\r\nNumber=3\r\nBDColor=00e000\r\n"
        "BGColor=ffc800\r\nAHColor=0000ff\r\n\r\n[Database]\r\nDataDir=/data/wthor/\r\n\r\n"
        "[Solitaire]\r\nSolFile=/opt/velmora/vprob.db\r\nEmpty=8\r\nSelect=0\r\n";
    const std::string byHand = "; edited by hand\n[option]\n guide = 0 \nboardcolor=-1\n"
                               "[File]\nSaveDir=/\x8e\xe8/\x95\x5c\n[Option]\nGuide=1";
    return {
        ProfileInput(1, "0", written),
        ProfileInput(5, "/home/user/\x8a\xfb\x95\x88", written), // a Shift-JIS folder name
        ProfileInput(19, "/opt/velmora/vprob.db", ""),
        ProfileInput(2, "255", byHand),
        ProfileInput(4, "/srv", byHand),
        std::string("\xff") + "Extra" + '\0' + "Key" + '\0' + "value" + '\0' + written,
    };
}

std::vector<std::string> NameLists()
{
    return {"Tamenori\r\nMurakami\r\nBrian Rose\r\n", "one\ntwo\n\nthree", "", "\r\n",
            "\x8d\x95\x8e\xe8 \x91\xbe\x98\x59\r\n\x94\x92\r\nplayer\r"};
}

std::vector<std::string> Templates()
{
    return {JoinLines(DefaultAppletTemplate()),
            "<HTML>\r\n<BODY>\r\n  <AppletCode>\t\r\n<P>\x8a\xfb</P>\r\n<appletcode> x\r\n"
            "</BODY>\r\n</HTML>\r\n",
            "<HTML>\n<APPLETCODE>\n<APPLETCODE>\n</HTML>", "no marker at all\r\n"};
}

// The WTHOR targets take their selection and move sequence from the end of the input.
std::string WithQuery(std::string file, uint8_t selection, const std::vector<int>& squares)
{
    for (auto it = squares.rbegin(); it != squares.rend(); ++it) file += static_cast<char>(*it);
    file += static_cast<char>(squares.size());
    file += static_cast<char>(selection);
    return file;
}

std::vector<int> Squares(std::string_view labels)
{
    std::vector<int> squares;
    for (std::size_t i = 0; i + 1 < labels.size(); i += 2)
        squares.push_back((labels[i + 1] - '1') * 8 + (labels[i] - 'A'));
    return squares;
}

std::vector<std::string> WthorGameInputs()
{
    using namespace fuzz::wthor;
    const std::string games = GameFile(SampleGames(), 2001);
    return {WithQuery(games, 0, Squares("F5D6C3")), WithQuery(games, 0x09, Squares("F5")),
            WithQuery(games, 0, {}), WithQuery(GameFile({}, 1999), 0, Squares("F5")),
            WithQuery(games.substr(0, games.size() - 10), 0x12, Squares("F5D6"))};
}

std::vector<std::string> WthorNameInputs()
{
    using namespace fuzz::wthor;
    const std::string players = NameFile(SamplePlayers(), PlayerBytes);
    const std::string tournaments = NameFile(SampleTournaments(), TournamentBytes);
    constexpr uint8_t TournamentFile = 0x40;
    return {WithQuery(players, 0, Squares("F5D6")),
            WithQuery(tournaments, TournamentFile, Squares("F5D6C3")),
            WithQuery(players.substr(0, players.size() - 5), 0x01, Squares("F5")),
            WithQuery(NameFile({std::string(PlayerBytes, 'x')}, PlayerBytes), 0, {})};
}

#ifdef VELMORA_FUZZ_PROBLEMS
std::vector<std::string> ProblemFiles()
{
    TProblemSet set;
    set.TournamentNames = {"Championnat", "\x96\xbc\x90\x6c\x90\xed"}; // 名人戦
    set.PlayerNames = {"Tamenori", "Murakami", "Rose"};
    TGameBoard board;
    board.NewGame(Standard, Cross);
    PlayOut(board, 52);
    std::vector<int> moves;
    for (int i = 0; i < board.GetMoveCount(); ++i) moves.push_back(board.MoveAt(i));
    int32_t cells[64] = {};
    for (int i = 0; i < 64; ++i) cells[i] = board.CellAt(board.GetMoveCount(), i % 8, i / 8);
    const int empties = 60 - board.GetMoveCount();
    auto& group = set.Groups[empties - TProblemHeader::MinEmpties];
    group.push_back(TProblemRecord::FromGame({1998, 1, 0, 1}, Cross, moves, 1, 1));
    group.push_back(TProblemRecord::FromPosition({2004, 0, 2, 1}, cells, board.SideToMove(), 0));
    set.Groups[0].push_back(TProblemRecord::FromPosition({2004, 5, 9, -1}, cells, 2, 1));

    std::string file;
    ProblemFileBytes(set, file);
    std::vector<std::string> files = {file};
    for (uint8_t boardType : {1, 2, 5}) {
        files.push_back(file);
        files.back()[6] = static_cast<char>(boardType);
    }
    files.push_back(file);
    files.back()[7] = 1; // game type
    files.push_back(file.substr(0, file.size() - 1));
    return files;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    const std::vector<std::string> gameFiles = GameFiles();
    WriteSeeds(root, "fuzz_gamefile", gameFiles);
    WriteSeeds(root, "fuzz_fileinfo", gameFiles);
    WriteSeeds(root, "fuzz_paste", PasteTexts());
    WriteSeeds(root, "fuzz_profile", ProfileInputs());
    WriteSeeds(root, "fuzz_namelist", NameLists());
    WriteSeeds(root, "fuzz_template", Templates());
    WriteSeeds(root, "fuzz_wthor_games", WthorGameInputs());
    WriteSeeds(root, "fuzz_wthor_names", WthorNameInputs());
    WriteSeeds(root, "fuzz_weights", WeightsInputs());
#ifdef VELMORA_FUZZ_PROBLEMS
    WriteSeeds(root, "fuzz_problemfile", ProblemFiles());
#endif
    return 0;
}
