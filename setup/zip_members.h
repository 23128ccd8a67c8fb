// The members of a .kfz archive (a zip file), read through minizip's unzip.
// Member names come from the archive and are checked before anything is
// written: "\" counts as "/", and an absolute name, a drive letter, a ".."
// component or a control character make the archive damaged. A name ending in "/"
// is a folder. Attributes are not taken over beyond the executable bit: a
// symbolic-link member becomes a plain file holding its text.
#pragma once

#include <string>
#include <string_view>

#include "base/types.h"

// The member's path below the destination ("" for a folder member that
// names the destination itself); false when the name is not acceptable.
bool CleanZipMemberName(std::string_view raw, std::string* clean, bool* folder);

// Opens path as a zip archive and sums its members' unpacked sizes; false
// when it does not open as one.
bool ZipUnpackedSize(const std::string& path, u64* size);

struct ZipMemberInfo {
  std::string name;  // clean
  bool folder = false;
  bool executable = false;
  u64 size = 0;
};

class ZipArchive {
 public:
  ZipArchive() = default;
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;
  ~ZipArchive();

  // Opens the archive and reads its member count.
  bool open(const std::string& path);
  u64 memberCount() const { return count_; }
  // Moves to the first member, then to the next one each time.
  bool nextMember();
  // The current member's information, and the member opened for reading
  // unless it is a folder; false when the archive is damaged there.
  bool openMember(ZipMemberInfo* info);
  // Up to size bytes of the open member: their count, 0 at its end (once its
  // length and checksum have been found right), -1 when it is damaged.
  long read(void* buffer, size_t size);
  void closeMember();

 private:
  void* zip_ = nullptr;
  u64 count_ = 0;
  bool started_ = false;
  bool memberOpen_ = false;
  u64 expected_ = 0, got_ = 0;
};
