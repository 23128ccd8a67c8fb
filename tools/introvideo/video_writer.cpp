/*
 * Pulls pictures and sound from two callbacks and encodes them into an AVI file through the FFmpeg
 * libraries. writeVideo opens a track for each kind the spec asks for, writes the header and then
 * lets the track that is behind take one step at a time. A step fills the track's frame and passes
 * it to encode, which moves every finished packet into the file; past its end the track sends a
 * null frame once to flush the encoder. Writer owns all the library objects, so every early return
 * releases them.
 */
#include "tools/introvideo/video_writer.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswscale/swscale.h>
}

namespace introvideo {
namespace {

constexpr int kQuality = 3;  // MPEG-4 quantiser: 2 best .. 31 worst
constexpr i64 kSoundBitRate = 128000;

struct Track {
  AVStream* stream = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  // Counts frames for the picture and samples per channel for the sound, as the time bases are one
  // frame and one sample.
  i64 next = 0;  // pts of the next frame, in the codec's time base
  // Set when the encoder is sent the end; after that it accepts no more frames.
  bool done = false;
};

struct Writer {
  AVFormatContext* format = nullptr;
  Track picture, sound;
  SwsContext* scaler = nullptr;
  AVPacket* packet = nullptr;
  bool opened = false;

  // The free functions accept null pointers, so this works after a failure at any step of the
  // setup. The file is closed before the format context that holds its handle goes; the streams
  // belong to that context and are freed with it.
  ~Writer() {
    for (Track* t : {&picture, &sound}) {
      av_frame_free(&t->frame);
      avcodec_free_context(&t->codec);
    }
    sws_freeContext(scaler);
    av_packet_free(&packet);
    if (format && opened) avio_closep(&format->pb);
    avformat_free_context(format);
  }
};

// Leaves the frame without a buffer. The caller sets its format and allocates it afterwards,
// because the sound's frame size is known only once the encoder is open.
bool openTrack(Writer& w, Track& t, const char* encoderName, const std::function<void(AVCodecContext*)>& setUp,
               std::string& error) {
  const AVCodec* encoder = avcodec_find_encoder_by_name(encoderName);
  if (!encoder) return error = std::string("no encoder ") + encoderName, false;
  t.stream = avformat_new_stream(w.format, nullptr);
  t.codec = avcodec_alloc_context3(encoder);
  t.frame = av_frame_alloc();
  if (!t.stream || !t.codec || !t.frame) return error = "out of memory", false;
  setUp(t.codec);
  t.codec->thread_count = 1;  // the same file on every run
  // Such containers keep the codec's headers in the file header, and the encoder must know this
  // before it is opened.
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) t.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(t.codec, encoder, nullptr) < 0) return error = std::string("cannot open ") + encoderName, false;
  if (avcodec_parameters_from_context(t.stream->codecpar, t.codec) < 0) return error = "stream parameters", false;
  t.stream->time_base = t.codec->time_base;
  return true;
}

// Sends the frame (null: the end) and writes every packet the encoder gives back.
bool encode(Writer& w, Track& t, AVFrame* frame, std::string& error) {
  if (avcodec_send_frame(t.codec, frame) < 0) return error = "encoding failed", false;
  for (;;) {
    const int got = avcodec_receive_packet(t.codec, w.packet);
    // Neither is an error: the encoder wants another frame first, or it has been flushed and is
    // empty.
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return error = "encoding failed", false;
    // Writing the header may change the stream's time base, so timestamps are converted from the
    // codec's ticks and not passed on as they are.
    av_packet_rescale_ts(w.packet, t.codec->time_base, t.stream->time_base);
    w.packet->stream_index = t.stream->index;
    // This takes over the packet's data and leaves the packet blank, ready for the next round.
    if (av_interleaved_write_frame(w.format, w.packet) < 0) return error = "writing failed", false;
  }
}

bool writePicture(Writer& w, const VideoSpec& spec, const PictureFn& draw, Picture& rgb, std::string& error) {
  Track& t = w.picture;
  if (t.next >= spec.frames) {
    t.done = true;
    return encode(w, t, nullptr, error);
  }
  draw(static_cast<int>(t.next), rgb);
  // The encoder may still hold the buffer of the frame before; in that case the frame gets a new
  // one, so drawing does not alter a picture in use.
  if (av_frame_make_writable(t.frame) < 0) return error = "out of memory", false;
  const u8* planes[1] = {rgb.data()};
  const int pitches[1] = {spec.width * 3};
  sws_scale(w.scaler, planes, pitches, 0, spec.height, t.frame->data, t.frame->linesize);
  t.frame->pts = t.next++;
  return encode(w, t, t.frame, error);
}

