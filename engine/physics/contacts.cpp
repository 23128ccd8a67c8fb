/*
 * Finds which candidates overlap one object and runs the touch operation on both sides of each new
 * contact. A pair enters a hash set before its touches run, so meeting it again in a later
 * sub-step, or from the other object, does nothing. Objects are looked up again by place around
 * each touch, because a touch may delete them.
 */
#include "engine/physics/contacts.h"

#include <algorithm>

namespace {

constexpr u64 kEmpty = ~u64{0};  // no pair: its places would be equal
constexpr size_t kFirstSlots = 64;

// The smaller place goes in the high half, so (7, 3) and (3, 7) both give 0x0000000300000007.
u64 pairKey(u32 a, u32 b) { return a < b ? (u64{a} << 32) | b : (u64{b} << 32) | a; }

// The mask stands in for a modulo only because the slot count is a power of two: 64, doubled at
// each growth.
size_t slotOf(u64 key, size_t mask) { return static_cast<size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask; }

// Runs the object's touch inside a jump mark. Any touch but the empty one of
// "base" may change any object, so the step's copy of their extents is due.
void touch(ZXstepObjects& objects, base* obj, base* other) {
  static const ZS_slot kEmptyTouch = base_class().vtable()[base_slotTouch];
  if (obj->vtable[base_slotTouch] != kEmptyTouch) objects.touchRan();
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, ZS_object*)>(obj, base_slotTouch)(obj, other); });
}

}  // namespace

// ---------------------------------------------------------------- pair set

bool ZXcontactPairs::insert(u32 a, u32 b) {
  // At most half the slots are ever filled, so the probe below always meets a free one; with 32
  // pairs in 64 slots the next call first grows to 128.
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const u64 key = pairKey(a, b);
  const size_t mask = slots_.size() - 1;
  for (size_t i = slotOf(key, mask);; i = (i + 1) & mask) {
    if (slots_[i] == key) return false;
    if (slots_[i] == kEmpty) {
      slots_[i] = key;
      ++count_;
      return true;
    }
  }
}

void ZXcontactPairs::clear() {
  if (count_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), kEmpty);
  count_ = 0;
}

void ZXcontactPairs::grow() {
  std::vector<u64> old(std::max(kFirstSlots, slots_.size() * 2), kEmpty);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (u64 key : old) {
    if (key == kEmpty) continue;
    size_t i = slotOf(key, mask);
    while (slots_[i] != kEmpty) i = (i + 1) & mask;
    slots_[i] = key;
  }
}

// ---------------------------------------------------------------- dispatch

void ZXdispatchContacts(ZXstepObjects& objects, u32 self, std::span<const u32> candidates, ZXcontactPairs& pairs,
                        f32 r) {
  for (u32 place : candidates) {
    base* obj = objects.at(self);
    if (obj == nullptr || objects.over()) return;
    base* o = objects.at(place);
    if (place == self || o == nullptr || o->radius == 0.0f) continue;
    const f32 reach = o->radius;
    if (obj->position[0] - r > o->position[0] + reach || obj->position[0] + r < o->position[0] - reach) continue;
    if (obj->position[2] - r > o->position[2] + reach || obj->position[2] + r < o->position[2] - reach) continue;
    if (!pairs.insert(self, place)) continue;

    touch(objects, o, obj);
    // A deleted self or a finished step is caught at the top of the next round; a deleted
    // candidate only loses its own second touch.
    if (objects.at(self) == nullptr || objects.at(place) == nullptr || objects.over()) continue;
    touch(objects, obj, o);
  }
}
