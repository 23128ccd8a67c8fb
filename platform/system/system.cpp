/*
 * Asks the system anew at each call and caches no answer. Only the seed has state: the fix and
 * unfix hooks set two globals without a lock, and PLrunSeed looks at them before it asks for
 * random bytes.
 */
#include "platform/system/system.h"

#include <pwd.h>
#include <sys/random.h>
#include <unistd.h>

#include <climits>
#include <ctime>

std::string PLprogramPath() {
  char buf[PATH_MAX];
  // readlink writes no terminating zero, so the string is built from the returned length.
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
  return static_cast<u64>(pages) * static_cast<u64>(size);
}

std::string PLuserName() {
  if (const passwd* pw = getpwuid(getuid())) return pw->pw_name;
  return {};
}

namespace {
bool g_seedFixed = false;
u32 g_fixedSeed = 0;
}  // namespace

u32 PLrunSeed() {
  if (g_seedFixed) return g_fixedSeed;
  u32 seed = 0;
  // GRND_NONBLOCK makes the call fail instead of waiting while the kernel's random pool is not
  // ready; the clock then serves.
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == static_cast<ssize_t>(sizeof seed)) return seed;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const u64 mixed = (static_cast<u64>(now.tv_sec) * 1000000007u) ^ static_cast<u64>(now.tv_nsec) ^
                    (static_cast<u64>(getpid()) << 20);
  // Folds the upper half into the lower, so that bits above 31 also count in the seed.
  return static_cast<u32>(mixed ^ (mixed >> 32));
}

void PLrunSeedFix(u32 seed) {
  g_fixedSeed = seed;
  g_seedFixed = true;
}

void PLrunSeedUnfix() { g_seedFixed = false; }
