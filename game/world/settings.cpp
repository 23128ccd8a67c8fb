#include "game/world/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/script/script_helpers.h"
#include "engine/script/shared_ops.h"
#include "engine/sound/mixer.h"
#include "engine/sound/sound.h"
#include "engine/text/translations.h"
#include "game/world/world.h"
#include "graphics/render/render_table.h"
#include "platform/system/atomic_file.h"
#include "platform/system/regular_file.h"

namespace {

constexpr i32 kDefaultPower = 5;
constexpr i32 kPlainPad = 22;    // a plain key is padded to this width
constexpr i32 kIndexedPad = 16;  // an indexed key (without its index) likewise
constexpr i32 kTextureFilter = 1;
constexpr i32 kFullTextureSize = 2;
constexpr i32 kLastMpWorld = 5;  // forest, pacman, ice, toys, random, basic
// A settings file is a few kilobytes: past this, reading stops.
constexpr long kSaneFileBytes = 256 * 1024;

// Our own roster of the first eight profiles.
const char* const kRosterNames[settings_defaultRoster] = {"BLITZ", "FUNKE",  "LUNTE",  "KRACHER",
                                                          "ZUNDER", "PULVER", "BOLZEN", "KNALLER"};

// One key of options.txt: an integer or a text field of the settings.
struct PlainKey {
  const char* name;
  i32* (*number)(settings*);
  ZS_string* (*text)(settings*);
};

#define KF_NUM(key, field) {key, [](settings* s) { return &s->field; }, nullptr}
#define KF_TEXT(key, field) {key, nullptr, [](settings* s) { return s->field.str(); }}

// In the order they are written.
const PlainKey kPlainKeys[] = {
    KF_NUM("reset_controls", reset_controls),
    KF_NUM("useGrid", useGrid),
    KF_NUM("game_power", game_power),
    KF_NUM("polycount", polycount),
    KF_NUM("levelchoose", levelchoose),
    KF_NUM("world", mpWorld),
    KF_NUM("round_limit", round_limit),
    KF_NUM("point_limit", point_limit),
    KF_NUM("cd_off", cd_off),
    KF_NUM("dxPlayNetArt", dxPlayNetArt),
    KF_TEXT("dxplay_spiel_name", dxplay_spiel_name),
    KF_TEXT("dxplay_mitspiel_name", dxplay_mitspiel_name),
    KF_NUM("netTestLevel", netTestLevel),
    KF_NUM("mlMode", mlMode),
    KF_TEXT("login_name", login_name),
    KF_TEXT("channel_name", channel_name),
    KF_TEXT("game_name", game_name),
    KF_NUM("lok_spieler", lok_spieler),
    KF_NUM("fast_test_tbgs", fast_test_tbgs),
    KF_NUM("schraeg_verboten", schraeg_verboten),
    KF_NUM("eigene_sprache", eigene_sprache),
    // The chosen language, so that it survives when eigene_sprache is set.
    KF_NUM("language", language),
};

// Keys with an index in front: the range of the index is the group's.
enum class Range { profiles, localSlots, networkSlots };
struct IndexedKey {
  const char* name;
  Range range;
  i32* (*number)(settings*, i32);
  ZS_string* (*text)(settings*, i32);
};

#define KF_INUM(key, range, field) {key, range, [](settings* s, i32 i) { return &s->field[i]; }, nullptr}
#define KF_ITEXT(key, range, field) {key, range, nullptr, [](settings* s, i32 i) { return s->field[i].str(); }}

const IndexedKey kProfileKeys[] = {
    KF_ITEXT("pl_name", Range::profiles, pl_name),
    KF_INUM("pl_bit", Range::profiles, pl_bit),
    KF_INUM("pl_saved", Range::profiles, pl_saved),
};
const IndexedKey kLocalKeys[] = {
    KF_ITEXT("mpl_name", Range::localSlots, mpl_name),
    KF_INUM("mpl_team", Range::localSlots, mpl_team),
};
const IndexedKey kLanKeys[] = {
    KF_ITEXT("dxplay_name", Range::networkSlots, dxplay_name),
    KF_INUM("dxplay_team", Range::networkSlots, dxplay_team),
};
const IndexedKey kInternetKeys[] = {
    KF_ITEXT("tbgs_name", Range::networkSlots, tbgs_name),
    KF_INUM("tbgs_team", Range::networkSlots, tbgs_team),
};

#undef KF_NUM
#undef KF_TEXT
#undef KF_INUM
#undef KF_ITEXT

i32 rangeEnd(const settings* s, Range r) {
  switch (r) {
    case Range::profiles: return settings_profileCount;
    case Range::localSlots: return settings_slotCount8;
    case Range::networkSlots: return s->lok_spieler;
  }
  return 0;
}

ZS_string* translated(const char* s) { return ZS_translate(ZS_str_temp(s, std::strlen(s))); }

// ---------------------------------------------------------------- writing

void appendLine(std::string& out, const char* index, const ZS_string* key, i32 pad,
                const ZS_string* value) {
  std::string line = index;
  line.append(key->chars(), ZS_str_len(key));
  if (static_cast<i32>(ZS_str_len(key)) < pad) line.append(pad - ZS_str_len(key), ' ');
  line.append(value->chars(), ZS_str_len(value));
  if (line.size() > settings_lineCapacity - 1) line.resize(settings_lineCapacity - 1);
  out += line;
  out += '\n';
}

ZS_string* valueText(settings* s, const PlainKey& k) {
  return k.number ? ZS_str_from_int(*k.number(s)) : k.text(s);
}

void appendIndexed(std::string& out, settings* s, const IndexedKey& k, i32 i) {
  char index[16];
  std::snprintf(index, sizeof index, "%d", i);
  ZS_string* value = k.number ? ZS_str_from_int(*k.number(s, i)) : k.text(s, i);
  appendLine(out, index, translated(k.name), kIndexedPad, value);
}

template <size_t N>
void appendGroup(std::string& out, settings* s, const IndexedKey (&keys)[N]) {
  for (i32 i = 0, end = rangeEnd(s, keys[0].range); i < end; ++i)
    for (const IndexedKey& k : keys) appendIndexed(out, s, k, i);
}

// ---------------------------------------------------------------- reading

// What a hand-edited line may put out of the range the game reads: each
// switch (and the language) is 0 or 1, any other number counting as on; the
// difficulty outside 1..9 is 5, the multiplayer world outside its six is the
// first; a count above the eight network slots would index past them.
void holdToRanges(settings* s) {
  for (i32* flag : {&s->reset_controls, &s->useGrid, &s->polycount, &s->levelchoose, &s->cd_off, &s->netTestLevel,
                    &s->fast_test_tbgs, &s->schraeg_verboten, &s->eigene_sprache, &s->language})
    *flag = *flag != 0 ? 1 : 0;
  if (s->game_power < 1 || s->game_power > 9) s->game_power = kDefaultPower;
  if (s->mpWorld < 0 || s->mpWorld > kLastMpWorld) s->mpWorld = 0;
  s->lok_spieler = std::clamp(s->lok_spieler, 0, settings_slotCount8);
}

bool keyIs(const ZS_string* key, const char* index, const char* name) {
  size_t n = std::strlen(index);
  const ZS_string* t = translated(name);
  u8 len = ZS_str_len(key);
  return len == n + ZS_str_len(t) && std::memcmp(key->chars(), index, n) == 0 &&
         std::memcmp(key->chars() + n, t->chars(), ZS_str_len(t)) == 0;
}

void takeValue(settings* s, const PlainKey& k, i32 value, const ZS_string* text) {
  if (k.number)
    *k.number(s) = value;
  else
    ZS_str_assign(k.text(s), text);
}

template <size_t N>
void matchGroup(settings* s, const IndexedKey (&keys)[N], const ZS_string* key, i32 value,
                const ZS_string* text) {
  for (i32 i = 0, end = rangeEnd(s, keys[0].range); i < end; ++i) {
    char index[16];
    std::snprintf(index, sizeof index, "%d", i);
    for (const IndexedKey& k : keys) {
      if (!keyIs(key, index, k.name)) continue;
      if (k.number)
        *k.number(s, i) = value;
      else
        ZS_str_assign(k.text(s, i), text);
    }
  }
}

void takeLine(settings* s, const ZS_string* key, i32 value, const ZS_string* text) {
  bool polycountLine = false;
  for (const PlainKey& k : kPlainKeys) {
    if (!keyIs(key, "", k.name)) continue;
    takeValue(s, k, value, text);
    polycountLine |= std::strcmp(k.name, "polycount") == 0;
  }
  holdToRanges(s);
  if (polycountLine) ZXsetRenderTexSize(kFullTextureSize - s->polycount);
  matchGroup(s, kProfileKeys, key, value, text);
  matchGroup(s, kLocalKeys, key, value, text);
  matchGroup(s, kLanKeys, key, value, text);
  matchGroup(s, kInternetKeys, key, value, text);
  for (i32 i = 0; i < settings_slotCount8; ++i) s->mplControl[i] = i;
}

void initStrings(settings* s) {
  for (auto& n : s->pl_name) n.init();
  for (auto& n : s->mpl_name) n.init();
  for (auto& n : s->tbgs_name) n.init();
  for (auto& n : s->dxplay_name) n.init();
  s->dxplay_spiel_name.init();
  s->dxplay_mitspiel_name.init();
  s->login_name.init();
  s->channel_name.init();
  s->game_name.init();
  s->serverAddress.init();
}

void settings_main(settings* self) { settings_musicMain(self); }

}  // namespace

