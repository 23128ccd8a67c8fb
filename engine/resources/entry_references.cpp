/*
 * Finds the ids of other entries that a cached entry refers to and hands each to a caller's sink.
 * The entry point skips the cache head, wraps the rest in a bounds-checked reader and picks one
 * walker by entry type; types without a walker report nothing. Offsets stored in the entry count
 * from the end of that head. A count or offset that leads past the end cuts a walk short instead
 * of reading outside the entry. The sink can receive the same id more than once.
 */
#include "engine/resources/entry_references.h"

#include <unordered_set>

#include "engine/resources/archive_format.h"
#include "engine/resources/entry_types.h"

namespace {

// Sprite flags: objects carry a kind the caller can hide; a motion block
// follows the object table. Both must be set for its sounds to be added.
constexpr u32 spriteKinds = 0x400;
constexpr u32 spriteMotion = 0x800;
constexpr u32 motionListsWithEvents = 2;
constexpr u32 eventSize = 16;
constexpr u32 eventSoundOffset = 4;
constexpr u32 layerSize = 28;
constexpr u32 layerObjectOffset = 4;
// Word index, not a byte offset: word 15 lies at byte 60 of a material, word 16 at byte 64.
constexpr u32 materialTextureWord = 15;
constexpr u32 materialReflectionWord = 16;
constexpr u32 setMaterialSize = 36;
constexpr u32 setGroupSize = 84;
constexpr u32 setItemSize = 20;
constexpr u32 recordSetTextOffset = 0x100;  // base id + 0x100 is a text entry
// Also the size of the id array in recordSet, so the clamp there keeps its indexes in range.
constexpr u32 recordSetMax = 200;
constexpr u32 recordSize = 308;
constexpr u32 recordIdOffset = 196;  // word 49
// A command word holds its code in the low 6 bits, two flags in bits 6 and 7, and its value in the
// upper 16 bits.
constexpr u32 commandMask = 0x3F;
constexpr u32 commandSetId = 0x30;
constexpr u32 commandSigned = 0x80;
constexpr u32 commandHighHalf = 0x40;

// The entry's record, read by offsets from its start.
class Record {
 public:
  Record(const u8* base, u64 size) : base_(base), size_(size) {}
  // Testing the offset first keeps the subtraction from wrapping. With size 10, offset 6 is the
  // last that reads; 7 leaves 3 bytes and fails. On failure the output stays unchanged.
  bool word(u64 offset, u32& out) const {
    if (offset > size_ || size_ - offset < 4) return false;
    out = ZXbitFormat::readU32(base_ + offset);
    return true;
  }
  u32 wordOr0(u64 offset) const {
    u32 v = 0;
    word(offset, v);
    return v;
  }
  // A count: a stored value below 1 means none.
  u32 count(u64 offset) const {
    u32 v = wordOr0(offset);
    return static_cast<i32>(v) < 1 ? 0 : v;
  }
  bool byte(u64 offset, u8& out) const {
    if (offset >= size_) return false;
    out = base_[offset];
    return true;
  }

