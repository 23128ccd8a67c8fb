/*
 * Packs outgoing messages field by field into a fixed buffer and unpacks received ones. A single
 * message runs begin, puts, send; a stream runs streamStart, then streamBegin and puts for each
 * sub-message, then streamEnd. Fields carry no type marks, so the gets must follow the order of
 * the puts. Building and reading share one cursor and cannot be interleaved.
 */
#include "engine/net/message_buffer.h"

#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/net/net_send.h"
#include "engine/net/net_stream.h"

// ---------------------------------------------------------------- building

bool CNetMessageBuffer::fits(u32 n) {
  if (overflow_) return false;
  // Compares with the space left, as cursor plus n could wrap for a huge n.
  if (n > ZXnetMessageBufferSize - static_cast<u32>(cursor_)) {
    ZXtrace("$$$ net: message of type %i outgrows its buffer of %u bytes\n", pendingType_, ZXnetMessageBufferSize);
    // Stays set until the next message, so a smaller field cannot slip in after the missing one
    // and shift the layout.
    overflow_ = true;
    return false;
  }
  return true;
}

void CNetMessageBuffer::begin(i32 destination, i32 type) {
  destination_ = destination;
  pendingType_ = type;
  cursor_ = 0;
  overflow_ = false;
}

void CNetMessageBuffer::putInt(i32 value) {
  if (!fits(4)) return;
  std::memcpy(buffer_ + cursor_, &value, 4);
  cursor_ += 4;
}

void CNetMessageBuffer::putFloat(f32 value) {
  if (!fits(4)) return;
  std::memcpy(buffer_ + cursor_, &value, 4);
  cursor_ += 4;
}

void CNetMessageBuffer::putFlag(i32 value) {
  if (!fits(1)) return;
  buffer_[cursor_++] = static_cast<u8>(value);
}

void CNetMessageBuffer::putString(const ZS_string* s) {
  u32 n = ZS_str_len(s);
  if (!fits(n + 1)) return;
  std::memcpy(buffer_ + cursor_, s->chars(), n);
  buffer_[cursor_ + static_cast<i32>(n)] = 0;
  cursor_ += static_cast<i32>(n) + 1;
}

void CNetMessageBuffer::send(bool guaranteed, u32 priority, bool asynchronous) {
  if (overflow_) ZXtrace("$$$ net: message of type %i not sent\n", pendingType_);
  else
    ZXnetSend(static_cast<u32>(destination_), static_cast<u8>(pendingType_), cursor_, buffer_, guaranteed, priority,
              asynchronous);
  pendingType_ = ZXnetNone;
  destination_ = ZXnetNone;
  overflow_ = false;
}

void CNetMessageBuffer::addPending() {
  // After a send or streamEnd no type is pending, so the first streamBegin adds nothing; each
  // later one hands over the sub-message before it. An overflow loses only that sub-message.
  if (pendingType_ == ZXnetNone) return;
  if (overflow_) ZXtrace("$$$ net: sub-message of type %i not sent\n", pendingType_);
  else ZXnetStreamAdd(static_cast<u8>(pendingType_), cursor_, buffer_);
}

void CNetMessageBuffer::streamStart(i32 destination) {
  destination_ = destination;
  ZXnetStreamStart(static_cast<u32>(destination));
}

void CNetMessageBuffer::streamBegin(i32 type) {
  addPending();
  pendingType_ = type;
  cursor_ = 0;
  overflow_ = false;
}

void CNetMessageBuffer::streamEnd() {
  addPending();
  ZXnetStreamEnd();
  pendingType_ = ZXnetNone;
  destination_ = ZXnetNone;
  overflow_ = false;
}

// ---------------------------------------------------------------- reading

void CNetMessageBuffer::read(const u8* data, i32 length) {
  // The bytes are not copied and must stay valid until the last get.
  current_ = data;
  currentLength_ = length > 0 ? length : 0;
  cursor_ = 0;
}

// A read past the end yields 0 and leaves the cursor at the end.
bool CNetMessageBuffer::readable(u32 n) {
  // Building may have left the cursor beyond this message; clamping keeps the subtraction below
  // from going negative.
  if (cursor_ < 0 || cursor_ > currentLength_) cursor_ = currentLength_;
  if (n <= static_cast<u32>(currentLength_ - cursor_)) return true;
  ZXtrace("$$$ net: read past the end of a message of %i bytes\n", currentLength_);
  cursor_ = currentLength_;
  return false;
}

i32 CNetMessageBuffer::getFixed() {
  i32 v = 0;
  if (readable(4)) std::memcpy(&v, current_ + cursor_, 4), cursor_ += 4;
  return v;
}

f32 CNetMessageBuffer::getFloat() {
  f32 v = 0.0f;
  if (readable(4)) std::memcpy(&v, current_ + cursor_, 4), cursor_ += 4;
  return v;
}

i32 CNetMessageBuffer::getFlag() {
  if (!readable(1)) return 0;
  // Sign-extends the byte: a put of -1 reads back as -1, but 200 as -56.
  return static_cast<i8>(current_[cursor_++]);
}

void CNetMessageBuffer::getString(ZS_string* s) {
  // Asks for nothing; it only brings the cursor into range.
  readable(0);
  u32 left = static_cast<u32>(currentLength_ - cursor_);
  if (left == 0) {
    ZS_str_set(s, "", 0);
    return;
  }
  const char* text = reinterpret_cast<const char*>(current_ + cursor_);
  const void* nul = std::memchr(text, 0, left);
  // Without its NUL (a broken message) the text runs to the end.
  u32 n = nul ? static_cast<u32>(static_cast<const char*>(nul) - text) : left;
  ZS_str_set(s, text, n);
  cursor_ += static_cast<i32>(nul ? n + 1 : n);
}
