// The picture of a video: decoded frame by frame and scaled by libswscale.

#include "platform/media/video.h"

#include <new>

extern "C" {
#include <libswscale/swscale.h>
}

#include "platform/media/media_stream.h"

// Owns its stream and scaler until PLvideoClose. PLvideoNextFrame leaves the decoded picture in
// stream.frame, from where PLvideoDrawFrame scales it.
struct PLvideo {
  PLmediaStream stream;
  SwsContext* scaler = nullptr;
  bool hasPicture = false;
  f64 firstMs = 0.0;   // time of the first picture in the stream's clock
  f64 lastMs = 0.0;    // time of the last picture, from the first
  f64 frameMs = 40.0;  // one frame's duration, for pictures without a time
  i64 pictures = 0;    // decoded so far
};

namespace {

const char* g_error = "";

// The FFmpeg format that lays out pixels as the masks say (little-endian
// words), or AV_PIX_FMT_NONE.
AVPixelFormat pixelFormatOf(const PLpixelFormat& f) {
  if (!(f.flags & PLpfRgb) || (f.flags & (PLpfPalette8 | PLpfPalette4 | PLpfFourCC))) return AV_PIX_FMT_NONE;
  const u32 r = f.redMask, g = f.greenMask, b = f.blueMask;
  switch (f.bitCount) {
    case 16:
      if (r == 0xF800 && g == 0x07E0 && b == 0x001F) return AV_PIX_FMT_RGB565LE;
      if (r == 0x7C00 && g == 0x03E0 && b == 0x001F) return AV_PIX_FMT_RGB555LE;
      break;
    case 24:
      // Red in the word's high byte means that blue comes first in memory, hence BGR for this mask
      // order; the 32-bit cases follow the same rule.
      if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return AV_PIX_FMT_BGR24;
      if (r == 0xFF && g == 0xFF00 && b == 0xFF0000) return AV_PIX_FMT_RGB24;
      break;
    case 32:
      if (r == 0xFF0000 && g == 0xFF00 && b == 0xFF) return AV_PIX_FMT_BGRA;
      if (r == 0xFF && g == 0xFF00 && b == 0xFF0000) return AV_PIX_FMT_RGBA;
      break;
  }
  return AV_PIX_FMT_NONE;
}

f64 frameDurationMs(const PLmediaStream& m) {
  AVRational rate = m.format->streams[m.index]->avg_frame_rate;
  // Falls back from the average rate to the stream's base rate, then to 40 ms (25 pictures a
  // second). A rate of 30000/1001 gives 1000 * 1001 / 30000, about 33.37 ms.
  if (rate.num <= 0 || rate.den <= 0) rate = m.format->streams[m.index]->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0) return 40.0;
  return 1000.0 * rate.den / rate.num;
}

}  // namespace

PLvideo* PLvideoOpen(const char* name) {
  auto* v = new (std::nothrow) PLvideo;
  if (!v) return g_error = "out of memory", nullptr;
  if (!PLmediaOpen(v->stream, name, AVMEDIA_TYPE_VIDEO) || v->stream.codec->width <= 0 ||
      v->stream.codec->height <= 0) {
    // A failed open leaves codec null, so a codec still present means that only the size was
    // refused. The text is a string literal, so it outlives the delete below.
    g_error = v->stream.codec ? "the video has no picture size" : v->stream.error;
    PLmediaClose(v->stream);
    delete v;
    return nullptr;
  }
  v->frameMs = frameDurationMs(v->stream);
  g_error = "";
  return v;
}

void PLvideoClose(PLvideo* v) {
  if (!v) return;
  sws_freeContext(v->scaler);
  PLmediaClose(v->stream);
  delete v;
}

const char* PLvideoError() { return g_error; }

bool PLvideoNextFrame(PLvideo* v, f64* timeMs) {
  if (!v || !PLmediaNextFrame(v->stream)) return false;
  const AVFrame* f = v->stream.frame;
  const AVRational base = v->stream.format->streams[v->stream.index]->time_base;
  // Negative stands for no time; a stream time below zero is treated the same way.
  f64 t = -1.0;
  if (f->best_effort_timestamp != AV_NOPTS_VALUE && base.den > 0)
    t = 1000.0 * static_cast<f64>(f->best_effort_timestamp) * base.num / base.den;
  f64 at = 0.0;
  if (!v->hasPicture) {
    v->firstMs = t >= 0.0 ? t : 0.0;
  } else {
    // A picture without a time, or one not after the last, follows the last by one frame.
    at = t >= 0.0 ? t - v->firstMs : -1.0;
    // Keeps times strictly rising: with frameMs 40, stream times 80, 120 and none become 0, 40 and
    // 80.
    if (at <= v->lastMs) at = v->lastMs + v->frameMs;
  }
  v->lastMs = at;
  v->hasPicture = true;
  ++v->pictures;
  *timeMs = at;
  return true;
}

bool PLvideoWasWhole(const PLvideo* v) {
  if (!v || v->stream.damaged) return false;
  const i64 announced = v->stream.format->streams[v->stream.index]->nb_frames;
  // A header that gives no count has 0 here, and then only the damaged flag decides.
  return announced <= 0 || v->pictures >= announced;
}

bool PLvideoDrawFrame(PLvideo* v, u8* pixels, i32 pitch, u32 width, u32 height, const PLpixelFormat& format) {
  if (!v || !v->hasPicture || !pixels || width == 0 || height == 0) return false;
  const AVPixelFormat to = pixelFormatOf(format);
  if (to == AV_PIX_FMT_NONE) return false;
  const AVFrame* f = v->stream.frame;
  // Reuses the scaler while sizes and formats stay the same and otherwise frees and replaces it,
  // so the result must be stored back, null included. Taking the size from the frame lets it
  // change in mid-stream.
  v->scaler = sws_getCachedContext(v->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                   static_cast<int>(width), static_cast<int>(height), to, SWS_BILINEAR, nullptr,
                                   nullptr, nullptr);
  if (!v->scaler) return false;
  // The formats chosen above are packed, so only the first plane is used.
  u8* planes[4] = {pixels, nullptr, nullptr, nullptr};
  int pitches[4] = {pitch, 0, 0, 0};
  // The picture goes in as one slice, so success means that all rows of the target came out.
  return sws_scale(v->scaler, f->data, f->linesize, 0, f->height, planes, pitches) == static_cast<int>(height);
}
