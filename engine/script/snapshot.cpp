// Saving the script world into a snapshot block and loading it back.

#include "engine/script/snapshot.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/names.h"
#include "engine/script/objrefs.h"
#include "engine/script/vectors.h"

namespace {

// A runtime word is split into 32-bit cells, so an 8-byte word takes two.
constexpr u32 kCellsPerWord = sizeof(ZSword) / sizeof(u32);
constexpr u32 kHeaderWords = sizeof(ZS_object) / sizeof(ZSword);
constexpr u32 kVectorHeadWords = sizeof(ZS_vecHeader) / sizeof(ZSword);
constexpr u32 kBackRefsWord = offsetof(ZS_object, backRefs) / sizeof(ZSword);
static_assert(kBackRefsWord == kHeaderWords - 1, "the back-reference list is the header's last word");

// ---------------------------------------------------------------- places

// The objects and vector data of the world as address ranges, for finding
// the owner of a field.
class Places {
 public:
  // The index is whatever numbering the caller wants back from locate. An empty range can hold no
  // address, so it is left out.
  void add(const void* begin, size_t words, i32 kind, i32 index) {
    if (words == 0) return;
    auto b = reinterpret_cast<std::uintptr_t>(begin);
    ranges_.push_back({b, b + words * sizeof(ZSword), kind, index});
  }
  // Must run after the last add and before the first locate, whose binary search relies on ranges
  // ordered by their start.
  void seal() { std::sort(ranges_.begin(), ranges_.end(), [](const Range& a, const Range& b) { return a.begin < b.begin; }); }

  // Finds the first range that starts after the address and steps back one; as ranges do not
  // overlap, that is the only candidate. With 8-byte words and a range of 4 words at 1000, address
  // 1016 gives offset 2, while 1020 (inside a word) and 1032 (the end) give ZS_placeNone. The two
  // outputs are written only on success.
  i32 locate(const void* address, i32* owner, i32* offset) const {
    auto a = reinterpret_cast<std::uintptr_t>(address);
    auto it = std::upper_bound(ranges_.begin(), ranges_.end(), a, [](std::uintptr_t v, const Range& r) { return v < r.begin; });
    if (it == ranges_.begin()) return ZS_placeNone;
    const Range& r = *--it;
    if (a >= r.end || (a - r.begin) % sizeof(ZSword) != 0) return ZS_placeNone;
    *owner = r.index;
    *offset = static_cast<i32>((a - r.begin) / sizeof(ZSword));
    return r.kind;
  }

 private:
  struct Range {
    std::uintptr_t begin, end;
    i32 kind, index;
  };
  std::vector<Range> ranges_;
};

// The position in this list is the object's number in fix-ups, so the order here must be the order
// in which objects are written.
std::vector<ZS_object*> worldObjects() {
  std::vector<ZS_object*> objects;
  for (i32 i = 0; ZS_object* obj = ZS_obj_by_index(i); ++i) objects.push_back(obj);
  return objects;
}

// Counts filled elements, not capacity: 3 elements of 2 words in a vector with room for 8 give 6.
size_t usedWords(ZS_vector data) {
  const ZS_vecHeader* h = ZS_vec_header(data);
  return h->count * h->elementWords;
}

void addObjects(Places& places, const std::vector<ZS_object*>& objects) {
  for (size_t i = 0; i < objects.size(); ++i)
    places.add(objects[i], ZS_obj_class(objects[i])->sizeWords, ZS_placeObject, static_cast<i32>(i));
}

// ---------------------------------------------------------------- saving

struct Fixup {
  // The kind decides what the two indexes mean: owner counts objects or vectors by where the field
  // lies, target by what it points to. The offset is in words.
  u32 kind, owner, offset, target;
};

class BlockWriter {
 public:
  // Cell 0 is reserved for the size, which is known only in finish.
  BlockWriter() { cells_.push_back(0); }
  void cell(u32 v) { cells_.push_back(v); }
  // Writes the low 32 bits first, the order in which Snapshot::word puts them together again.
  void word(ZSword v) {
    for (u32 k = 0; k < kCellsPerWord; ++k) cells_.push_back(static_cast<u32>(static_cast<u64>(v) >> (32 * k)));
  }
  void words(const void* from, size_t n) {
    const ZSword* w = static_cast<const ZSword*>(from);
    for (size_t i = 0; i < n; ++i) word(w[i]);
  }
  // The size cell does not count itself: 10 cells in all store 9 and make a block of 40 bytes. The
  // block comes from malloc and belongs to the caller; sizeBytes may be null.
  void* finish(u32* sizeBytes) {
    cells_[0] = static_cast<u32>(cells_.size() - 1);
    const size_t bytes = cells_.size() * sizeof(u32);
    void* block = std::malloc(bytes);
    if (block == nullptr) ZXfatal("ZS: out of memory for a snapshot of %zu bytes", bytes);
    std::memcpy(block, cells_.data(), bytes);
    if (sizeBytes) *sizeBytes = static_cast<u32>(bytes);
    return block;
  }

