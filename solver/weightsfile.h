#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The evaluation's weights file (data/veleval.dat, written by tools/velmora-train):
//
//   offset  size  field (integers little-endian)
//        0     8  magic "VELEVAL" and 0x1A
//        8     4  format version (1)
//       12     4  number of stages (30)
//       16     4  weights per stage (the bias and every pattern class of
//       solver/evaluation_patterns.h) 20     4  units per disc of the weights (256) 24     4 length
//       of the note 28     4  zero 32     8  checksum of every byte after the header
//       (WeightsChecksum) 40        the note: the training's own description of how it was made
//       (UTF-8)
//                 then stage by stage every weight, a signed 16-bit number of units
//
// The loader (eval::LoadWeights in solver/evaluation.h) takes a file only when every field is the
// one this program writes and the size is exactly what they announce.
namespace eval {

inline constexpr char WeightsMagic[8] = {'V', 'E', 'L', 'E', 'V', 'A', 'L', '\x1A'};
inline constexpr uint32_t WeightsFormatVersion = 1;
inline constexpr std::size_t WeightsHeaderBytes = 40;
inline constexpr std::size_t MaxWeightsNoteBytes = 4096;
inline constexpr std::size_t MaxWeightsFileBytes = 16 * 1024 * 1024;

// The file's bytes for weights laid out as in the file (StageCount times FeaturesPerStage); a
// note longer than MaxWeightsNoteBytes is cut.
std::string EncodeWeightsFile(const std::vector<int16_t>& weights, const std::string& note);

uint64_t WeightsChecksum(const uint8_t* data, std::size_t size);

} // namespace eval
