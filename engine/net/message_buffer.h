// A message buffer with one cursor: it builds outgoing messages (direct ones
// and the sub-messages of a stream) and reads the message being received.
// Values are written without padding: fixed and float as 4 bytes, a flag as
// 1 byte, a string as its characters and a NUL. A build that would outgrow
// the buffer is refused, and a read never goes past the end of the message.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"

constexpr u32 ZXnetMessageBufferSize = 25500;
constexpr i32 ZXnetNone = -1;  // no pending type, no destination

class CNetMessageBuffer {
 public:
  // Building.
  void begin(i32 destination, i32 type);
  void putInt(i32 value);
  void putFloat(f32 value);
  void putFlag(i32 value);
  void putString(const ZS_string* s);
  // ZXnetSend of the message built; then no type and no destination.
  void send(bool guaranteed, u32 priority, bool asynchronous);
  void streamStart(i32 destination);
  // Adds the pending sub-message to the stream, then starts one of the type.
  void streamBegin(i32 type);
  // Adds the pending sub-message and ends the stream.
  void streamEnd();

  // Reading the current message.
  void read(const u8* data, i32 length);
  i32 getFixed();
  f32 getFloat();
  i32 getFlag();
  void getString(ZS_string* s);

  // Bytes of the current message not read yet.
  i32 bytesLeft() const { return cursor_ >= 0 && cursor_ <= currentLength_ ? currentLength_ - cursor_ : 0; }
  i32 cursor() const { return cursor_; }
  i32 pendingType() const { return pendingType_; }
  i32 destination() const { return destination_; }
  const u8* data() const { return buffer_; }

 private:
  bool fits(u32 n);
  bool readable(u32 n);
  void addPending();

  u8 buffer_[ZXnetMessageBufferSize];
  i32 cursor_ = 0;
  i32 pendingType_ = ZXnetNone;
  i32 destination_ = ZXnetNone;
  bool overflow_ = false;  // the message being built did not fit
  const u8* current_ = nullptr;
  i32 currentLength_ = 0;
};