 private:
  std::vector<u32> cells_;
};

}  // namespace

// Collects and sorts all ranges anew on each call, so the cost grows with the world. For a vector,
// the owner is its index in the registry, not its number in a snapshot.
i32 ZS_snapshot_locate(const void* address, i32* owner, i32* offset) {
  Places places;
  addObjects(places, worldObjects());
  for (i32 j = 0, n = ZS_vec_registry_count(); j < n; ++j)
    if (ZS_vector* field = ZS_vec_registry_at(j); field && *field)
      places.add(*field, usedWords(*field), ZS_placeVector, j);
  places.seal();
  return places.locate(address, owner, offset);
}

// Works in three steps: pick the vectors that belong to the world, turn each reference and vector
// field into a fix-up by locating its address, then write objects, vectors and fix-ups. The world
// itself is not changed.
void* ZS_snapshot_save(u32* sizeBytes) {
  const std::vector<ZS_object*> objects = worldObjects();
  std::vector<ZS_vector*> fields;
  for (i32 j = 0, n = ZS_vec_registry_count(); j < n; ++j)
    if (ZS_vector* field = ZS_vec_registry_at(j); field && *field) fields.push_back(field);

  // A vector belongs to the world when its field lies in an object or in a
  // vector that belongs to the world.
  Places all;
  // This first map covers every registered vector, in the world or not, with indexes into fields,
  // so that ownership can be followed from vector to vector.
  addObjects(all, objects);
  for (size_t j = 0; j < fields.size(); ++j) all.add(*fields[j], usedWords(*fields[j]), ZS_placeVector, static_cast<i32>(j));
  all.seal();
  constexpr u8 unknown = 0, resolving = 1, inWorld = 2, outside = 3;
  std::vector<u8> state(fields.size(), unknown);
  // Settles one vector by following its field to the owner, the owner's field to the next owner,
  // and so on. The explicit stack replaces recursion, so deep nesting cannot exhaust the call
  // stack.
  auto resolve = [&](size_t first) {
    std::vector<size_t> chain{first};
    while (!chain.empty()) {
      size_t j = chain.back();
      if (state[j] == inWorld || state[j] == outside) {
        chain.pop_back();
        continue;
      }
      i32 owner = 0, offset = 0;
      i32 kind = all.locate(fields[j], &owner, &offset);
      u8 ownerState = kind == ZS_placeObject ? inWorld : kind == ZS_placeVector ? state[static_cast<size_t>(owner)] : outside;
      if (ownerState == unknown) {
        // The owner goes on top of the chain and j stays below it; once the owner is settled, j is
        // looked at again and takes over its result. Meeting an owner still marked resolving means
        // the chain has come back to itself.
        state[j] = resolving;
        chain.push_back(static_cast<size_t>(owner));
        continue;
      }
      state[j] = ownerState == inWorld ? inWorld : outside;  // a vector owned in a circle is outside
      chain.pop_back();
    }
  };
  std::vector<i32> indexOf(fields.size(), -1);
  std::vector<ZS_vector*> written;
  for (size_t j = 0; j < fields.size(); ++j) {
    resolve(j);
    if (state[j] != inWorld) continue;
    // Numbers the kept vectors without gaps: if fields 0 and 2 of three are in the world, they
    // become vectors 0 and 1 of the block.
    indexOf[j] = static_cast<i32>(written.size());
    written.push_back(fields[j]);
  }

  // A second map is needed because fix-ups must name vectors by their position in written, while
  // the first map gives positions in fields. Vectors outside the world are missing here, so a
  // field inside one is not found.
  Places world;
  addObjects(world, objects);
  for (size_t k = 0; k < written.size(); ++k) world.add(*written[k], usedWords(*written[k]), ZS_placeVector, static_cast<i32>(k));
  world.seal();
  std::vector<Fixup> fixups;
  // Records a fix-up for the field at this address. A field outside the world, such as a reference
  // held by engine code, gets none.
  auto place = [&](const void* address, u32 objectKind, u32 vectorKind, size_t target) {
    i32 owner = 0, offset = 0;
    i32 kind = world.locate(address, &owner, &offset);
    if (kind == ZS_placeNone) return;
    fixups.push_back({kind == ZS_placeObject ? objectKind : vectorKind, static_cast<u32>(owner), static_cast<u32>(offset),
                      static_cast<u32>(target)});
  };
  // References are found from their targets: each object's back-reference list gives the addresses
  // of the references to it, so object i is the target and the located place is the owner.
  for (size_t i = 0; i < objects.size(); ++i) {
    auto** refs = static_cast<ZS_objref**>(objects[i]->backRefs);
    for (i32 r = 0, n = ZS_vec_count(objects[i]->backRefs); r < n; ++r)
      place(refs[r], ZS_fixupObjectRef, ZS_fixupVectorRef, i);
  }
  for (size_t k = 0; k < written.size(); ++k) place(written[k], ZS_fixupObjectVector, ZS_fixupVectorVector, k);

  // The order of sections and cells from here on must match what readObjects, readVectors and
  // readFixups take.
  BlockWriter out;
  out.cell(static_cast<u32>(objects.size()));
  for (ZS_object* obj : objects) {
    const ZS_classHead* head = ZS_obj_class(obj);
    out.cell(static_cast<u32>(head->sizeWords));
    // Word 0 is replaced by the class id, which findClass can look up at load. The other words go
    // out as they are, stale addresses included; loading clears or rebuilds those that are
    // pointers.
    out.word(head->classId);
    out.words(reinterpret_cast<const ZSword*>(obj) + 1, head->sizeWords - 1);
  }
  out.cell(static_cast<u32>(written.size()));
  for (ZS_vector* field : written) {
    const size_t used = usedWords(*field);
    // The word count includes the header: 3 elements of 2 words give 6 + 3 = 9. Unused capacity is
    // not written, though the header still states it.
    out.cell(static_cast<u32>(used + kVectorHeadWords));
    out.words(ZS_vec_header(*field), kVectorHeadWords);
    out.words(*field, used);
  }
  out.cell(static_cast<u32>(fixups.size()));
  for (const Fixup& f : fixups) {
    out.cell(f.kind);
    out.cell(f.owner);
    out.cell(f.offset);
    out.cell(f.target);
  }
  return out.finish(sizeBytes);
}

