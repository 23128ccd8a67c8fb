// The level file reader: header, options and grid of sp-W-L.txt and
// mp-N.txt, which build the arena's grids and the level's objects. Every
// fault in a file is fatal, with a German message that names the file and,
// for a grid row, its line in the file.
#include "game/arena/level_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>

#include "engine/resources/archives.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "engine/text/translations.h"
#include "game/arena/arrow_marker.h"
#include "game/arena/fixed_decoration.h"
#include "game/arena/keep_free_marker.h"
#include "game/arena/level_exit.h"
#include "game/arena/level_scenery.h"
#include "game/arena/model_ids.h"
#include "game/arena/rotating_barrier.h"
#include "game/arena/teleporter.h"
#include "game/bombs/destructible_block.h"
#include "game/world/settings.h"
#include "game/world/world.h"
#include "platform/system/file_names.h"

namespace {

constexpr i32 kReadBuffer = 254;  // a read takes at most 253 characters
constexpr i32 kFieldChars = 10;
constexpr u32 kTeleporterModel = 0xa000fa20;
constexpr u32 kConveyorModel = 0xa000fb23;
constexpr u32 kIceModel = 0xa000fb22;
constexpr u32 kWallFaceRight = 0x04000000;  // +x
constexpr u32 kWallFaceBack = 0x08000000;   // -z
constexpr u32 kWallFaceLeft = 0x10000000;   // -x
constexpr u32 kWallFaceFront = 0x20000000;  // +z
// Limits of what the options may ask for, so that no value wraps: a round of
// at most 5900 s keeps the timer's minutes to two digits even with the
// largest difficulty bonus; no count can exceed the cells of the largest grid
// (placing more than there is room for fails with the set-up's own message).
constexpr i32 kMaxRoundSeconds = 5900;
constexpr i32 kMaxCount = arena_gridCells;

const char* const kMonsterKeys[arena_monsterKinds] = {
    "g_ameise", "g_baer",  "g_geist", "g_kanone", "g_kasper", "g_pac",     "g_pengu", "g_pilz_gr",
    "g_pilz_rt", "g_pupsy", "g_robot", "g_kroete", "g_schneem", "g_ei", "g_wizard"};
const char* const kUpgradeKeys[15] = {
    "u_plusbombe", "u_plusexplo", "u_speedup", "u_fernzuender", "u_schild",     "u_kick",
    "u_herz",      "u_geist",     "u_slowmo",  "u_extralive",   "u_invert",     "u_zeitraffer",
    "u_bomb",      "u_zufall",    "u_krone"};

std::string translated(const char* s) {
  const ZS_string* t = ZS_translate(ZS_str_temp(s, std::strlen(s)));
  return std::string(t->chars(), ZS_str_len(t));
}

// A fatal message: literal pieces are translated, the others (file name,
// text from the file, numbers) go in as they are, never as a format.
struct Piece {
  std::string text;
  bool literal;
};
Piece lit(const char* s) { return {s, true}; }
Piece raw(const std::string& s) { return {s, false}; }
Piece num(i32 n) { return {std::to_string(n), false}; }

[[noreturn]] void fail(std::initializer_list<Piece> pieces) {
  ZS_error_begin();
  for (const Piece& p : pieces) ZS_error_text((p.literal ? translated(p.text.c_str()) : p.text).c_str());
  ZS_error_raise();
}

struct LevelReader {
  std::FILE* file = nullptr;
  std::string name;  // as the world gave it
  i32 lineNumber = 0;

  LevelReader() = default;
  LevelReader(const LevelReader&) = delete;
  LevelReader& operator=(const LevelReader&) = delete;
  ~LevelReader() {
    if (file) std::fclose(file);
  }

  // The next read: at most 253 characters, CR LF as one line end; past the
  // end of the file an empty line.
  std::string next() {
    ++lineNumber;
    char buffer[kReadBuffer];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr) return {};
    std::string line(buffer, std::strlen(buffer));
    if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') line.erase(line.size() - 2, 1);
    return line;
  }
};

ZS_string* zs(const std::string& s) { return ZS_str_temp(s.data(), s.size()); }

// The first run of decimal digits anywhere in the text (none gives 0), held
// at `cap` while it is read: a longer run would wrap the runtime's number.
i32 decimalUpTo(const ZS_string* text, i32 cap) {
  const char* c = text->chars();
  const i32 n = ZS_str_len(text);
  i32 i = 0;
  while (i < n && (c[i] < '0' || c[i] > '9')) ++i;
  i64 value = 0;
  for (; i < n && c[i] >= '0' && c[i] <= '9'; ++i) value = std::min<i64>(value * 10 + (c[i] - '0'), cap);
  return static_cast<i32>(value);
}

