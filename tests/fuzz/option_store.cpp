// Fuzzes the files that the option store reads: a .regdat file, a value file
// of the registry and a side file. The first byte chooses the file, the rest
// becomes its contents; each is read into buffers of several sizes, and a
// failed read must leave the buffer and its size as they were.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/options/option_store.h"
#include "platform/system/registry.h"
#include "platform/system/system.h"
#include "tests/fuzz/private_store.h"

namespace {

using fuzz::check;

std::string g_regdat, g_value, g_side;

void put(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void readAll(const char* name) {
  for (u32 room : {0u, 16u, 5000u}) {
    std::vector<u8> buffer(room + 1, 0x5A);
    u32 size = room, type = 0xFFFF;
    if (ZXregRead(nullptr, name, buffer.data(), &size, &type)) {
      check(size <= room);
    } else {
      check(size == room && type == 0xFFFF);
      for (u8 b : buffer) check(b == 0x5A);
    }
    check(buffer[room] == 0x5A);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string& root = fuzz::openPrivateStore("Fuzz");
  std::vector<u8> big(3000, 1);
  if (!ZXregWrite(nullptr, "side", big.data(), static_cast<u32>(big.size()), ZXregTypeBinary)) std::abort();
  if (!ZXregWrite(nullptr, "value", "x", 1, ZXregTypeBinary)) std::abort();
  std::filesystem::create_directories(root + "/Fuzz");
  g_regdat = root + "/Fuzz/file.regdat";
  g_value = root + "/config/knallfix-registry/HKEY_CURRENT_USER/SOFTWARE/Halmberg/Fuzz/value.value";
  g_side = root + "/data/knallfix-registry/kf/" + PLuserName() + "/Fuzz-!root-side";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  switch (data[0] % 3) {
    case 0:
      put(g_regdat, data + 1, size - 1);
      readAll("file");
      break;
    case 1: {
      put(g_value, data + 1, size - 1);
      readAll("value");
      std::string name;
      PLregEnumValue(PLregKey{g_value.substr(0, g_value.rfind('/'))}, 0, &name);
      break;
    }
    case 2:
      put(g_side, data + 1, size - 1);
      readAll("side");
      break;
  }
  return 0;
}
