/*
 * Keeps the two normal tables, both built at the first request for either, and hands out pointers
 * into them that stay valid afterwards.
 */
#include "graphics/entries/normal_tables.h"

#include "graphics/entries/normal_table_build.h"

namespace {

const std::vector<ZXnormalTableBuild::Normal>& table(u32 indexBytes) {
  static const std::vector<ZXnormalTableBuild::Normal> small = ZXnormalTableBuild::build(2);
  static const std::vector<ZXnormalTableBuild::Normal> large = ZXnormalTableBuild::build(4);
  return indexBytes == 2 ? large : small;
}

}  // namespace

// The index must be below ZXnormalCount(indexBytes).
const f32* ZXnormal(u32 indexBytes, u32 i) { return table(indexBytes)[i].data(); }
