// Lays out a sprite of the second kind: the header with parameters,
// texture-animation records and the offsets of the motion lists; the lists;
// the layer records; then per layer its tracks, and per track its channels,
// keys, values and tangent weights.

#include <algorithm>
#include <bit>

#include "graphics/entries/sprite_v2.h"
#include "tools/bitpack/byte_writer.h"
#include "tools/bitpack/layered_sprite.h"

namespace bitpack {

// Clears the two lowest mantissa bits and puts the mode there, so the stored time moves by at most
// three units in the last place. For example 1.0 is 0x3F800000, and with keyLinear (2) it is
// stored as 0x3F800002. A mode above 3 is cut to its low two bits.
f32 keyTime(f32 time, u32 mode) { return std::bit_cast<f32>((std::bit_cast<u32>(time) & ~3u) | (mode & 3u)); }

Bytes layeredSpriteData(const LayeredSprite& s) {
  ByteWriter w;
  // Offsets are not known while the header is written, so their words go out as zero and are
  // patched once the data behind them starts.
  w.zeros(8);
  w.f32v(s.duration);
  for (f32 v : s.boxMin) w.f32v(v);
  for (f32 v : s.boxMax) w.f32v(v);
  w.u32v(0);
  w.u32v(static_cast<u32>(s.layers.size()));
  w.u32v(0);  // layer records
  const size_t params = std::min<size_t>(s.params.size(), ZXspr2ParamMax);
  w.u32v(static_cast<u32>(params));
  for (size_t i = 0; i < params; ++i) {
    w.u32v(s.params[i]);
    w.zeros(16);
  }
  // The parameter area has a fixed size: 52 bytes precede it and a parameter takes 20, so 16 of
  // them end exactly at 372. Fewer are padded with zeros, which keeps the fields behind at fixed
  // positions.
  w.zeros(372 - w.here());
  w.u32v(s.texAnimBase);
  for (const TexAnim& t : s.texAnims) {
    w.zeros(12);
    w.u32v(t.frameCount);
    w.u32v(0);
    w.u32v(t.flags);
  }
  w.zeros(ZXspr2HeaderSize - w.here());

  w.patch(760, static_cast<u32>(s.sequences.size()));
  w.patch(764, w.here());
  for (const SpriteSequence& q : s.sequences) {
    w.u32v(q.id);
    w.f32v(q.firstFrame);
    w.f32v(q.lastFrame);
    w.u32v(q.flags);
    w.zeros(48);
  }
  w.patch(768, static_cast<u32>(s.shots.size()));
  w.patch(772, w.here());
  for (f32 t : s.shots) w.f32v(t);
  w.patch(776, static_cast<u32>(s.events.size()));
  w.patch(780, w.here());
  for (const SpriteEvent& e : s.events) {
    w.f32v(e.time);
    w.u32v(e.sound);
    w.f32v(e.volume);
    w.u32v(e.flags);
  }

  const u32 layers = w.here();
  w.patch(44, layers);
  for (const SpriteLayer& l : s.layers) {
    w.u32v(static_cast<u32>(l.parent));
    w.u32v(l.object);
    w.u32v(l.markerKind);
    w.u32v(l.markerId);
    w.u32v(l.kind);
    w.u32v(static_cast<u32>(l.tracks.size()));
    w.u32v(0);  // tracks
  }
  for (size_t j = 0; j < s.layers.size(); ++j) {
    const SpriteLayer& l = s.layers[j];
    const u32 tracks = w.here();
    // Byte 24 is the seventh word of the layer record, the one left zero above.
    w.patch(layers + ZXsprLayerSize * static_cast<u32>(j) + 24, tracks);
    // Track records must lie side by side, so all are reserved before the first track's
    // variable-length data.
    w.zeros(ZXposeTrackSize * static_cast<u32>(l.tracks.size()));
    for (size_t t = 0; t < l.tracks.size(); ++t) {
      const PoseTrack& track = l.tracks[t];
      const u32 record = tracks + ZXposeTrackSize * static_cast<u32>(t);
      w.patch(record, static_cast<u32>(track.keys.size()));
      w.patch(record + 8, static_cast<u32>(track.channels.size()));
      w.patch(record + 12, w.here());
      for (const PoseChannel& c : track.channels) {
        w.u32v(c.kind);
        w.u32v(c.axis);
        w.u32v(static_cast<u32>(c.parameter));
      }
      const u32 keys = w.here();
      w.patch(record + 4, keys);
      w.zeros(ZXposeKeySize * static_cast<u32>(track.keys.size()));
      for (size_t k = 0; k < track.keys.size(); ++k) {
        const PoseKey& key = track.keys[k];
        const u32 at = keys + ZXposeKeySize * static_cast<u32>(k);
        w.patch(at, std::bit_cast<u32>(keyTime(key.time, key.mode)));
        w.patch(at + 4, w.here());
        // Writes exactly one value per channel, because the key stores no count of its own:
        // missing values become 0 and surplus ones are dropped.
        for (size_t i = 0; i < track.channels.size(); ++i) w.f32v(i < key.values.size() ? key.values[i] : 0.0f);
        // Without tangents the third word of the key record keeps the zero it was reserved with.
        if (key.tangents) {
          w.patch(at + 8, w.here());
          for (f32 v : key.weights) w.f32v(v);
        }
      }
    }
  }
  return w.take();
}

}  // namespace bitpack
