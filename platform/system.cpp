/*
 * Each function asks the kernel or the C library afresh, keeps no state between calls and reports
 * failure through an empty or zero result, or false.
 */
#include "platform/system.h"

#include <pwd.h>
#include <unistd.h>

#include <climits>

std::string PLprogramPath() {
  char buf[PATH_MAX];
  // readlink adds no closing zero, so the returned length alone bounds the text.
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return {};
  return std::string(buf, static_cast<size_t>(n));
}

std::string PLprogramDir() {
  std::string path = PLprogramPath();
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool PLsetCurrentDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

u64 PLphysicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Widened before multiplying, so the product is formed in 64 bits.
  return static_cast<u64>(pages) * static_cast<u64>(size);
}

std::string PLuserName() {
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
  return {};
}
