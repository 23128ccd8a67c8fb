/*
 * Copies the files of the chosen lists to their destinations while a modal dialog shows the
 * progress. A timer drives the work: each tick opens the next file, opens an archive member or
 * moves one chunk, so the dialog can handle its buttons in between. The whole state sits in one
 * Copy record, which CopyFileLists owns and the dialog procedure reaches through a global pointer.
 * An output file counts as unfinished from its creation until its last byte is written, and
 * closing it in that state deletes it.
 */
#include "setup/copy_engine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "engine/debug/hooks.h"
#include "platform/dialog/dialog.h"
#include "setup/file_lists.h"
#include "setup/manifest.h"
#include "setup/output_files.h"
#include "setup/page_templates.h"
#include "setup/setup_paths.h"
#include "setup/string_table.h"
#include "setup/uninstall_report.h"
#include "setup/wizard_pages.h"
#include "setup/zip_members.h"

namespace {

constexpr u32 kTimer = 1;
// One tick does one step, so this interval and kChunk together limit the copying speed.
constexpr u32 kTickMs = 50;
constexpr size_t kChunk = 65536;

// At most one source is open at a time: in for a plain file, zip for an archive. With neither, the
// next step fetches a new entry.
struct Copy {
  std::string digits;
  size_t digitPos = 0;
  int list = 0;        // 0 before the first
  size_t index = 0;    // next entry of the list
  u64 filesDone = 0, fileCount = 0, total = 0, copied = 0;
  int in = -1, out = -1;
  std::string outPath;
  // False from the opening of an output until its end is reached; closeOutput removes the file
  // while it is false.
  bool outFinished = true;
  std::unique_ptr<ZipArchive> zip;
  u64 membersLeft = 0;
  bool memberOpen = false;
  u64 bytesLeft = 0;
  bool cancelled = false;
  std::vector<char> buffer = std::vector<char>(kChunk);
  // Left open only when a fatal error of a test's crash hook ends the copy.
  ~Copy() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
  }
};

// Points to the local record of the running CopyFileLists and is null otherwise, so two copies
// can't run at once.
Copy* g_copy = nullptr;

[[noreturn]] void cantWrite(const std::string& path, int error) {
  ZXfatal("Can't write to destination file '%s' (%s)", PathText(path).c_str(), std::strerror(error));
}

// The output file goes (and out of the manifest) unless it was written to
// its end and reached the disk whole.
void closeOutput(Copy& c) {
  if (c.out < 0) return;
  bool closed = close(c.out) == 0;
  // Saved at once, because unlink and the manifest call below may change errno.
  int error = errno;
  c.out = -1;
  if (!c.outFinished || !closed) {
    unlink(c.outPath.c_str());
    ManifestRemove(c.outPath);
  }
  // A failed close is fatal only for a finished file. For an unfinished one the caller is already
  // cancelling or reporting an error of its own.
  if (!closed && c.outFinished) cantWrite(c.outPath, error);
}

