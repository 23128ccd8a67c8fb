// One stream of a media file decoded through FFmpeg (libavformat and
// libavcodec): the shared part of the video's picture and of its sound track,
// each of which reads the file on its own.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

struct PLmediaStream {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;  // the last decoded frame
  int index = -1;            // of the stream in the file
  bool draining = false;     // the file is read to its end; the decoder gives what it still holds
  bool damaged = false;      // a read or a decoding failed on the way (what followed was skipped)
  const char* error = "";    // why the open failed
};

// Opens the file (a Windows-1252 name, backslashes and case as the file layer
// translates them) and the best stream of the type with a decoder. False, with
// the reason in error and nothing left open, when the file is missing, is no
// media file, or has no such stream that can be decoded.
bool PLmediaOpen(PLmediaStream& m, const char* name, AVMediaType type);
void PLmediaClose(PLmediaStream& m);
// Decodes the stream's next frame into m.frame; false at its end. Packets
// that do not decode are skipped, as a player skips a damaged frame.
bool PLmediaNextFrame(PLmediaStream& m);
