// The profile records over the record buffer.
#include "game/profile_record.h"

#include "engine/debug/hooks.h"
#include "engine/options/record_buffer.h"
#include "game/world.h"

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
  saved_game& g = world_get()->savedGame;
  eachLeadingField(g, [](i32& f) { ZS_record_getfixed(&f); });
  ZS_record_getstring(g.name);
  for (i32& item : g.items) ZS_record_getfixed(&item);
  for (i32& s : g.stock) ZS_record_getfixed(&s);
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
