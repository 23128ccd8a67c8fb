// Object snapshots: the whole script world (every object, every dynamic
// vector and every reference between them) written into one block, and the
// world replaced by the contents of such a block.
//
// Pointers are not stored: each becomes a fix-up that names its place and
// its target by index. The block is u32 cells, little-endian:
//
//   size          the number of cells that follow
//   n             objects, in object-list order, each: word count s, then its
//                 s words (word 0, the class, holds the class id)
//   m             vectors, each: word count w = count x element words + 3,
//                 then its header (element words, capacity, count) and its
//                 count x element words of data
//   f             fix-ups of four cells: kind, owner index, word offset,
//                 target index
//
// Counts and indexes are cells; the words of objects and vectors are the
// runtime's words, two cells each, the low one first. A word offset counts
// from the start of the object or from the first data word of the vector.
//
// Only what belongs to the world is written: a reference or vector field
// that lies neither in an object nor in a vector of the world stays out.
#pragma once

#include "base/types.h"
#include "engine/script/objects.h"

constexpr u32 ZS_fixupObjectRef = 0;     // in an object: a reference to an object
constexpr u32 ZS_fixupVectorRef = 1;     // in vector data: a reference to an object
constexpr u32 ZS_fixupObjectVector = 2;  // in an object: a vector field
constexpr u32 ZS_fixupVectorVector = 3;  // in vector data: a vector field

constexpr i32 ZS_placeNone = -1;
constexpr i32 ZS_placeObject = 0;
constexpr i32 ZS_placeVector = 1;

// A new block of the whole world (free it with std::free).
void* ZS_snapshot_save(u32* sizeBytes);

// Replaces every object by the block's. Everything in the block is checked
// against the block before anything is changed; a block that does not hold
// together is refused with a "$$$ " trace line and false, and the world
// stays as it was. A class id missing from the class list is fatal. A class
// that grew since the save starts its new fields at 0; fields beyond a class
// that shrank are dropped, and the references and vectors they held with
// them.
bool ZS_snapshot_load(const ZS_class* const* classList, const void* block, u32 sizeBytes);

// The place of an address: ZS_placeObject inside an object, ZS_placeVector
// inside the used data of a registered vector, with the owner's index and
// the word offset; ZS_placeNone elsewhere.
i32 ZS_snapshot_locate(const void* address, i32* owner, i32* offset);

// The classes a snapshot may hold, ended by null: every class built so far.
const ZS_class* const* ZS_snapshot_classes();
