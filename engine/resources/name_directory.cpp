/*
 * Looks up entry names in per-archive tables that are read only when a name is first needed, and
 * keeps two logs beside them. Used ids gather in one shared list that ZXbitWriteUsed later writes
 * out; nothing is recorded unless ZXbitUsedStart found its file. The load trace and the master.log
 * lines both get their names through ZXbitName.
 */
#include "engine/resources/name_directory.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/archives.h"
#include "platform/system/file_names.h"

namespace {

// In the current folder, found without regard to case as the game's files are.
constexpr const char* usedFileName = "bitused.txt";
constexpr const char* masterLogName = "master.log";

struct UsedEntries {
  bool recording = false;
  std::vector<u32> ids;  // in order of first use
  std::unordered_set<u32> known;
};

UsedEntries& used() {
  static UsedEntries list;
  return list;
}

bool g_trace = false;
bool g_writerRegistered = false;

// Loads an archive's name table on first use. A table whose count cannot be
// read or does not fit in the file is damage; a record whose name does not
// end inside it is left out.
void loadNames(ZXbitArchive& a) {
  a.namesLoaded = true;
  u8 countBytes[4];
  if (!ZXbitReadAt(a, a.nameTablePos, countBytes, sizeof countBytes)) ZXfatal("File %s damaged", a.path.c_str());
  u64 count = ZXbitFormat::readU32(countBytes);
  u64 bytes = count * ZXbitFormat::nameRecordSize;
  // Clamping the table's start to the file size makes the space left 0, not a wrapped huge number,
  // when the table begins at or past the end. The test comes before the resize so that a damaged
  // count cannot size the buffer.
  if (bytes > a.fileSize - std::min<u64>(a.fileSize, u64{a.nameTablePos} + 4))
    ZXfatal("File %s damaged", a.path.c_str());
  a.nameBytes.resize(bytes);
  if (!ZXbitReadAt(a, u64{a.nameTablePos} + 4, a.nameBytes.data(), static_cast<u32>(bytes)))
    ZXfatal("File %s damaged", a.path.c_str());
  for (u64 k = 0; k < count; ++k) {
    const char* record = a.nameBytes.data() + k * ZXbitFormat::nameRecordSize;
    u32 id = ZXbitFormat::readU32(reinterpret_cast<const u8*>(record));
    if (!std::memchr(record + 4, 0, ZXbitFormat::nameLength)) {
      ZXtrace("$$$ name of entry %08x in %s does not end in its record\n", id, a.path.c_str());
      continue;
    }
    // Keeps an offset into nameBytes, past the record's 4-byte id: record 0 gives 4.
    a.names.emplace_back(id, static_cast<u32>(k * ZXbitFormat::nameRecordSize + 4));
  }
}

}  // namespace

const char* ZXbitName(u32 id) {
  ZXbitEnsureIndex();
  const ZXbitIndexEntry* entry = ZXbitFindEntry(id);
  if (!entry || entry->archive->nameTablePos == 0) return nullptr;
  ZXbitArchive& a = *entry->archive;
  if (!a.namesLoaded) loadNames(a);
  // The first record with the id wins; the result points into the archive's nameBytes and is valid
  // only as long as that buffer.
  for (const auto& [nameId, at] : a.names)
    if (nameId == id) return a.nameBytes.data() + at;
  return nullptr;
}

void ZXbitSetTrace(u8 on) { g_trace = on != 0; }
bool ZXbitTraceOn() { return g_trace; }

void ZXbitTraceLoad(u32 id, u32 variant, const char* suffix) {
  const char* name = variant == 0 ? ZXbitName(id) : nullptr;
  if (name) ZXtrace("bit load %08x.%08x%s [%s]\n", variant, id, suffix, name);
  else ZXtrace("bit load %08x.%08x%s\n", variant, id, suffix);
}

void ZXbitUsedStart() {
  if (std::FILE* f = std::fopen(PLfindFile(usedFileName).c_str(), "r")) {
    std::fclose(f);
    // Calling used() here builds the static list before atexit registers the writer, so at exit
    // the writer runs before the list is destroyed.
    used().recording = true;
    if (!g_writerRegistered) {
      g_writerRegistered = true;
      std::atexit(ZXbitWriteUsed);
    }
  }
}

void ZXbitRecordUsed(u32 id) {
  UsedEntries& list = used();
  if (list.recording && list.known.insert(id).second) list.ids.push_back(id);
}

void ZXbitWriteUsed() {
  UsedEntries& list = used();
  if (!list.recording) return;
  std::FILE* f = std::fopen(PLfindFile(usedFileName).c_str(), "w");
  if (!f) return;
  // Sorts a copy, so list.ids keeps its order of first use.
  std::vector<u32> ids = list.ids;
  std::sort(ids.begin(), ids.end());
  std::fputs("- 00000000-ffffffff\n", f);
  for (u32 id : ids) std::fprintf(f, "+ %08x\n", id);
  std::fclose(f);
}

void ZXbitMasterLog(const ZXbitIndexEntry& entry) {
  if (!ZXbitSomeArchiveProtected() || entry.archive->isProtected) return;
  const char* name = ZXbitName(entry.id);
  if (std::FILE* f = std::fopen(PLfindFile(masterLogName).c_str(), "a")) {
    std::fprintf(f, "+%08x ; %s\n", entry.id, name ? name : "");
    std::fclose(f);
  }
}

void ZXbitNamesReset() {
  // g_writerRegistered stays set because the exit handler stays registered; with recording false
  // again, the handler returns without touching the file.
  used() = UsedEntries{};
  g_trace = false;
}
