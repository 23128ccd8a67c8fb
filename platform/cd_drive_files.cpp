// The drive that plays the game's music from WAV files when the machine's
// drive has no disc (platform/cd_drive.h). A play request reads the asked
// part of one track's file into an OpenAL buffer and plays it once on one
// source of the sound device's context.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/cd_drive.h"
#include "platform/folders.h"
#include "platform/regular_file.h"
#include "platform/sound_device.h"

namespace {

// A data track of two seconds stands first, as on the game's CD; an absent
// track below a present one takes as long.
constexpr u32 kPlaceholderFrames = 2 * PLcdFramesPerSecond;
constexpr u32 kMaxRate = 192000;

u32 readLe(const u8* p, int bytes) {
  u32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

// Where a WAV file's 16-bit PCM lies, and its shape.
struct Wav {
  std::string path;
  u32 rate = 0;
  u32 channels = 0;
  u64 dataOffset = 0;
  u32 sampleFrames = 0;

  u32 blockBytes() const { return channels * 2; }
  u32 cdFrames() const { return static_cast<u32>(u64{sampleFrames} * PLcdFramesPerSecond / rate); }
};

// Reads the RIFF chunks of a WAV file: a "fmt " chunk of plain PCM, mono or
// stereo, 16 bits, then a "data" chunk (cut to what the file holds). False
// for anything else, or for less than one CD frame of sound.
bool readWav(const std::string& path, Wav& wav) {
  if (!PLisRegularFile(path)) return false;  // a FIFO would block the open
  std::ifstream in(path, std::ios::binary);
  u8 riff[12];
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::string(reinterpret_cast<char*>(riff), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(riff) + 8, 4) != "WAVE")
    return false;
  in.seekg(0, std::ios::end);
  const u64 fileSize = static_cast<u64>(in.tellg());
  u64 at = sizeof riff;
  bool haveFormat = false;
  while (at + 8 <= fileSize) {
    u8 head[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
    const std::string id(reinterpret_cast<char*>(head), 4);
    const u64 size = readLe(head + 4, 4);
    at += 8;
    if (id == "fmt ") {
      u8 fmt[16];
      if (size < sizeof fmt || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) return false;
      wav.channels = readLe(fmt + 2, 2);
      wav.rate = readLe(fmt + 4, 4);
      if (readLe(fmt, 2) != 1 || (wav.channels != 1 && wav.channels != 2) || readLe(fmt + 14, 2) != 16 ||
          wav.rate == 0 || wav.rate > kMaxRate)
        return false;
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return false;
      const u64 bytes = std::min(size, fileSize - at);
      wav.path = path;
      wav.dataOffset = at;
      wav.sampleFrames = static_cast<u32>(std::min<u64>(bytes / wav.blockBytes(), 0xFFFFFFFFu));
      return wav.cdFrames() > 0;
    }
    at += size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

class FileDrive final : public PLcdDrive {
 public:
  FileDrive(std::unique_ptr<PLcdDrive> machine, std::string folder)
      : machine_(std::move(machine)), folder_(std::move(folder)) {}
  FileDrive(const FileDrive&) = delete;
  FileDrive& operator=(const FileDrive&) = delete;
  ~FileDrive() override { release(); }

  PLcdDriveStatus readToc(PLcdToc& toc) override {
    const PLcdDriveStatus status = machine_->readToc(toc);
    useFiles_ = status == PLcdDriveStatus::noMedium && scan();
    if (!useFiles_) {
      release();
      return status;
    }
    toc = toc_;
    return PLcdDriveStatus::ready;
  }

  bool play(u32 startFrame, u32 endFrame) override {
    if (!useFiles_) return machine_->play(startFrame, endFrame);
    release();
    for (u32 i = 0; i < toc_.tracks.size(); ++i) {
      const Wav& wav = wavs_[i];
      const u32 start = toc_.tracks[i].start;
      if (!toc_.tracks[i].audio || startFrame < start || startFrame >= start + wav.cdFrames()) continue;
      const u64 first = u64{startFrame - start} * wav.rate / PLcdFramesPerSecond;
      const u64 last = std::min<u64>(u64{std::min(endFrame, start + wav.cdFrames()) - start} * wav.rate /
                                         PLcdFramesPerSecond,
                                     wav.sampleFrames);
      return last > first && startSource(wav, first, last, i + 1);
    }
    return false;
  }

  bool stop() override {
    if (!useFiles_) return machine_->stop();
    release();
    return true;
  }

  u32 currentTrack() override {
    if (!useFiles_) return machine_->currentTrack();
    if (!source_ || context_ != alcGetCurrentContext()) return 0;
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? playing_ : 0;
  }

  void setVolume(f32 gain) override {
    gain_ = gain;
    machine_->setVolume(gain);
    if (source_ && context_ == alcGetCurrentContext()) alSourcef(source_, AL_GAIN, gain_);
  }

 private:
  // Reads the files once: the table of contents runs to the last readable
  // track; false when there is none.
  bool scan() {
    if (scanned_) return !toc_.tracks.empty();
    scanned_ = true;
    std::vector<Wav> found(PLcdLastMusicTrack + 1);
    u32 lastTrack = 0;
    for (u32 t = PLcdFirstMusicTrack; t <= PLcdLastMusicTrack; ++t) {
      const std::string name = PLfolderFind(folder_, PLcdMusicFileName(t), PLentryKind::file);
      if (!name.empty() && readWav(folder_ + "/" + name, found[t])) lastTrack = t;
    }
    if (lastTrack == 0) return false;
    u32 frame = 0;
    for (u32 t = 1; t <= lastTrack; ++t) {
      const bool audio = !found[t].path.empty();
      toc_.tracks.push_back({frame, audio});
      wavs_.push_back(audio ? found[t] : Wav{});
      frame += audio ? found[t].cdFrames() : kPlaceholderFrames;
    }
    toc_.leadOut = frame;
    return true;
  }

  // Plays sample frames [first, last) of a file on a new source.
  bool startSource(const Wav& wav, u64 first, u64 last, u32 track) {
    if (!PLsoundIsOpen()) return false;
    std::vector<char> pcm((last - first) * wav.blockBytes());
    std::ifstream in(wav.path, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(wav.dataOffset + first * wav.blockBytes()));
    if (!in.read(pcm.data(), static_cast<std::streamsize>(pcm.size()))) return false;
    alGetError();
    context_ = alcGetCurrentContext();
    alGenBuffers(1, &buffer_);
    alBufferData(buffer_, wav.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size()), static_cast<ALsizei>(wav.rate));
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_));
    alSourcef(source_, AL_GAIN, gain_);
    alSourcePlay(source_);
    if (alGetError() != AL_NO_ERROR) {
      release();
      return false;
    }
    playing_ = track;
    return true;
  }

  // Ends what plays. Names from a context that has since closed are only forgotten.
  void release() {
    if (context_ && context_ == alcGetCurrentContext()) {
      if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
      }
      if (buffer_) alDeleteBuffers(1, &buffer_);
    }
    source_ = buffer_ = 0;
    context_ = nullptr;
    playing_ = 0;
  }

  std::unique_ptr<PLcdDrive> machine_;
  std::string folder_;
  bool scanned_ = false;
  bool useFiles_ = false;
  PLcdToc toc_;
  std::vector<Wav> wavs_;  // one for each track of toc_; empty where it is not audio
  f32 gain_ = 1.0f;
  ALCcontext* context_ = nullptr;
  ALuint source_ = 0;
  ALuint buffer_ = 0;
  u32 playing_ = 0;
};

}  // namespace

std::string PLcdMusicFileName(u32 track) {
  char name[16];
  std::snprintf(name, sizeof name, "track%02u.wav", track);
  return name;
}

std::unique_ptr<PLcdDrive> PLcdFileDrive(std::unique_ptr<PLcdDrive> machine, std::string folder) {
  return std::make_unique<FileDrive>(std::move(machine), std::move(folder));
}
