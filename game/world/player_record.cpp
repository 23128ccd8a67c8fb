/*
 * Gives access to the world's player records by index and describes to the script runtime how a
 * new record is built.
 */
#include "game/world/player_record.h"

#include <cstddef>

#include "game/world/world.h"

namespace {

// Rounds up, so a partly filled last word is still counted.
constexpr ZSword kRecordWords = (sizeof(player_record) + sizeof(ZSword) - 1) / sizeof(ZSword);

void initRecord(void* element) { static_cast<player_record*>(element)->name.init(); }

constexpr ZS_typeDesc<1> kRecordDesc{{0}, {initRecord, nullptr, nullptr, nullptr, kRecordWords}};

}  // namespace

const ZSword* player_record_desc() { return kRecordDesc.words(); }

i32 player_count() {
  world* w = world_get();
  return w ? ZS_vec_count(w->players) : 0;
}

// Without a world there are no records: any index is the runtime's index error.
player_record& player_at(i32 index) {
  world* w = world_get();
  return ZS_vec_at<player_record>(w ? w->players : nullptr, index);
}

player_record& player_append() {
  world* w = world_get();
  // Growing may replace the vector, so it is read again below; with three records before, the new
  // one is index 3.
  ZS_vec_grow(&w->players, player_record_desc(), 1);
  return ZS_vec_at<player_record>(w->players, ZS_vec_count(w->players) - 1);
}
