// Resource archives: scanning and indexing 8 archives of 5,000 entries with
// random ids, and loading a 4 MiB entry by each packing method compared with
// a memcpy of the same bytes.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/memory/cache.h"
#include "engine/resources/archives.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/entry_types.h"
#include "tools/bitpack/bitpack.h"

namespace {

// Times two uses of the archives, with a plain copy as the yardstick. ScanAndIndex writes its
// files before the loop and rebuilds the index from nothing in each iteration. LoadAndUnpack reads
// one archive that holds the same data under the ids 0 to 4, each packed by the method of that
// number, so that the benchmark's argument serves as the id. The archive list and the memory pool
// are global, so both set them up again before their loops.
constexpr u32 entrySize = 4u << 20;

// mkdtemp replaces the six X's in the string itself, so `path` then names the new folder. An empty
// string means that it could not be made.
std::string scratchFolder(const char* name) {
  std::string path = (std::filesystem::temp_directory_path() / name).string() + "-XXXXXX";
  return mkdtemp(path.data()) ? path : std::string();
}

void ScanAndIndex(benchmark::State& state) {
  std::string folder = scratchFolder("kf-bench-scan");
  // A fixed seed gives the same ids and precedences on every run.
  std::mt19937 random(1);
  for (int a = 0; a < 8; ++a) {
    bitpack::Archive archive;
    for (int i = 0; i < 5000; ++i) {
      bitpack::Entry e;
      e.id = static_cast<u32>(random()) & 0x7FFFFFFFu;
      e.precedence = random() % 10;
      e.data = {'t', 'e', 'x', 't'};
      archive.entries.push_back(e);
    }
    bitpack::writeFile(folder + "/archive" + std::to_string(a) + ".bit", bitpack::buildArchive(archive));
  }
  ZXmemInit(8u << 20);
  std::string pattern = folder + "/*.bit";
  for (auto _ : state) {
    // Drops the archives of the iteration before, so that each scan starts from an empty list.
    ZXbitReset();
    ZXbitScan(pattern.c_str());
    ZXbitBuildIndex();
    benchmark::DoNotOptimize(ZXbitIndexCount());
  }
  state.counters["entries"] = ZXbitIndexCount();
  ZXbitReset();
  std::filesystem::remove_all(folder);
}
BENCHMARK(ScanAndIndex)->Unit(benchmark::kMillisecond);

// Text-like data with runs: something every method can pack.
bitpack::Bytes sampleData() {
  static const char* words[] = {"bomb ", "figure ", "arena ", "flame ", "block ", "upgrade ", "monster "};
  std::mt19937 random(2);
  bitpack::Bytes data;
  data.reserve(entrySize);
  while (data.size() < entrySize) {
    // About one time in eight, a run of 3 to 42 equal bytes goes in before the next word.
    if (random() % 8 == 0) data.insert(data.end(), 3 + random() % 40, static_cast<u8>(random()));
    const char* w = words[random() % 7];
    data.insert(data.end(), w, w + std::strlen(w));
  }
  // The last word or run can pass the end, so the data is cut back to exactly 4 MiB, the size that
  // the byte rates count with.
  data.resize(entrySize);
  return data;
}

struct LoadFixture {
  std::string folder;
  LoadFixture() {
    folder = scratchFolder("kf-bench-load");
    bitpack::Bytes data = sampleData();
    bitpack::Archive archive;
    for (u8 method = 0; method <= 4; ++method) {
      bitpack::Entry e;
      e.id = method;
      e.method = method;
      e.data = data;
      archive.entries.push_back(e);
    }
    bitpack::writeFile(folder + "/load.bit", bitpack::buildArchive(archive));
  }
  ~LoadFixture() { std::filesystem::remove_all(folder); }
};

void LoadAndUnpack(benchmark::State& state) {
  // Static, so that the slow packing is done once for all five methods; the folder goes when the
  // program ends.
  static LoadFixture fixture;
  ZXbitReset();
  ZXmemInit(24u << 20);
  ZXbitScan((fixture.folder + "/load.bit").c_str());
  u32 id = static_cast<u32>(state.range(0));
  for (auto _ : state) {
    u8* entry = ZXbitLoad(id, 0, ZXbitAnyType, ZXbitAnyVersion);
    benchmark::DoNotOptimize(entry);
    // Part of the measured time: it gives the 4 MiB back to the 24 MiB pool before the next load.
    ZXmemFree(entry);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * entrySize);
  ZXbitReset();
}
BENCHMARK(LoadAndUnpack)->ArgName("method")->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

void Memcpy(benchmark::State& state) {
  std::vector<u8> from(entrySize, 1), to(entrySize, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), entrySize);
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler take the copied bytes as read, so that it cannot drop the copy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * entrySize);
}
BENCHMARK(Memcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
