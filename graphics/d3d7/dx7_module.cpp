// The back end's module state: its counters, engine variables, holders and
// its slot table.

#include <cstdlib>

#include "engine/script/engine_vars.h"
#include "engine/stats/counters.h"
#include "engine/stats/stat_log.h"
#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_enumerate.h"

// The one state object shared by the back end's sources; it is defined before g_moduleInit so that
// it exists when that constructor fills its holders.
ZXdx7Backend ZXdx7;

namespace {

// The handles and slots stay -1 until ModuleInit registers them during static initialisation.
i32 g_logTriangles = -1;
i32 g_logUploads = -1;
i32 g_logUsage = -1;
i32 g_logStateChanges = -1;
i32 g_logSizes = -1;
i32 g_texSizeSlot = -1;
i32 g_texBitsSlot = -1;

// Declared ahead because g_textureGraph takes the function in its constructor while the function
// itself adds to g_textureGraph.
void texturesGraph();

CStatCounter g_uploadGraph("TexUpload [k]", 0.0f, 1000.0f, 100);
CStatCounter g_stateGraph("State Changes", 0.0f, 1000.0f, 100);
CStatCounter g_triangleGraph("Triangles", 0.0f, 10000.0f, 100);
CStatCounter g_textureGraph("Textures [k]", 0.0f, 8000.0f, 100, texturesGraph);

// Turns the logged bytes into KiB: 2097152 bytes are shown as 2048.
void texturesGraph() { g_textureGraph.add(static_cast<f32>(ZXstatGet(g_logUsage)) / 1024.0f); }

// Lets go of what is still held at program exit, with the shared holder pointer cleared before the
// DirectDraw object is released.
void releaseHolders() {
  if (PLsurface* s = ZXsurfaceObject(&ZXdx7.front)) s->release();
  ZXdx7.front = {nullptr, ZXkindNone};
  if (ZXddHolder == &ZXdx7.dd) ZXddHolder = nullptr;
  ZXddRelease(&ZXdx7.dd);
}

// Its instance comes after ZXdx7 and the graphs, so within this source they are constructed before
// it runs.
struct ModuleInit {
  ModuleInit() {
    g_logTriangles = ZXstatRegister("DX7: triangles");
    g_logUploads = ZXstatRegister("DX7: texture uploads");
    g_logUsage = ZXstatRegister("DX7: texture useage");
    g_logStateChanges = ZXstatRegister("DX7: state changes");
    g_logSizes = ZXstatRegister("DX7: texture sizes");
    g_texSizeSlot = ZXvarRegister("render_tex_size");
    g_texBitsSlot = ZXvarRegister("render_tex_bits");
    ZXdx7.dd = {nullptr, ZXkindNone};
    ZXdx7.front = {nullptr, ZXkindNone};
    // Registered after ZXdx7 was constructed, so the function runs before any destructor of ZXdx7
    // and still finds the holders intact.
    std::atexit(releaseHolders);
  }
} g_moduleInit;

void doNothing() {}

}  // namespace

i32 ZXdx7TexSizeSlot() { return g_texSizeSlot; }
i32 ZXdx7TexBitsSlot() { return g_texBitsSlot; }

// The graph counts regardless, while the log entry is made only when logging is on.
void ZXdx7CountStateChange() {
  g_stateGraph.add(1.0f);
  if (ZXstatLogOn()) ZXstatAdd(g_logStateChanges, 1);
}

void ZXdx7CountTriangles(u32 triangles) {
  g_triangleGraph.add(static_cast<f32>(triangles));
  ZXstatAdd(g_logTriangles, static_cast<i32>(triangles));
}

void ZXdx7CountTextureUse(u32 id, u32 variant, u32 width, u32 height) {
  if (!ZXstatLogOn()) return;
  // Counts 2 bytes per texel whatever the real format is: 256x256 gives 131072 bytes. Variant 0 is
  // logged as 0x80000000.
  ZXstatSampleTimed(g_logUsage, static_cast<i32>(width * height * 2), id, variant == 0 ? 0x80000000u : variant);
  ZXstatSample(g_logSizes, width, height);
}

// Enters the upload as a use as well. The graph receives KiB at 2 bytes per texel, so a 256x256
// texture adds 128.
void ZXdx7CountTextureUpload(u32 id, u32 variant, u32 width, u32 height) {
  ZXdx7CountTextureUse(id, variant, width, height);
  g_uploadGraph.add(static_cast<f32>(width * height * 2) / 1024.0f);
  ZXstatSample(g_logUploads, width, height);
}

// Fills the table of one driver record, called by ZXdx7AddDevice once the record has a display
// mode. A new entry in the table has to be set here too.
void ZXdx7FillDriverTable(ZXrenderEntries& e) {
  e.openFullscreen = ZXdx7OpenFullscreen;
  e.openWindowed = ZXdx7OpenWindowed;
  e.getSize = ZXdx7GetSize;
  e.reactivate = ZXdx7Reactivate;
  e.close = ZXdx7Close;
  e.screenshot = ZXdx7Screenshot;
  e.clear = ZXdx7Clear;
  e.clearRect = ZXdx7ClearRect;
  e.isReady = ZXdx7IsReady;
  e.present = ZXdx7Present;
  e.beginFrame = ZXdx7BeginFrame;
  e.endFrame = ZXdx7EndFrame;
  e.draw2D = ZXdx7Draw2D;
  e.draw3D = ZXdx7Draw3D;
  e.setTexture = ZXdx7SetTexture;
  e.setGouraud = ZXdx7SetGouraud;
  e.setVertexAlpha = ZXdx7SetVertexAlpha;
  e.setBlend = ZXdx7SetBlend;
  e.setFogMode = ZXdx7SetFogMode;
  e.setFogColor = ZXdx7SetFogColor;
  e.setCull = ZXdx7SetCull;
  e.setSpecular = ZXdx7SetSpecular;
  e.setMipLevels = ZXdx7SetMipLevels;
  e.setZFunc = ZXdx7SetZFunc;
  e.setZWrite = ZXdx7SetZWrite;
  e.setTexAddress = ZXdx7SetTexAddress;
  e.setAlphaTest = ZXdx7SetAlphaTest;
  e.releaseTexture = ZXdx7ReleaseTexture;
  e.getScreenBuffer = ZXdx7GetScreenBuffer;
  e.getFrontBuffer = ZXdx7GetFrontBuffer;
  e.evictTextures = ZXdx7EvictTextures;
  e.flush = ZXdx7Flush;
  e.setTransMode = ZXdx7SetTransMode;
  e.batch2D = ZXdx7Batch2D;
  e.batch3D = ZXdx7Batch3D;
  e.setStageTexture = ZXdx7SetStageTexture;
  e.setStageAddress = ZXdx7SetStageAddress;
  e.isComboValid = ZXdx7IsComboValid;
  e.selectCombo = ZXdx7SelectCombo;
  e.hasGamma = ZXdx7HasGamma;
  e.getGamma = ZXdx7GetGamma;
  e.setGamma = ZXdx7SetGamma;
  e.setFilter = ZXdx7SetFilter;
  e.preloadTexture = ZXdx7PreloadTexture;
  e.restartScene = ZXdx7RestartScene;
  e.setKeepDevice = ZXdx7SetKeepDevice;
  // Slots without work in this back end get an empty function instead of null, so a call through
  // them has no effect.
  e.reserved13 = e.reserved23 = e.reserved27 = e.reserved30 = e.reserved31 = e.reserved32 = e.reserved33 =
      e.reserved34 = doNothing;
  e.setSoftMode = [](i32) {};
}
