// The render-state shadow of the Direct3D 7 back end: the setters change the
// wanted state; the apply step sends the device only what differs from what
// it has.

#include <cstdlib>
#include <cstring>

#include "engine/debug/hooks.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_texture_cache.h"

namespace {

constexpr u32 kBlendZero = ZXblendZero;
constexpr u32 kBlendOne = ZXblendOne;
constexpr u32 kFogBlack = 0xFF000000;
constexpr u32 kComboTexture = 0x10010000;
constexpr u8 kUnknownByte = 0xAA;
// The alpha test of keyed textures: texels of alpha 0x20 and above are drawn.
constexpr i32 kKeyAlphaRef = 0x1F;

ZXdx7RenderState& wanted() { return ZXdx7.wanted; }

bool debugView() { return ZXrenderGetDebugView() != ZXdebugViewNormal; }

// The setters write the wanted state through this, so dirty is raised only by a real change and
// setting the same value again causes no new apply.
template <class T>
void change(T& field, T value) {
  if (field == value) return;
  field = value;
  ZXdx7.dirty = 1;
}

// For changes made by the apply step, which are counted; ZXdx7ResetState talks to the device
// directly and its calls are not.
void send(u32 state, u32 value) {
  ZXdx7.device->setRenderState(state, value);
  ZXdx7CountStateChange();
}

void sendStage(u32 stage, u32 type, u32 value) {
  ZXdx7.device->setTextureStageState(stage, type, value);
  ZXdx7CountStateChange();
}

// Puts the stages back to texture times diffuse with stage 1 off. ZXdx7SetTexture,
// ZXdx7SetVertexAlpha and ZXdx7SetTexAddress call it, so each of them ends a combo; a combo must
// be selected after them.
void standardStages() {
  ZXdx7RenderState& w = wanted();
  change(w.colourOp[0], PLtopModulate);
  change(w.colourArg1[0], PLtaTexture);
  change(w.colourArg2[0], PLtaDiffuse);
  change(w.colourOp[1], PLtopDisable);
  change(w.alphaArg1[0], PLtaTexture);
  change(w.alphaArg2[0], PLtaDiffuse);
  change(w.alphaOp[0], w.vertexAlpha ? PLtopModulate : PLtopSelectArg1);
  change(w.alphaOp[1], PLtopDisable);
}

ZXdx7RenderState defaultState() {
  ZXdx7RenderState s = {};
  for (int i = 0; i < 2; ++i) {
    s.colourOp[i] = i == 0 ? PLtopModulate : PLtopDisable;
    s.colourArg1[i] = PLtaTexture;
    s.colourArg2[i] = PLtaDiffuse;
    s.alphaOp[i] = i == 0 ? PLtopModulate : PLtopDisable;
    s.alphaArg1[i] = PLtaTexture;
    s.alphaArg2[i] = PLtaDiffuse;
    s.address[i] = PLaddressWrap;
  }
  s.srcBlend = kBlendOne;
  s.destBlend = kBlendZero;
  // Read from the current capabilities, so these must be up to date before a reset. Without a
  // z-buffer the pair becomes always and no write, for which the apply step turns z off.
  const bool z = ZXrenderGetCaps()->zBuffer != 0;
  s.zFunc = z ? ZXcmpLessEqual : ZXcmpAlways;
  s.zWrite = z ? 1 : 0;
  s.specular = 1;
  s.cull = 0;
  s.gouraud = 1;
  s.fog = 0;
  s.alphaFunc = ZXcmpGreater;
  // A negative reference means that the alpha test is off.
  s.alphaRef = -1;
  s.fogColour = kFogBlack;
  s.vertexAlpha = 1;
  return s;
}

// With this pair the z-buffer neither rejects nor records a pixel, so z can be disabled
// altogether.
bool alwaysNoWrite(u32 func, u8 write) { return func == static_cast<u32>(ZXcmpAlways) && !write; }

}  // namespace

