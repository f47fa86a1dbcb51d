#pragma once
// GB 2312 cell table: rows 0xA1..0xF7 of 94 cells; 0 marks a cell without a character.
#include <cstddef>
#include <cstdint>

namespace pem::mms {

constexpr size_t kGbRows = 87;
constexpr size_t kGbCellsPerRow = 94;
constexpr size_t kGbCellCount = kGbRows * kGbCellsPerRow; // 8178

extern const uint16_t guTable[kGbCellCount];
// (Unicode value, cell index) pairs sorted by Unicode value, one per mapped cell.
extern const uint16_t uhMMS_GuTable_reverse[][2];
extern const size_t kGbReverseCount;

} // namespace pem::mms
