#include "solver/evaluation.h"

#include "solver/evaluation_patterns.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace eval {

namespace {

using namespace patterns;

constexpr const char* WeightsFileName = "veleval.dat";
constexpr const char* ProgramFolderVariable = "VELMORA_PROGRAM_DIR";

int TableEntries()
{
    int entries = 2 * MobilityClasses;
    for (int type = 0; type < TypeCount; ++type) entries += Pow3[Length[type]];
    return entries;
}

template <int Type>
[[gnu::always_inline]] inline int Sum(const TTernary& t, const TWeights::TStage& stage,
                                      const uint64_t* p, const uint64_t* o)
{
    constexpr TCopies copies = Copies[Type];
    const int16_t* table = stage.Table[Type];
    int sum = 0;
    for (int c = 0; c < copies.Count; ++c)
        sum += table[Index<Type>(t, p[copies.View[c]], o[copies.View[c]])];
    return sum;
}

} // namespace

TWeights::TWeights(const std::vector<int16_t>& stageFeatures, std::string note)
    : Text(std::move(note))
{
    const TCanonicalMaps& maps = CanonicalMaps();
    const int entries = TableEntries();
    Storage.resize(static_cast<std::size_t>(entries) * StageCount);
    for (int s = 0; s < StageCount; ++s) {
        const int16_t* features = stageFeatures.data() + std::size_t(s) * maps.FeaturesPerStage;
        int16_t* table = Storage.data() + std::size_t(s) * entries;
        Stages[s].Bias = features[0];
        for (int type = 0; type < TypeCount; ++type) {
            const std::vector<uint32_t>& dense = maps.Dense[type];
            const int16_t* classes = features + maps.Offset[type];
            for (std::size_t index = 0; index < dense.size(); ++index)
                table[index] = classes[dense[index]];
            Stages[s].Table[type] = table;
            table += dense.size();
        }
        std::copy_n(features + maps.MobilityOffset, 2 * MobilityClasses, table);
        Stages[s].Mobility = table;
    }
}

std::string DefaultWeightsPath()
{
    const char* folder = std::getenv(ProgramFolderVariable);
    if (folder && *folder) return (std::filesystem::path(folder) / WeightsFileName).string();
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path base = ec ? std::filesystem::current_path(ec) : exe.parent_path();
    return (base / WeightsFileName).string();
}

int Evaluate(const TWeights& weights, uint64_t mover, uint64_t opponent)
{
    const TTernary& t = Ternary();
    uint64_t p[ViewCount], o[ViewCount];
    Views(mover, p);
    Views(opponent, o);
    const int empties = 64 - Count(mover | opponent);
    const TWeights::TStage& stage = weights.Stage(StageOf(empties));
    int moverMobility = 0, opponentMobility = 0;
    Mobilities(mover, opponent, moverMobility, opponentMobility);
    const int sum =
        stage.Bias + Sum<Corner9>(t, stage, p, o) + Sum<Corner10>(t, stage, p, o) +
        Sum<Edge10>(t, stage, p, o) + Sum<Row2>(t, stage, p, o) + Sum<Row3>(t, stage, p, o) +
        Sum<Row4>(t, stage, p, o) + Sum<Diag8>(t, stage, p, o) + Sum<Diag7>(t, stage, p, o) +
        Sum<Diag6>(t, stage, p, o) + Sum<Diag5>(t, stage, p, o) + Sum<Diag4>(t, stage, p, o) +
        stage.Mobility[moverMobility] + stage.Mobility[MobilityClasses + opponentMobility];
    return sum >= MaxValue ? MaxValue - 1 : sum <= -MaxValue ? -MaxValue + 1 : sum;
}

} // namespace eval
