/*
 * Walks the members of a zip archive and hands out their checked names and their bytes. After
 * open, the caller moves with nextMember, describes the member with openMember and, for a file,
 * calls read until it gives 0 or -1. memberOpen_ records whether minizip holds an open member, so
 * that moving on or destroying the archive closes what was left half read, and got_ is held
 * against expected_ to catch a wrong length.
 */
#include "setup/zip_members.h"

#include <minizip/unzip.h>
#include <sys/stat.h>

#include <vector>

namespace {

constexpr size_t kMaxName = 4096;

unzFile asZip(void* p) { return static_cast<unzFile>(p); }

}  // namespace

bool CleanZipMemberName(std::string_view raw, std::string* clean, bool* folder) {
  if (raw.empty() || raw.size() > kMaxName) return false;
  // Control characters (a line break would split the manifest's line) are
  // no part of a file name in a game's archive.
  for (unsigned char c : raw)
    if (c < 0x20 || c == 0x7f) return false;
  std::string name(raw);
  // Must come before the checks below, so that "\x" is caught as an absolute name and "a\..\b" as
  // one with a ".." part.
  for (char& c : name)
    if (c == '\\') c = '/';
  if (name[0] == '/') return false;
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  *folder = name.back() == '/';
  clean->clear();
  size_t start = 0;
  // Rebuilds the path without empty and "." parts: "a//./b/" becomes "a/b". After the last part
  // start is size + 1, which ends the loop.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part = std::string_view(name).substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") {
      if (!clean->empty()) *clean += '/';
      *clean += part;
    }
    start = end + 1;
  }
  // "./" leaves clean empty but is a folder and passes; "." alone is refused.
  return !clean->empty() || *folder;
}

bool ZipUnpackedSize(const std::string& path, u64* size) {
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) return false;
  unz_global_info64 global;
  bool ok = unzGetGlobalInfo64(zip, &global) == UNZ_OK;
  *size = 0;
  if (ok && global.number_entry > 0) {
    for (int rc = unzGoToFirstFile(zip); rc == UNZ_OK; rc = unzGoToNextFile(zip)) {
      unz_file_info64 info;
      if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
      *size += info.uncompressed_size;
    }
  }
  unzClose(zip);
  return ok;
}

ZipArchive::~ZipArchive() {
  closeMember();
  if (zip_) unzClose(asZip(zip_));
}

bool ZipArchive::open(const std::string& path) {
  zip_ = unzOpen64(path.c_str());
  if (!zip_) return false;
  unz_global_info64 global;
  if (unzGetGlobalInfo64(asZip(zip_), &global) != UNZ_OK) return false;
  count_ = global.number_entry;
  return true;
}

bool ZipArchive::nextMember() {
  closeMember();
  int rc = started_ ? unzGoToNextFile(asZip(zip_)) : unzGoToFirstFile(asZip(zip_));
  started_ = true;
  return rc == UNZ_OK;
}

bool ZipArchive::openMember(ZipMemberInfo* out) {
  unz_file_info64 info;
  std::vector<char> name(kMaxName + 1, '\0');
  // minizip cuts a longer name to fit the buffer, so the recorded length is tested as well.
  if (unzGetCurrentFileInfo64(asZip(zip_), &info, name.data(), kMaxName + 1, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.size_filename > kMaxName)
    return false;
  if (!CleanZipMemberName(std::string_view(name.data(), info.size_filename), &out->name, &out->folder)) return false;
  out->size = info.uncompressed_size;
  // Unix attributes sit in the upper half of the external ones.
  u32 mode = info.external_fa >> 16;
  // The upper byte of version is the system that made the entry, 3 for Unix; the mode is read for
  // that one alone. Mode 0100755 counts as executable, 0100644 does not.
  out->executable = (info.version >> 8) == 3 && S_ISREG(mode) && (mode & 0111) != 0;
  if (out->folder) return true;
  if (unzOpenCurrentFile(asZip(zip_)) != UNZ_OK) return false;
  memberOpen_ = true;
  expected_ = info.uncompressed_size;
  got_ = 0;
  return true;
}

long ZipArchive::read(void* buffer, size_t size) {
  if (!memberOpen_) return -1;
  // size must not be 0: a count of 0 is taken for the end of the member.
  int n = unzReadCurrentFile(asZip(zip_), buffer, static_cast<unsigned>(size));
  if (n < 0) return -1;
  got_ += static_cast<u64>(n);
  if (got_ > expected_) return -1;
  if (n > 0) return n;
  // The end: the whole recorded length, and the checksum over it.
  memberOpen_ = false;
  // minizip reports a checksum mismatch here, when a fully read member is closed.
  int rc = unzCloseCurrentFile(asZip(zip_));
  return got_ == expected_ && rc == UNZ_OK ? 0 : -1;
}

void ZipArchive::closeMember() {
  if (memberOpen_) unzCloseCurrentFile(asZip(zip_));
  memberOpen_ = false;
}