// A failed write (a full disk, say) takes the part written along.
void writeAll(Copy& c, const char* data, size_t size) {
  while (size > 0) {
    // write may take only part of the data, so the loop goes on with the rest; an interrupted call
    // is simply repeated.
    ssize_t n = write(c.out, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : ENOSPC;
      c.outFinished = false;
      // The partial file has to go before cantWrite, which doesn't return.
      closeOutput(c);
      cantWrite(c.outPath, error);
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Closes the open input and output files; a file not written to its end is removed.
void closeCopyFiles(Copy& c) {
  // May be called repeatedly, as closed files are skipped. Whoever has completed an output must
  // set outFinished first, or the file is deleted here.
  if (c.in >= 0) close(c.in);
  c.in = -1;
  closeOutput(c);
  c.zip.reset();
  c.memberOpen = false;
}

void openOutput(PLdialog* d, Copy& c, const std::string& destination, const std::string& relative, bool executable) {
  c.out = CreateOutputFile(destination, relative, executable, &c.outPath);
  if (c.out < 0) ZXfatal("Can't create '%s'", PathText(destination + "/" + relative).c_str());
  c.outFinished = false;
  PLdialogSetItemText(d, 1026, PathText(c.outPath).c_str());
}

// The next entry of the lists being copied, or null at the end.
const FileEntry* nextEntry(Copy& c) {
  for (;;) {
    // c.list stays on the list the entry came from, since the caller takes the destination from
    // it.
    if (c.list > 0 && c.index < FileLists(c.list).entries.size()) return &FileLists(c.list).entries[c.index++];
    c.list = 0;
    // Lists are taken in the order of the digits: "31" copies list 3, then list 1. A list without
    // a destination is passed over here, and an empty one on the next turn of the outer loop.
    while (c.digitPos < c.digits.size()) {
      char digit = c.digits[c.digitPos++];
      if (digit >= '1' && digit <= '9' && FileLists(digit - '0').hasDestination) {
        c.list = digit - '0';
        c.index = 0;
        break;
      }
    }
    if (c.list == 0) return nullptr;
  }
}

bool openNextCopyFile(PLdialog* d, Copy& c) {
  const FileEntry* entry = nextEntry(c);
  if (!entry) return false;
  const std::string& destination = FileLists(c.list).destination;
  PLdialogSetItemText(d, 1025, PathText(entry->path).c_str());
  if (entry->archive) {
    c.zip = std::make_unique<ZipArchive>();
    if (!c.zip->open(entry->path)) ZXfatal("Damaged archive '%s'", PathText(entry->path).c_str());
    // Opening the archive is a step of its own; its members follow on later ticks.
    c.membersLeft = c.zip->memberCount();
    c.memberOpen = false;
    return true;
  }
  c.in = open(entry->path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (c.in < 0 || fstat(c.in, &st) != 0) ZXfatal("Can't open '%s'", entry->path.c_str());
  // The owner's execute permission of the source is passed on, so programs stay executable.
  openOutput(d, c, destination, NameOf(entry->path), (st.st_mode & S_IXUSR) != 0);
  c.bytesLeft = static_cast<u64>(st.st_size);
  return true;
}

void showProgress(PLdialog* d, Copy& c, size_t n) {
  c.copied += n;
  PLdialogSendItemMessage(d, 1021, PLpbmSetPos, static_cast<PLwparam>(c.copied >> 16), 0);
  // Raising the total to at least 100 keeps the divisor from being 0. With 125000 of 250000 bytes
  // copied this is 125000 / 2500 = 50; rounding can exceed 100 for small totals, hence the cap
  // below.
  u64 percent = c.copied / (std::max<u64>(c.total, 100) / 100);
  PLdialogSetItemText(d, 1022, FormatSetupString(54, static_cast<int>(std::min<u64>(percent, 100)),
                                                 static_cast<int>(c.filesDone + 1), static_cast<int>(c.fileCount))
                                   .c_str());
}

// One step of the archive in progress: the next member, or one read of it.
void archiveStep(PLdialog* d, Copy& c) {
  if (!c.memberOpen) {
    closeOutput(c);
    if (c.membersLeft == 0) {
      c.zip.reset();  // the archive is done
      // An archive counts as one file however many members it has, which matches the count made in
      // CopyFileLists.
      ++c.filesDone;
      return;
    }
    // A member the archive counts but cannot reach: it was not unpacked.
    if (!c.zip->nextMember()) ZXfatal("Archive damaged");
    --c.membersLeft;
    ZipMemberInfo info;
    if (!c.zip->openMember(&info)) ZXfatal("Archive damaged");
    const std::string& destination = FileLists(c.list).destination;
    if (info.folder) {
      if (!MakeOutputFolder(destination, info.name))
        ZXfatal("Can't create '%s'", PathText(destination + "/" + info.name).c_str());
      // A folder has no data, so memberOpen stays false and the next tick goes on to the next
      // member.
      return;
    }
    openOutput(d, c, destination, info.name, info.executable);
    c.memberOpen = true;
    return;
  }
  long n = c.zip->read(c.buffer.data(), kChunk);
  if (n < 0) {
    ZXtrace("$$$ setup: %s is damaged\n", c.outPath.c_str());
    closeCopyFiles(c);
    ZXfatal("Archive damaged");
  }
  if (n == 0) {
    c.memberOpen = false;
    // Has to be set before closeOutput, which would otherwise delete the complete file. An empty
    // member gets here on its first read and is kept.
    c.outFinished = true;
    closeOutput(c);
    return;
  }
  writeAll(c, c.buffer.data(), static_cast<size_t>(n));
  showProgress(d, c, static_cast<size_t>(n));
}

void plainStep(PLdialog* d, Copy& c) {
  // A file of 100000 bytes takes two reads, 65536 and then 34464. An empty one reads nothing and
  // is finished at once.
  size_t want = static_cast<size_t>(std::min<u64>(c.bytesLeft, kChunk));
  ssize_t n = want ? read(c.in, c.buffer.data(), want) : 0;
  if (n < 0 || static_cast<size_t>(n) != want) ZXfatal("Can't read input file");
  writeAll(c, c.buffer.data(), want);
  c.bytesLeft -= want;
  if (c.bytesLeft == 0) {
    c.outFinished = true;
    closeCopyFiles(c);
    ++c.filesDone;
  }
  if (want) showProgress(d, c, want);
}

void copyStep(PLdialog* d, Copy& c) {
  if (!c.zip && c.in < 0) {
    if (!openNextCopyFile(d, c)) {
      // The timer is stopped first so that no further tick asks for another step. When there is
      // nothing to copy, the dialog ends this way on its first tick.
      PLdialogKillTimer(d, kTimer);
      PLdialogEnd(d, PLidOk);
    }
    return;
  }
  if (c.zip) archiveStep(d, c);
  else plainStep(d, c);
}

PLresult copyDialogProc(PLdialog* d, u32 message, PLwparam wParam, PLlparam) {
  Copy& c = *g_copy;
  switch (message) {
    case PLmsgInitDialog:
      PLdialogSetItemText(d, 1020, getString(51));
      PLdialogSetItemText(d, 1023, getString(52));
      PLdialogSetItemText(d, 1024, getString(53));
      PLdialogSetItemText(d, kPageButtonCancel, getString(14));
      // The bar counts in units of 65536 bytes, as showProgress does, which keeps large totals
      // within its range.
      PLdialogSendItemMessage(d, 1021, PLpbmSetRange32, 0, static_cast<PLlparam>(c.total >> 16));
      PLdialogSetTimer(d, kTimer, kTickMs);
      ZXtrace("$$$ setup: page %u opens\n", PLdialogTemplateId(d));
      return 1;
    case PLmsgTimer:
      copyStep(d, c);
      return 1;
    case PLmsgCommand:
      if (PLcommandId(wParam) != kPageButtonCancel) return 1;
      // Nothing is copied while the question stands.
      PLdialogKillTimer(d, kTimer);
      if (ConfirmCancel()) {
        // Cancelling deletes only the file in progress; those already completed stay. If the user
        // decides to go on, the copy resumes where it stood, as its state is all in the record.
        closeCopyFiles(c);
        c.cancelled = true;
        PLdialogEnd(d, PLidCancel);
      } else {
        PLdialogSetTimer(d, kTimer, kTickMs);
      }
      return 1;
    case PLmsgClose:
      return 0;  // as Cancel
    default:
      return 0;
  }
}

}  // namespace

bool CopyFileLists(const std::string& digits) {
  Copy copy;
  copy.digits = digits.empty() ? "123456789" : digits;
  for (char digit : copy.digits) {
    // The same test as in nextEntry, so the totals cover exactly the entries that will be copied;
    // a digit given twice counts twice in both.
    if (digit < '1' || digit > '9' || !FileLists(digit - '0').hasDestination) continue;
    for (const FileEntry& e : FileLists(digit - '0').entries) {
      ++copy.fileCount;
      copy.total += e.size;
    }
  }
  const PageTemplate* page = FindPageTemplate(113);
  g_copy = &copy;
  PLresult result = PLdialogBoxIndirect(page->bytes.data(), page->bytes.size(), nullptr, copyDialogProc, 0);
  // Catches a dialog that ended in some other way with files still open; after a normal end or a
  // cancel there is nothing left to close.
  closeCopyFiles(copy);
  g_copy = nullptr;
  return !copy.cancelled && result == PLidOk;
}
