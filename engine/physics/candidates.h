// The contact candidates of a moving object: every other object of the step
// with a radius, at most 0.5 apart in height, whose square (its radius around
// its x and z) meets the mover's swept box widened by r.
//
// Collecting them by reading every object for every mover would cost the
// step N x N reads. The index keeps a copy of each object's position and
// radius, sorted by the grid cell the object was over when it was filed, so
// a mover reads only the cells around its box. Objects wider than half a
// cell, and objects that have left the cell they were filed under, are kept
// apart and always looked at. The step tells the index of each object it has
// moved; a touch operation may change any object, so after one every object
// is read again before the next search.
#pragma once

#include <vector>

#include "engine/physics/step_objects.h"

class ZXcandidateIndex {
 public:
  // Takes the copy of the step's objects.
  void begin(const ZXstepObjects& objects);
  // The places of the mover's candidates, in list order. lo and hi are the
  // corners of the swept box (x, y, z).
  void collect(ZXstepObjects& objects, u32 self, const f32* lo, const f32* hi, f32 r, std::vector<u32>* out);
  // The object at the place may have moved: its copy is taken anew.
  void moved(const ZXstepObjects& objects, u32 place);

 private:
  struct Entry {
    f32 x, y, z, radius;
    i32 cellX, cellZ;  // where it was filed; cellX < 0: not filed by cell
    bool apart;        // in apart_, not looked at through its cell
  };

  std::vector<Entry> entries_;
  std::vector<u32> byCell_;     // places filed by cell, in cell order
  std::vector<u32> cellStart_;  // per cell, its first index in byCell_; one more at the end
  std::vector<u32> apart_;      // places of objects always looked at
  std::vector<u32> fill_;       // where the next place of each cell goes, while filing
};
