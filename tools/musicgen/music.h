// musicgen: the game's music, five short tunes that stand in for the audio
// tracks of the game's CD (platform/sound/cd_drive.h): track 2 for the menus and
// tracks 3..6 for the worlds forest, pacman, ice and toys. Each is a few
// voices (bass, chords, melody, soft drums) made with soundgen's synthesiser,
// written as a 16-bit mono PCM WAV file at 22050 Hz.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

namespace musicgen {

// Writes 16-bit PCM (channels interleaved) as a WAV file.
bool writeWav(const std::string& path, const std::vector<i16>& samples, u32 rate, u16 channels, std::string& error);

// One track's samples at soundgen::kRate.
std::vector<i16> renderTrack(u32 track);

// Writes every track into a folder, named by PLcdMusicFileName.
bool writeMusic(const std::string& folder, std::string& error);

}  // namespace musicgen
