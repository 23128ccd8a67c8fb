// Stand-ins for the option store: a store that starts empty and keeps what
// is written in memory for the run. The real store replaces them.

#include "engine/input/absent_options.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct StoredValue {
  std::vector<u8> data;
  u32 type;
};

// Created at first use and never deleted, so it works during static initialisation and exit alike.
// The map sorts by sub-key, then name.
std::map<std::pair<std::string, std::string>, StoredValue>& values() {
  static auto* store = new std::map<std::pair<std::string, std::string>, StoredValue>;
  return *store;
}

// A null sub-key and an empty one share the same values.
std::string keyOf(const char* subKey) { return subKey ? subKey : ""; }

}  // namespace

// Weak, so that an ordinary definition elsewhere wins at link time without a clash.
__attribute__((weak)) void ZXregOpen(const char*, u32, bool) {}

__attribute__((weak)) bool ZXregWrite(const char* subKey, const char* name, const void* data, u32 size,
                                      u32 type) {
  const u8* bytes = static_cast<const u8*>(data);
  values()[{keyOf(subKey), name}] = {std::vector<u8>(bytes, bytes + size), type};
  return true;
}

__attribute__((weak)) bool ZXregRead(const char* subKey, const char* name, void* buffer, u32* size,
                                     u32* type) {
  auto it = values().find({keyOf(subKey), name});
  // On entry the size is the buffer's room; when that is too small, buffer and size stay
  // untouched.
  if (it == values().end() || it->second.data.size() > *size) return false;
  *size = static_cast<u32>(it->second.data.size());
  std::memcpy(buffer, it->second.data.data(), *size);
  if (type) *type = it->second.type;
  return true;
}

// Only names of this sub-key count n down, in sorted order. The returned text lasts until the next
// successful call.
__attribute__((weak)) const char* ZXregEnum(const char* subKey, i32 n) {
  static std::string name;
  for (const auto& [key, value] : values()) {
    if (key.first != keyOf(subKey) || n-- != 0) continue;
    name = key.second;
    return name.c_str();
  }
  return nullptr;
}