ZS_object* settings_init(settings* self) {
  initStrings(self);
  self->game_power = kDefaultPower;
  self->language = 1;
  if (ZXrenderTable.setFilter) ZXrenderSetFilter(kTextureFilter);
  for (i32 i = 0; i < settings_defaultRoster; ++i) {
    ZS_str_set(self->pl_name[i], kRosterNames[i]);
    self->pl_bit[i] = i;
  }
  // A first start gives every local slot its own figure, as the set-up
  // screen shows them.
  for (i32 i = 0; i < settings_slotCount8; ++i) self->mplControl[i] = i;
  if (ZXsoundAvailable()) {
    // To the nearest step: a volume set as 7 (70 percent) reads back from the
    // mixer's own units as 69 percent.
    auto step = [](i32 line) { return (ZXmixerGetInitialVolume(line) + 5) / 10; };
    self->cdVolume = step(ZXmixerLineCd);
    self->sfxVolume = step(ZXmixerLineWave);
    self->masterVolume = step(ZXmixerLineMaster);
  } else {
    self->noVolumes = 1;
  }
  ZS_objref_assign(&self->owner, ZXgetWorld());
  ZS_slotAs<void(ZS_object*)>(self, settings_slotLoad)(self);
  self->musicMode = 1;
  ZS_slotAs<void(ZS_object*)>(self, settings_slotReadCd)(self);
  ZS_slotAs<void(ZS_object*)>(self, settings_slotStopMusic)(self);
  return self;
}

