// Contact dispatch: which objects an object touches during the physics step,
// and telling both sides of each contact through their touch operation
// (base_slotTouch). Each touching pair is told once per step.
#pragma once

#include <span>
#include <vector>

#include "engine/physics/step_objects.h"

// The unordered pairs of objects, by their places in the step's list, whose
// contact has been dispatched in this step.
class ZXcontactPairs {
 public:
  // True when the pair was not in the set; it is in it afterwards.
  bool insert(u32 a, u32 b);
  void clear();
  size_t size() const { return count_; }

 private:
  void grow();

  std::vector<u64> slots_;  // open addressing; kEmpty marks a free slot
  size_t count_ = 0;
};

// Tells the object at place self of every candidate it touches: the square
// of half-side r around the object's x and z overlaps or meets the square of
// the candidate's radius around its own (height is not compared). A pair
// already in the set is skipped; else it is entered, and the candidate's
// touch runs first, then the object's, each inside a jump mark. A touch that
// deletes either object ends what would reach it.
void ZXdispatchContacts(ZXstepObjects& objects, u32 self, std::span<const u32> candidates, ZXcontactPairs& pairs,
                        f32 r);
