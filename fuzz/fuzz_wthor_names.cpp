// "Wthor.jou" or "Wthor.trn" from any bytes (the other name file and a small game file fixed),
// then the selection and every query, so names of any length and any count reach every place
// that shows them. Input: the name file, then at its end which file it is (bit 6 of the selection
// byte), the selection and a move sequence as in the game-file target.

#include "fuzz/fuzz_library_queries.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/wthor_files.h"
#include "library/gamelibrary.h"

namespace {

constexpr uint8_t TournamentFileBit = 0x40;

void CheckNames(const std::vector<TNameEntry>& names, std::size_t width, std::size_t fileSize)
{
    FUZZ_CHECK(names.size() * width + fuzz::wthor::HeaderBytes <= fileSize || names.empty());
    for (const TNameEntry& entry : names) {
        FUZZ_CHECK(entry.Name.size() <= width);
        FUZZ_CHECK(entry.Name.find('\0') == std::string::npos);
        fuzz::CheckUtf8(WthorNameToUtf8(entry.Name));
        fuzz::CheckSjisText(WthorNameToSjis(entry.Name));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile players("Wthor.jou");
    static const fuzz::ScratchFile tournaments("Wthor.trn");
    static const fuzz::ScratchFile games("games.wtb");
    static const std::string playerFile =
        fuzz::wthor::NameFile(fuzz::wthor::SamplePlayers(), fuzz::wthor::PlayerBytes);
    static const std::string tournamentFile =
        fuzz::wthor::NameFile(fuzz::wthor::SampleTournaments(), fuzz::wthor::TournamentBytes);
    static const bool written = [] {
        games.Write(fuzz::wthor::GameFile(fuzz::wthor::SampleGames(), 2001));
        return true;
    }();
    (void)written;

    const fuzz::QueryInput query(data, size);
    const bool fuzzTournaments = query.Selection() & TournamentFileBit;
    players.Write(fuzzTournaments ? std::string_view(playerFile) : query.Rest());
    tournaments.Write(fuzzTournaments ? query.Rest() : std::string_view(tournamentFile));

    TGameLibrary library;
    const bool playersRead = library.LoadPlayers(players.path());
    const bool tournamentsRead = library.LoadTournaments(tournaments.path());
    FUZZ_CHECK(fuzzTournaments ? playersRead : tournamentsRead);
    // Only a header cut short refuses a name file; names cut short are left out.
    FUZZ_CHECK((fuzzTournaments ? tournamentsRead : playersRead) ==
               (query.Rest().size() >= fuzz::wthor::HeaderBytes));
    CheckNames(library.GetPlayers(), fuzz::wthor::PlayerBytes,
               fuzzTournaments ? playerFile.size() : query.Rest().size());
    CheckNames(library.GetTournaments(), fuzz::wthor::TournamentBytes,
               fuzzTournaments ? query.Rest().size() : tournamentFile.size());

    fuzz::Select(library, query.Selection());
    FUZZ_CHECK(library.LoadGames(games.path()));
    fuzz::RunQueries(library, query.Sequence());
    return 0;
}