void settings_destroy(settings* self) {
  ZS_slotAs<void(ZS_object*)>(self, settings_slotSave)(self);
  ZS_objref_unlink(&self->owner);
}

void settings_save(settings* self) {
  std::string out;
  for (const PlainKey& k : kPlainKeys) appendLine(out, "", translated(k.name), kPlainPad, valueText(self, k));
  appendGroup(out, self, kProfileKeys);
  appendGroup(out, self, kLocalKeys);
  appendGroup(out, self, kLanKeys);
  appendGroup(out, self, kInternetKeys);
  if (self->fileKept) {
    ZXtrace("$$$ %s not written: it could not be read at the start\n", settings_fileName);
    return;
  }
  if (!PLwriteFileAtomic(settings_fileName, out.data(), out.size(), PLfileReadableByAll))
    ZXtrace("$$$ %s not written: %s\n", settings_fileName, std::strerror(errno));
}

void settings_load(settings* self) {
  ZXsetRenderTexSize(kFullTextureSize);
  bool exists = false;
  std::string why;
  std::FILE* f = PLopenRegularFile(settings_fileName, &exists, &why);
  if (f == nullptr) {
    // Something that is there but cannot be read is the player's: it is
    // kept as it is, and the settings are not written over it.
    self->fileKept = exists ? 1 : 0;
    if (exists) ZXtrace("$$$ %s cannot be read (%s): defaults, and the file is kept\n", settings_fileName, why.c_str());
    return;
  }
  char buffer[settings_readCapacity + 1];
  ZS_stringOf<settings_readCapacity> line;
  ZS_stringOf<settings_keyCapacity> key;
  ZS_stringOf<settings_readCapacity> text;
  line.init();
  key.init();
  text.init();
  i32 value = 0;
  while (std::fgets(buffer, sizeof buffer, f)) {
    if (std::ftell(f) > kSaneFileBytes) {
      ZXtrace("$$$ %s read up to %ld bytes only: the rest is ignored\n", settings_fileName, kSaneFileBytes);
      break;
    }
    size_t n = std::strlen(buffer);
    // A line ended by CR LF is the same line as one ended by LF.
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
      buffer[n - 2] = '\n';
      --n;
    }
    ZS_str_set(line, buffer, n);
    // A line without a value (an empty name) must not take the text of the
    // line before it: every line starts from an empty key and text.
    ZS_str_set(key, "", 0);
    ZS_str_set(text, "", 0);
    value = 0;
    ZS_slotAs<void(ZS_object*, const ZS_string*, ZS_string*, i32*, ZS_string*)>(
        self, settings_slotParseLine)(self, line, key, &value, text);
    takeLine(self, key, value, text);
  }
  if (std::ferror(f)) {
    self->fileKept = 1;
    ZXtrace("$$$ %s could not be read to its end: the file is kept\n", settings_fileName);
  }
  std::fclose(f);
}

