// The in-game display drawn by the real frame render through the software
// driver: a single-player display (portrait, item icon, heart, score, lives
// and the round time) and a four-player Team-Match display (portraits with
// team bars, scores, a dead player's empty icons). The images are cubes of
// our own writer in plain colours under the display's ids; the texts are the
// game's fonts. Each frame is compared with its stored reference image
// (tests/reference/, 24-bit TGA), which KF_UPDATE_REFERENCES=1 writes anew.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/resources/archives.h"
#include "engine/resources/providers.h"
#include "engine/script/classes/initexit.h"
#include "engine/script/shared_ops.h"
#include "game/arena/arena.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_figure.h"
#include "game/hud/hud_marker.h"
#include "game/hud/hud_player.h"
#include "game/hud/hud_timer.h"
#include "game/world/player_record.h"
#include "game/world/world.h"
#include "graphics/entries/load_hook.h"
#include "graphics/render/render_driver.h"
#include "graphics/scene/scene_pass.h"
#include "graphics/software/software_driver.h"
#include "graphics/surfaces/pixel_buffer.h"
#include "platform/system/clock.h"
#include "platform/video/messages.h"
#include "tests/game_frames.h"
#include "tests/model_fixtures.h"
#include "tests/support/resource_test_env.h"
#include "tests/support/tga_image.h"

namespace {

constexpr i32 kScreenW = 640, kScreenH = 480;
constexpr int kChannelTolerance = 12;
constexpr size_t kPixelsAllowedApart = kScreenW * kScreenH / 500;
constexpr u32 kHeart = 0xa000fb46, kKick = 0xa000fb45;

// A flat tile (a cube pressed thin along the view) of one plain colour,
// shining by itself.
bitpack::Entry colouredCube(u32 id, f32 r, f32 g, f32 b) {
  bitpack::Object3D cube = kftest::cubeModel();
  for (auto& p : cube.levels[0].frames[0].positions) p[2] *= 0.02f;
  cube.materials[0].emissive = {r, g, b};
  cube.materials[0].ambient = {0, 0, 0};
  cube.materials[0].diffuse = {0, 0, 0};
  return kftest::objectEntry(id, cube);
}

// A figure with the player figure's fields; its frame refreshes the display.
void perFrame(player_figure* self) { updatePlayerHud(self); }
i32 specialBits(player_figure* self, i32* bits) { return *bits = self->hasKick ? 4 : 0; }
const ZS_class& hudFigureClass() {
  static const ZS_class cls("hud_reference_figure", sizeof(player_figure), 1, &player_figure_class(),
                            {{ZS_slotMain, ZS_fn<perFrame>()},
                             {player_figure_slotSpecialItemBits, ZS_fn<specialBits>()}});
  return cls;
}

class HudReference : public ::testing::Test {
 protected:
  void SetUp() override {
    kftest::resetResources(8u << 20);
    ZXbitAddProvider(ZXspr3LoadHookPriority, ZXspr3LoadHook);
    bitpack::Archive archive;
    for (u32 i = 0; i < 8; ++i)  // portraits: a colour per figure
      archive.entries.push_back(colouredCube(hud_player_imageBase + i, 0.2f + 0.1f * i, 0.8f - 0.1f * i, 0.5f));
    archive.entries.push_back(colouredCube(kHeart, 1.0f, 0.1f, 0.2f));
    archive.entries.push_back(colouredCube(kKick, 0.2f, 0.4f, 1.0f));
    archive.entries.push_back(colouredCube(hud_marker_imageBase + 0, 1.0f, 0.9f, 0.1f));
    archive.entries.push_back(colouredCube(hud_marker_imageBase + 1, 0.1f, 0.9f, 1.0f));
    folder.writeArchive("hud.bit", archive);
    ZXbitScan("hud.bit");
    ZXbitScan(KF_BINARY_DIR "/knallfix.bit");
    PLtestClockInstall();
    ZXrenderDriversFree();
    ASSERT_TRUE(ZXswrRegister());
    u32 w = 0, h = 0;
    i32 mode = 0;
    while (ZXrenderGetModeSize(0, mode, &w, &h) && !(w == kScreenW && h == kScreenH)) ++mode;
    ASSERT_EQ(w, static_cast<u32>(kScreenW));
    window = PLwindowCreate("hud test", PLdefWindowProc);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ZXrenderSetMode(window, 0, mode, ZXrenderOpenZBuffer));

