/*
 * Computes model ids by adding offsets to fixed bases, with 256 ids to a world.
 */
#include "game/arena/model_ids.h"

namespace {
u32 worldOffset(i32 world) { return static_cast<u32>(world) * 256u; }
}  // namespace

u32 sceneryModelId(i32 world, i32 tile, i32 alt) {
  // World 1, tile 2 and a set alt give 0xA000522F. Tile 14 is the last one below the block, wall
  // and arrow ids.
  return 0xA0005100u + worldOffset(world) + static_cast<u32>(tile) * 16u + (alt != 0 ? 15u : 0u);
}
u32 blockModelId(i32 world) { return 0xA00051F0u + worldOffset(world); }
u32 wallModelId(i32 world) { return 0xA00051F1u + worldOffset(world); }
u32 arrowModelId(i32 world) { return 0xA00051F2u + worldOffset(world); }

u32 itemIconId(i32 kind) {
  if (kind >= 0 && kind <= item_random) return itemModelFirst + static_cast<u32>(kind);
  return itemModelCrown;
}

u32 monsterModelId(i32 kind) {
  // Kind 4 gives 0xA000F014 and kind 5 gives 0xA000F016; the id between them is left out.
  return kind < 5 ? 0xA000F010u + static_cast<u32>(kind) : 0xA000F011u + static_cast<u32>(kind);
}