// ---------------------------------------------------------------- loading

namespace {

// The class stays null while the block is checked; ZS_snapshot_load fills it in before placeKept
// or loadObject needs it.
struct ObjectEntry {
  size_t at;   // cell of word 0
  u32 words;   // stored word count
  const ZS_class* cls = nullptr;
};

struct VectorEntry {
  size_t at;   // cell of the first data word
  u64 elementWords, count;
  i64 owner = -1;       // the fix-up that holds its field
  bool backRefs = false;  // an object's back-reference list: built anew
  bool live = false;      // its field is kept
};

// The block read and checked: nothing in it is used before all of it holds.
class Snapshot {
 public:
  // Does all the checking; the caller must ask ok() before using the lists. The block is read in
  // place and not copied, so it must outlive this object.
  Snapshot(const void* block, u32 sizeBytes) : cells_(static_cast<const u32*>(block)) {
    if (block == nullptr || sizeBytes < sizeof(u32)) {
      refuse("block of %u bytes", sizeBytes);
      return;
    }
    const u32 size = cells_[0];
    // The first test guarantees at least one cell, so the subtraction cannot wrap. A 40-byte block
    // allows a size of 9 at most; bytes after the stated size are ignored.
    if (size > sizeBytes / sizeof(u32) - 1) {
      refuse("size %u beyond the block's %u bytes", size, sizeBytes);
      return;
    }
    end_ = 1 + static_cast<size_t>(size);
    if (readObjects() && readVectors() && readFixups()) checkOwners();
  }

  bool ok() const { return ok_; }
  std::vector<ObjectEntry> objects;
  std::vector<VectorEntry> vectors;
  std::vector<Fixup> fixups;