bool writeSound(Writer& w, const VideoSpec& spec, const SoundFn& make, std::string& error) {
  Track& t = w.sound;
  if (t.next >= spec.soundSamples) {
    t.done = true;
    return encode(w, t, nullptr, error);
  }
  if (av_frame_make_writable(t.frame) < 0) return error = "out of memory", false;
  // The last block is usually shorter. With 1152 samples to a frame and 132300 in all, 114 frames
  // are full and the next carries 972 samples and 180 of silence.
  const int count = static_cast<int>(std::min<i64>(t.codec->frame_size, spec.soundSamples - t.next));
  auto* samples = reinterpret_cast<i16*>(t.frame->data[0]);
  // Left and right samples alternate in one plane, hence twice the frame size. Clearing it first
  // supplies the silence after a short block.
  std::fill_n(samples, t.codec->frame_size * 2, i16{0});
  make(static_cast<int>(t.next), count, samples);
  t.frame->pts = t.next;
  // Advances by the whole frame even when it was partly silence, so the count reaches soundSamples
  // and the following call flushes.
  t.next += t.codec->frame_size;
  return encode(w, t, t.frame, error);
}

}  // namespace

bool writeVideo(const std::string& path, const VideoSpec& spec, const PictureFn& picture, const SoundFn& sound,
                std::string& error) {
  av_log_set_level(AV_LOG_ERROR);
  Writer w;
  if (avformat_alloc_output_context2(&w.format, nullptr, "avi", path.c_str()) < 0 || !w.format)
    return error = "no AVI writer", false;
  w.packet = av_packet_alloc();
  if (!w.packet) return error = "out of memory", false;
  const bool hasPicture = spec.frames > 0, hasSound = spec.sampleRate > 0 && spec.soundSamples > 0;

  if (hasPicture) {
    auto setUp = [&](AVCodecContext* c) {
      c->width = spec.width;
      c->height = spec.height;
      c->pix_fmt = AV_PIX_FMT_YUV420P;
      c->time_base = {1, spec.framesPerSecond};
      c->framerate = {spec.framesPerSecond, 1};
      // A key frame comes at least once a second, so a player can seek without decoding from the
      // start.
      c->gop_size = spec.framesPerSecond;
      c->max_b_frames = 0;
      // This flag selects a fixed quantiser instead of a bit rate; the factor converts kQuality
      // into the library's lambda units.
      c->flags |= AV_CODEC_FLAG_QSCALE;
      c->global_quality = FF_QP2LAMBDA * kQuality;
    };
    if (!openTrack(w, w.picture, "mpeg4", setUp, error)) return false;
    w.picture.frame->format = AV_PIX_FMT_YUV420P;
    w.picture.frame->width = spec.width;
    w.picture.frame->height = spec.height;
    if (av_frame_get_buffer(w.picture.frame, 0) < 0) return error = "out of memory", false;
    w.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_RGB24, spec.width, spec.height, AV_PIX_FMT_YUV420P,
                              SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!w.scaler) return error = "no picture converter", false;
  }
  if (hasSound) {
    auto setUp = [&](AVCodecContext* c) {
      c->sample_fmt = AV_SAMPLE_FMT_S16;
      c->sample_rate = spec.sampleRate;
      c->bit_rate = kSoundBitRate;
      c->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
      c->time_base = {1, spec.sampleRate};
    };
    if (!openTrack(w, w.sound, "mp2", setUp, error)) return false;
    w.sound.frame->format = AV_SAMPLE_FMT_S16;
    w.sound.frame->sample_rate = spec.sampleRate;
    w.sound.frame->nb_samples = w.sound.codec->frame_size;
    av_channel_layout_copy(&w.sound.frame->ch_layout, &w.sound.codec->ch_layout);
    if (av_frame_get_buffer(w.sound.frame, 0) < 0) return error = "out of memory", false;
  }
  if (!hasPicture && !hasSound) return error = "neither pictures nor sound", false;

  // The file is opened only after both encoders are set up, so a failure up to here leaves an
  // existing file untouched.
  if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return error = "cannot write " + path, false;
  w.opened = true;
  if (avformat_write_header(w.format, nullptr) < 0) return error = "cannot write the header", false;

  // A track that is not wanted counts as done from the start, which keeps the loop from reading
  // its null codec.
  w.picture.done = !hasPicture;
  w.sound.done = !hasSound;
  Picture rgb(static_cast<size_t>(spec.width) * spec.height * 3);
  // Both tracks start at 0 and the tie goes to the picture. After one sound frame of 1152 samples
  // at 44100 Hz the sound stands at 26 ms and the next picture at 40 ms, so the sound goes again.
  while (!w.picture.done || !w.sound.done) {
    // Whichever track is behind goes next, so that the file is interleaved.
    const bool pictureNext =
        !w.picture.done && (w.sound.done || av_compare_ts(w.picture.next, w.picture.codec->time_base, w.sound.next,
                                                          w.sound.codec->time_base) <= 0);
    if (pictureNext ? !writePicture(w, spec, picture, rgb, error) : !writeSound(w, spec, sound, error)) return false;
  }
  // Comes after both encoders are flushed, as the index has to cover every packet.
  if (av_write_trailer(w.format) < 0) return error = "cannot write the index", false;
  return true;
}

}  // namespace introvideo
