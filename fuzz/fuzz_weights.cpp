// The evaluation's weights file from any bytes. Input: a mode byte, then the file.
//
// Even mode: the bytes are the file as they stand, given to the loader from memory and by path;
// both give the same verdict, and a refusal always says why.
// Odd mode: the bytes are a header (completed from a good file's where they stop short) and a
// payload that is repeated to the size the header announces, with the checksum made right, so that
// the loader gets past its size and checksum checks: it takes the file exactly when every field
// is this program's, and the evaluation of positions drawn from the input then stays in range and
// is the same for every symmetric copy.

#include "fuzz/fuzz_support.h"
#include "solver/evaluation.h"
#include "solver/evaluation_patterns.h"
#include "solver/weightsfile.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

uint32_t Field(const std::string& file, std::size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(static_cast<uint8_t>(file[at + i])) << (8 * i);
    return v;
}

const std::string& GoodHeader()
{
    static const std::string header =
        eval::EncodeWeightsFile({}, "").substr(0, eval::WeightsHeaderBytes);
    return header;
}

void CheckRaw(const uint8_t* data, std::size_t size)
{
    static const fuzz::ScratchFile file("veleval.dat");
    const eval::TLoadResult fromBytes = eval::LoadWeightsFromBytes(data, size);
    FUZZ_CHECK(!fromBytes.Weights == !fromBytes.Error.empty());
    file.Write(fuzz::BytesOf(data, size));
    const eval::TLoadResult fromFile = eval::LoadWeights(file.path());
    FUZZ_CHECK(!fromFile.Weights == !fromBytes.Weights);
    if (!fromBytes.Error.empty()) FUZZ_CHECK(fromFile.Error.rfind(fromBytes.Error, 0) == 0);
}

void CheckRepaired(const uint8_t* data, std::size_t size)
{
    std::string file(reinterpret_cast<const char*>(data), std::min(size, eval::WeightsHeaderBytes));
    file += GoodHeader().substr(file.size());
    const std::string payload(reinterpret_cast<const char*>(data) + std::min(size, file.size()),
                              size - std::min(size, file.size()));
    const uint64_t announced = eval::WeightsHeaderBytes + uint64_t(Field(file, 24)) +
                               2 * uint64_t(Field(file, 12)) * Field(file, 16);
    if (announced > eval::MaxWeightsFileBytes) {
        // Too large to build; the header alone is refused.
        FUZZ_CHECK(
            !eval::LoadWeightsFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size())
                 .Weights);
        return;
    }
    for (std::size_t i = 0; file.size() < announced; ++i)
        file += payload.empty() ? '\0' : payload[i % payload.size()];
    const uint64_t sum = eval::WeightsChecksum(reinterpret_cast<const uint8_t*>(file.data()) +
                                                   eval::WeightsHeaderBytes,
                                               file.size() - eval::WeightsHeaderBytes);
    for (int i = 0; i < 8; ++i) file[32 + i] = static_cast<char>(sum >> (8 * i));

    const eval::TLoadResult r =
        eval::LoadWeightsFromBytes(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    // Magic, version, stages, weights per stage and units as this program writes them.
    const bool expected = file.compare(0, 24, GoodHeader(), 0, 24) == 0 &&
                          Field(file, 24) <= eval::MaxWeightsNoteBytes && Field(file, 28) == 0;
    FUZZ_CHECK(!!r.Weights == expected);
    if (!r.Weights) return;

    // Positions from the payload: mover's discs, then the opponent's where the mover has none.
    for (std::size_t at = 0; at + 16 <= payload.size() && at < 16 * 64; at += 16) {
        uint64_t mover = 0, opponent = 0;
        std::memcpy(&mover, payload.data() + at, 8);
        std::memcpy(&opponent, payload.data() + at + 8, 8);
        opponent &= ~mover;
        const int value = eval::Evaluate(*r.Weights, mover, opponent);
        FUZZ_CHECK(value > -eval::MaxValue && value < eval::MaxValue);
        uint64_t p[eval::patterns::ViewCount], o[eval::patterns::ViewCount];
        eval::patterns::Views(mover, p);
        eval::patterns::Views(opponent, o);
        for (int v = 1; v < eval::patterns::ViewCount; ++v)
            FUZZ_CHECK(eval::Evaluate(*r.Weights, p[v], o[v]) == value);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    if (data[0] & 1)
        CheckRepaired(data + 1, size - 1);
    else
        CheckRaw(data + 1, size - 1);
    return 0;
}
