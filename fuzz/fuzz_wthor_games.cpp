// A "*.wtb" game file from any bytes, loaded into a library with fixed name tables, then asked
// every query with a move sequence from the input. Input: the game file, then at its end the
// selection byte and the sequence (read backwards: last byte first).

#include "engine/gameboard.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/wthor_files.h"
#include "library/gamelibrary.h"

#include "fuzz/fuzz_library_queries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile players("Wthor.jou");
    static const fuzz::ScratchFile tournaments("Wthor.trn");
    static const fuzz::ScratchFile games("games.wtb");
    static const bool written = [] {
        players.Write(
            fuzz::wthor::NameFile(fuzz::wthor::SamplePlayers(), fuzz::wthor::PlayerBytes));
        tournaments.Write(
            fuzz::wthor::NameFile(fuzz::wthor::SampleTournaments(), fuzz::wthor::TournamentBytes));
        return true;
    }();
    (void)written;

    fuzz::QueryInput query(data, size);
    games.Write(query.Rest());

    TGameLibrary library;
    FUZZ_CHECK(library.LoadPlayers(players.path()));
    FUZZ_CHECK(library.LoadTournaments(tournaments.path()));
    fuzz::Select(library, query.Selection());
    const bool loaded = library.LoadGames(games.path());
    const std::size_t records =
        query.Rest().size() < fuzz::wthor::HeaderBytes
            ? 0
            : (query.Rest().size() - fuzz::wthor::HeaderBytes) / fuzz::wthor::GameBytes;
    FUZZ_CHECK(static_cast<std::size_t>(library.GetGameCount()) <= records);
    if (!loaded && query.Rest().size() < fuzz::wthor::HeaderBytes)
        FUZZ_CHECK(library.GetGameCount() == 0);
    fuzz::RunQueries(library, query.Sequence());
    return 0;
}