// The levels build on each other: the steps from 0 up to the level run in order and later ones
// override earlier ones. Level 3 sets points, then linear on stage 0, linear on stage 1 and linear
// mipmaps on stage 0. Level 5 makes stage 0 anisotropic and takes stage 1 back to points. A
// negative level sends nothing, and one above 9 counts as 9.
void ZXdx7ApplyFilterLevel(PLd3dDevice* d, i32 level) {
  if (level > 9) level = 9;
  auto both = [&](u32 stage, u32 filter) {
    d->setTextureStageState(stage, PLtssMinFilter, filter);
    // Magnification has its own constant for anisotropic filtering; the other filters use the same
    // value for both.
    d->setTextureStageState(stage, PLtssMagFilter, filter == PLfilterAnisotropic ? PLmagAnisotropic : filter);
  };
  auto mip = [&](u32 stage, u32 filter) { d->setTextureStageState(stage, PLtssMipFilter, filter); };
  auto aniso = [&](u32 stage, u32 n) { d->setTextureStageState(stage, PLtssMaxAnisotropy, n); };
  for (i32 i = 0; i <= level; ++i) {
    switch (i) {
      case 0: both(0, PLfilterPoint), mip(0, PLmipPoint), both(1, PLfilterPoint), mip(1, PLmipPoint); break;
      case 1: both(0, PLfilterLinearSample); break;
      case 2: both(1, PLfilterLinearSample); break;
      case 3: mip(0, PLmipLinear); break;
      case 4: mip(1, PLmipLinear); break;
      case 5:
        both(0, PLfilterAnisotropic), aniso(0, 2), mip(0, PLmipPoint);
        both(1, PLfilterPoint), mip(1, PLmipPoint);
        break;
      case 6: mip(0, PLmipLinear); break;
      case 7: both(1, PLfilterLinearSample), mip(1, PLmipLinear); break;
      case 8: aniso(0, 4), both(1, PLfilterAnisotropic), aniso(1, 2), mip(1, PLmipPoint); break;
      case 9: aniso(1, 4), mip(1, PLmipLinear); break;
      default: break;
    }
  }
}

// Without force only the shadow is reset and nothing is sent; with force the states that the apply
// step does not handle are sent as well.
void ZXdx7ResetState(bool force) {
  ZXdx7.wanted = defaultState();
  // Fills the shadow with a pattern that the default state does not contain, so that the next
  // apply sees those fields as different and sends them.
  std::memset(&ZXdx7.deviceState, kUnknownByte, sizeof ZXdx7.deviceState);
  // The alpha test is known to be off: a new device starts so, and a forced
  // reset switches it off, so that no frame inherits the last one's test.
  ZXdx7.deviceState.alphaRef = -1;
  ZXdx7.dirty = 1;
  if (!force || ZXdx7.device == nullptr) return;
  PLd3dDevice* d = ZXdx7.device;
  d->setRenderState(PLrsTexturePerspective, 1);
  d->setRenderState(PLrsDitherEnable, 1);
  d->setRenderState(PLrsLighting, 0);
  d->setRenderState(PLrsColorKeyEnable, 0);
  // Z must be enabled here. The apply step enables it only when the shadow holds the always and no
  // write pair, and a shadow just filled with the pattern does not.
  if (ZXdx7.wanted.zWrite) {
    d->setRenderState(PLrsZEnable, ZXdx7.zEnableValue);
    d->setRenderState(PLrsZFunc, ZXdx7.wanted.zFunc);
    d->setRenderState(PLrsZWriteEnable, 1);
  } else {
    d->setRenderState(PLrsZEnable, 0);
    d->setRenderState(PLrsZFunc, ZXcmpAlways);
    d->setRenderState(PLrsZWriteEnable, 0);
  }
  // The alpha test starts every frame off, whatever the last frame left.
  d->setRenderState(PLrsAlphaTestEnable, 0);
  if (ZXrenderGetCaps()->hardware && ZXdx7.filterLevel >= 0) ZXdx7ApplyFilterLevel(d, ZXdx7.filterLevel);
  for (u32 stage = 0; stage < 2; ++stage) {
    d->setTextureStageState(stage, PLtssMipMapLodBias, 0);
    d->setTextureStageState(stage, PLtssMaxMipLevel, 0);
    // Each stage reads the texture coordinate set of its own number.
    d->setTextureStageState(stage, PLtssTexCoordIndex, stage);
  }
}

