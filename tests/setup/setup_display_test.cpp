// setup on a display: the backdrop and GTK pages under Xvfb, answered with
// keys by xdotool, looked at through screenshots (ImageMagick's import).
// Skipped where Xvfb, xdotool or import is missing.

#include <gtest/gtest.h>
#include <signal.h>

#include <sstream>

#include "setup_sandbox.h"

namespace {

bool have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

struct Screenshot {
  int width = 0, height = 0;
  std::string rgb;
  u32 at(int x, int y) const {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return static_cast<u32>(static_cast<u8>(rgb[i])) << 16 | static_cast<u32>(static_cast<u8>(rgb[i + 1])) << 8 |
           static_cast<u8>(rgb[i + 2]);
  }
};

// A binary PPM as import writes it.
Screenshot readPpm(const std::string& path) {
  Screenshot s;
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> s.width >> s.height >> max;
  in.get();
  s.rgb.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 3);
  in.read(s.rgb.data(), static_cast<std::streamsize>(s.rgb.size()));
  if (magic != "P6" || max != 255 || !in) s.width = s.height = 0;
  return s;
}

class SetupOnADisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have("Xvfb") || !have("xdotool") || !have("import")) GTEST_SKIP() << "Xvfb, xdotool or import missing";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string displayFd = std::to_string(fds[1]);
    xvfb_ = box_.start("/usr/bin/Xvfb", {"-displayfd", displayFd, "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    close(fds[1]);
    char number[16] = {};
    ssize_t n = read(fds[0], number, sizeof number - 1);
    close(fds[0]);
    ASSERT_GT(n, 0);
    display_ = ":" + std::string(number, static_cast<size_t>(n - (number[n - 1] == '\n' ? 1 : 0)));
  }
  void TearDown() override {
    if (xvfb_ > 0) {
      kill(xvfb_, SIGTERM);
      waitpid(xvfb_, nullptr, 0);
    }
  }
  void x(const std::string& command) {
    ASSERT_EQ(std::system(("DISPLAY=" + display_ + " " + command + " >/dev/null 2>&1").c_str()), 0) << command;
  }
  Screenshot shot(const std::string& name) {
    std::string file = std::string(KF_BINARY_DIR) + "/tests/" + name + ".ppm";
    x("import -window root -depth 8 '" + file + "'");
    return readPpm(file);
  }

  // Waits until the n-th page has opened (setup says so on its standard
  // error) and is on the screen: the page's light background in the middle.
  bool pageShown(size_t n) {
    return WaitFor(
        [&] {
          std::istringstream said(ReadBytes(box_.path("errors.txt")));
          size_t opened = 0;
          for (std::string line; std::getline(said, line);)
            opened += line.rfind("$$$ setup: page ", 0) == 0 && line.size() > 6 && line.substr(line.size() - 6) == " opens";
          return opened >= n && (shot("setup_display_wait").at(600, 400) & 0xff) > 0xe0u;
        },
        60);
  }

  SetupSandbox box_;
  pid_t xvfb_ = -1;
  std::string display_;
};

TEST_F(SetupOnADisplay, InstallsThroughTheGtkPages) {
  box_.makeMedium(ReadBytes(std::string(KF_SOURCE_DIR) + "/data/setup/setup.inf"));
  std::ofstream(box_.path("kfgame")) << "#!/bin/sh\necho started > started.txt\n";
  std::filesystem::permissions(box_.path("kfgame"), std::filesystem::perms::owner_all);
  ASSERT_EQ(std::system(("cd '" + box_.path("") + "' && zip -q medium/knallfix.kfz kfgame").c_str()), 0);
  box_.env()["DISPLAY"] = display_;
  box_.env()["SDL_VIDEODRIVER"] = "";  // a real display
  box_.env()["ASAN_OPTIONS"] = "detect_leaks=0";  // GTK and fontconfig keep what they cache
  pid_t setup = box_.start(box_.medium() + "/setup", {}, box_.medium());
  ASSERT_GT(setup, 0);
  ASSERT_TRUE(pageShown(1)) << ReadBytes(box_.path("errors.txt"));

  // The backdrop: string 8's red at the top right, black at the bottom left,
  // the white title at the top left; the first page in the middle.
  Screenshot first = shot("setup_display_first_page");
  ASSERT_EQ(first.width, 1024);
  EXPECT_EQ(first.at(1020, 3), 0x7f0000u);
  EXPECT_EQ(first.at(3, 764), 0x000000u);
  int white = 0;
  for (int y = 5; y < 50; ++y)
    for (int x = 10; x < 200; ++x) white += first.at(x, y) == 0xffffffu;
  EXPECT_GT(white, 300);
  u32 page = first.at(600, 400);
  EXPECT_GT(page & 0xff, 0xe0u) << std::hex << page;  // the page's light background

  // Enter takes each page's Next (five pages, then the copy's); the copy
  // runs by itself; the last page starts the game.
  x("xdotool mousemove 512 384");
  for (size_t page = 2; page <= 6; ++page) {
    x("xdotool key Return");
    ASSERT_TRUE(pageShown(page)) << "page " << page << ReadBytes(box_.path("errors.txt"));
  }
  const std::string game = box_.home() + "/Games/Knallfix";
  // The copy shows its progress while it runs, 64 KB a tick.
  Screenshot copying = shot("setup_display_copy");
  EXPECT_GT(copying.at(512, 384) & 0xff, 0xe0u);
  EXPECT_TRUE(WaitFor([&] { return Exists(game + "/setup.inf"); }, 60));
  ASSERT_TRUE(pageShown(7)) << ReadBytes(box_.path("errors.txt"));
  x("xdotool key Return");
  EXPECT_TRUE(WaitFor([&] { return Exists(game + "/started.txt"); }, 10));
  kill(setup, SIGTERM);
  box_.finish(setup);
  EXPECT_TRUE(Exists(box_.home() + "/Games/Knallfix/setup"));
  EXPECT_TRUE(Exists(box_.home() + "/Desktop/Knallfix.desktop"));
}

}  // namespace
