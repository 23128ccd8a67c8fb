// The machine's CD drive through the CD-ROM ioctls of Linux. The drive plays
// audio tracks itself, through its own audio output.

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/sound/cd_drive.h"

namespace {

// Converts between absolute frame counts and the minute, second and frame addresses the drive
// uses, and wraps one drive behind the PLcdDrive interface. Each request first goes through
// openDevice, which keeps one descriptor for the object's life, then issues its ioctl. readToc
// yields track starts and a lead-out in the same frame unit that play takes, so its results can be
// passed straight back.
u32 msfToFrame(u8 minute, u8 second, u8 frame) {
  return (minute * 60u + second) * PLcdFramesPerSecond + frame;
}

void frameToMsf(u32 f, u8& minute, u8& second, u8& frame) {
  // The smallest unit is split off first: at 75 frames per second, frame 1000 gives frame 25, then
  // 13 whole seconds, so 0:13:25.
  frame = static_cast<u8>(f % PLcdFramesPerSecond);
  f /= PLcdFramesPerSecond;
  second = static_cast<u8>(f % 60);
  minute = static_cast<u8>(f / 60);
}

class MachineDrive final : public PLcdDrive {
 public:
  explicit MachineDrive(const char* path) : path_(path ? path : "") {}
  MachineDrive(const MachineDrive&) = delete;
  MachineDrive& operator=(const MachineDrive&) = delete;
  ~MachineDrive() override {
    if (fd_ >= 0) close(fd_);
  }

  PLcdDriveStatus readToc(PLcdToc& toc) override {
    toc = PLcdToc{};
    if (!openDevice()) return PLcdDriveStatus::noMedium;
    int status = ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT);
    if (status < 0) return errno == EBUSY ? PLcdDriveStatus::busy : PLcdDriveStatus::noMedium;
    // The device opens even with no disc in it, so an open descriptor proves nothing about the
    // medium.
    if (status != CDS_DISC_OK) return PLcdDriveStatus::noMedium;
    cdrom_tochdr header{};
    if (ioctl(fd_, CDROMREADTOCHDR, &header) < 0 || header.cdth_trk1 < header.cdth_trk0)
      return PLcdDriveStatus::noMedium;
    // Runs one step past the last track to fetch the lead-out: with tracks 1 to 3, t = 4 asks for
    // CDROM_LEADOUT, which ends track 3.
    for (int t = header.cdth_trk0; t <= header.cdth_trk1 + 1; ++t) {
      cdrom_tocentry entry{};
      entry.cdte_track = static_cast<u8>(t > header.cdth_trk1 ? CDROM_LEADOUT : t);
      entry.cdte_format = CDROM_MSF;
      if (ioctl(fd_, CDROMREADTOCENTRY, &entry) < 0) return PLcdDriveStatus::noMedium;
      u32 frame = msfToFrame(entry.cdte_addr.msf.minute, entry.cdte_addr.msf.second,
                             entry.cdte_addr.msf.frame);
      if (t > header.cdth_trk1)
        toc.leadOut = frame;
      else
        toc.tracks.push_back({frame, (entry.cdte_ctrl & CDROM_DATA_TRACK) == 0});
    }
    return PLcdDriveStatus::ready;
  }

  bool play(u32 startFrame, u32 endFrame) override {
    if (!openDevice()) return false;
    cdrom_msf msf{};
    frameToMsf(startFrame, msf.cdmsf_min0, msf.cdmsf_sec0, msf.cdmsf_frame0);
    frameToMsf(endFrame, msf.cdmsf_min1, msf.cdmsf_sec1, msf.cdmsf_frame1);
    // Success means the drive accepted the range; the call does not wait for playback to end.
    return ioctl(fd_, CDROMPLAYMSF, &msf) == 0;
  }

  bool stop() override { return openDevice() && ioctl(fd_, CDROMSTOP) == 0; }

  u32 currentTrack() override {
    if (!openDevice()) return 0;
    cdrom_subchnl sub{};
    sub.cdsc_format = CDROM_MSF;
    if (ioctl(fd_, CDROMSUBCHNL, &sub) < 0) return 0;
    return sub.cdsc_trk;
  }

  void setVolume(f32 gain) override {
    if (!openDevice()) return;
    // Bounds are applied before the cast, so the level fits a byte; 0.5 gives 127.5, cut to 127.
    const u8 level = static_cast<u8>(gain <= 0.0f ? 0 : gain >= 1.0f ? 255 : gain * 255.0f);
    cdrom_volctrl volume{};
    volume.channel0 = volume.channel1 = volume.channel2 = volume.channel3 = level;
    ioctl(fd_, CDROMVOLCTRL, &volume);
  }

 private:
  // The device is opened when first needed, so that a drive that appears
  // later is found; without one every request answers "no medium".
  bool openDevice() {
    // O_NONBLOCK lets the open succeed on an empty drive. A failed open leaves fd_ negative, so
    // the next request tries again.
    if (fd_ < 0 && !path_.empty()) fd_ = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd_ >= 0;
  }

  std::string path_;
  int fd_ = -1;
};

}  // namespace

std::unique_ptr<PLcdDrive> PLcdMachineDrive(const char* devicePath) {
  return std::make_unique<MachineDrive>(devicePath);
}