void settings_parseLine(settings*, const ZS_string* line, ZS_string* key, i32* value, ZS_string* text) {
  const i32 len = ZS_str_len(line);
  if (len <= 1) return;
  const char* c = line->chars();
  const i32 end = len - 1;  // the last character stands for the line feed
  i32 blank = 0;
  while (blank < end && c[blank] != ' ') ++blank;
  ZS_str_set(key, c, static_cast<size_t>(blank));
  *value = 0;
  if (blank >= end) return;
  i32 start = blank;
  while (start < end && c[start] == ' ') ++start;
  if (start >= end) return;
  i32 count = std::min(end - start, settings_valueChars);
  ZS_str_set(text, c + start, static_cast<size_t>(count));
  // Right to left, each of the digits 1 to 9 times its place value; any
  // other character counts as a zero digit. Wraps in 32 bits.
  u32 sum = 0;
  u32 place = 1;
  for (i32 i = count - 1; i >= 0; --i) {
    char d = c[start + i];
    if (d >= '1' && d <= '9') sum += static_cast<u32>(d - '0') * place;
    place *= 10u;
  }
  *value = static_cast<i32>(sum);
}

settings* settings_get() {
  world* w = world_get();
  return w ? static_cast<settings*>(w->settings) : nullptr;
}

i32 settings_namedCount(const settings_nameTable& names) {
  i32 n = 0;
  for (const auto& name : names) n += name.length > 0 ? 1 : 0;
  return n;
}

i32 settings_namedSlot(const settings_nameTable& names, i32 n) {
  for (i32 i = 0; i < settings_slotCount8; ++i)
    if (names[i].length > 0 && n-- == 0) return i;
  return -1;
}

const ZS_class& settings_class() {
  static const ZS_class cls("settings", sizeof(settings), 1, nullptr,
                            {
                                {ZS_slotMain, ZS_fn<settings_main>()},
                                {ZS_slotInit, ZS_fn<settings_init>()},
                                {ZS_slotDestroy, ZS_fn<settings_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_default>()},
                                {settings_slotReadCd, ZS_fn<settings_readCd>()},
                                {settings_slotPlayRandomTrack, ZS_fn<settings_playRandomTrack>()},
                                {settings_slotStopMusic, ZS_fn<settings_stopMusic>()},
                                {settings_slotPlayMusic, ZS_fn<settings_playMusic>()},
                                {settings_slotSelectTrack, ZS_fn<settings_selectTrack>()},
                                {settings_slotLoad, ZS_fn<settings_load>()},
                                {settings_slotSave, ZS_fn<settings_save>()},
                                {settings_slotParseLine, ZS_fn<settings_parseLine>()},
                            },
                            {ZS_pointerField(&settings::owner)});
  return cls;
}