  // Has no bounds check of its own: callers pass cells inside a range that takeWord or skipWords
  // has already accepted.
  ZSword word(size_t cell) const {
    u64 v = 0;
    for (u32 k = 0; k < kCellsPerWord; ++k) v |= static_cast<u64>(cells_[cell + k]) << (32 * k);
    return static_cast<ZSword>(v);
  }

 private:
  // Returns false so that a check can trace and fail in one return statement. The format positions
  // are 2 and 3 because the hidden this is argument 1.
  __attribute__((format(printf, 2, 3))) bool refuse(const char* what, ...) {
    char text[200];
    va_list args;
    va_start(args, what);
    std::vsnprintf(text, sizeof text, what, args);
    va_end(args);
    ZXtrace("$$$ snapshot refused: %s\n", text);
    ok_ = false;
    return false;
  }
  size_t left() const { return end_ - at_; }
  bool take(u32* v) {
    if (left() < 1) return false;
    *v = cells_[at_++];
    return true;
  }
  bool takeWord(u64* v) {
    if (left() < kCellsPerWord) return false;
    *v = word(at_);
    at_ += kCellsPerWord;
    return true;
  }
  // Room for `words` words; the cursor moves past them.
  bool skipWords(u64 words) {
    // Compared by division, since a huge count taken from the block could overflow when
    // multiplied.
    if (words > left() / kCellsPerWord) return false;
    at_ += static_cast<size_t>(words) * kCellsPerWord;
    return true;
  }

  bool readObjects() {
    u32 n;
    if (!take(&n)) return refuse("no object count");
    for (u32 i = 0; i < n; ++i) {
      u32 s;
      if (!take(&s)) return refuse("object %u of %u missing", i, n);
      // A shorter object would lack part of the header, which loadObject copies and then reads for
      // the state id.
      if (s < kHeaderWords) return refuse("object %u has %u words", i, s);
      // The position is taken before skipWords moves the cursor past the object's words.
      ObjectEntry e{at_, s};
      if (!skipWords(s)) return refuse("object %u of %u words beyond the block", i, s);
      objects.push_back(e);
    }
    return true;
  }

  bool readVectors() {
    u32 m;
    if (!take(&m)) return refuse("no vector count");
    for (u32 j = 0; j < m; ++j) {
      u32 w;
      u64 elementWords, capacity, count;
      if (!take(&w) || !takeWord(&elementWords) || !takeWord(&capacity) || !takeWord(&count))
        return refuse("vector %u of %u missing", j, m);
      // A count below the header size becomes 0 here instead of wrapping round; the next test then
      // refuses the vector.
      const u64 dataWords = w >= kVectorHeadWords ? w - kVectorHeadWords : 0;
      // The division test comes before the product so that count * elementWords cannot overflow
      // into a matching value. For w = 9 the data is 6 words: 3 elements of 2 words pass, 4
      // elements of 2 words do not.
      if (w < kVectorHeadWords || elementWords == 0 || count > capacity ||
          (count != 0 && elementWords > dataWords / count) || count * elementWords != dataWords)
        return refuse("vector %u: %u words for %llu (of %llu) elements of %llu words", j, w,
                      static_cast<unsigned long long>(count), static_cast<unsigned long long>(capacity),
                      static_cast<unsigned long long>(elementWords));
      VectorEntry e{at_, elementWords, count};
      if (!skipWords(dataWords)) return refuse("vector %u of %u words beyond the block", j, w);
      vectors.push_back(e);
    }
    return true;
  }

