// The drive that plays the game's music from WAV files when the machine's
// drive has no disc (platform/sound/cd_drive.h). A play request streams the asked
// part of one track's file in pieces through a few OpenAL buffers queued on
// one source of the sound device's context, and plays it once.

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/sound/cd_drive.h"
#include "platform/sound/sound_device.h"
#include "platform/system/folders.h"
#include "platform/system/regular_file.h"

namespace {

// A data track of two seconds stands first, as on the game's CD; an absent
// track below a present one takes as long.
constexpr u32 kPlaceholderFrames = 2 * PLcdFramesPerSecond;
constexpr u32 kMaxRate = 192000;
// A track streams in pieces of half a second, four of them queued.
constexpr int kPieces = 4;
constexpr u64 kPieceMs = 500;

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
    service();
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

  // Plays sample frames [first, last) of a file on a new source, streamed:
  // a few pieces are queued, and each one the source has played is filled
  // with the next piece of the file (service), so that a long track never
  // sits in memory whole.
  bool startSource(const Wav& wav, u64 first, u64 last, u32 track) {
    if (!PLsoundIsOpen()) return false;
    file_.open(wav.path, std::ios::binary);
    if (!file_) return false;
    wav_ = wav;
    next_ = first;
    last_ = last;
    alGetError();
    context_ = alcGetCurrentContext();
    alGenSources(1, &source_);
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(source_, AL_GAIN, gain_);
    alGenBuffers(kPieces, buffers_);
    for (ALuint b : buffers_)
      if (!queuePiece(b)) break;
    alSourcePlay(source_);
    if (alGetError() != AL_NO_ERROR) {
      release();
      return false;
    }
    playing_ = track;
    return true;
  }

  // The next piece of the track into the buffer, queued; false at the end
  // of the range or of what the file holds.
  bool queuePiece(ALuint buffer) {
    const u64 frames = std::min<u64>(last_ - next_, wav_.rate * kPieceMs / 1000);
    if (frames == 0) return false;
    piece_.resize(frames * wav_.blockBytes());
    file_.seekg(static_cast<std::streamoff>(wav_.dataOffset + next_ * wav_.blockBytes()));
    if (!file_.read(piece_.data(), static_cast<std::streamsize>(piece_.size()))) {
      last_ = next_;  // the file ended early: what was queued plays out
      return false;
    }
    next_ += frames;
    alBufferData(buffer, wav_.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, piece_.data(),
                 static_cast<ALsizei>(piece_.size()), static_cast<ALsizei>(wav_.rate));
    alSourceQueueBuffers(source_, 1, &buffer);
    return true;
  }

  void service() override {
    if (!useFiles_ || !source_ || context_ != alcGetCurrentContext()) return;
    ALint done = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &done);
    bool queued = false;
    for (; done > 0; --done) {
      ALuint b = 0;
      alSourceUnqueueBuffers(source_, 1, &b);
      queued = queuePiece(b) || queued;
    }
    // Played out before the next piece came: go on with it.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    if (queued && state == AL_STOPPED) alSourcePlay(source_);
  }

  // Ends what plays. Names from a context that has since closed are only forgotten.
  void release() {
    if (context_ && context_ == alcGetCurrentContext()) {
      if (source_) {
        alSourceStop(source_);
        alDeleteSources(1, &source_);
      }
      if (buffers_[0]) alDeleteBuffers(kPieces, buffers_);
    }
    source_ = 0;
    std::fill(std::begin(buffers_), std::end(buffers_), 0u);
    context_ = nullptr;
    playing_ = 0;
    file_.close();
    file_.clear();
    piece_ = {};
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
  ALuint buffers_[kPieces] = {};
  u32 playing_ = 0;
  // The stream of the track that plays: its file, the next frame to queue
  // and the end of the range.
  std::ifstream file_;
  Wav wav_;
  u64 next_ = 0;
  u64 last_ = 0;
  std::vector<char> piece_;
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
