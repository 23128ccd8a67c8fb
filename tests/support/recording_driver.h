// A render driver for tests whose every entry records its call (slot, name,
// arguments; the vertices and indices of the drawing entries) and then does
// what the entry of `behaviour` does (by default the memory driver's), so
// that the scene pass and the drawing code can be tested without a rasteriser.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "graphics/render/render_driver.h"

struct RecordedCall {
  int slot;
  std::string name;  // "Present", "Draw2D", ...
  std::vector<std::variant<i64, f64, const void*>> args;
  std::vector<ZXrenderVertex> vertices;  // Draw2D, Draw3D (and Batch* of format 0x1C4)
  std::vector<u16> indices;
  i64 intArg(size_t i) const { return std::get<i64>(args.at(i)); }
};

struct RecordingDriver {
  std::vector<RecordedCall> calls;
  // What each entry does after it recorded its call; an empty entry returns
  // a zero result.
  ZXrenderEntries behaviour = {};

  // Adds the driver record; its index, or -1.
  i32 add(const char* name, const char* id, const std::vector<ZXrenderMode>& modes);
  int count(const std::string& name) const;
  std::vector<std::string> names() const;
};

// The one recording driver of the process (its entries are plain functions).
RecordingDriver& recordingDriver();