    ZS_obj_create(initexit_class());
    world_ = static_cast<world*>(ZS_obj_create(world_class()));
    arena_ = static_cast<arena*>(ZS_obj_create(arena_class()));
    arena_->width = arena_->height = 17;
    ZS_objref_assign(&world_->arena, arena_);
  }
  void TearDown() override {
    ZS_obj_delete_all();
    ZXrenderShutdown();
    PLwindowDestroy(window);
    ZXrenderDriversFree();
    ZXbitReset();
    PLtestClockRemove();
  }

  player_figure* figure(i32 index, i32 figureIndex, i32 score) {
    player_record& r = player_append();
    r.lives = 3;
    r.team = index % 2;
    player_figure* f = static_cast<player_figure*>(ZS_obj_create(hudFigureClass()));
    f->playerIndex = index;
    f->model = player_figure_modelBase + static_cast<u32>(figureIndex);
    f->score = score;
    ZS_slotAs<void(ZS_object*)>(f, player_figure_slotCreateHud)(f);
    return f;
  }

  // A logic step and the frame drawn after it, past the version caption.
  kftest::TgaImage frame() {
    frames.step();
    ZXrenderFrame();
    PLtestClockAdvance(20000);
    ZXrenderFrame();
    kftest::TgaImage image;
    CXbuf* screen = ZXrenderGetScreenBuffer();
    if (!screen) return image;
    screen->lock();
    image.width = screen->width;
    image.height = screen->height;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        u16 p;
        std::memcpy(&p, screen->pixels + static_cast<size_t>(y) * screen->pitch + 2 * x, 2);
        const u32 r = p >> 11, g = p >> 5 & 0x3F, b = p & 0x1F;
        image.pixels.push_back((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
      }
    screen->unlock();
    delete screen;
    return image;
  }

  void compare(const kftest::TgaImage& image, const char* name) {
    ASSERT_EQ(image.width, kScreenW);
    const std::string path = std::string(KF_SOURCE_DIR) + "/tests/reference/" + name;
    if (const char* update = std::getenv("KF_UPDATE_REFERENCES"); update && std::string(update) == "1") {
      kftest::writeFile(path, kftest::tgaBytes(image));
      return;
    }
    const kftest::TgaImage reference = kftest::readTga(kftest::readFile(path));
    ASSERT_EQ(reference.width, kScreenW) << path << " is missing or not a 24-bit TGA";
    const size_t apart = kftest::pixelsApart(image, reference, kChannelTolerance);
    if (apart > kPixelsAllowedApart)
      kftest::writeFile(std::string(KF_BINARY_DIR) + "/tests/" + name, kftest::tgaBytes(image));
    EXPECT_LE(apart, kPixelsAllowedApart) << name << " (what was drawn is in the build's tests folder)";
  }

  // Pixels of the image that are not black.
  static size_t lit(const kftest::TgaImage& image) {
    size_t n = 0;
    for (u32 p : image.pixels) n += p != 0;
    return n;
  }

  kftest::ArchiveFolder folder;
  PLwindow* window = nullptr;
  world* world_ = nullptr;
  arena* arena_ = nullptr;
  kftest::GameFrames frames;
};

TEST_F(HudReference, SinglePlayer) {
  world_->gameType = world_gameSingle;
  player_figure* f = figure(0, 3, 1234);
  f->hearts = 1;
  f->hasKick = 1;
  arena_->roundTimeLeft = 299.6f;
  hud_timer* timer = static_cast<hud_timer*>(ZS_obj_create(hud_timer_class()));
  hud_timer_init(timer, arena_);
  const kftest::TgaImage image = frame();
  EXPECT_GT(lit(image), 2000u) << "portrait, icons and texts are drawn";
  compare(image, "hud_single.tga");
}

TEST_F(HudReference, FourPlayersInTeamMatch) {
  world_->gameType = world_gameLocal;
  world_->mpMode = 2;
  const i32 scores[4] = {7, 120, 3456, 0};
  player_figure* figures[4];
  for (i32 i = 0; i < 4; ++i) figures[i] = figure(i, i * 2, scores[i]);
  figures[1]->hearts = 2;
  figures[3]->hearts = 1;
  figures[3]->outOfPlay = 1;  // out of the round: no icons, no counter
  const kftest::TgaImage image = frame();
  EXPECT_GT(lit(image), 2000u);
  compare(image, "hud_four_players.tga");
}

}  // namespace
