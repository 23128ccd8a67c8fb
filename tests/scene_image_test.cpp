// A model of the game's archive drawn by the scene pass in a test world, as
// the real game program draws it, through the software driver and through the
// OpenGL device, each against a reference image of our own: the screenshot of
// a run with that driver, checked by eye (tests/reference/wall_scene.tga and
// wall_scene_opengl.tga). After a change that is meant to alter the picture,
// KF_UPDATE_REFERENCES=1 writes the new screenshots over the references.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/resource_test_env.h"

namespace {

struct Image {
  int width = 0, height = 0;
  std::vector<u32> pixels;  // 0xRRGGBB, top row first
};

// Our screenshots: uncompressed or run-length-encoded 24-bit TGA, rows bottom first.
bool readTga(const std::string& bytes, Image& out) {
  const auto* b = reinterpret_cast<const u8*>(bytes.data());
  if (bytes.size() < 18 || b[16] != 24 || (b[2] != 2 && b[2] != 10)) return false;
  out.width = b[12] | b[13] << 8;
  out.height = b[14] | b[15] << 8;
  const size_t count = size_t(out.width) * out.height;
  std::vector<u32> read;
  size_t at = 18 + b[0];
  auto pixel = [&](size_t i) { return u32{b[i + 2]} << 16 | u32{b[i + 1]} << 8 | b[i]; };
  while (read.size() < count) {
    size_t n = 1;
    bool run = false;
    if (b[2] == 10) {
      if (at >= bytes.size()) return false;
      run = b[at] & 0x80;
      n = (b[at] & 0x7F) + 1u;
      ++at;
    }
    for (size_t k = 0; k < n && read.size() < count; ++k) {
      if (at + 3 > bytes.size()) return false;
      read.push_back(pixel(at));
      if (!run) at += 3;
    }
    if (run) at += 3;
  }
  out.pixels.assign(count, 0);
  const bool topFirst = b[17] & 0x20;
  for (int y = 0; y < out.height; ++y)
    std::copy_n(read.begin() + size_t(topFirst ? y : out.height - 1 - y) * out.width, out.width,
                out.pixels.begin() + size_t(y) * out.width);
  return true;
}

struct SceneDriver {
  const char* test;
  const char* defaultId;  // the stored default choice: the id with '-' for '/'
  const char* id;         // what the start-up stores as "Renderer"
  const char* reference;
};
const SceneDriver kSceneDrivers[] = {
    {"SoftwareDriver", "KF3", "KF3", "wall_scene"},
    {"OpenGlDevice", "display-OpenGL HAL", "display/OpenGL HAL", "wall_scene_opengl"},
};

class SceneImage : public testing::TestWithParam<SceneDriver> {};

TEST_P(SceneImage, TheWallModelMatchesTheReferenceOfItsDriver) {
  const SceneDriver& driver = GetParam();
  kftest::ArchiveFolder dir;
  const std::string config = dir.path() + "/config";
  kftest::ScopedEnv home("XDG_CONFIG_HOME", config.c_str());
  kftest::ScopedEnv options("ZXOPTIONS", "nosound nonet nopacing");
  PLregKey key;
  ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  PLregSetValue(key, "default", PLregText, driver.defaultId, static_cast<u32>(std::strlen(driver.defaultId) + 1));
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/scene_render", dir.file("scene_render"));
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", dir.file("knallfix.bit"));

  ChildProcess game(dir.file("scene_render"), {});
  ASSERT_EQ(game.finish(), 0) << game.err();
  // The program drew with the driver that this test names.
  const std::string renderer =
      kftest::readFile(config + "/knallfix-registry/HKEY_CURRENT_USER/SOFTWARE/Halmberg/Knallfix/Renderer.value");
  EXPECT_NE(renderer.find(driver.id), std::string::npos) << "the stored choice: " << renderer;

  const std::string shot = dir.read("dump001.tga");
  const std::string reference = std::string(KF_SOURCE_DIR "/tests/reference/") + driver.reference + ".tga";
  const std::string actualPath = std::string(KF_BINARY_DIR "/") + driver.reference + ".actual.tga";
  if (std::getenv("KF_UPDATE_REFERENCES")) kftest::writeFile(reference, shot);

  Image actual, expected;
  ASSERT_TRUE(readTga(shot, actual)) << "no screenshot";
  ASSERT_TRUE(readTga(kftest::readFile(reference), expected)) << reference;
  ASSERT_EQ(actual.width, 640);
  ASSERT_EQ(actual.height, 480);
  ASSERT_EQ(expected.width, actual.width);
  ASSERT_EQ(expected.height, actual.height);
  int differing = 0;
  for (size_t i = 0; i < actual.pixels.size(); ++i) differing += actual.pixels[i] != expected.pixels[i];
  if (differing) kftest::writeFile(actualPath, shot);
  EXPECT_EQ(differing, 0) << "pixels differ from the reference; the screenshot is in " << actualPath;
  // What the reference shows, in words: the walls' lit top and their two
  // kinds of side on black.
  const u32 background = actual.pixels[0];
  EXPECT_EQ(background, 0u);
  int lit = 0;
  for (u32 p : actual.pixels) lit += p != background;
  EXPECT_GT(lit, 640 * 480 / 20);
}

INSTANTIATE_TEST_SUITE_P(Drivers, SceneImage, testing::ValuesIn(kSceneDrivers),
                         [](const testing::TestParamInfo<SceneDriver>& info) { return info.param.test; });

}  // namespace
