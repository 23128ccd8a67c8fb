// The profile records over the record buffer.
#include "game/world/profile_record.h"

#include "engine/debug/hooks.h"
#include "engine/options/record_buffer.h"
#include "game/arena/model_ids.h"
#include "game/figures/player_figure.h"
#include "game/world/world.h"

namespace {

using name_text = ZS_stringOf<32>;

name_text recordName(i32 profile) {
  name_text name;
  name.init();
  profileRecordName(profile, name);
  return name;
}

// The fixed fields in their stored order; the name lies between them and the items.
template <typename Fn>
void eachLeadingField(saved_game& g, Fn fn) {
  for (i32* f : {&g.level, &g.world, &g.lives, &g.points, &g.figureModel, &g.kills, &g.deaths, &g.bombs}) fn(*f);
}

constexpr i32 kWorlds = 4;
constexpr i32 kLevels = 5;
constexpr i32 kFigures = 8;  // the roster's models follow on from the figure model base

bool validKinds(const i32* kinds, i32 n) {
  for (i32 i = 0; i < n; ++i)
    if (kinds[i] < -1 || kinds[i] > item_crown) return false;
  return true;
}

// Why a loaded record cannot be played (a record cut short, or edited by
// hand), or nullptr when it can.
const char* faultOf(const saved_game& g) {
  if (!ZS_record_complete()) return "cut short";
  if (g.world < 0 || g.world >= kWorlds) return "world out of range";
  if (g.level < 0 || g.level >= kLevels) return "level out of range";
  const i64 figure = static_cast<i64>(static_cast<u32>(g.figureModel)) - player_figure_modelBase;
  if (figure < 0 || figure >= kFigures) return "no figure of the roster";
  if (g.lives < 1) return "no lives left";
  if (!validKinds(g.items, player_itemCount) || !validKinds(g.stock, player_stockCount)) return "an unknown item kind";
  return nullptr;
}

}  // namespace

void profileRecordName(i32 profile, ZS_string* out) {
  static constexpr char prefix[] = "kf_player_";
  ZS_str_set(out, prefix, sizeof prefix - 1);
  ZS_str_append(out, ZS_str_from_int(profile));
}

i32 profileRecordExists(i32 profile) { return ZS_config_load(recordName(profile)) ? 1 : 0; }

void profileRecordDelete(i32 profile) {
  if (profileRecordExists(profile)) ZS_config_delete(recordName(profile));
}

i32 profileRecordLoad(i32 profile) {
  name_text name = recordName(profile);
  if (!ZS_config_load(name)) return 0;
  // Read into a copy: a record that fails the checks leaves the saved game
  // as it was, and the profile starts afresh.
  saved_game g = world_get()->savedGame;
  eachLeadingField(g, [](i32& f) { ZS_record_getfixed(&f); });
  ZS_record_getstring(g.name);
  for (i32& item : g.items) ZS_record_getfixed(&item);
  for (i32& s : g.stock) ZS_record_getfixed(&s);
  if (const char* fault = faultOf(g)) {
    ZXtrace("$$$ profile %i: saved game not used (%s), a new game starts\n", profile, fault);
    return 0;
  }
  world_get()->savedGame = g;
  return 1;
}

i32 profileRecordSave(i32 profile) {
  // The store replaces the record whole: the old one stays until the new one is written.
  ZS_record_reset();
  saved_game& g = world_get()->savedGame;
  eachLeadingField(g, [](i32& f) { ZS_record_putfixed(f); });
  ZS_record_putstring(g.name);
  for (i32 item : g.items) ZS_record_putfixed(item);
  for (i32 s : g.stock) ZS_record_putfixed(s);
  if (!ZS_config_save(recordName(profile))) ZXtrace("$$$ profile %d: the saved game was not written\n", profile);
  return 0;
}
