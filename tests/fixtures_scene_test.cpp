// The fixtures in the real game program: a test program (fixtures_scene) plays
// a small level through the real start-up and frame loop with the software
// driver (and the OpenGL device, which shows the light's fade), keys
// injected as a player presses them. What it reports and what
// its screenshots show: the barrier turned by the figure's push, the figure
// sent to another pad, the light faded in, the display drawn.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tests/game_program.h"
#include "tests/support/tga_image.h"

namespace {

// The "name value" lines of the output (the driver's state lines skipped).
std::map<std::string, double> reportOf(const std::string& out) {
  std::map<std::string, double> values;
  std::istringstream lines(out);
  std::string line, name;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    double value = 0;
    if (words >> name >> value && words.eof()) values[name] = value;
  }
  return values;
}

// The summed brightness of the scene (the display's rows left out).
double sceneBrightness(const kftest::TgaImage& image) {
  double sum = 0;
  for (int y = image.height / 4; y < image.height * 3 / 4; ++y)
    for (int x = 0; x < image.width; ++x) {
      const u32 p = image.pixels[static_cast<size_t>(y) * image.width + x];
      sum += (p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF);
    }
  return sum;
}

TEST(FixturesScene, ABarrierTurnedAPadTakenAndTheLevelLit) {
  kftest::ArchiveFolder dir;
  const kftest::GameProgramRun game = kftest::runGameProgram(dir, "fixtures_scene", 90000);
  ASSERT_EQ(game.exitCode, 0) << game.err;
  const auto report = reportOf(game.out);
  EXPECT_DOUBLE_EQ(report.at("barrierAngle"), 90.0) << game.out;
  EXPECT_EQ(report.at("armsAlongX"), 0);
  EXPECT_EQ(report.at("teleported"), 1) << "the figure reached another pad of the group";
  const double x = report.at("figureX"), z = report.at("figureZ");
  EXPECT_TRUE((std::abs(x - 13.5) < 0.5 && std::abs(z - 13.5) < 0.5) ||
              (std::abs(x - 3.5) < 0.5 && std::abs(z - 13.5) < 0.5))
      << x << ", " << z;
  EXPECT_NEAR(report.at("specular"), 0.8, 1e-3) << "world 0's light is at its target after 8 s";
  ASSERT_EQ(report.at("shots"), 4);

  kftest::TgaImage shots[4];
  for (int i = 0; i < 4; ++i) {
    shots[i] = kftest::readTga(dir.read("dump00" + std::to_string(i + 1) + ".tga"));
    ASSERT_EQ(shots[i].width, 640) << "screenshot " << i + 1;
  }
  // The software driver draws the level bright from the first shot on (it
  // shows no fade): the level drawn and lit in every shot.
  for (const kftest::TgaImage& shot : shots) EXPECT_GT(sceneBrightness(shot), sceneBrightness(shots[0]) / 4);
  EXPECT_GT(sceneBrightness(shots[3]), 640.0 * 240 * 150) << "the level fully lit";
}

// Through the OpenGL device the level light's fade shows: the first shot,
// half a second in, is much darker than the last, with the light at its target
// (without the fade it comes out about as bright).
TEST(FixturesScene, TheLevelLightFadesInThroughTheOpenGlDevice) {
  kftest::ArchiveFolder dir;
  const kftest::GameProgramRun game = kftest::runGameProgram(dir, "fixtures_scene", 90000, {}, "display-OpenGL HAL");
  ASSERT_EQ(game.exitCode, 0) << game.err;
  ASSERT_EQ(reportOf(game.out).at("shots"), 4);
  // Kept in the build tree for looking at.
  kftest::writeFile(KF_BINARY_DIR "/fixtures_scene_opengl_first.tga", dir.read("dump001.tga"));
  kftest::writeFile(KF_BINARY_DIR "/fixtures_scene_opengl_last.tga", dir.read("dump004.tga"));
  const double first = sceneBrightness(kftest::readTga(dir.read("dump001.tga")));
  const double last = sceneBrightness(kftest::readTga(dir.read("dump004.tga")));
  EXPECT_GT(last, 640.0 * 240 * 150) << "the level fully lit";
  EXPECT_LT(first, last * 0.6) << "the light still dark in the first shot: " << first << " against " << last;
}

}  // namespace
