/*
 * Finds resource archives on disk, keeps them open and merges their record tables into one index
 * sorted by id. A scan only registers files and marks the index stale; the next query that ensures
 * the index then rebuilds it whole from all registered archives. Existence and type queries ask
 * the providers before the index, and entry bytes are read by position from the archive's open
 * file. All of this shares g_state, which has no locking here, and a reset closes the files and
 * returns it to its starting condition.
 */
#include "engine/resources/archives.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/debug/hooks.h"
#include "engine/memory/cache.h"
#include "engine/resources/archive_format.h"
#include "engine/resources/entry_loader.h"
#include "engine/resources/name_directory.h"
#include "engine/resources/providers.h"
#include "engine/shell/progress_dialog.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"

namespace {

// Texture-animation frame 1 of every global slot (0x8000ss01) always exists.
constexpr u32 animationFrameMask = 0xFFFF00FFu;
// The mask drops the slot byte: 0x80000501 & 0xFFFF00FF is 0x80000001, so slot 5 matches like any
// other.
constexpr u32 animationFrameOne = 0x80000001u;

// Index entries point into the archives array. It has a fixed size so that registering another
// archive does not move the ones already pointed at.
struct State {
  ZXbitArchive archives[ZXbitArchiveMax];
  int archiveCount = 0;
  std::vector<ZXbitIndexEntry> index;
  bool stale = false;
  bool someProtected = false;
  bool built = false;  // the first build has run
  std::string problem;  // why the last scan or build left an archive out, for the crash text
};

State g_state;
// Kept outside State so that a reset, which clears built, does not lead to a second atexit
// registration.
bool g_freeAtExit = false;

CStatCounter g_bitLoadCounter("BitLoad [k]", 0.0f, 1024.0f, 100);
const i32 g_bitLoadLog = ZXstatRegister("Bitload (byte)");

// Folds ASCII letters only, independent of the locale; other bytes of a UTF-8 path pass unchanged.
std::string lowerCase(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The absolute form of a path, with "." and ".." folded away.
std::string absolutePath(const std::string& path) {
  std::string full = path;
  if (full.empty() || full[0] != '/') {
    char cwd[4096];
    // An empty result means the working folder is unknown; the scan skips such a file.
    if (!getcwd(cwd, sizeof cwd)) return {};
    full = std::string(cwd) + "/" + full;
  }
  // Folding works on the text alone, without resolving symbolic links: "/a/./b/../c" becomes
  // "/a/c", and a ".." at the root is dropped.
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= full.size()) {
    size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    std::string part = full.substr(start, slash - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = slash + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

// Expects the lower-case absolute form that registration stores; any other spelling would not
// match.
bool alreadyRegistered(const std::string& path) {
  for (int i = 0; i < g_state.archiveCount; ++i)
    if (g_state.archives[i].path == path) return true;
  return false;
}

bool isExecutableStart(const u8* p, ssize_t n) {
  // A Windows program begins "MZ"; an appended archive on this system may
  // equally sit behind an ELF program.
  return (n >= 2 && p[0] == 'M' && p[1] == 'Z') ||
         (n >= 4 && p[0] == 0x7F && p[1] == 'E' && p[2] == 'L' && p[3] == 'F');
}

// Takes over the open descriptor: it is closed here when the table is full, else it stays open in
// the archive until ZXbitReset.
void registerArchive(int file, const std::string& path, bool isProtected, u32 base, u64 size) {
  if (g_state.archiveCount >= ZXbitArchiveMax) {
    ZXtrace("$$$ more than %i resource archives: %s is left out\n", ZXbitArchiveMax, path.c_str());
    close(file);
    return;
  }
  ZXbitArchive& a = g_state.archives[g_state.archiveCount++];
  a = ZXbitArchive{};
  a.file = file;
  a.path = path;
  a.isProtected = isProtected;
  a.base = base;
  a.fileSize = size;
  g_state.stale = true;
}

// Notes why an archive is left out: the crash of a missing entry names it.
void noteProblem(const std::string& what) {
  g_state.problem = what;
  ZXtrace("$$$ %s\n", what.c_str());
}

// Registers the file if it is an archive by itself or carries one behind a program; else notes the
// reason. Every way out after the open either hands the descriptor to registerArchive or closes
// it.
void examine(const std::string& openPath, const std::string& path, bool isProtected) {
  int file = open(openPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return noteProblem(openPath + " cannot be opened: " + std::strerror(errno));
  struct stat st;
  if (fstat(file, &st) != 0) {
    noteProblem(openPath + " cannot be read: " + std::strerror(errno));
    close(file);
    return;
  }
  u64 size = static_cast<u64>(st.st_size);
  // Five bytes cover the magic and the version, which is all isArchiveStart looks at; the rest of
  // the header is checked when the index is built.
  u8 start[5];
  ssize_t n = pread(file, start, sizeof start, 0);
  if (n > 0 && ZXbitFormat::isArchiveStart(start, static_cast<size_t>(n))) {
    registerArchive(file, path, isProtected, 0, size);
    return;
  }
  u8 trailer[ZXbitFormat::trailerSize];
  u32 base;
  // The size test comes before the read because size - 8 would wrap for a shorter file. The base
  // found in the trailer is not compared with the file size until readHeader.
  if (n > 0 && isExecutableStart(start, n) && size >= sizeof trailer &&
      pread(file, trailer, sizeof trailer, static_cast<off_t>(size - sizeof trailer)) ==
          static_cast<ssize_t>(sizeof trailer) &&
      ZXbitFormat::parseTrailer(trailer, base)) {
    registerArchive(file, path, isProtected, base, size);
    return;
  }
  if (n < 0) noteProblem(openPath + " cannot be read: " + std::strerror(errno));
  else noteProblem(openPath + (n == 0 ? " is empty" : " is no resource archive"));
  close(file);
}

// A record waiting for the merge, with its offset already turned into a file position.
struct PendingRecord {
  ZXbitFormat::Record record;
  ZXbitArchive* archive;
  u32 position;
  u32 order;  // in record order over all archives
};

// Index positions have 32 bits. A larger one is pinned to the top value, since wrapping would make
// it point at unrelated bytes near the start of the file.
u32 clampPosition(u64 position) {
  return position > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(position);
}

// Reads an archive's header and checks it against the file; false (traced)
// when the header is damaged or its record table runs past the end.
bool readHeader(const ZXbitArchive& a, ZXbitFormat::Header& header) {
  u8 bytes[ZXbitFormat::headerReadSize] = {};
  // A base at or beyond the end of the file counts as nothing read, which also keeps fileSize -
  // base below from wrapping.
  ssize_t n = a.base < a.fileSize ? pread(a.file, bytes, sizeof bytes, a.base) : 0;
  if (n > 0 && ZXbitFormat::parseHeader(bytes, static_cast<size_t>(n), a.fileSize - a.base, header))
    return true;
  ZXtrace("$$$ BIT file %s is damaged: its header or record table does not fit in the file\n",
          a.path.c_str());
  g_state.problem = a.path + " is damaged: its header or record table does not fit in the file";
  return false;
}

ZXbitIndexEntry indexEntryOf(const PendingRecord& r) {
  return {r.record.id, r.archive, r.position, r.record.size, r.record.precedence, r.record.type};
}

}  // namespace

// Registers the files that match a pattern such as "!data\*.bit": a leading '!' marks them
// protected, and backslashes count as slashes. Wildcards work in the last component only, the
// folder before it is taken literally. Files that fail are noted and the scan goes on.
void ZXbitScan(const char* pattern) {
  ZXprogressPrint("Resource path %s", pattern);
  bool isProtected = pattern[0] == '!';
  std::string rest = isProtected ? pattern + 1 : pattern;
  std::replace(rest.begin(), rest.end(), '\\', '/');
  size_t slash = rest.rfind('/');
  std::string folder = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
  std::string filePattern = slash == std::string::npos ? rest : rest.substr(slash + 1);

  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return noteProblem("no " + rest + ": the folder cannot be read: " + std::strerror(errno));
  std::vector<std::string> found;
  while (dirent* e = readdir(dir)) {
    if (fnmatch(filePattern.c_str(), e->d_name, FNM_CASEFOLD) == 0) found.emplace_back(e->d_name);
  }
  closedir(dir);
  // With an archive already registered, a pattern without a match is not reported as a problem.
  if (found.empty() && g_state.archiveCount == 0) g_state.problem = "no file " + rest;
  // The folder listing has no order of its own; discovery order decides
  // equal precedences, so it is made the same on every run.
  std::sort(found.begin(), found.end(), [](const std::string& a, const std::string& b) {
    // Names equal but for case fall back to byte order, so "A.bit" comes before "a.bit" and the
    // order is total.
    int c = strcasecmp(a.c_str(), b.c_str());
    return c != 0 ? c < 0 : a < b;
  });

  for (const std::string& name : found) {
    std::string openPath = folder + name;
    struct stat st;
    if (stat(openPath.c_str(), &st) != 0) {
      noteProblem(openPath + " cannot be opened: " + std::strerror(errno));
      continue;
    }
    // A folder, a FIFO or a device is no archive (and a FIFO would block the open).
    if (!S_ISREG(st.st_mode)) {
      noteProblem(openPath + " is not a regular file");
      continue;
    }
    // The lower-case path only identifies the archive; the file is opened under its real spelling,
    // which matters where file names are case-sensitive.
    std::string path = lowerCase(absolutePath(openPath));
    if (path.empty() || alreadyRegistered(path)) continue;
    examine(openPath, path, isProtected);
  }
}

const char* ZXbitScanProblem() { return g_state.problem.c_str(); }

// Rebuilds the index from nothing out of all registered archives. Archive order is registration
// order, and it decides which of two records with equal precedence stays. Pointers from earlier
// ZXbitFindEntry calls are invalid afterwards.
void ZXbitBuildIndex() {
  if (!g_state.built) {
    g_state.built = true;
    ZXbitUsedStart();
    if (!g_freeAtExit) {
      g_freeAtExit = true;
      std::atexit(ZXbitFreeIndex);
    }
  }
  g_state.index.clear();
  g_state.stale = false;
  g_state.someProtected = false;

  // First pass: every header, checked against its file before anything is
  // allocated for its records.
  ZXbitFormat::Header headers[ZXbitArchiveMax];
  u64 total = 0;
  for (int i = 0; i < g_state.archiveCount; ++i) {
    ZXbitArchive& a = g_state.archives[i];
    a.nameTablePos = 0;
    // A damaged archive stays registered but adds no records. With a count of 0 the second pass
    // reads zero bytes, which succeeds, and its loop does not run.
    if (!readHeader(a, headers[i])) headers[i].count = 0;
    total += headers[i].count;
  }

  // Second pass: the records in order, archive by archive.
  std::vector<PendingRecord> records;
  records.reserve(total);
  std::vector<u8> bytes;
  for (int i = 0; i < g_state.archiveCount; ++i) {
    ZXbitArchive& a = g_state.archives[i];
    const ZXbitFormat::Header& h = headers[i];
    if (a.isProtected) g_state.someProtected = true;
    bytes.resize(u64{h.count} * ZXbitFormat::recordSize);
    if (!ZXbitReadAt(a, u64{a.base} + h.recordsStart, bytes.data(), static_cast<u32>(bytes.size()))) {
      ZXtrace("$$$ BIT file %s is damaged: its records cannot be read\n", a.path.c_str());
      continue;
    }
    for (u32 k = 0; k < h.count; ++k) {
      ZXbitFormat::Record r = ZXbitFormat::parseRecord(bytes.data() + u64{k} * ZXbitFormat::recordSize);
      u32 position = clampPosition(ZXbitFormat::recordPosition(h, a.base, r.offset));
      if (r.id == ZXbitFormat::nameTableId) {
        // The name table is no entry: it is left out of the index and of the order numbers, and
        // its position is kept with the archive.
        a.nameTablePos = position;
        continue;
      }
      // The order is the number of records collected before this one, over all archives.
      records.push_back({r, &a, position, static_cast<u32>(records.size())});
    }
  }

  // Each record goes into the index as if inserted one after the other: the
  // first of an id is kept until a later one wins by precedence. Sorting and
  // then resolving every id in record order gives the same index and the
  // same duplicate lines, in record order.
  std::stable_sort(records.begin(), records.end(),
                   [](const PendingRecord& a, const PendingRecord& b) { return a.record.id < b.record.id; });
  // record points into records, which must not be changed from here on. kept is a copy because the
  // entry it was compared with may be replaced by a later record.
  struct Duplicate {
    u32 order;
    const PendingRecord* record;
    ZXbitIndexEntry kept;
    const char* verdict;
  };
  std::vector<Duplicate> duplicates;
  g_state.index.reserve(records.size());
  for (size_t i = 0; i < records.size();) {
    ZXbitIndexEntry entry = indexEntryOf(records[i]);
    size_t j = i + 1;
    for (; j < records.size() && records[j].record.id == entry.id; ++j) {
      const PendingRecord& r = records[j];
      // Only a strictly higher precedence wins. With 5 kept, a later 5 is dropped and a later 7
      // replaces it, unless the kept entry comes from a protected archive. Protection looks at the
      // kept entry, so a protected archive registered later still needs the higher precedence.
      bool replace = r.record.precedence > entry.precedence && !entry.archive->isProtected;
      const char* verdict = replace                                      ? "use left"
                            : r.record.precedence <= entry.precedence ? "keep right"
                                                                       : "use right (mprotect)";
      duplicates.push_back({r.order, &r, entry, verdict});
      if (replace) entry = indexEntryOf(r);
    }
    g_state.index.push_back(entry);
    i = j;
  }
  // The duplicates were gathered id by id; orders are unique, so this sort has one possible
  // result.
  std::sort(duplicates.begin(), duplicates.end(),
            [](const Duplicate& a, const Duplicate& b) { return a.order < b.order; });
  for (const Duplicate& d : duplicates) {
    ZXtrace("bit %08x dup: %08x/%08x [%s/%s] %s\n", d.kept.id, d.kept.precedence,
            d.record->record.precedence, d.record->archive->path.c_str(), d.kept.archive->path.c_str(),
            d.verdict);
  }
}

// The flag is set by registration alone, so without a newly registered archive this costs one test
// and builds nothing.
void ZXbitEnsureIndex() {
  if (g_state.stale) ZXbitBuildIndex();
}

// Binary search over unique ascending ids; null when the id is absent. It does not bring a stale
// index up to date, so callers do that first, and the pointer lasts only until the index changes.
const ZXbitIndexEntry* ZXbitFindEntry(u32 id) {
  auto it = std::lower_bound(g_state.index.begin(), g_state.index.end(), id,
                             [](const ZXbitIndexEntry& e, u32 v) { return e.id < v; });
  return it != g_state.index.end() && it->id == id ? &*it : nullptr;
}

bool ZXbitExists(u32 id, u32 providersOnly) {
  ZXbitEnsureIndex();
  if ((id & animationFrameMask) == animationFrameOne) return true;
  ZXbitQuery query{ZXbitOpExists, id, providersOnly, nullptr, 0, 0, nullptr, nullptr};
  if (ZXbitProviderPass(query)) return true;
  // A nonzero providersOnly ends the search before the archives are consulted.
  if (providersOnly) return false;
  return ZXbitFindEntry(id) != nullptr;
}

// Answers from the cache, then the providers, then the archives. Either output may be null, and
// when the id is not found in the index both are left as they were, so callers should set them
// beforehand.
void ZXbitEntryType(u32 id, u32 variant, u32* type, u32* version) {
  ZXbitEnsureIndex();
  if (u8* cached = ZXmemFind(id, variant)) {
    ZXmemTouch(cached);
    // Bytes 1 and 2 are read as type and version, the same places they have in a stored entry's
    // head.
    if (type) *type = cached[1];
    if (version) *version = cached[2];
    return;
  }
  if (ZXbitTraceOn() && version) ZXbitTraceLoad(id, variant, " (type)");
  ZXbitQuery query{ZXbitOpType, id, variant, nullptr, 0, 0, type, version};
  if (ZXbitProviderPass(query)) return;
  const ZXbitIndexEntry* found = ZXbitFindEntry(id);
  if (!found) return;
  // The copy does not depend on the index vector, whose elements a rebuild would replace.
  ZXbitIndexEntry entry = *found;
  ZXbitMasterLog(entry);
  ZXbitRecordUsed(id);
  // The index knows the type but not the version, so the file is read only when the version is
  // asked for.
  if (!version) {
    if (type) *type = entry.type;
    return;
  }
  u8 head[11];
  // Limited to the stored size so that a tiny entry is not read into its neighbour; three bytes
  // are the least that reach the version.
  u32 n = std::min<u32>(sizeof head, entry.size);
  if (n < 3 || !ZXbitReadAt(*entry.archive, entry.position, head, n)) {
    ZXtrace("$$$ BIT entry #%08x: its head cannot be read from %s\n", id, entry.archive->path.c_str());
    if (type) *type = entry.type;
    return;
  }
  // Once the head is read, its type byte is used rather than the one in the record table.
  if (type) *type = head[1];
  *version = head[2];
}

void ZXbitFreeIndex() {
  // Swapping with an empty vector gives the storage back, where clear() would keep the capacity.
  std::vector<ZXbitIndexEntry>().swap(g_state.index);
}

u32 ZXbitIndexCount() {
  ZXbitEnsureIndex();
  return static_cast<u32>(g_state.index.size());
}

int ZXbitArchiveCount() { return g_state.archiveCount; }
ZXbitArchive& ZXbitArchiveAt(int index) { return g_state.archives[index]; }
bool ZXbitSomeArchiveProtected() { return g_state.someProtected; }

// Reads exactly n bytes or returns false, in which case the buffer may be partly filled. pread may
// deliver less than asked, hence the loop, and the end of the file counts as failure. The
// descriptor's own file offset is neither used nor moved.
bool ZXbitReadAt(const ZXbitArchive& archive, u64 position, void* buffer, u32 n) {
  u8* out = static_cast<u8*>(buffer);
  u32 done = 0;
  while (done < n) {
    ssize_t got = pread(archive.file, out + done, n - done, static_cast<off_t>(position + done));
    if (got <= 0) return false;
    done += static_cast<u32>(got);
  }
  return true;
}

void ZXbitCountRead(u32 storedSize) {
  // The counter takes whole kilobytes, rounded down: 1500 bytes add 1 and 900 add 0, while the log
  // below gets the exact bytes.
  g_bitLoadCounter.add(static_cast<f32>(storedSize / 1024));
  if (ZXstatLogOn()) ZXstatAdd(g_bitLoadLog, static_cast<i32>(storedSize));
}

void ZXbitReset() {
  // The files are closed before the slots are overwritten, since that loses the descriptors.
  for (int i = 0; i < g_state.archiveCount; ++i) close(g_state.archives[i].file);
  for (ZXbitArchive& a : g_state.archives) a = ZXbitArchive{};
  g_state.archiveCount = 0;
  g_state.index.clear();
  g_state.stale = false;
  g_state.someProtected = false;
  g_state.built = false;
  g_state.problem.clear();
  ZXbitNamesReset();
  ZXbitProvidersReset();
  ZXbitPixelFormatReset();
}
