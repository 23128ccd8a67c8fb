// The contact sheet of the game's content: every model of knallfix.bit drawn
// by the software driver at rest, each figure and monster in four pictures
// of its walk and one of a death under way, the overlays, the scenery seen from above.
// It writes one 24-bit TGA (tiles of 128 x 96 in rows by family) and a text
// file naming each tile's model.
//
//   contact_sheet <knallfix.bit> <sheet.tga>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/base.h"
#include "engine/script/classes/camera.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/classes/light.h"
#include "game/world/world.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/sprites/spr3_queries.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "graphics/xform_context.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/tga_image.h"

namespace {

constexpr int kTileW = 128, kTileH = 96, kColumns = 14;
constexpr u32 kWalk = 0xc89d04fe;

// How a tile looks at its model: framed from the front and above, straight
// on (overlays), or as the game's own scenes place it.
enum class View { model, overlay, backdrop, title, path, intro };

struct Tile {
  u32 model;
  f32 frame;
  f32 size;    // the extent the camera frames
  f32 pitch;   // degrees looking down
  View view;
  f32 centreX = 0, centreZ = 0, lift = 0.4f;
};

std::vector<std::vector<Tile>> rows() {
  std::vector<std::vector<Tile>> r;
  auto walker = [&](u32 id, u32 death) {
    f32 first = 0, last = 0;
    u32 flags = 0;
    std::vector<Tile> row = {{id, 0, 1.1f, 25, View::model}};
    if (ZXspr3GetSequence(id, kWalk, &first, &last, &flags))
      for (int k = 0; k < 4; ++k) row.push_back({id, first + (last - first) * k / 4, 1.1f, 25, View::model});
    // The death well under way (the spin ends out of sight).
    if (ZXspr3GetSequence(id, death, &first, &last, &flags))
      row.push_back({id, first + 0.6f * (last - first), 1.1f, 25, View::model});
    row.push_back({id + 0x30, 0, 1.1f, 25, View::model});
    return row;
  };
  // Figures, two a row (each: rest, four walk pictures, a death, low detail).
  for (u32 i = 0; i < 8; i += 2) {
    std::vector<Tile> a = walker(0xa000f000 + i, 0x5feda5ad), b = walker(0xa000f001 + i, 0xc6e4f417);
    a.insert(a.end(), b.begin(), b.end());
    r.push_back(a);
  }
  // Monsters.
  std::vector<u32> monsters = {0xa000f010, 0xa000f011, 0xa000f012, 0xa000f013, 0xa000f014};
  for (u32 k = 0xa000f016; k <= 0xa000f01f; ++k) monsters.push_back(k);
  for (size_t i = 0; i < monsters.size(); i += 2) {
    std::vector<Tile> a = walker(monsters[i], 0xb96806c6);
    if (i + 1 < monsters.size()) {
      std::vector<Tile> b = walker(monsters[i + 1], 0xb96806c6);
      a.insert(a.end(), b.begin(), b.end());
    }
    r.push_back(a);
  }
  // Items, crown and the kind-15 outcome; their icons.
  std::vector<Tile> items, icons;
  for (u32 k = 0; k < 14; ++k) items.push_back({0xa000fb10 + k, 0, 0.8f, 40, View::model});
  items.push_back({0xa000fb25, 0, 0.8f, 40, View::model});
  items.push_back({0xa0006051, 0, 0.8f, 40, View::model});
  for (u32 k = 0; k < 14; ++k) icons.push_back({0xa000fb40 + k, 0, 1.2f, 0, View::overlay});
  for (u32 id : {0xa000fb4eu, 0xa000fb4fu, 0xa000fb50u, 0xa000fb55u, 0xa0006081u}) icons.push_back({id, 0, 1.2f, 0, View::overlay});
  r.push_back(std::vector<Tile>(items.begin(), items.begin() + 12));
  r.push_back(std::vector<Tile>(items.begin() + 12, items.end()));
  r.push_back(std::vector<Tile>(icons.begin(), icons.begin() + 12));
  r.push_back(std::vector<Tile>(icons.begin() + 12, icons.end()));
  // Portraits, team bars, the highlight frame.
  std::vector<Tile> hud;
  for (u32 i = 0; i < 8; ++i) hud.push_back({0xa0006035 + i, 0, 0.48f, 0, View::overlay});
  for (u32 t = 0; t < 4; ++t) hud.push_back({0xa0006060 + t, 0, 1.2f, 0, View::overlay});
  r.push_back(hud);
  r.push_back({{0xa0006033, 0, 1.2f, 0, View::overlay}});
  // Gameplay objects.
  r.push_back({{0xa000fb00, 0, 0.9f, 30, View::model},      {0xa000fa0f, 0.15f, 1.4f, 30, View::model},
               {0xa000fa0f, 0.6f, 1.4f, 30, View::model},    {0xa000fa10, 0.3f, 2.0f, 50, View::model, 0.5f},
               {0xa000fa13, 0.5f, 5.0f, 60, View::model, 2.0f}, {0xa000fb21, 0, 1.2f, 35, View::model},
               {0xa000fb22, 0, 1.2f, 50, View::model},       {0xa000fb23, 0, 1.2f, 50, View::model},
               {0xa000fb24, 0, 3.2f, 50, View::model},       {0xa000fa20, 0, 1.2f, 40, View::model},
               {0xa000fb30, 0, 1.4f, 30, View::model},       {0xa000fb30, 100, 1.4f, 30, View::model}});
  r.push_back({{0xa0001020, 0, 0.6f, 30, View::model}, {0xa0001021, 0, 0.6f, 30, View::model},
               {0xa0006240, 0, 0.5f, 30, View::model}, {0xa0006241, 0, 0.5f, 30, View::model}, {0xa0006242, 0, 0.5f, 30, View::model}});
  // Each world: wall, block, ramp, debris, decorations, scenery.
  for (u32 w = 0; w < 4; ++w) {
    std::vector<Tile> row = {{0xa00051f1 + w * 0x100, 0, 1.3f, 35, View::model},
                             {0xa00051f0 + w * 0x100, 0, 1.3f, 35, View::model},
                             {0xa00051f2 + w * 0x100, 0, 1.3f, 35, View::model},
                             {0xa0006200 + w * 0x10, 0, 0.5f, 35, View::model}};
    for (u32 n = 0; n < 6; ++n) row.push_back({0xa0007000 + w * 0x100 + n, 0, n == 4 ? 2.6f : 1.4f, 30, View::model,
                                               n == 4 ? 0.5f : 0.0f, n == 4 ? -0.5f : 0.0f});
    row.push_back({0xa0005100 + w * 0x100, 0, 30, 60, View::model, 8.5f, 8.5f, 0});
    row.push_back({0xa000510f + w * 0x100 + 0x10, 0, 34, 60, View::model, 9.5f, 9.5f, 0});
    r.push_back(row);
  }
  // Scenes: title, camera path, backdrop, world intros, end.
  r.push_back({{0xa000fa21, 0.6f, 0, 0, View::title},     {0xa000fa21, 2.5f, 0, 0, View::title},
               {0xa000f008, 0.5f, 0, 0, View::path},      {0xa000f008, 3.9f, 0, 0, View::path},
               {0xa000fb60, 0.3f, 0, 0, View::backdrop},  {0xa000fb60, 3.0f, 0, 0, View::backdrop},
               {0xa000fc41, 2.4f, 0, 0, View::intro},     {0xa000fc42, 2.4f, 0, 0, View::intro},
               {0xa000fc43, 2.4f, 0, 0, View::intro},     {0xa000fc44, 2.4f, 0, 0, View::intro},
               {0xa000fc45, 2.4f, 0, 0, View::intro}});
  return r;
}

std::vector<ZS_object*> g_objects;

template <class T>
T* make(const ZS_class& cls) {
  T* o = static_cast<T*>(ZS_obj_create(cls));
  g_objects.push_back(o);
  return o;
}

void drawTile(const Tile& t) {
  for (ZS_object* o : g_objects) ZS_obj_delete(o);
  g_objects.clear();
  camera* c = make<camera>(camera_class());
  camera_init(c);
  c->halfWidth = 0.4f;  // the view's half size at distance 1
  c->halfHeight = 0.3f;
  c->far = 200;
  light* ambient = make<light>(light_class());
  light_init(ambient);
  ambient->data.kind = light_kindAmbientScaled;
  for (f32& v : ambient->data.colour1) v = 0.55f;
  light* sun = make<light>(light_class());
  light_init(sun);
  sun->data.kind = light_kindDirectional;
  sun->angle[0] = -50;
  sun->angle[1] = 30;
  for (f32& v : sun->data.colour2) v = 0.8f;
  base* b = make<base>(base_class());
  const f32 at[3] = {0, 0, 0};
  base_init(b, t.model, at, 0);
  b->frame = t.frame;
  switch (t.view) {
    case View::backdrop:  // before the menu camera
      b->position[2] = 1.5f;
      c->halfWidth = 1.333f;
      c->halfHeight = 1.0f;
      return;
    case View::title:  // at (0, 0, -10) before the scene camera at the origin
      b->position[2] = -10;
      c->halfWidth = 1.333f;
      c->halfHeight = 1.0f;
      return;
    case View::path: {  // the camera on the path the model carries
      ZXxformContext root;
      root.setIdentity();
      const i32 keys[2] = {0, 1};
      f32 p[6] = {};
      ZXspr3CalcCheck(t.model, t.frame, root, 2, keys, p, 0, nullptr);
      const f32 d[3] = {p[3] - p[0], p[4] - p[1], p[5] - p[2]};
      for (int a = 0; a < 3; ++a) c->position[a] = p[a];
      // As the title scene turns its camera: about y by the way's heading,
      // then about x by its pitch in the turned frame.
      const f32 ry = -std::atan2(d[0], d[2]);
      const f32 turnedZ = -std::sin(ry) * d[0] + std::cos(ry) * d[2];
      c->angle[1] = ry * 57.29578f;
      c->angle[0] = std::atan2(d[1], turnedZ) * 57.29578f;
      c->halfWidth = 1.333f;
      c->halfHeight = 1.0f;
      return;
    }
    case View::intro: {  // the world intro's camera, with figure 0 at a tenth of its size
      b->position[1] = 0.5f;
      c->position[1] = -0.3f;
      c->position[2] = -0.3f;
      c->angle[0] = 20;
      c->halfWidth = 1.333f;
      c->halfHeight = 1.0f;
      base* f = make<base>(base_class());
      base_init(f, 0xa000f000, at, 0);
      f->scale = 0.1f;
      f->angle[1] = 180;
      return;
    }
    case View::overlay:  // in the x-y plane, seen straight on
      c->position[2] = -t.size / (2 * 0.3f);
      return;
    case View::model: break;
  }
  b->angle[1] = 200;  // the figure's front, a little from the side
  const f32 pitch = t.pitch * 3.14159265f / 180;
  const f32 d = t.size / (2 * 0.3f) + t.size / 2;
  c->angle[0] = t.pitch;
  c->position[0] = t.centreX;
  c->position[1] = -t.lift * t.size - d * std::sin(pitch);
  c->position[2] = t.centreZ - d * std::cos(pitch);
  if (t.pitch >= 55) {  // boards seen from above, not turned
    b->angle[1] = 0;
  }
}

bool grab(kftest::TgaImage& sheet, int tx, int ty) {
  CXbuf* screen = ZXrenderGetScreenBuffer();
  if (!screen) return false;
  screen->lock();
  for (int y = 0; y < kTileH && y < static_cast<int>(screen->height); ++y)
    for (int x = 0; x < kTileW && x < static_cast<int>(screen->width); ++x) {
      u16 p;
      std::memcpy(&p, screen->pixels + static_cast<size_t>(y) * screen->pitch + 2 * x, 2);
      const u32 r = p >> 11, g = p >> 5 & 0x3F, bl = p & 0x1F;
      sheet.pixels[static_cast<size_t>(ty * kTileH + y) * sheet.width + tx * kTileW + x] =
          (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (bl << 3 | bl >> 2);
    }
  screen->unlock();
  delete screen;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: contact_sheet <knallfix.bit> <sheet.tga>\n");
    return 2;
  }
  kftest::resetResources(64u << 20);
  ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
  ZXbitScan(argv[1]);
  PLtestClockInstall();
  ZXrenderDriversFree();
  if (!ZXswrRegister()) return 1;
  PLwindow* window = PLwindowCreate("contact sheet", PLdefWindowProc);
  if (!window || !ZXrenderSetModeWindowed(window, ZXrenderDriverCount() - 1, kTileW, kTileH, ZXrenderOpenZBuffer))
    return 1;
  ZS_obj_create(initexit_class());
  ZS_obj_create(world_class());
  ZXrenderFrame();
  PLtestClockAdvance(10200.0);  // past the version caption

  const std::vector<std::vector<Tile>> layout = rows();
  kftest::TgaImage sheet;
  sheet.width = kColumns * kTileW;
  sheet.height = static_cast<int>(layout.size()) * kTileH;
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, 0x202020);
  std::string names;
  for (size_t ry = 0; ry < layout.size(); ++ry) {
    names += "row " + std::to_string(ry) + ":";
    for (size_t rx = 0; rx < layout[ry].size() && rx < kColumns; ++rx) {
      const Tile& t = layout[ry][rx];
      char id[32];
      std::snprintf(id, sizeof id, " %08x@%.2f", t.model, t.frame);
      names += id;
      if (!ZXbitExists(t.model, 0)) continue;
      drawTile(t);
      ZXrenderFrame();
      PLtestClockAdvance(100.0);
      ZXrenderFrame();
      if (!grab(sheet, static_cast<int>(rx), static_cast<int>(ry))) return 1;
    }
    names += "\n";
  }
  kftest::writeFile(argv[2], kftest::tgaBytes(sheet));
  kftest::writeFile(std::string(argv[2]) + ".txt", names);
  ZS_obj_delete_all();
  ZXrenderShutdown();
  PLwindowDestroy(window);
  return 0;
}