void ZXdx7ApplyStates(const ZXdx7RenderState& w) {
  if (ZXdx7.device == nullptr) return;
  // Queued triangles belong to the state the device has now, so they are drawn before any of it
  // changes.
  ZXdx7FlushBatch();
  ZXdx7.dirty = 0;
  ZXdx7.deviceVertexAlpha = w.vertexAlpha;
  ZXdx7RenderState& d = ZXdx7.deviceState;
  // A copy, because the alpha test for keyed textures is added below and must not enter the
  // caller's wanted state.
  ZXdx7RenderState r = w;
  for (u32 s = 0; s < 2; ++s) {
    if (r.colourOp[s] != d.colourOp[s]) sendStage(s, PLtssColorOp, r.colourOp[s]);
    if (r.colourArg1[s] != d.colourArg1[s]) sendStage(s, PLtssColorArg1, r.colourArg1[s]);
    if (r.colourArg2[s] != d.colourArg2[s]) sendStage(s, PLtssColorArg2, r.colourArg2[s]);
    if (r.alphaOp[s] != d.alphaOp[s]) sendStage(s, PLtssAlphaOp, r.alphaOp[s]);
    if (r.alphaArg1[s] != d.alphaArg1[s]) sendStage(s, PLtssAlphaArg1, r.alphaArg1[s]);
    if (r.alphaArg2[s] != d.alphaArg2[s]) sendStage(s, PLtssAlphaArg2, r.alphaArg2[s]);
    if (r.address[s] != d.address[s]) sendStage(s, PLtssAddress, r.address[s]);
    // Id and variant name a texture together, so a change of either one fetches and binds it
    // again.
    if (r.textureId[s] != d.textureId[s] || r.variant[s] != d.variant[s]) {
      ZXdx7.device->setTexture(s, ZXdx7GetTexture(r.textureId[s], r.variant[s], nullptr));
      ZXdx7CountStateChange();
    }
  }
  // A keyed texture's transparent texels carry alpha 0 (alpha pairs: below
  // 0x20). Unless the caller tests alpha itself, the alpha test drops them,
  // as the software driver leaves the pixels below them alone.
  const ZXtexCacheEntry* texture = ZXdx7FindCached(r.textureId[0], r.variant[0]);
  if (r.alphaRef < 0 && texture && texture->keyed) {
    r.alphaFunc = ZXcmpGreater;
    r.alphaRef = kKeyAlphaRef;
  }
  if (r.srcBlend != d.srcBlend || r.destBlend != d.destBlend) {
    const bool opaque = r.srcBlend == kBlendOne && r.destBlend == kBlendZero;
    // A factor above 13 is the fill pattern of a reset, so the device's blending is unknown.
    // Blending is switched on when coming from opaque or unknown; between two blended states only
    // the factors are sent.
    const bool wasOpaqueOrUnknown = (d.srcBlend == kBlendOne && d.destBlend == kBlendZero) ||
                                    d.srcBlend > 13 || d.destBlend > 13;
    if (opaque) send(PLrsAlphaBlendEnable, 0);
    else if (wasOpaqueOrUnknown) send(PLrsAlphaBlendEnable, 1);
    if (r.srcBlend != d.srcBlend) send(PLrsSrcBlend, r.srcBlend);
    if (r.destBlend != d.destBlend) {
      const u32 oldDest = d.destBlend;
      send(PLrsDestBlend, r.destBlend);
      // Additive geometry fogs towards black; back to the fog colour after it.
      if (r.destBlend == kBlendOne && r.fogColour != kFogBlack) {
        send(PLrsFogColor, kFogBlack);
        d.fogColour = kFogBlack;
      } else if (oldDest == kBlendOne && d.fogColour != kFogBlack) {
        send(PLrsFogColor, r.fogColour);
        d.fogColour = r.fogColour;
      }
    }
  }
  if (r.cull != d.cull) send(PLrsCullMode, r.cull ? PLcullClockwise : PLcullNone);
  if (r.gouraud != d.gouraud) send(PLrsShadeMode, r.gouraud ? PLshadeGouraud : PLshadeFlat);
  // Going from less-or-equal with write to always without write sends z enable 0, and going back
  // sends zEnableValue again. The function and write flag are sent in both cases, so they stay in
  // step with the shadow.
  if (r.zFunc != d.zFunc || r.zWrite != d.zWrite) {
    if (alwaysNoWrite(r.zFunc, r.zWrite)) send(PLrsZEnable, 0);
    else if (alwaysNoWrite(d.zFunc, d.zWrite)) send(PLrsZEnable, ZXdx7.zEnableValue);
    if (r.zFunc != d.zFunc) send(PLrsZFunc, r.zFunc);
    if (r.zWrite != d.zWrite) send(PLrsZWriteEnable, r.zWrite);
  }
  if (r.specular != d.specular) send(PLrsSpecularEnable, r.specular);
  if (r.alphaRef != d.alphaRef) {
    const bool on = r.alphaRef >= 0;
    // The enable is sent only when the sign of the reference changes, so going from one reference
    // to another sends just the new value.
    if (on != (d.alphaRef >= 0)) send(PLrsAlphaTestEnable, on);
    // The reference is scaled by 256: 0x1F goes out as 0x1F00.
    if (on) send(PLrsAlphaRef, static_cast<u32>(r.alphaRef) * 256);
  }
  if (r.alphaFunc != d.alphaFunc) send(PLrsAlphaFunc, r.alphaFunc);
  if (r.fog != d.fog) send(PLrsFogEnable, r.fog);
  if (r.fogColour != d.fogColour && r.destBlend != kBlendOne) send(PLrsFogColor, r.fogColour);
  // Under additive blending the wanted fog colour is held back, so the shadow keeps what the
  // device really has. With red fog the device and shadow stay black, and the next apply that is
  // not additive sees the difference and sends the red.
  const u32 keptFog = (r.fogColour != d.fogColour && r.destBlend == kBlendOne) ? d.fogColour : r.fogColour;
  // Stores the adjusted copy. After a keyed texture the shadow holds reference 0x1F, so a
  // following plain texture with reference -1 differs and switches the test off.
  d = r;
  d.fogColour = keptFog;
}

