// The player and place lists ("velply.dat", "veltrn.dat") from any file: read as the main window
// starts, names moved to the top as a save does, written back as it closes and read again.

#include "fuzz/fuzz_support.h"
#include "gamefile/datafiles.h"
#include "gamefile/gamerecord.h"
#include "platform/sjis.h"

#include <algorithm>

namespace {

// The names a save moves to the top: the list's first, middle and last entries in another case,
// and one it may not have.
GameHeaderTexts SavedTexts(const std::vector<std::string>& names)
{
    GameHeaderTexts texts;
    texts.PlaceText = sjis::ToUpperAscii(names.front());
    texts.BlackName = names[names.size() / 2];
    texts.WhiteName = names.back() + "x";
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("velply.dat");
    static const fuzz::ScratchFile written("veltrn.dat");
    const std::string_view bytes = fuzz::BytesOf(data, size);
    file.Write(bytes);

    const std::vector<std::string> names = LoadNameList(file.path());
    for (const std::string& name : names)
        FUZZ_CHECK(name.find_first_of("\r\n") == std::string::npos);
    // Nothing but line breaks is lost: the joined lines hold every other byte in order.
    std::string others(bytes);
    std::erase_if(others, [](char c) { return c == '\r' || c == '\n'; });
    std::string joined;
    for (const std::string& name : names) joined += name;
    FUZZ_CHECK(joined == others);

    // A save's names to the top: the lists keep every entry and gain at most the new names.
    std::vector<std::string> places = names.empty() ? std::vector<std::string>{""} : names;
    std::vector<std::string> players = places;
    const std::size_t listed = places.size();
    GameHeaderTexts texts = SavedTexts(places);
    const GameHeaderTexts typed = texts;
    MoveSavedNamesToTop(places, players, texts);
    FUZZ_CHECK(places.size() >= listed && places.size() <= listed + 1);
    FUZZ_CHECK(players.size() >= listed && players.size() <= listed + 2);
    FUZZ_CHECK(sjis::ToUpperAscii(texts.WhiteName) == sjis::ToUpperAscii(typed.WhiteName));
    if (!texts.WhiteName.empty()) FUZZ_CHECK(players.front() == texts.WhiteName);
    if (!texts.PlaceText.empty()) FUZZ_CHECK(places.front() == texts.PlaceText);

    // Written at close and read at the next start, the lists come back the same.
    written.Remove();
    FUZZ_CHECK(SaveNameList(written.path(), players));
    FUZZ_CHECK(LoadNameList(written.path()) == players);
    FUZZ_CHECK(written.Read() == JoinLines(players));
    return 0;
}