f32 centre(i32 cell) { return static_cast<f32>(cell) + 0.5f; }

template <class T>
T* create(const ZS_class& cls) {
  return static_cast<T*>(ZS_obj_create(cls));
}

// A still model at the cell's centre with a heading, in the object list.
ZS_object* cellModel(arena* a, u32 model, i32 x, i32 y, f32 heading) {
  auto* b = create<base>(base_class());
  const f32 p[3] = {centre(x), 0.0f, centre(y)};
  base_init(b, model, p, 0.0f);
  b->angle[1] = heading;
  arena_addObject(a, b);
  return b;
}

void setGridObject(arena* a, i32 x, i32 y, ZS_object* obj) {
  ZS_index_check(x, arena_gridSide);
  ZS_index_check(y, arena_gridSide);
  ZS_objref_assign(&a->objectGrid[arena_cellIndex(x, y)], obj);
}

[[noreturn]] void invalidOption(const LevelReader& r, const std::string& line, const std::string& key,
                                const std::string& value) {
  fail({raw(r.name), lit(": ung\xfcltige Option "), raw(line), lit("["), raw(key), lit("/"), raw(value), lit("]")});
}

// Reads one option into the arena; returns false for a key it does not know.
bool takeOption(arena* a, const std::string& key, ZS_string* v) {
  if (key.empty()) return false;
  switch (key[0]) {
    case 'd': {
      if (key.size() < 7 || key.compare(1, 3, "eko") != 0 || key[4] < '1' || key[4] > '9') return false;
      arena_decoration& d = a->decorations[key[4] - '1'];
      const std::string field = key.substr(5, kFieldChars);
      if (field == "bit") d.bit = static_cast<u32>(parseHex(v));
      else if (field == "br") d.br = decimalUpTo(v, kMaxCount);
      else if (field == "ho") d.ho = decimalUpTo(v, kMaxCount);
      else if (field == "collide") d.collide = decimalUpTo(v, 1);
      else if (field == "explo") d.explo = decimalUpTo(v, 1);
      else return false;
      return true;
    }
    case 'g':
      for (i32 k = 0; k < arena_monsterKinds; ++k)
        if (key == kMonsterKeys[k]) return a->monsterCounts[k] = decimalUpTo(v, kMaxCount), true;
      return false;
    case 'n':
      if (key != "numexplo") return false;
      a->blockCount = decimalUpTo(v, kMaxCount);
      return true;
    case 't':
      if (key != "time") return false;
      a->roundTimeLeft = static_cast<f32>(decimalUpTo(v, kMaxRoundSeconds));
      return true;
    case 'u':
      for (i32 k = 0; k < 15; ++k)
        if (key == kUpgradeKeys[k]) return a->upgradeCounts[k] = decimalUpTo(v, kMaxCount), true;
      return false;
  }
  return false;
}

void readOption(arena* a, const LevelReader& r, const std::string& line, size_t eq) {
  ZS_stringOf<254> keyText;
  keyText.init();
  ZS_str_set(keyText, line.data(), eq);
  stripBlanks(keyText);
  const std::string key(keyText.text, keyText.length);
  const std::string value = line.substr(eq + 1);
  if (!takeOption(a, key, zs(value))) invalidOption(r, line, key, value);
}

void decoration(arena* a, const LevelReader& r, i32 n, i32 x, i32 y) {
  const arena_decoration& d = a->decorations[n - 1];
  if (d.bit == 0) fail({raw(r.name), lit(": kein Deko-Objekt "), num(n), lit(" definiert")});
  // A model that no archive holds would stand as an invisible blocking cell.
  if (!ZXbitExists(d.bit, 0)) {
    char id[16];
    std::snprintf(id, sizeof id, "%08x", d.bit);
    fail({raw(r.name), lit(": Deko-Objekt "), num(n), lit(": Modell "), raw(id), lit(" nicht vorhanden")});
  }
  if (d.explo) {
    auto* block = create<destructible_block>(destructible_block_class());
    destructible_block_init(block, a->scenery, d.bit, x, y);
    arena_setObject(a, x, y, block);
    if (!d.collide) a->cellFlags[arena_cellIndex(x, y)] = cellFree;
    return;
  }
  auto* deco = create<fixed_decoration>(fixed_decoration_class());
  const f32 p[3] = {centre(x), 0.0f, centre(y)};
  fixed_decoration_init(deco, d.bit, p);
  // The footprint always holds the decoration's own cell, so that the arena's
  // clean-up finds it there even with a width or depth of 0.
  for (i32 i = 0; i < std::max(d.br, 1); ++i) {
    for (i32 j = 0; j < std::max(d.ho, 1); ++j) {
      setGridObject(a, x + i, y - j, deco);
      const i32 c = arena_cellIndex(x + i, y - j);
      a->cellFlags[c] = d.collide ? cellBlocked : cellFree;
      if (d.collide) a->overlayGrid[c] = overlaySolid;
    }
  }
}

