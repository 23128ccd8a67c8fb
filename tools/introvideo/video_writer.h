// Writes an AVI file through FFmpeg's libraries: MPEG-4 pictures (no
// B-frames, so every picture is one frame of the file in showing order) and an
// MPEG-1 Layer II sound track, both made by the caller frame by frame.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/types.h"

namespace introvideo {

struct VideoSpec {
  int width = 640;
  int height = 480;
  int framesPerSecond = 25;
  int frames = 0;        // pictures; 0: none (a file with only a sound track)
  int sampleRate = 0;    // 0: no sound track
  int soundSamples = 0;  // per channel
};

// A picture: width x height pixels of R, G, B bytes, top row first.
using Picture = std::vector<u8>;
using PictureFn = std::function<void(int index, Picture& rgb)>;
// Stereo 16-bit samples, left and right interleaved, `count` pairs from `first` on.
using SoundFn = std::function<void(int first, int count, i16* stereo)>;

bool writeVideo(const std::string& path, const VideoSpec& spec, const PictureFn& picture, const SoundFn& sound,
                std::string& error);

}  // namespace introvideo
