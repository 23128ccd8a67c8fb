/*
 * Converts between a dialog template's bytes and a PLdlgDesc, in both directions. For parsing,
 * Reader is a cursor whose reads return false rather than pass the end, so the fields are read in
 * layout order in && chains that stop at the first failure. For building, the writer's constructor
 * emits the header, and each addItem pads to a 4-byte boundary, appends one control and patches
 * the control count in the header. The reading and writing halves must keep the same field order,
 * or a built template no longer parses.
 */
#include "platform/dialog/dialog_template.h"

#include <cstring>

#include "platform/system/text_encoding.h"

namespace {

constexpr u16 kVersion = 1;
constexpr u16 kExtendedSignature = 0xFFFF;
constexpr u16 kOrdinalMarker = 0xFFFF;
// Version and signature (4 bytes), help id, extended style and style (4 each) come first, so the
// count is at 16.
constexpr size_t kCountOffset = 16;
// The count takes 2 bytes and x and y take 4, which puts cx at 22 and cy at 24.
constexpr size_t kSizeOffset = 22;  // cx, then cy

// ---------------------------------------------------------------- reading

class Reader {
 public:
  Reader(const u8* data, size_t size) : data_(data), size_(size) {}

  bool u16At(u16* out) {
    // Subtracting cannot wrap because at_ never exceeds size_; a sum such as at_ + 2 could.
    if (size_ - at_ < 2) return false;
    *out = static_cast<u16>(data_[at_] | data_[at_ + 1] << 8);
    at_ += 2;
    return true;
  }
  bool u32At(u32* out) {
    u16 lo, hi;
    if (!u16At(&lo) || !u16At(&hi)) return false;
    *out = lo | static_cast<u32>(hi) << 16;
    return true;
  }
  bool i16At(i16* out) {
    u16 v;
    if (!u16At(&v)) return false;
    *out = static_cast<i16>(v);
    return true;
  }
  bool u8At(u8* out) {
    if (at_ >= size_) return false;
    *out = data_[at_++];
    return true;
  }
  // A zero-ended UTF-16 text, as Windows-1252.
  bool text(std::string* out) {
    out->clear();
    for (;;) {
      u16 c;
      if (!u16At(&c)) return false;
      if (c == 0) return true;
      // Each UTF-16 unit is converted alone; one that converts to 0 becomes '?', so no zero byte
      // gets into the text.
      unsigned char b = PLcodePointToCp1252(c);
      out->push_back(static_cast<char>(b ? b : '?'));
    }
  }
  // A name or text field: ordinal, text or none.
  bool nameOrOrdinal(u16* ordinal, std::string* name) {
    *ordinal = 0;
    name->clear();
    size_t start = at_;
    u16 first;
    if (!u16At(&first)) return false;
    if (first == 0) return true;
    if (first == kOrdinalMarker) return u16At(ordinal);
    // The unit just read is the text's first character, so the cursor goes back for text() to read
    // it again.
    at_ = start;
    return text(name);
  }
  bool bytes(size_t n, std::vector<u8>* out) {
    if (size_ - at_ < n) return false;
    out->assign(data_ + at_, data_ + at_ + n);
    at_ += n;
    return true;
  }
  bool alignTo4() {
    // Alignment counts from the start of the template, not from a memory address: at_ 70 becomes
    // 72, and 72 stays 72.
    size_t aligned = (at_ + 3) & ~size_t{3};
    if (aligned > size_) return false;
    at_ = aligned;
    return true;
  }

 private:
  // Invariant: at_ <= size_.
  const u8* data_;
  size_t size_;
  size_t at_ = 0;
};

// Reads one control, its padding first. The ordinal of a text is read to keep the cursor in step
// but is not stored, which leaves the item's text empty.
bool readItem(Reader& r, PLdlgItemDesc* item) {
  u16 textOrdinal;
  u16 extraSize;
  return r.alignTo4() && r.u32At(&item->helpId) && r.u32At(&item->exStyle) && r.u32At(&item->style) &&
         r.i16At(&item->x) && r.i16At(&item->y) && r.i16At(&item->cx) && r.i16At(&item->cy) &&
         r.u32At(&item->id) && r.nameOrOrdinal(&item->classOrdinal, &item->className) &&
         r.nameOrOrdinal(&textOrdinal, &item->text) && r.u16At(&extraSize) && r.bytes(extraSize, &item->extra);
}

// ---------------------------------------------------------------- writing

void put16(std::vector<u8>& b, u16 v) {
  b.push_back(static_cast<u8>(v));
  b.push_back(static_cast<u8>(v >> 8));
}
void put32(std::vector<u8>& b, u32 v) {
  put16(b, static_cast<u16>(v));
  put16(b, static_cast<u16>(v >> 16));
}
void putText(std::vector<u8>& b, const char* text) {
  // The cast to u8 keeps characters above 0x7F from being sign-extended before the conversion; a
  // null text is written as an empty one.
  for (const char* p = text ? text : ""; *p; ++p) put16(b, static_cast<u16>(PLcp1252ToCodePoint(static_cast<u8>(*p))));
  put16(b, 0);
}
void patch16(std::vector<u8>& b, size_t at, u16 v) {
  b[at] = static_cast<u8>(v);
  b[at + 1] = static_cast<u8>(v >> 8);
}

}  // namespace