// Builds cell (x, y) from its character; the object it appended to the
// object list, or null.
ZS_object* buildCell(arena* a, const LevelReader& r, const std::string& line, i32 x, i32 y) {
  const i32 c = arena_cellIndex(x, y);
  u32& flags = a->cellFlags[c];
  const char ch = line[static_cast<size_t>(x)];
  switch (ch) {
    case '#':
    case '*': {
      flags = ch == '#' ? (cellFree | cellBlocked) : (cellFree | cellBlocked | cellMonsterStart);
      a->overlayGrid[c] = overlaySolid;
      ZS_object* wall = cellModel(a, wallModelId(a->worldIndex), x, y, 0.0f);
      ZS_slotAs<void(ZS_object*, i32, i32)>(a, arena_slotMergeWallFaces)(a, x, y);
      return wall;
    }
    case '.':
      if (flags != cellBlocked && flags != (cellFree | cellBlocked)) flags = cellFree;
      return nullptr;
    case '+':
      flags = cellFree | cellBlocked;
      setGridObject(a, x, y, keep_free_marker_create(x, y));
      return nullptr;
    case '-':
    case '|': {
      auto* barrier = create<rotating_barrier>(rotating_barrier_class());
      rotating_barrier_init(barrier, a->scenery, a, x, y, ch == '-' ? 0 : 1);
      setGridObject(a, x, y, barrier);
      return nullptr;
    }
    case '<':
    case '>':
    case '^':
    case 'v': {
      static constexpr struct {
        char ch;
        u32 flags;
        f32 heading;
      } kArrows[] = {{'<', cellFree | cellArrowLeft, 270.0f},
                     {'>', cellFree | cellArrowRight, 90.0f},
                     {'^', cellFree | cellArrowUp, 0.0f},
                     {'v', cellFree | cellArrowDown, 180.0f}};
      for (const auto& arrow : kArrows) {
        if (arrow.ch != ch) continue;
        flags = arrow.flags;
        auto* marker = create<arrow_marker>(arrow_marker_class());
        const f32 p[3] = {centre(x), 0.0f, centre(y)};
        arrow_marker_init(marker, arrowModelId(a->worldIndex), p);
        marker->angle[1] = arrow.heading;
        setGridObject(a, x, y, marker);
      }
      return nullptr;
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      flags = cellFree;
      const i32 group = overlayTeleporterA + (ch - 'A');
      a->overlayGrid[c] = group;
      auto* pad = create<teleporter>(teleporter_class());
      const f32 p[3] = {centre(x), 0.0f, centre(y)};
      teleporter_init(pad, a->scenery, kTeleporterModel, p, group, x, y, a);
      setGridObject(a, x, y, pad);
      arena_addObject(a, pad);
      return pad;
    }
    case 'o':
    case 'u':
    case 'l':
    case 'r': {
      static constexpr struct {
        char ch;
        i32 overlay;
        f32 heading;
      } kBelts[] = {{'o', overlayConveyorUp, 180.0f},
                    {'u', overlayConveyorDown, 0.0f},
                    {'l', overlayConveyorLeft, 90.0f},
                    {'r', overlayConveyorRight, 270.0f}};
      flags = cellFree;
      for (const auto& belt : kBelts) {
        if (belt.ch != ch) continue;
        a->overlayGrid[c] = belt.overlay;
        return cellModel(a, kConveyorModel, x, y, belt.heading);
      }
      return nullptr;
    }
    case '~':
      flags = cellFree;
      a->overlayGrid[c] = overlayIce;
      return cellModel(a, kIceModel, x, y, 0.0f);
    default:
      if (ch >= '1' && ch <= '9') {
        decoration(a, r, ch - '0', x, y);
        return nullptr;
      }
      fail({raw(r.name), lit(": Zeile "), num(r.lineNumber), lit(" ["), raw(line), lit("] enth\xe4lt ung\xfcltiges Zeichen ("),
            num(x + 1), lit(")")});
  }
}

