/*
 * Gets the stack's bounds from pthreads and compares addresses with them; under AddressSanitizer
 * an address outside them is also looked up in the fake stack.
 */
#include "platform/system/thread_stack.h"

#include <pthread.h>

#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KF_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define KF_ASAN 1
#endif
#ifdef KF_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace {
struct StackRange {
  std::uintptr_t low = 0;
  std::uintptr_t high = 0;
};

StackRange currentRange() {
  StackRange r;
  pthread_attr_t attr;
  // On failure the range stays 0 to 0, which contains no address.
  if (pthread_getattr_np(pthread_self(), &attr) != 0) return r;
  void* base = nullptr;
  size_t size = 0;
  if (pthread_attr_getstack(&attr, &base, &size) == 0) {
    r.low = reinterpret_cast<std::uintptr_t>(base);
    r.high = r.low + size;
  }
  pthread_attr_destroy(&attr);
  return r;
}
}  // namespace

bool PLonThreadStack(const void* address) {
  // Each thread asks for its bounds at its first call and keeps them.
  thread_local const StackRange range = currentRange();
  auto a = reinterpret_cast<std::uintptr_t>(address);
  if (a >= range.low && a < range.high) return true;
#ifdef KF_ASAN
  if (void* fake = __asan_get_current_fake_stack())
    if (__asan_addr_is_in_fake_stack(fake, const_cast<void*>(address), nullptr, nullptr)) return true;
#endif
  return false;
}
