// The frame bracket of the Direct3D 7 back end: begin (scene, default state,
// debug view), end (the opaque batch, the deferred translucent records
// farthest first, end of scene), flush and restart.

#include "engine/debug/hooks.h"
#include "graphics/d3d7/dx7_backend.h"

namespace {

// Reopening a lost device is tried this often before the frame goes on
// without a scene.
constexpr int kReopenTries = 3;

}  // namespace

bool ZXdx7BeginScene() {
  for (int attempt = 0;; ++attempt) {
    if (ZXdx7.device == nullptr) return false;
    const PLddResult r = ZXdx7.device->beginScene();
    if (r != PLddSurfaceLost) return r == PLddOk;
    if (attempt == kReopenTries) break;
    if (!ZXdx7Reopen()) break;
  }
  ZXtrace("$$$ DX7: the device is lost and could not be opened again\n");
  return false;
}

void ZXdx7BeginFrame() {
  ZXdx7.inScene = 1;
  if (!ZXdx7BeginScene()) {
    ZXdx7.inScene = 0;
    return;
  }
  ZXdx7.inScene = 1;
  ZXdx7ResetState(true);
  PLd3dDevice* d = ZXdx7.device;
  ZXdx7RenderState& known = ZXdx7.deviceState;
  // The states a debug view sets count as the wanted ones, so that the
  // first apply of the frame leaves them as they are.
  switch (ZXrenderGetDebugView()) {
    case ZXdebugViewWireframe:
      d->setRenderState(PLrsFillMode, PLfillWireframe);
      d->setRenderState(PLrsZEnable, 0);
      known.zFunc = ZXdx7.wanted.zFunc, known.zWrite = ZXdx7.wanted.zWrite;
      break;
    case ZXdebugViewOverdraw:
      d->setRenderState(PLrsFillMode, PLfillSolid);
      d->setRenderState(PLrsAlphaBlendEnable, 1);
      d->setRenderState(PLrsDestBlend, ZXblendOne);
      d->setRenderState(PLrsSrcBlend, ZXblendSrcAlpha);
      known.srcBlend = ZXdx7.wanted.srcBlend, known.destBlend = ZXdx7.wanted.destBlend;
      break;
    default: d->setRenderState(PLrsFillMode, PLfillSolid); break;
  }
}

void ZXdx7EndFrame() {
  if (ZXdx7.device == nullptr) return;
  ZXdx7FlushBatch();
  ZXdx7DrawDeferred();
  if (ZXdx7.inScene) ZXdx7.device->endScene();
  ZXdx7.inScene = 0;
  ++ZXdx7.frame;
}

void ZXdx7Flush() {
  ZXdx7EndFrame();
  ZXdx7BeginFrame();
}

void ZXdx7RestartScene() {
  if (ZXdx7.device == nullptr) return;
  ZXdx7.device->endScene();
  ZXdx7.device->beginScene();
}