  bool readFixups() {
    u32 f;
    if (!take(&f)) return refuse("no fix-up count");
    // The fix-ups must fill the rest of the block exactly, so the four takes for each one below
    // cannot fail and no cell is left over.
    if (left() != static_cast<size_t>(f) * 4)
      return refuse("%u fix-ups in %zu cells", f, left());
    std::vector<u64> places;
    for (u32 k = 0; k < f; ++k) {
      Fixup x;
      take(&x.kind);
      take(&x.owner);
      take(&x.offset);
      take(&x.target);
      if (!checkFixup(x)) return refuse("fix-up %u (%u %u %u %u)", k, x.kind, x.owner, x.offset, x.target);
      if (x.kind == ZS_fixupObjectVector || x.kind == ZS_fixupVectorVector) {
        VectorEntry& v = vectors[x.target];
        if (v.owner >= 0) return refuse("vector %u held by two fields", x.target);
        // k is also the position in fixups, because each accepted fix-up is appended in turn. One
        // holder per vector means that no two fields share the same data.
        v.owner = k;
        v.backRefs = x.kind == ZS_fixupObjectVector && x.offset == kBackRefsWord;
      }
      const bool inVector = x.kind == ZS_fixupVectorRef || x.kind == ZS_fixupVectorVector;
      // Packs the place into one sortable key: the top bit tells vector from object, then the
      // owner index, then the offset in the low 32 bits. Equal places become neighbours after
      // sorting.
      places.push_back(static_cast<u64>(inVector) << 63 | static_cast<u64>(x.owner) << 32 | x.offset);
      fixups.push_back(x);
    }
    std::sort(places.begin(), places.end());
    if (std::adjacent_find(places.begin(), places.end()) != places.end()) return refuse("two fix-ups in one place");
    return true;
  }

  // Uses the stored sizes, as the classes are not known yet; placeKept later compares object
  // offsets with the current class size.
  bool checkFixup(const Fixup& x) const {
    const size_t n = objects.size(), m = vectors.size();
    switch (x.kind) {
      case ZS_fixupObjectRef:
      case ZS_fixupObjectVector: {
        if (x.owner >= n) return false;
        // The header's words are the runtime's own; only the back-reference
        // list's field is a vector field there.
        const bool headerOk = x.kind == ZS_fixupObjectVector && x.offset == kBackRefsWord;
        if ((x.offset < kHeaderWords && !headerOk) || x.offset >= objects[x.owner].words) return false;
        break;
      }
      case ZS_fixupVectorRef:
      case ZS_fixupVectorVector:
        // Count and element size were checked against the block in readVectors, so the product
        // cannot overflow. An empty vector has no valid offset.
        if (x.owner >= m || vectors[x.owner].count * vectors[x.owner].elementWords <= x.offset) return false;
        break;
      default:
        return false;
    }
    // The two reference kinds point to objects, the two vector kinds to vectors.
    return x.kind == ZS_fixupObjectRef || x.kind == ZS_fixupVectorRef ? x.target < n : x.target < m;
  }

  // Every vector is held by one field, which lies in an object or, through
  // vectors, in one; a back-reference list holds plain addresses and no field.
  bool checkOwners() {
    for (const Fixup& x : fixups) {
      const bool inVector = x.kind == ZS_fixupVectorRef || x.kind == ZS_fixupVectorVector;
      if (inVector && vectors[x.owner].backRefs) return refuse("a field inside a back-reference list");
    }
    for (size_t j = 0; j < vectors.size(); ++j) {
      const VectorEntry& v = vectors[j];
      if (v.owner < 0) return refuse("vector %zu held by no field", j);
      // A back-reference list may be empty but must have one-word elements; other vectors must
      // have at least one element.
      if (v.backRefs ? v.elementWords != 1 : v.count == 0) return refuse("vector %zu has the wrong shape", j);
    }
    std::vector<u8> state(vectors.size(), 0);  // 0 unknown, 1 on the walk, 2 rooted
    for (size_t first = 0; first < vectors.size(); ++first) {
      std::vector<size_t> walk;
      // Climbs from holder to holder until an object or a vector already rooted is reached.
      // Meeting a vector marked 1 means the climb has gone in a circle, for instance 0 held by 1
      // and 1 held by 0. markLiveVectors relies on this check to end its own climb.
      for (size_t j = first; state[j] == 0;) {
        state[j] = 1;
        walk.push_back(j);
        const Fixup& holder = fixups[static_cast<size_t>(vectors[j].owner)];
        if (holder.kind == ZS_fixupObjectVector) break;
        j = holder.owner;
        if (state[j] == 1) return refuse("vectors %zu and %zu hold each other", first, j);
      }
      // The whole walk is marked at once, so later climbs stop here and each vector is visited
      // once.
      for (size_t j : walk) state[j] = 2;
    }
    return true;
  }

