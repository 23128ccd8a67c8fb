// The packing methods: literals and runs (1); literals, copies from behind and
// runs (2); method 2 scrambled (3); stored (0 and 4).

#include <algorithm>
#include <cstring>

#include "tools/bitpack/bitpack.h"

namespace bitpack {
namespace {

constexpr size_t maxLiteral = 128;  // code c < 128: c + 1 literal bytes
// Run codes of method 1 fill 128 to 255: length 3 gives 128 and length 130 gives 255, just above
// the literal codes.
constexpr size_t runs1Min = 3, runs1Max = 130;   // method 1: code = length + 125
constexpr size_t runs2Min = 3, runs2Max = 66;    // method 2: code = length + 189
// In method 2 copies use codes 128 to 191 and runs 192 to 255. The three ranges meet without
// overlap, so changing a minimum or maximum means changing the added constants too.
constexpr size_t copyMin = 4, copyMax = 67;      // method 2: code = length + 124, u16 distance
constexpr size_t maxDistance = 0xFFFF;
constexpr int chainDepth = 48;
constexpr int hashBits = 16;

// Collects literal bytes until a block is full or another code must be written. Callers flush
// before they append to the output themselves and once at the end; otherwise bytes would come out
// in the wrong order or be lost.
class Literals {
 public:
  explicit Literals(Bytes& out) : out_(out) {}
  void add(u8 b) {
    pending_.push_back(b);
    if (pending_.size() == maxLiteral) flush();
  }
  void flush() {
    if (pending_.empty()) return;
    out_.push_back(static_cast<u8>(pending_.size() - 1));
    out_.insert(out_.end(), pending_.begin(), pending_.end());
    pending_.clear();
  }

 private:
  Bytes& out_;
  Bytes pending_;
};

size_t runLength(const Bytes& d, size_t i, size_t limit) {
  size_t n = 1;
  while (n < limit && i + n < d.size() && d[i + n] == d[i]) ++n;
  return n;
}

// Greedy: takes the longest run at each position, up to 130. The input A A A A B becomes 129, A,
// 0, B. Runs of two stay literals, as a run code would save nothing.
Bytes packRuns(const Bytes& d) {
  Bytes out;
  Literals literals(out);
  for (size_t i = 0; i < d.size();) {
    size_t run = runLength(d, i, runs1Max);
    if (run >= runs1Min) {
      literals.flush();
      out.push_back(static_cast<u8>(run + 125));
      out.push_back(d[i]);
      i += run;
    } else {
      literals.add(d[i++]);
    }
  }
  literals.flush();
  return out;
}

// Needs four readable bytes at i. The multiplication mixes them into the upper bits, of which the
// top 16 select a chain.
u32 hashAt(const Bytes& d, size_t i) {
  u32 v;
  std::memcpy(&v, d.data() + i, 4);
  return (v * 2654435761u) >> (32 - hashBits);
}

// Searches earlier data through hash chains: head holds the newest position for a hash, previous
// links each position to the next older one, and -1 ends a chain.
Bytes packCopies(const Bytes& d) {
  Bytes out;
  Literals literals(out);
  std::vector<i32> head(size_t{1} << hashBits, -1);
  std::vector<i32> previous(d.size(), -1);
  auto remember = [&](size_t i) {
    if (i + 4 > d.size()) return;
    u32 h = hashAt(d, i);
    previous[i] = head[h];
    head[h] = static_cast<i32>(i);
  };
  for (size_t i = 0; i < d.size();) {
    size_t run = runLength(d, i, runs2Max);
    size_t bestLength = 0, bestDistance = 0;
    if (i + copyMin <= d.size()) {
      int depth = chainDepth;
      // Chains run from newest to oldest, so distances only grow and the first one too large ends
      // the search. The depth limit bounds the work on repetitive data.
      for (i32 j = head[hashAt(d, i)]; j >= 0 && depth-- > 0; j = previous[static_cast<size_t>(j)]) {
        size_t distance = i - static_cast<size_t>(j);
        if (distance > maxDistance) break;
        // A copy never reads bytes it writes itself: its length is at most its distance.
        size_t limit = std::min({copyMax, distance, d.size() - i});
        size_t n = 0;
        while (n < limit && d[static_cast<size_t>(j) + n] == d[i + n]) ++n;
        // Only a strictly longer match replaces the best, so the nearest of equal ones stays.
        // Comparing the bytes also weeds out hash collisions.
        if (n > bestLength) {
          bestLength = n;
          bestDistance = distance;
          if (n == copyMax) break;
        }
      }
    }
    size_t taken;
    // On equal length the run wins, because it takes two bytes and a copy three.
    if (run >= runs2Min && run >= bestLength) {
      literals.flush();
      out.push_back(static_cast<u8>(run + 189));
      out.push_back(d[i]);
      taken = run;
    } else if (bestLength >= copyMin) {
      literals.flush();
      out.push_back(static_cast<u8>(bestLength + 124));
      out.push_back(static_cast<u8>(bestDistance));
      out.push_back(static_cast<u8>(bestDistance >> 8));
      taken = bestLength;
    } else {
      literals.add(d[i]);
      taken = 1;
    }
    // Positions inside a run or copy are entered as well, so later copies can start in the middle
    // of it.
    for (size_t k = 0; k < taken; ++k) remember(i + k);
    i += taken;
  }
  literals.flush();
  return out;
}

}  // namespace

Bytes pack(u8 method, const Bytes& data) {
  switch (method) {
    case ZXbitFormat::methodRuns:
      return packRuns(data);
    case ZXbitFormat::methodCopies:
      return packCopies(data);
    case ZXbitFormat::methodScrambled: {
      Bytes packed = packCopies(data);
      ZXbitFormat::scramble(packed.data(), packed.size());
      return packed;
    }
    // Methods without a packer keep the data as it is.
    default:
      return data;
  }
}

}  // namespace bitpack
