#include "platform/media/media_stream.h"

#include <string>

#include "platform/system/file_names.h"
#include "platform/system/regular_file.h"
#include "platform/system/text_encoding.h"

namespace {

// FFmpeg's own messages would go to standard error; what fails is reported
// by results, and the engine traces it.
void quietLibraries() {
  static const bool once = (av_log_set_level(AV_LOG_QUIET), true);
  (void)once;
}

bool fail(PLmediaStream& m, const char* why) {
  PLmediaClose(m);
  m.error = why;
  return false;
}

}  // namespace

bool PLmediaOpen(PLmediaStream& m, const char* name, AVMediaType type) {
  quietLibraries();
  PLmediaClose(m);
  const std::string path = PLcp1252ToUtf8(PLfindFile(name));
  // A FIFO or a device in the file's place would block the open.
  if (!PLisRegularFile(path)) return fail(m, "the file is missing or not a regular file");
  if (avformat_open_input(&m.format, path.c_str(), nullptr, nullptr) < 0) {
    m.format = nullptr;
    return fail(m, "the file is missing or not a media file");
  }
  if (avformat_find_stream_info(m.format, nullptr) < 0) return fail(m, "the file's streams cannot be read");
  const AVCodec* decoder = nullptr;
  m.index = av_find_best_stream(m.format, type, -1, -1, &decoder, 0);
  if (m.index < 0 || decoder == nullptr) return fail(m, "no stream of that kind with a decoder");
  for (unsigned i = 0; i < m.format->nb_streams; ++i)
    m.format->streams[i]->discard = static_cast<int>(i) == m.index ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
  m.codec = avcodec_alloc_context3(decoder);
  m.packet = av_packet_alloc();
  m.frame = av_frame_alloc();
  if (!m.codec || !m.packet || !m.frame) return fail(m, "out of memory");
  if (avcodec_parameters_to_context(m.codec, m.format->streams[m.index]->codecpar) < 0 ||
      avcodec_open2(m.codec, decoder, nullptr) < 0)
    return fail(m, "the decoder does not open");
  m.error = "";
  return true;
}

void PLmediaClose(PLmediaStream& m) {
  av_frame_free(&m.frame);
  av_packet_free(&m.packet);
  avcodec_free_context(&m.codec);
  if (m.format) avformat_close_input(&m.format);
  m.index = -1;
  m.draining = false;
}

bool PLmediaNextFrame(PLmediaStream& m) {
  if (!m.codec) return false;
  for (;;) {
    const int got = avcodec_receive_frame(m.codec, m.frame);
    if (got == 0) {
      // A picture the decoder had to patch up (concealed or lost parts).
      if (m.frame->decode_error_flags != 0 || (m.frame->flags & AV_FRAME_FLAG_CORRUPT)) m.damaged = true;
      return true;
    }
    if (got == AVERROR_EOF || m.draining) return false;
    // A decoder error: it starts afresh with the next packet.
    if (got != AVERROR(EAGAIN)) {
      m.damaged = true;
      avcodec_flush_buffers(m.codec);
    }
    // Feed the next packet of the stream; at the end of the file, drain.
    for (;;) {
      if (const int read = av_read_frame(m.format, m.packet); read < 0) {
        if (read != AVERROR_EOF) m.damaged = true;
        m.draining = true;
        avcodec_send_packet(m.codec, nullptr);
        break;
      }
      const bool ours = m.packet->stream_index == m.index;
      const int sent = ours ? avcodec_send_packet(m.codec, m.packet) : 0;
      av_packet_unref(m.packet);
      if (ours && (sent == 0 || sent == AVERROR(EAGAIN))) break;
      if (ours) m.damaged = true;
    }
  }
}