void adopt(ZS_object* obj, ZS_object* scenery) {
  if (obj && ZS_obj_isa(obj, base_class().id())) ZS_objref_assign(&static_cast<base*>(obj)->parent, scenery);
}

}  // namespace

void arena_loadLevelFile(arena* self, ZS_string* fileName) {
  LevelReader r;
  r.name.assign(fileName->chars(), ZS_str_len(fileName));
  r.file = std::fopen(PLfindFile(r.name).c_str(), "rb");
  if (r.file == nullptr) fail({lit("Kann "), raw(r.name), lit(" nicht \xf6" "ffnen")});

  r.next();
  self->worldIndex = decimalUpTo(zs(r.next()), kMaxCount) - 1;
  if (self->worldIndex < 0 || self->worldIndex > 3) {
    fail({raw(r.name), lit(": ung\xfcltige Weltnummer")});
  }
  for (ZS_string* field : {self->levelName.str(), self->levelDescription.str()}) {
    // At most 63 characters: the rest of a longer line is the next read.
    ++r.lineNumber;
    char buffer[arena_nameCapacity];
    if (std::fgets(buffer, sizeof buffer, r.file) == nullptr) buffer[0] = '\0';
    std::string text = buffer;
    if (text.size() >= 2 && text[text.size() - 2] == '\r' && text.back() == '\n') text.erase(text.size() - 2, 1);
    ZS_str_set(field, text.data(), text.size());
  }
  const i32 size = decimalUpTo(zs(r.next()), std::numeric_limits<i32>::max());
  if (size != 17 && size != 19 && size != 21) {
    fail({raw(r.name), lit(": ung\xfcltige Gr\xf6\xdf" "e "), num(size)});
  }
  self->width = self->height = size;

  for (;;) {
    const std::string line = r.next();
    const size_t eq = line.find('=');
    if (eq == std::string::npos || eq + 1 >= line.size()) break;
    readOption(self, r, line, eq);
  }

  settings* s = settings_get();
  auto* scenery = create<level_scenery>(level_scenery_class());
  level_scenery_init(scenery, sceneryModelId(self->worldIndex, (size - 17) / 2, s ? s->useGrid : 0));
  ZS_objref_assign(&self->scenery, scenery);

  const bool single = world_get() && world_get()->gameType == world_gameSingle;
  for (i32 row = 0; row < size; ++row) {
    const std::string line = r.next();
    if (static_cast<i32>(line.size()) < size) {
      fail({raw(r.name), lit(": Zeile "), num(r.lineNumber), lit(" ist zu kurz")});
    }
    const i32 y = size - 1 - row;
    if (single && row == 0) {
      const i32 mid = size / 2;
      if (line[static_cast<size_t>(mid)] != '.') {
        fail({raw(r.name), lit(": Position f\xfcr Levelende mu\xdf frei sein")});
      }
      auto* exit = create<level_exit>(level_exit_class());
      level_exit_init(exit, scenery, mid, y);
      setGridObject(self, mid, y, exit);
      arena_addObject(self, exit);
    }
    for (i32 x = 0; x < size; ++x) {
      ZS_object* appended = buildCell(self, r, line, x, y);
      adopt(self->objectGrid[arena_cellIndex(x, y)], scenery);
      adopt(appended, scenery);
    }
  }
}

void arena_mergeWallFaces(arena* self, i32 x, i32 y) {
  const i32 count = ZS_vec_count(self->objectList);
  if (count == 0) return;
  auto* wall = static_cast<base*>(ZS_vec_at<ZS_objref>(self->objectList, count - 1));
  const u32 wallModel = wallModelId(self->worldIndex);
  const f32 row = centre(y), rowAbove = centre(y + 1);
  for (i32 i = count - 2; i >= 0; --i) {
    auto* other = static_cast<base*>(ZS_vec_at<ZS_objref>(self->objectList, i));
    if (other == nullptr) break;
    if (other->position[2] == row) {
      if (other->position[0] == centre(x - 1) && other->model == wallModel) {
        other->flags |= kWallFaceRight;
        wall->flags |= kWallFaceLeft;
      }
    } else if (other->position[2] == rowAbove) {
      if (other->position[0] == centre(x) && other->model == wallModel) {
        wall->flags |= kWallFaceFront;
        other->flags |= kWallFaceBack;
      }
    } else {
      break;
    }
  }
}