 private:
  const u8* base_;
  u64 size_;
};

// Borrows the Record, so it must not outlive the call that built both.
struct Walk {
  const Record& r;
  ZXbitReferenceSink sink;
  void* context;
  void add(u32 id, u32 kind) const { sink(context, id, kind); }
};

void soundEvents(const Walk& w, u32 count, u32 offset) {
  u32 id;
  for (u32 e = 0; e < count && w.r.word(u64{offset} + u64{e} * eventSize + eventSoundOffset, id); ++e)
    w.add(id, ZXbitTypeSound);
}

void sprite(const Walk& w) {
  u32 flags = w.r.wordOr0(0);
  u32 n = w.r.count(36);
  u32 table = w.r.wordOr0(40);
  u32 id;
  for (u32 k = 0; k < n && w.r.word(u64{table} + 4 * u64{k}, id); ++k) w.add(id, ZXbitKindUnknown);
  if ((flags & (spriteKinds | spriteMotion)) != (spriteKinds | spriteMotion)) return;
  // The table takes 8 bytes per object, though only the ids in its first n words are read. With
  // the table at 44 and 3 objects, ids lie at 44, 48 and 52 and the motion block at 68.
  u64 motion = u64{table} + 8 * u64{n};
  if (w.r.wordOr0(motion) < motionListsWithEvents) return;
  soundEvents(w, w.r.count(motion + 20), w.r.wordOr0(motion + 24));
}

void layeredSprite(const Walk& w) {
  u32 layers = w.r.count(40);
  u32 offset = w.r.wordOr0(44);
  u32 id;
  for (u32 k = 0; k < layers && w.r.word(u64{offset} + u64{k} * layerSize + layerObjectOffset, id); ++k)
    if (id) w.add(id, ZXbitKindUnknown);
  soundEvents(w, w.r.count(776), w.r.wordOr0(780));
}

void object(const Walk& w) {
  u32 materials = w.r.count(40);
  u32 table = w.r.wordOr0(44);
  u32 material;
  for (u32 m = 0; m < materials && w.r.word(u64{table} + 4 * u64{m}, material); ++m) {
    for (u32 word : {materialTextureWord, materialReflectionWord}) {
      // A material that reaches past the end reads as id 0 and is skipped; the walk goes on with
      // the next one.
      u32 id = w.r.wordOr0(u64{material} + 4 * word);
      if (id) w.add(id, ZXbitTypeTexture);
    }
  }
}

void materialSetGroup(const Walk& w, u32 group) {
  u64 record = u64{w.r.wordOr0(68)} + u64{group} * setGroupSize;
  u32 first, items;
  if (!w.r.word(record + 12, first) || !w.r.word(record + 16, items) || static_cast<i32>(items) < 1) return;
  u64 list = w.r.wordOr0(72);
  u32 id;
  // The first item is widened before the addition, so a large stored value cannot wrap back to an
  // item near the start of the list.
  for (u32 i = 0; i < items && w.r.word(list + (u64{first} + i) * setItemSize + 8, id); ++i)
    if (id) w.add(id, ZXbitTypeTexture);
}

void materialSet(const Walk& w) {
  u32 materials = w.r.count(44);
  u64 list = w.r.wordOr0(64);
  u32 id;
  for (u32 m = 0; m < materials && w.r.word(list + u64{m} * setMaterialSize, id); ++m)
    if (id) w.add(id, ZXbitTypeTexture);
  // Every group, then the groups that the group-index list selects (a
  // negative value selects none); a group walked once adds nothing new.
  std::unordered_set<u32> walked;
  u32 groups = w.r.count(36);
  u64 groupList = w.r.wordOr0(68);
  u32 scratch;
  // The word read into scratch is not used; the read only ends the loop at the first group outside
  // the record, so a huge count cannot fill the set.
  for (u32 g = 0; g < groups && w.r.word(groupList + u64{g} * setGroupSize, scratch); ++g)
    if (walked.insert(g).second) materialSetGroup(w, g);
  u32 indexes = w.r.count(32);
  u64 indexList = w.r.wordOr0(104);
  u32 selected;
  for (u32 a = 0; a < indexes && w.r.word(indexList + 4 * u64{a}, selected); ++a)
    if (static_cast<i32>(selected) >= 0 && walked.insert(selected).second) materialSetGroup(w, selected);
}

void recordSet(const Walk& w) {
  u32 base = w.r.wordOr0(4);
  w.add(base, ZXbitKindUnknown);
  w.add(base + recordSetTextOffset, ZXbitTypeText);
  u32 records = w.r.count(16);
  if (records > recordSetMax) records = recordSetMax;
  u64 recordList = w.r.wordOr0(20);
  u32 ids[recordSetMax] = {};
  for (u32 k = 0; k < records; ++k) {
    if (!w.r.word(recordList + u64{k} * recordSize + recordIdOffset, ids[k])) {
      // Records past the cut have no id, so lowering the count also makes the commands below skip
      // them.
      records = k;
      break;
    }
    if (ids[k]) w.add(ids[k], ZXbitKindUnknown);
  }
  // Command lists form further ids by replacing half of a record's id; the
  // changes carry over from list to list.
  u32 lists = w.r.count(8);
  u64 listTable = w.r.wordOr0(12);
  for (u32 h = 0; h < lists; ++h) {
    u32 groups, stream;
    if (!w.r.word(listTable + 8 * u64{h}, groups) || !w.r.word(listTable + 8 * u64{h} + 4, stream)) return;
    u64 at = stream;
    u64 current = 0;
    for (u32 g = 0; g < groups; ++g) {
      u8 step, commands;
      if (!w.r.byte(at, step) || !w.r.byte(at + 1, commands)) break;
      // A group head takes 4 bytes, of which two are used. Steps add up within a list: 2, 0, 3
      // address records 2, 2 and 5.
      at += 4;
      current += step;
      for (u32 c = 0; c < commands; ++c, at += 4) {
        u32 command;
        if (!w.r.word(at, command)) return;
        if ((command & commandMask) != commandSetId || current >= records) continue;
        u32 value = command >> 16;
        if (command & commandSigned) value = static_cast<u32>(static_cast<i32>(static_cast<i16>(value)));
        u32& id = ids[current];
        // Command 0x00560070 turns id 0x00120034 into 0x00560034; 0x00560030 turns it into
        // 0x00120056. The result is stored back, so the next command on this record starts from
        // it.
        id = (command & commandHighHalf) ? (id & 0xFFFFu) | (value << 16) : (id & 0xFFFF0000u) | value;
        w.add(id, ZXbitKindUnknown);
      }
    }
  }
}

}  // namespace

void ZXbitForEachReference(const u8* entry, u32 size, u32 type, ZXbitReferenceSink sink, void* context) {
  // The first byte is the cache head's length, so an empty entry must be turned away before it is
  // read.
  if (size == 0 || entry[0] > size) return;
  Record record(entry + entry[0], size - entry[0]);
  Walk w{record, sink, context};
  switch (type) {
    case ZXbitTypeSprite: sprite(w); break;
    case ZXbitTypeLayeredSprite: layeredSprite(w); break;
    case ZXbitTypeObject: object(w); break;
    case ZXbitTypeMaterialSet: materialSet(w); break;
    case ZXbitTypeRecordSet: recordSet(w); break;
    default: break;
  }
}
