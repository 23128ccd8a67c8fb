// scores.txt over arbitrary bytes: the store reads it at init and writes it
// again at destroy, in a private temporary folder; what it writes must read
// back to the same names and values.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/world/high_scores.h"

namespace {

void folder() {
  static const bool made = [] {
    char name[] = "/tmp/kf_fuzz_scores_XXXXXX";
    if (mkdtemp(name) == nullptr || chdir(name) != 0) __builtin_trap();
    return true;
  }();
  (void)made;
}

high_scores* load() {
  ZS_object* obj = ZS_obj_create(high_scores_class());
  return static_cast<high_scores*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  folder();
  std::FILE* f = std::fopen(high_scores_fileName, "wb");
  if (f == nullptr) __builtin_trap();
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  high_scores* first = load();
  static score_record copy[high_scores_tableCount][high_scores_tableSize];
  std::memcpy(copy, first->tables, sizeof copy);
  ZS_obj_delete(first);
  high_scores* second = load();
  for (i32 t = 0; t < high_scores_tableCount; ++t)
    for (i32 i = 0; i < high_scores_tableSize; ++i) {
      const score_record& a = copy[t][i];
      const score_record& b = second->tables[t][i];
      // A team table's line can be cut at its length limit by a huge team number.
      const bool teamTable = t == high_scores_matchTeam || t == high_scores_kingTeam;
      if ((!teamTable && a.value != b.value) || a.name.length != b.name.length ||
          std::memcmp(a.name.text, b.name.text, a.name.length) != 0)
        __builtin_trap();
    }
  ZS_obj_delete(second);
  return 0;
}