  const u32* cells_;
  size_t at_ = 1;
  size_t end_ = 1;
  bool ok_ = true;
};

// The list ends with null; a null list or an unknown id gives null.
const ZS_class* findClass(const ZS_class* const* list, u32 id) {
  for (; list && *list; ++list)
    if ((*list)->id() == id) return *list;
  return nullptr;
}

// Whether a fix-up's place survives into the loaded world: inside the
// object's (current) class size, or inside a vector that is loaded.
bool placeKept(const Snapshot& s, const Fixup& x) {
  switch (x.kind) {
    case ZS_fixupObjectRef:
    case ZS_fixupObjectVector: return x.offset < s.objects[x.owner].cls->head().sizeWords;
    default: return s.vectors[x.owner].live;
  }
}

// Vectors whose field is dropped with a shrunk class's fields, or lies in
// such a vector, stay out, as do back-reference lists (they are built anew).
void markLiveVectors(Snapshot& s) {
  std::vector<u8> known(s.vectors.size(), 0);
  for (size_t first = 0; first < s.vectors.size(); ++first) {
    std::vector<size_t> walk;  // from a vector up to the first one known or held by an object
    for (size_t j = first; !known[j];) {
      walk.push_back(j);
      const Fixup& holder = s.fixups[static_cast<size_t>(s.vectors[j].owner)];
      if (holder.kind == ZS_fixupObjectVector) break;
      j = holder.owner;
    }
    // Goes from the outermost vector inwards, because placeKept asks for the live flag of the
    // holder. If an object field at offset 12 is lost to a class of 10 words, its vector is not
    // live, and neither are the vectors inside it.
    for (auto it = walk.rbegin(); it != walk.rend(); ++it) {
      VectorEntry& v = s.vectors[*it];
      v.live = !v.backRefs && placeKept(s, s.fixups[static_cast<size_t>(v.owner)]);
      known[*it] = 1;
    }
  }
}

// For a place in a vector, the vector must be live: the others have a null data pointer.
void* placeAddress(const Fixup& x, const std::vector<ZS_object*>& objects, const std::vector<ZSword*>& data) {
  ZSword* base = x.kind == ZS_fixupObjectRef || x.kind == ZS_fixupObjectVector
                     ? reinterpret_cast<ZSword*>(objects[x.owner])
                     : data[x.owner];
  return base + x.offset;
}

// A vector's element words that a fix-up fills in one element are reference
// or vector words in every element: those of the other elements that no
// fix-up fills are null, as in objects, so that a stored word is never taken
// as an address. (A vector without any fix-up cannot be told from numbers.)
void nullUncoveredPointerWords(const Snapshot& s, const std::vector<ZSword*>& data) {
  std::vector<std::vector<u8>> covered(s.vectors.size());  // per vector: 0 plain, 1 pointer column, 2 filled
  for (const Fixup& x : s.fixups) {
    if (x.kind != ZS_fixupVectorRef && x.kind != ZS_fixupVectorVector) continue;
    const VectorEntry& v = s.vectors[x.owner];
    if (data[x.owner] == nullptr) continue;
    std::vector<u8>& c = covered[x.owner];
    c.resize(static_cast<size_t>(v.count * v.elementWords), 0);
    c[x.offset] = 2;
    // Marks the same word of each element, starting from the offset within one element. With 3
    // elements of 2 words and a fix-up at offset 3, words 1, 3 and 5 are marked; max keeps the 2
    // at word 3, so 1 and 5 are nulled unless other fix-ups fill them.
    for (u64 w = x.offset % v.elementWords; w < c.size(); w += v.elementWords) c[w] = std::max<u8>(c[w], 1);
  }
  for (size_t j = 0; j < covered.size(); ++j)
    for (size_t w = 0; w < covered[j].size(); ++w)
      if (covered[j][w] == 1) data[j][w] = 0;
}

// Builds the object from the current class and lays the stored words over it. Its references and
// vectors are still null on return; the fix-ups in ZS_snapshot_load fill them.
ZS_object* loadObject(const Snapshot& s, const ObjectEntry& e) {
  const ZS_class& cls = *e.cls;
  const u32 classWords = static_cast<u32>(cls.head().sizeWords);
  if (e.words != classWords)
    ZXtrace(e.words < classWords ? "$$$ load obj %08x grown from %i to %i\n" : "$$$ load obj %08x shrunk from %i to %i\n",
            cls.id(), static_cast<int>(e.words), static_cast<int>(classWords));
  ZS_object* obj = ZS_obj_create(cls);
  ZSword* words = reinterpret_cast<ZSword*>(obj);
  // Word 0 holds the class id in the block and must not overwrite what ZS_obj_create put there. An
  // object grown from 10 to 12 words gets words 1 to 9 from the block and keeps 10 and 11 as
  // created; one shrunk from 12 to 10 loses the last two.
  for (u32 w = 1; w < std::min(e.words, classWords); ++w) words[w] = s.word(e.at + w * kCellsPerWord);
  obj->lastRunMs = 0;
  obj->backRefs = nullptr;  // built from the references below
  // Reference and vector words hold what the fix-ups below put there, or null:
  // a stored word is never taken as an address.
  for (const ZS_pointerWords& f : cls.pointerFields())
    std::fill(words + f.first, words + f.first + f.count, ZSword{0});
  // The stored state address may not hold in this run, so it is found again from the state id
  // through the class's own lookup. A state the class does not know, such as a lookup result of
  // -1, falls back to the main state, and the id is changed to match.
  i32 slot = ZS_slotAs<i32(u32)>(obj, ZS_slotLookupState)(obj->stateId);
  if (slot < 0 || slot >= cls.slotCount()) {
    slot = ZS_slotMain;
    obj->stateId = ZS_mainStateId;
  }
  obj->state = reinterpret_cast<ZS_stateFn>(obj->vtable[slot]);
  return obj;
}

}  // namespace