void ZXdx7SetTexture(u32 id, u32 variant) {
  standardStages();
  // In a debug view the stages are still reset but the texture stays as it was.
  if (debugView()) return;
  change(wanted().textureId[0], id);
  change(wanted().variant[0], variant);
}

// Unlike ZXdx7SetTexture it leaves the stage operations alone, so textures can be bound to a
// selected combo. The state holds two stages, hence the range check.
void ZXdx7SetStageTexture(i32 stage, u32 id, u32 variant) {
  if (debugView() || stage < 0 || stage > 1) return;
  change(wanted().textureId[stage], id);
  change(wanted().variant[stage], variant);
}

void ZXdx7SetGouraud(u8 on) { change(wanted().gouraud, on); }

void ZXdx7SetVertexAlpha(u8 on) {
  // Still works with the old vertexAlpha, so the alpha operation has to be set for the new value
  // after it.
  standardStages();
  change(wanted().alphaOp[0], on ? PLtopModulate : PLtopSelectArg1);
  change(wanted().vertexAlpha, on);
}

void ZXdx7SetBlend(i32 source, i32 destination) {
  // Keeps the blending that ZXdx7BeginFrame set up for a debug view.
  if (debugView()) return;
  change(wanted().srcBlend, static_cast<u32>(source));
  change(wanted().destBlend, static_cast<u32>(destination));
}

// Mode 2 alone switches fog on; other values switch it off.
void ZXdx7SetFogMode(i32 mode) { change(wanted().fog, static_cast<u8>(mode == 2)); }

// Keeps the low 8 bits of each channel and sets alpha to 0xFF: 255, 128, 0 becomes 0xFFFF8000, and
// 256 wraps to 0.
void ZXdx7SetFogColor(i32 red, i32 green, i32 blue) {
  change(wanted().fogColour, kFogBlack | static_cast<u32>(red & 0xFF) << 16 | static_cast<u32>(green & 0xFF) << 8 |
                                 static_cast<u32>(blue & 0xFF));
}

void ZXdx7SetCull(u8 on) { change(wanted().cull, on); }

void ZXdx7SetSpecular(u8 on) { change(wanted().specular, static_cast<u8>(on != 0)); }

void ZXdx7SetZFunc(i32 compare) {
  if (!debugView()) change(wanted().zFunc, static_cast<u32>(compare));
}

void ZXdx7SetZWrite(u8 on) {
  if (!debugView()) change(wanted().zWrite, on);
}

// Modes other than 0 and 1 leave the address mode as it is, though the stages are reset all the
// same.
void ZXdx7SetTexAddress(i32 mode) {
  standardStages();
  if (mode == 0) change(wanted().address[0], PLaddressWrap);
  if (mode == 1) change(wanted().address[0], PLaddressClamp);
}

void ZXdx7SetStageAddress(i32 stage, i32 mode) {
  if (stage < 0 || stage > 1) return;
  if (mode == 0) change(wanted().address[stage], PLaddressWrap);
  if (mode == 1) change(wanted().address[stage], PLaddressClamp);
}

