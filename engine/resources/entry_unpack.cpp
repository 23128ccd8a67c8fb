#include "engine/resources/entry_unpack.h"

#include <cstring>

#include "engine/resources/archive_format.h"

namespace {

// Codes of methods 1 and 2. Below literalEnd: copy the next c + 1 bytes.
constexpr u32 literalEnd = 128;
// Method 1: c of 128 or more repeats the next byte c - 125 times (3 to 130).
constexpr u32 runs1Bias = 125;
// Method 2: c from 128 to 191 copies c - 124 bytes (4 to 67) from a u16
// distance behind the output; c of 192 or more repeats the next byte c - 189
// times (3 to 66).
constexpr u32 copyEnd = 192;
constexpr u32 copyBias = 124;
constexpr u32 runs2Bias = 189;

// The two steps both methods share; each refuses to leave either buffer.
inline bool literal(const u8* in, u32 n, u32& i, u8* out, u32 size, u32& o, u32 len) {
  if (len > n - i || len > size - o) return false;
  std::memcpy(out + o, in + i, len);
  i += len;
  o += len;
  return true;
}

inline bool run(const u8* in, u32 n, u32& i, u8* out, u32 size, u32& o, u32 len) {
  if (i >= n || len > size - o) return false;
  std::memset(out + o, in[i++], len);
  o += len;
  return true;
}

bool unpackRuns(const u8* in, u32 n, u8* out, u32 size) {
  u32 i = 0, o = 0;
  while (i < n) {
    u32 c = in[i++];
    bool ok = c < literalEnd ? literal(in, n, i, out, size, o, c + 1)
                             : run(in, n, i, out, size, o, c - runs1Bias);
    if (!ok) return false;
  }
  return o == size;
}

bool unpackCopies(const u8* in, u32 n, u8* out, u32 size) {
  u32 i = 0, o = 0;
  while (i < n) {
    u32 c = in[i++];
    if (c < literalEnd) {
      if (!literal(in, n, i, out, size, o, c + 1)) return false;
    } else if (c < copyEnd) {
      if (n - i < 2) return false;
      u32 distance = ZXbitFormat::readU16(in + i);
      i += 2;
      u32 len = c - copyBias;
      // A well-formed stream copies only bytes written before the copy.
      if (distance < len || distance > o || len > size - o) return false;
      std::memcpy(out + o, out + o - distance, len);
      o += len;
    } else if (!run(in, n, i, out, size, o, c - runs2Bias)) {
      return false;
    }
  }
  return o == size;
}

}  // namespace

bool ZXbitUnpack(u8 method, u8* packed, u32 n, u8* out, u32 size) {
  switch (method) {
    case ZXbitFormat::methodStored:
    case ZXbitFormat::methodPlain:
      if (n != size) return false;
      if (n) std::memcpy(out, packed, n);
      return true;
    case ZXbitFormat::methodRuns:
      return unpackRuns(packed, n, out, size);
    case ZXbitFormat::methodScrambled:
      ZXbitFormat::scramble(packed, n);
      return unpackCopies(packed, n, out, size);
    case ZXbitFormat::methodCopies:
      return unpackCopies(packed, n, out, size);
    default:
      return false;
  }
}

u64 ZXbitUnpackLimit(u8 method, u32 n) {
  switch (method) {
    case ZXbitFormat::methodStored:
    case ZXbitFormat::methodPlain:
      return n;
    case ZXbitFormat::methodRuns:  // 2 bytes give at most 130
      return u64{n} * 65;
    case ZXbitFormat::methodCopies:
    case ZXbitFormat::methodScrambled:  // a run of 2 bytes gives at most 66, a copy of 3 at most 67
      return u64{n} * 33;
    default:
      return 0;
  }
}