// The order matters: check the block, resolve the classes, decide which vectors live, and only
// then delete the old world and build the new one. Objects and vector data must all exist before
// the fix-ups can join them.
bool ZS_snapshot_load(const ZS_class* const* classList, const void* block, u32 sizeBytes) {
  Snapshot s(block, sizeBytes);
  if (!s.ok()) return false;
  for (ObjectEntry& e : s.objects) {
    const u32 id = static_cast<u32>(s.word(e.at));
    e.cls = findClass(classList, id);
    // Comes before ZS_obj_delete_all, so the old objects are still there when a class is missing.
    if (e.cls == nullptr) ZXfatal("ID %x/%s", id, ZXnameOrEmpty(id));
  }
  markLiveVectors(s);
  ZS_obj_delete_all();
  std::vector<ZS_object*> objects;
  objects.reserve(s.objects.size());
  for (const ObjectEntry& e : s.objects) objects.push_back(loadObject(s, e));

  std::vector<ZSword*> data(s.vectors.size(), nullptr);
  std::vector<i32> registryIndex(s.vectors.size(), -1);
  for (size_t j = 0; j < s.vectors.size(); ++j) {
    const VectorEntry& v = s.vectors[j];
    if (!v.live) continue;
    const size_t words = static_cast<size_t>(v.count * v.elementWords);
    auto* head = static_cast<ZS_vecHeader*>(std::malloc(sizeof(ZS_vecHeader) + words * sizeof(ZSword)));
    if (head == nullptr) ZXfatal("ZS: out of memory loading a vector of %zu words", words);
    *head = {static_cast<ZSword>(v.elementWords), static_cast<ZSword>(v.count), static_cast<ZSword>(v.count)};
    data[j] = reinterpret_cast<ZSword*>(head + 1);
    for (size_t w = 0; w < words; ++w) data[j][w] = s.word(v.at + w * kCellsPerWord);
    // The index is taken just before the add, so it is the new entry's own. The entry stays null
    // until the fix-up loop knows the address of the field that holds the vector.
    registryIndex[j] = ZS_vec_registry_count();
    ZS_vec_registry_add(nullptr);
  }
  nullUncoveredPointerWords(s, data);

  for (const Fixup& x : s.fixups) {
    if (!placeKept(s, x)) continue;
    void* place = placeAddress(x, objects, data);
    if (x.kind == ZS_fixupObjectRef || x.kind == ZS_fixupVectorRef) {
      *static_cast<ZS_object**>(place) = objects[x.target];
    } else if (s.vectors[x.target].live) {
      *static_cast<ZSword**>(place) = data[x.target];
      ZS_vec_registry_set(registryIndex[x.target], static_cast<ZS_vector*>(place));
    }
  }
  // Linking waits for a second pass, so that it works on a world where all kept references and
  // vector fields already have their values.
  for (const Fixup& x : s.fixups)
    if ((x.kind == ZS_fixupObjectRef || x.kind == ZS_fixupVectorRef) && placeKept(s, x))
      ZS_objref_link(static_cast<ZS_objref*>(placeAddress(x, objects, data)));
  return true;
}

const ZS_class* const* ZS_snapshot_classes() { return ZS_class_all(); }