// A negative reference turns the caller's test off, and a keyed texture on stage 0 then gets the
// test that the apply step supplies.
void ZXdx7SetAlphaTest(i32 compare, i32 reference) {
  change(wanted().alphaFunc, static_cast<u32>(compare));
  change(wanted().alphaRef, reference);
}

void ZXdx7SetTransMode(i32 mode) { ZXdx7.transMode = mode; }

// Only stored: the device gets it at the next forced reset, normally at the start of a frame. A
// negative level makes that reset leave the filters alone.
void ZXdx7SetFilter(i32 level) { ZXdx7.filterLevel = level; }

// Sets the stages for one of three combinations and ignores other numbers. Combo 2 uses stage 0
// alone, as texture times diffuse doubled. Combos 0 and 1 add diffuse to the first texture and
// multiply the sum by the second, doubled for combo 1.
void ZXdx7SetCombo(i32 n, bool withTextures) {
  if (n < 0 || n > 2) return;
  ZXdx7RenderState& w = wanted();
  auto colour = [&](int s, u32 op, u32 a1, u32 a2) {
    change(w.colourOp[s], op), change(w.colourArg1[s], a1), change(w.colourArg2[s], a2);
  };
  auto alpha = [&](int s, u32 op, u32 a1, u32 a2) {
    change(w.alphaOp[s], op), change(w.alphaArg1[s], a1), change(w.alphaArg2[s], a2);
  };
  if (n == 2) {
    colour(0, PLtopModulate2x, PLtaTexture, PLtaDiffuse);
    // Passing the current arguments back leaves them unchanged; they have no effect on a disabled
    // stage.
    colour(1, PLtopDisable, w.colourArg1[1], w.colourArg2[1]);
    alpha(0, PLtopSelectArg1, PLtaTexture, w.alphaArg2[0]);
    alpha(1, PLtopDisable, w.alphaArg1[1], w.alphaArg2[1]);
  } else {
    colour(0, PLtopAdd, PLtaTexture, PLtaDiffuse);
    colour(1, n == 0 ? PLtopModulate : PLtopModulate2x, PLtaTexture, PLtaCurrent);
    alpha(0, PLtopSelectArg1, PLtaTexture, w.alphaArg2[0]);
    // Takes the second texture's alpha times the vertex alpha; the alpha chosen in stage 0 is not
    // used further.
    alpha(1, PLtopModulate, PLtaTexture, PLtaDiffuse);
  }
  if (withTextures && !debugView()) {
    ZXdx7SetStageTexture(0, kComboTexture, 0);
    if (n == 2) ZXdx7SetStageTexture(1, 0, 0);
    else ZXdx7SetStageTexture(1, kComboTexture, 0);
  }
}

void ZXdx7SelectCombo(i32 n) { ZXdx7SetCombo(n, false); }

// Asks the device once per combo and keeps the verdict in comboVerdict. The test runs through the
// wanted state and leaves the combo there, so a caller that draws next must set its own stages.
bool ZXdx7IsComboValid(i32 n) {
  if (n < 0 || n > 2) return false;
  u8& verdict = ZXdx7.comboVerdict[n];
  if (verdict != ZXcomboUnknown) return verdict == ZXcomboValid;
  const char* options = std::getenv("ZXOPTIONS");
  if (options && std::strstr(options, "nomultitex")) {
    verdict = ZXcomboInvalid;
    return false;
  }
  // No verdict is stored without a device, so a later call can still test the combo.
  if (ZXdx7.device == nullptr) return false;
  // Outside a frame the test opens its own scene with a full reset and closes it again; inside a
  // frame the running scene is used.
  const bool outside = !ZXdx7.inScene;
  if (outside) {
    ZXdx7.device->beginScene();
    ZXdx7ResetState(true);
  }
  ZXdx7SetCombo(n, true);
  // validateDevice judges what the device currently has, so the combo must have been sent before.
  ZXdx7ApplyStates(ZXdx7.wanted);
  u32 passes = 0;
  const PLddResult result = ZXdx7.device->validateDevice(&passes);
  verdict = result == PLddOk ? ZXcomboValid : ZXcomboInvalid;
  if (outside) ZXdx7.device->endScene();
  if (verdict != ZXcomboValid) {
    ZXtrace("state %i: invalid [", n);
    ZXtrace("%i/%x]\n", static_cast<int>(passes), static_cast<unsigned>(result));
  }
  return verdict == ZXcomboValid;
}