// Parses into a local description and moves it to *out at the end, so a failure leaves *out as it
// was. Bytes after the last control are ignored.
bool PLdlgParseTemplate(const void* data, size_t size, PLdlgDesc* out) {
  if (data == nullptr) return false;
  Reader r(static_cast<const u8*>(data), size);
  u16 version, signature, count, ordinal;
  std::string ignored;
  if (!r.u16At(&version) || !r.u16At(&signature) || version != kVersion || signature != kExtendedSignature)
    return false;
  PLdlgDesc d;
  if (!r.u32At(&d.helpId) || !r.u32At(&d.exStyle) || !r.u32At(&d.style) || !r.u16At(&count) || !r.i16At(&d.x) ||
      !r.i16At(&d.y) || !r.i16At(&d.cx) || !r.i16At(&d.cy) || !r.nameOrOrdinal(&ordinal, &ignored) ||
      !r.nameOrOrdinal(&ordinal, &ignored) || !r.text(&d.caption))
    return false;
  // The font fields are present only with this style bit; reading them without it would take the
  // first control's bytes for a font.
  if (d.style & PLdsSetFont) {
    if (!r.u16At(&d.pointSize) || !r.u16At(&d.weight) || !r.u8At(&d.italic) || !r.u8At(&d.charset) ||
        !r.text(&d.typeface))
      return false;
  }
  d.items.resize(count);
  for (PLdlgItemDesc& item : d.items)
    if (!readItem(r, &item)) return false;
  *out = std::move(d);
  return true;
}

PLdlgTemplateWriter::PLdlgTemplateWriter(u32 style, u32 exStyle, i16 x, i16 y, i16 cx, i16 cy, const char* caption,
                                         u16 pointSize, const char* typeface) {
  put16(bytes_, kVersion);
  put16(bytes_, kExtendedSignature);
  put32(bytes_, 0);
  put32(bytes_, exStyle);
  put32(bytes_, style);
  put16(bytes_, 0);  // control count, patched as controls are added
  for (i16 v : {x, y, cx, cy}) put16(bytes_, static_cast<u16>(v));
  put16(bytes_, 0);  // no menu
  put16(bytes_, 0);  // the standard dialog class
  putText(bytes_, caption);
  if (style & PLdsSetFont) {
    put16(bytes_, pointSize);
    put16(bytes_, 0);  // normal weight
    bytes_.push_back(0);
    bytes_.push_back(0);
    putText(bytes_, typeface);
  }
}

void PLdlgTemplateWriter::beginItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, u32 exStyle) {
  while (bytes_.size() % 4) bytes_.push_back(0);
  put32(bytes_, 0);
  put32(bytes_, exStyle);
  put32(bytes_, style);
  for (i16 v : {x, y, cx, cy}) put16(bytes_, static_cast<u16>(v));
  put32(bytes_, id);
}

void PLdlgTemplateWriter::endItem(const char* text, const void* extra, u16 extraSize) {
  putText(bytes_, text);
  // Without extra data the size written is 0, whatever extraSize says, so the reader expects no
  // bytes.
  put16(bytes_, extra ? extraSize : 0);
  if (extra) bytes_.insert(bytes_.end(), static_cast<const u8*>(extra), static_cast<const u8*>(extra) + extraSize);
  // Patching after each control keeps bytes() a complete template between calls.
  patch16(bytes_, kCountOffset, ++count_);
}

void PLdlgTemplateWriter::addItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, u16 classOrdinal,
                                  const char* text, u32 exStyle, const void* extra, u16 extraSize) {
  beginItem(x, y, cx, cy, id, style, exStyle);
  put16(bytes_, kOrdinalMarker);
  put16(bytes_, classOrdinal);
  endItem(text, extra, extraSize);
}

void PLdlgTemplateWriter::addItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, const char* className,
                                  const char* text, u32 exStyle, const void* extra, u16 extraSize) {
  beginItem(x, y, cx, cy, id, style, exStyle);
  putText(bytes_, className);
  endItem(text, extra, extraSize);
}

// Can be called at any time, since both fields lie before the first text of variable length.
void PLdlgTemplateWriter::setSize(i16 cx, i16 cy) {
  patch16(bytes_, kSizeOffset, static_cast<u16>(cx));
  patch16(bytes_, kSizeOffset + 2, static_cast<u16>(cy));
}
