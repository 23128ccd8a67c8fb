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

// The packed bytes as they are, or as method 3 stores them (each byte XORed
// with the key of its position), read without changing them.
struct PlainBytes {
  const u8* bytes;
  u8 operator[](u32 i) const { return bytes[i]; }
};
struct ScrambledBytes {
  const u8* bytes;
  u8 operator[](u32 i) const { return bytes[i] ^ ZXbitFormat::scrambleKey(i); }
};

// The decoders run for real (Write) or dry, checking only that the stream
// fits its buffers and gives exactly `size` bytes; a dry run writes nothing.
// The steps both methods share; each refuses to leave either buffer.
template <bool Write, class In>
inline bool literal(In in, u32 n, u32& i, u8* out, u32 size, u32& o, u32 len) {
  if (len > n - i || len > size - o) return false;
  if constexpr (Write) std::memcpy(out + o, in.bytes + i, len);
  i += len;
  o += len;
  return true;
}

template <bool Write, class In>
inline bool run(In in, u32 n, u32& i, u8* out, u32 size, u32& o, u32 len) {
  if (i >= n || len > size - o) return false;
  const u8 value = in[i++];
  if constexpr (Write) std::memset(out + o, value, len);
  o += len;
  return true;
}

template <bool Write, class In>
bool unpackRuns(In in, u32 n, u8* out, u32 size) {
  u32 i = 0, o = 0;
  while (i < n) {
    u32 c = in[i++];
    bool ok = c < literalEnd ? literal<Write>(in, n, i, out, size, o, c + 1)
                             : run<Write>(in, n, i, out, size, o, c - runs1Bias);
    if (!ok) return false;
  }
  return o == size;
}

template <bool Write, class In>
bool unpackCopies(In in, u32 n, u8* out, u32 size) {
  u32 i = 0, o = 0;
  while (i < n) {
    u32 c = in[i++];
    if (c < literalEnd) {
      if (!literal<Write>(in, n, i, out, size, o, c + 1)) return false;
    } else if (c < copyEnd) {
      if (n - i < 2) return false;
      u32 distance = u32{in[i]} | u32{in[i + 1]} << 8;
      i += 2;
      u32 len = c - copyBias;
      // A well-formed stream copies only bytes written before the copy.
      if (distance < len || distance > o || len > size - o) return false;
      if constexpr (Write) std::memcpy(out + o, out + o - distance, len);
      o += len;
    } else if (!run<Write>(in, n, i, out, size, o, c - runs2Bias)) {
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
      return unpackRuns<true>(PlainBytes{packed}, n, out, size);
    case ZXbitFormat::methodScrambled:
      ZXbitFormat::scramble(packed, n);
      return unpackCopies<true>(PlainBytes{packed}, n, out, size);
    case ZXbitFormat::methodCopies:
      return unpackCopies<true>(PlainBytes{packed}, n, out, size);
    default:
      return false;
  }
}

bool ZXbitUnpackGives(u8 method, const u8* packed, u32 n, u32 size) {
  switch (method) {
    case ZXbitFormat::methodStored:
    case ZXbitFormat::methodPlain:
      return n == size;
    case ZXbitFormat::methodRuns:
      return unpackRuns<false>(PlainBytes{packed}, n, nullptr, size);
    case ZXbitFormat::methodScrambled:
      return unpackCopies<false>(ScrambledBytes{packed}, n, nullptr, size);
    case ZXbitFormat::methodCopies:
      return unpackCopies<false>(PlainBytes{packed}, n, nullptr, size);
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
