// In-memory dialog templates in the extended form that the game's dialogs
// are built in: a header (style, position and size in dialog units, caption,
// font) followed by the controls (style, position, size, id, window class by
// ordinal or by name, text, extra data). Texts are UTF-16 in the template and
// Windows-1252 on both sides of this module.
//
// Layout, little-endian: u16 version 1, u16 0xFFFF, u32 help id, u32 extended
// style, u32 style, u16 control count, i16 x, y, cx, cy, menu, class, caption,
// and with PLdsSetFont u16 point size, u16 weight, u8 italic, u8 character
// set, typeface. Each control starts on a 4-byte boundary: u32 help id, u32
// extended style, u32 style, i16 x, y, cx, cy, u32 id, class, text, u16 extra
// size and the extra bytes. A name or text field is a zero-ended UTF-16 text,
// or 0xFFFF followed by a u16 ordinal, or a single 0 for none.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

// Window and dialog styles.
constexpr u32 PLwsPopup = 0x80000000;
constexpr u32 PLwsChild = 0x40000000;
constexpr u32 PLwsVisible = 0x10000000;
constexpr u32 PLwsDisabled = 0x08000000;
constexpr u32 PLwsCaption = 0x00C00000;
constexpr u32 PLwsBorder = 0x00800000;
constexpr u32 PLwsGroup = 0x00020000;
constexpr u32 PLwsTabStop = 0x00010000;
constexpr u32 PLwsExToolWindow = 0x00000080;
constexpr u32 PLdsSetFont = 0x0040;
constexpr u32 PLdsModalFrame = 0x0080;
constexpr u32 PLdsCenter = 0x0800;
constexpr u32 PLds3dLook = 0x0004;

// Control classes by ordinal, and the progress bar's class name.
constexpr u16 PLdlgClassButton = 0x80;
constexpr u16 PLdlgClassEdit = 0x81;
constexpr u16 PLdlgClassStatic = 0x82;
constexpr u16 PLdlgClassListBox = 0x83;
constexpr u16 PLdlgClassComboBox = 0x85;
constexpr const char* PLdlgClassProgress = "msctls_progress32";
constexpr const char* PLdlgClassRichEdit = "RichEdit";

// Button styles (the low four bits tell the kind).
constexpr u32 PLbsPushButton = 0x0;
constexpr u32 PLbsDefPushButton = 0x1;
constexpr u32 PLbsCheckBox = 0x2;
constexpr u32 PLbsAutoCheckBox = 0x3;
constexpr u32 PLbsRadioButton = 0x4;
constexpr u32 PLbs3State = 0x5;
constexpr u32 PLbsAuto3State = 0x6;
constexpr u32 PLbsGroupBox = 0x7;
constexpr u32 PLbsAutoRadioButton = 0x9;
constexpr u32 PLbsKindMask = 0xF;
// Static styles: alignment in the low bits, no '&' mnemonics.
constexpr u32 PLssLeft = 0x0;
constexpr u32 PLssCenter = 0x1;
constexpr u32 PLssRight = 0x2;
constexpr u32 PLssIcon = 0x3;
constexpr u32 PLssBitmap = 0xE;
constexpr u32 PLssTypeMask = 0x1F;
constexpr u32 PLssNoPrefix = 0x80;
// Edit, list and drop-down styles.
constexpr u32 PLesAutoHScroll = 0x80;
constexpr u32 PLesMultiline = 0x4;
constexpr u32 PLesReadOnly = 0x800;
constexpr u32 PLlbsNotify = 0x1;
constexpr u32 PLcbsDropDownList = 0x3;
constexpr u32 PLwsVScroll = 0x00200000;
// Progress bar style.
constexpr u32 PLpbsSmooth = 0x01;

struct PLdlgItemDesc {
  u32 helpId = 0;
  u32 exStyle = 0;
  u32 style = 0;
  i16 x = 0, y = 0, cx = 0, cy = 0;
  u32 id = 0;
  u16 classOrdinal = 0;   // 0 when the class is given by name
  std::string className;  // Windows-1252
  std::string text;       // Windows-1252; empty for an ordinal text
  std::vector<u8> extra;
};

struct PLdlgDesc {
  u32 helpId = 0;
  u32 exStyle = 0;
  u32 style = 0;
  i16 x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  u16 pointSize = 0;  // with PLdsSetFont
  u16 weight = 0;
  u8 italic = 0;
  u8 charset = 0;
  std::string typeface;
  std::vector<PLdlgItemDesc> items;
};

// Reads a template of `size` bytes; false when it is not an extended
// template or does not hold what its header announces.
bool PLdlgParseTemplate(const void* data, size_t size, PLdlgDesc* out);

// Builds a template: the header first, then one control after the other.
class PLdlgTemplateWriter {
 public:
  PLdlgTemplateWriter(u32 style, u32 exStyle, i16 x, i16 y, i16 cx, i16 cy, const char* caption,
                      u16 pointSize, const char* typeface);
  // A control of a class given by ordinal or by name; a null text is empty.
  void addItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, u16 classOrdinal, const char* text,
               u32 exStyle = 0, const void* extra = nullptr, u16 extraSize = 0);
  void addItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, const char* className, const char* text,
               u32 exStyle = 0, const void* extra = nullptr, u16 extraSize = 0);
  // The dialog's size, for builders that know it only after the controls.
  void setSize(i16 cx, i16 cy);
  const std::vector<u8>& bytes() const { return bytes_; }

 private:
  void beginItem(i16 x, i16 y, i16 cx, i16 cy, u32 id, u32 style, u32 exStyle);
  void endItem(const char* text, const void* extra, u16 extraSize);

  std::vector<u8> bytes_;
  u16 count_ = 0;
};
