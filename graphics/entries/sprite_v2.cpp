/*
 * Tests a layered sprite's entry from the header down: parameters and motion lists, then the layer
 * array, each layer's tracks, and each track's channels and keys. An array is shown to lie inside
 * the entry before its elements are read, since those hold the offsets of the next level. Sizes
 * are multiplied in 64 bits so that a huge count cannot wrap to a small one.
 */
#include "graphics/entries/sprite_v2.h"

#include "graphics/entries/entry_problem.h"

namespace {

bool checkTrack(const ZXspriteV2& s, const ZXposeTrack& track, u32 layer, ZXentryProblem& p) {
  const ZXentryView& r = s.r;
  if (!r.fits(track.at, ZXposeTrackSize)) return ZXentryFail(p, "track of layer %u cut off", layer);
  const u32 keys = track.keyCount(), values = track.valuesPerKey();
  if (!r.fits(r.u32At(track.at + 4), u64{keys} * ZXposeKeySize)) return ZXentryFail(p, "keys of layer %u cut off", layer);
  if (!r.fits(r.u32At(track.at + 12), u64{values} * ZXposeChannelSize))
    return ZXentryFail(p, "channels of layer %u cut off", layer);
  for (u32 c = 0; c < values; ++c) {
    const ZXposeChannel ch = track.channel(c);
    if (ch.kind > 2 || ch.axis > 2) return ZXentryFail(p, "channel %u/%u of layer %u", ch.kind, ch.axis, layer);
    // The cast keeps the comparison signed; unsigned, the permitted -1 would become the largest
    // value and fail. With two parameters, slots -1, 0 and 1 pass.
    if (ch.parameterSlot < -1 || ch.parameterSlot >= static_cast<i32>(s.paramCount()))
      return ZXentryFail(p, "parameter slot %i of layer %u", ch.parameterSlot, layer);
  }
  for (u32 k = 0; k < keys; ++k) {
    const ZXposeKey key = track.key(k);
    // Each key has its own value array with one float per channel, so three channels need 12
    // bytes.
    if (!r.fits(r.u32At(key.at + 4), 4 * u64{values})) return ZXentryFail(p, "key %u of layer %u cut off", k, layer);
    if (key.tangentsAt() != 0 && !r.fits(key.tangentsAt(), ZXposeTangentsSize))
      return ZXentryFail(p, "tangents of key %u of layer %u cut off", k, layer);
  }
  return true;
}

}  // namespace

bool ZXspriteV2Check(const ZXentryView& r, ZXentryProblem& p) {
  const ZXspriteV2 s(r);
  // The last header word is the event offset at 780, so 784 bytes cover the fixed-offset reads
  // below.
  if (!r.fits(0, ZXspr2HeaderSize)) return ZXentryFail(p, "sprite header cut off at %u bytes", r.size());
  if (s.paramCount() > ZXspr2ParamMax) return ZXentryFail(p, "%u parameters", s.paramCount());
  if (!s.motion().fits()) return ZXentryFail(p, "motion lists cut off");
  const u32 layers = s.layerCount();
  if (layers > ZXsprLayerMax) return ZXentryFail(p, "%u layers", layers);
  if (!r.fits(r.u32At(44), u64{layers} * ZXsprLayerSize)) return ZXentryFail(p, "%u layers cut off", layers);
  for (u32 j = 0; j < layers; ++j) {
    const ZXsprLayer layer = s.layer(j);
    // Layer 0 can only have parent -1, and layer 3 can have -1 to 2. Parents thus come first and
    // cannot form a cycle.
    if (layer.parent() < -1 || layer.parent() >= static_cast<i32>(j))
      return ZXentryFail(p, "layer %u follows layer %i", j, layer.parent());
    if (!r.fits(r.u32At(layer.at + 24), u64{layer.trackCount()} * ZXposeTrackSize))
      return ZXentryFail(p, "tracks of layer %u cut off", j);
    for (u32 t = 0; t < layer.trackCount(); ++t)
      if (!checkTrack(s, layer.track(t), j, p)) return false;
  }
  return true;
}
