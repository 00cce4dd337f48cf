#include "solver/weightsfile.h"

#include "platform/files.h"
#include "solver/evaluation.h"
#include "solver/evaluation_patterns.h"

#include <cstring>

namespace eval {

namespace {

constexpr std::size_t VersionAt = 8, StagesAt = 12, FeaturesAt = 16, UnitsAt = 20, NoteAt = 24,
                      ReservedAt = 28, ChecksumAt = 32;

uint32_t Read32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t Read64(const uint8_t* p)
{
    return Read32(p) | uint64_t(Read32(p + 4)) << 32;
}

void Put32(std::string& s, std::size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

void Put64(std::string& s, std::size_t at, uint64_t v)
{
    Put32(s, at, static_cast<uint32_t>(v));
    Put32(s, at + 4, static_cast<uint32_t>(v >> 32));
}

TLoadResult Refused(std::string why)
{
    return {nullptr, "weights file: " + std::move(why)};
}

} // namespace

uint64_t WeightsChecksum(const uint8_t* data, std::size_t size)
{
    // A word at a time, each step a bijection of the state, so that any one changed word (any
    // changed byte) changes the result.
    uint64_t h = 0x6A09E667F3BCC908 ^ size;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) h = (h ^ Read64(data + i)) * 0x100000001B3 + 0x9E3779B97F4A7C15;
    uint64_t tail = 0;
    for (std::size_t k = 0; i + k < size; ++k) tail |= uint64_t(data[i + k]) << (8 * k);
    h = (h ^ tail) * 0x100000001B3;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9;
    return h ^ (h >> 29);
}

std::string EncodeWeightsFile(const std::vector<int16_t>& weights, const std::string& note)
{
    const std::string text = note.substr(0, MaxWeightsNoteBytes);
    std::string file(WeightsHeaderBytes, '\0');
    std::memcpy(file.data(), WeightsMagic, sizeof WeightsMagic);
    Put32(file, VersionAt, WeightsFormatVersion);
    Put32(file, StagesAt, patterns::StageCount);
    Put32(file, FeaturesAt, patterns::CanonicalMaps().FeaturesPerStage);
    Put32(file, UnitsAt, UnitsPerDisc);
    Put32(file, NoteAt, static_cast<uint32_t>(text.size()));
    file += text;
    for (int16_t w : weights) {
        file += static_cast<char>(static_cast<uint16_t>(w) & 0xFF);
        file += static_cast<char>(static_cast<uint16_t>(w) >> 8);
    }
    const auto* body = reinterpret_cast<const uint8_t*>(file.data()) + WeightsHeaderBytes;
    Put64(file, ChecksumAt, WeightsChecksum(body, file.size() - WeightsHeaderBytes));
    return file;
}

TLoadResult LoadWeightsFromBytes(const uint8_t* data, std::size_t size)
{
    if (size < WeightsHeaderBytes)
        return Refused("too short for its header (" + std::to_string(size) + " bytes)");
    if (std::memcmp(data, WeightsMagic, sizeof WeightsMagic) != 0)
        return Refused("not an evaluation weights file (wrong magic)");
    const uint32_t version = Read32(data + VersionAt);
    if (version != WeightsFormatVersion)
        return Refused("format version " + std::to_string(version) + ", this program reads " +
                       std::to_string(WeightsFormatVersion));
    const int features = patterns::CanonicalMaps().FeaturesPerStage;
    const uint32_t stages = Read32(data + StagesAt), perStage = Read32(data + FeaturesAt);
    if (stages != patterns::StageCount || perStage != uint32_t(features) ||
        Read32(data + UnitsAt) != UnitsPerDisc || Read32(data + ReservedAt) != 0)
        return Refused("made for another evaluation (" + std::to_string(stages) + " stages of " +
                       std::to_string(perStage) + " weights; this program has " +
                       std::to_string(patterns::StageCount) + " of " + std::to_string(features) +
                       ")");
    const uint32_t noteBytes = Read32(data + NoteAt);
    if (noteBytes > MaxWeightsNoteBytes) return Refused("note too long");
    const std::size_t count = std::size_t(stages) * perStage;
    const std::size_t expected = WeightsHeaderBytes + noteBytes + 2 * count;
    if (size < expected)
        return Refused("cut short (" + std::to_string(size) + " bytes of " +
                       std::to_string(expected) + ")");
    if (size > expected)
        return Refused(std::to_string(size - expected) + " bytes after the end of its data");
    if (WeightsChecksum(data + WeightsHeaderBytes, size - WeightsHeaderBytes) !=
        Read64(data + ChecksumAt))
        return Refused("damaged (checksum mismatch)");

    const uint8_t* at = data + WeightsHeaderBytes;
    std::string note(reinterpret_cast<const char*>(at), noteBytes);
    at += noteBytes;
    std::vector<int16_t> weights(count);
    for (std::size_t i = 0; i < count; ++i, at += 2)
        weights[i] = static_cast<int16_t>(uint16_t(at[0] | at[1] << 8));
    return {std::unique_ptr<const TWeights>(new TWeights(weights, std::move(note))), {}};
}

TLoadResult LoadWeights(const std::string& path)
{
    std::string bytes;
    switch (ReadWholeFile(path, MaxWeightsFileBytes + 1, bytes)) {
    case ReadResult::Missing:
        return Refused("cannot find " + path);
    case ReadResult::Refused:
        return Refused("cannot read " + path);
    case ReadResult::Read:
        break;
    }
    if (bytes.size() > MaxWeightsFileBytes)
        return Refused(path + " is larger than " + std::to_string(MaxWeightsFileBytes) + " bytes");
    TLoadResult result =
        LoadWeightsFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    if (!result.Error.empty()) result.Error += " (" + path + ")";
    return result;
}

} // namespace eval
