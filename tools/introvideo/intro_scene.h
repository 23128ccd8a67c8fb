// The game's start-up video, "intro.avi": a bomb whose fuse burns down, the
// bang, and the game's name in the smoke. Pictures and sound are drawn here,
// frame by frame, and written by video_writer.
#pragma once

#include <string>

#include "tools/introvideo/video_writer.h"

namespace introvideo {

constexpr int kIntroWidth = 640;
constexpr int kIntroHeight = 480;
constexpr int kIntroFramesPerSecond = 25;
constexpr int kIntroFrames = 75;       // three seconds
constexpr int kIntroBangFrame = 40;    // the fuse reaches the bomb
constexpr int kIntroSampleRate = 44100;

VideoSpec introSpec();

class IntroScene {
 public:
  // The title is set in the font file (a TrueType font read through FreeType).
  explicit IntroScene(const std::string& fontPath);
  bool ready() const { return !titleMask_.empty(); }
  const std::string& error() const { return error_; }

  void drawPicture(int index, Picture& rgb) const;
  void makeSound(int first, int count, i16* stereo) const;

 private:
  std::vector<u8> titleMask_;  // coverage of the title's letters
  std::vector<u8> rimMask_;    // the same grown by a few pixels, kRim on every side
  int titleWidth_ = 0;
  int titleHeight_ = 0;
  std::string error_;
};

// Writes the video to the path.
bool writeIntro(const std::string& path, const std::string& fontPath, std::string& error);

}  // namespace introvideo
