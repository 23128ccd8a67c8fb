// Fuzzes the load check of sprite, 3D-object and font-image entries, and
// everything that reads an entry the check has passed: the readers of every
// kind, and the whole object drawing (through the render table with no
// driver open, which draws nothing).
//
// Input: u8 kind (0 object, 1 sprite, 2 layered sprite, 3 font image), then
// the entry's record.

#include <bit>
#include <cstring>
#include <vector>

#include "engine/resources/entry_types.h"
#include "graphics/entries/entry_problem.h"
#include "graphics/entries/font_image.h"
#include "graphics/entries/load_hook.h"
#include "graphics/entries/object3d.h"
#include "graphics/entries/sprite_v1.h"
#include "graphics/entries/sprite_v2.h"
#include "graphics/objects/obj3_draw.h"
#include "graphics/objects/obj3_state.h"
#include "graphics/view_record.h"
#include "graphics/xform_context.h"

namespace {

// Volatile makes the compiler carry out each addition, so the reads that feed it can't be dropped
// as unused.
volatile u32 g_sink;

void take(u32 v) { g_sink = g_sink + v; }
// Takes the float's bits, since converting a NaN or a value outside the range of u32 would be
// undefined.
void take(f32 v) { take(std::bit_cast<u32>(v)); }

void readMotion(const ZXsprMotion& m) {
  for (u32 i = 0; i < m.sequenceCount; ++i) take(m.sequence(i).id);
  for (u32 i = 0; i < m.shotCount; ++i) take(m.shot(i));
  for (u32 i = 0; i < m.eventCount; ++i) take(m.event(i).soundId);
}

void readSprite(const ZXentryView& r) {
  const ZXspriteV1 s(r);
  for (u32 i = 0; i < s.objectCount(); ++i) take(s.objectId(i) + s.objectKind(i));
  for (u32 i = 0; i < s.paramCount(); ++i) take(s.paramOpWord(i));
  for (u32 k = 0; k < ZXtexAnimRecordCount; ++k) take(s.texAnim(k).frameCount);
  for (u32 i = 0; i < s.pictureCount(); ++i) {
    ZXsprPicture picture = s.picture(i);
    ZXsprPart part = picture.firstPart();
    // The parts are reached by walking, not by index: next() runs once per part, after the last
    // one too, and firstPart() has run even for a picture with no parts.
    for (u32 k = 0; k < picture.partCount(); ++k, part = part.next())
      for (u32 j = 0; j < part.opCount(); ++j) take(part.opWord(j));
  }
  readMotion(s.motion());
}

void readLayeredSprite(const ZXentryView& r) {
  const ZXspriteV2 s(r);
  for (u32 j = 0; j < s.layerCount(); ++j) {
    const ZXsprLayer layer = s.layer(j);
    for (u32 t = 0; t < layer.trackCount(); ++t) {
      const ZXposeTrack track = layer.track(t);
      for (u32 c = 0; c < track.valuesPerKey(); ++c) take(track.channel(c).kind);
      for (u32 k = 0; k < track.keyCount(); ++k) {
        const ZXposeKey key = track.key(k);
        for (u32 v = 0; v < track.valuesPerKey(); ++v) take(key.value(v));
        // Zero from tangentsAt() means the key has no tangents to read; otherwise four are read,
        // however many values the key holds.
        if (key.tangentsAt())
          for (u32 w = 0; w < 4; ++w) take(key.tangent(w));
      }
    }
  }
  readMotion(s.motion());
}

void readFont(const ZXentryView& r) {
  const ZXfontImage f(r);
  for (u32 g = 0; g < f.glyphCount(); ++g) take(f.glyph(g).advance);
  take(u32{r.u8At(f.texelsAt())});
}

// Draws every frame of the object, and a blend of the first and last, close
// up (clipped) and from afar (the coarsest level).
void drawObject(const ZXentryView& r) {
  const ZXobject3D o(r);
  for (u32 m = 0; m < o.sphereCount(); ++m) take(o.sphere(m).radius);
  ZXviewRecord view{};
  std::memcpy(view.matrix, ZXidentity4, sizeof view.matrix);
  view.nearZ = 0.5f;
  view.farZ = 200;
  view.halfWidth = view.halfHeight = view.centreX = view.centreY = 100;
  view.depthScale = -0.5f;
  view.depthBias = 1;
  view.aspect = 1;
  ZXsetProjection(&view);
  const u32 frames = o.framesPerLevel();
  for (f32 depth : {1.0f, 150.0f}) {
    ZXxformContext ctx;
    ctx.setIdentity();
    ctx.view = &view;
    const f32 at[3] = {0.25f, 0.25f, depth};
    ZXmatTranslateBy(&ctx, at);
    // The cap keeps an entry with a huge frame count from stalling the run. With 10 frames, 0 to 3
    // are drawn here and frame 9 is reached only by the blend below.
    for (u32 f = 0; f < frames && f < 4; ++f) {
      ZXobj3.object = o;
      ZXobj3DrawFrame(f, f, 0, 0, nullptr, &ctx, 1, 1, 0.5f);
    }
    // A blend needs two different frames. The test also keeps frames - 1 from wrapping round to
    // 0xFFFFFFFF when an object has no frames.
    if (frames > 1) {
      ZXobj3.object = o;
      ZXobj3DrawFrame(0, frames - 1, 0.5f, 0, nullptr, &ctx, 1, 1, 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size) {
  if (size < 1) return 0;
  // A heap copy of exactly the record's length, so that a read past its end leaves the allocation,
  // where AddressSanitizer can notice it. An input of one byte gives an empty record.
  std::vector<u8> record(data + 1, data + size);
  const ZXentryView r(record.data(), static_cast<u32>(record.size()));
  struct Kind {
    u32 type, version;
    void (*read)(const ZXentryView&);
  };
  const Kind kinds[4] = {{ZXbitTypeObject, ZXbitVersionObject, drawObject},
                         {ZXbitTypeSprite, ZXbitVersionSprite, readSprite},
                         {ZXbitTypeLayeredSprite, ZXbitVersionSprite, readLayeredSprite},
                         {ZXbitTypeFontImage, ZXbitVersionFontImage, readFont}};
  const Kind& k = kinds[data[0] % 4];
  ZXentryProblem problem;
  // The readers take counts and offsets from the record without testing them, so they may run only
  // on an entry that passed; a crash in one means the check let something through.
  if (ZXspr3CheckEntry(k.type, k.version, r, problem)) k.read(r);
  return 0;
}
