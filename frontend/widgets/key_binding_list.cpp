/*
 * Builds, sorts and draws the rows of one player's bindings. A rebuild empties the line vector,
 * collects the player's defined signals, sorts them and then cuts the axis texts down to one
 * direction each. The main state draws the title, the lines and the back line from top to bottom,
 * with the file's pen position shared between it and the line drawing. Bindings are read anew for
 * each drawn line, so a changed binding shows without a rebuild. The steps run through class
 * slots, and the highlight and capture flag are set from outside.
 */
#include "frontend/widgets/key_binding_list.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/input/devices.h"
#include "engine/input/signals.h"
#include "engine/script/shared_ops.h"
#include "engine/text/translations.h"
#include "frontend/widgets/menu_list.h"
#include "game/world/input_actions.h"

namespace {

constexpr i32 lastSignal = inputDummyFirst;  // the players' actions lie below

void initLine(void* element) { static_cast<key_binding_line*>(element)->text.init(); }
// The element size is rounded up to whole ZSwords: 10 bytes with 4-byte words would take (10 + 3)
// / 4 = 3 words.
constexpr ZS_typeDesc<1> lineDesc{
    {0}, {initLine, nullptr, nullptr, nullptr, (sizeof(key_binding_line) + sizeof(ZSword) - 1) / sizeof(ZSword)}};

ZS_string* translated(const char* text) { return ZS_translate(ZS_str_temp(text, std::strlen(text))); }

bool isAxis(u32 kind) { return kind == ZXsignalRamped || kind == ZXsignalDirect; }

void call(key_binding_list* self, int slot) { ZS_slotAs<void(ZS_object*)>(self, slot)(self); }

void appendLine(key_binding_list* self, i32 signal, i32 kind, const char* text) {
  ZS_vec_grow(&self->lines, lineDesc.words(), 1);
  // Looked up after the growth, when the count already includes the new line.
  key_binding_line& line = key_binding_list_line(self, key_binding_list_count(self) - 1);
  line.signal = signal;
  line.kind = kind;
  ZS_str_set(line.text, translated(text)->chars(), ZS_str_len(translated(text)));
}

// Only appends, so the vector must be empty beforehand; key_binding_list_rebuild sees to that.
void build(key_binding_list* self) {
  translateInputActionTexts();  // the names follow a language chosen since the start
  i32 id = 0;
  u32 kind = 0;
  u8 defined = 0;
  for (i32 k = 0; ZXinputEnumSignals(k, &id, &kind, &defined) != nullptr; ++k) {
    // The test against inputSetFirst has to come before the division, which rounds toward zero: an
    // id just below the first set would otherwise count as player 0. With sets of five, an offset
    // of 7 gives 7 / 5 = 1, the second player.
    if (!defined || id < inputSetFirst || id >= lastSignal || (id - inputSetFirst) / inputSetSize != self->player) continue;
    const char* text = ZXinputSignalText(id);
    if (text == nullptr || *text == 0) continue;
    appendLine(self, id, static_cast<i32>(kind), text);
    // An axis has two directions with a binding each, so it gets a second line with the same
    // signal and text; only the added flag in the kind tells them apart.
    if (isAxis(kind)) appendLine(self, id, static_cast<i32>(kind) + key_binding_secondHalf, text);
  }
}

// By the whole display text, equal texts by kind.
void sortLines(key_binding_list* self) {
  const i32 n = key_binding_list_count(self);
  // Both halves of an axis still carry the same full text here, so the kind decides: the flag
  // 0x1000 puts the second half directly after the first. This is why sorting must come before
  // lineTexts shortens the texts.
  auto before = [](const key_binding_line& a, const key_binding_line& b) {
    if (ZS_str_less(a.text, b.text)) return true;
    return ZS_str_equal(a.text, b.text) && a.kind < b.kind;
  };
  for (i32 i = 0; i < n; ++i)
    for (i32 j = i + 1; j < n; ++j) {
      key_binding_line& a = key_binding_list_line(self, i);
      key_binding_line& b = key_binding_list_line(self, j);
      if (before(b, a)) std::swap(a, b);
    }
}

// An axis line keeps the direction of its half: "Rechts!Links" -> "Rechts", "Links".
void lineTexts(key_binding_list* self) {
  for (i32 i = 0; i < key_binding_list_count(self); ++i) {
    key_binding_line& line = key_binding_list_line(self, i);
    // The flag has to be taken off first, or a second half would not be recognised as an axis.
    const u32 kind = static_cast<u32>(line.kind & ~key_binding_secondHalf);
    if (!isAxis(kind)) continue;
    const char* bang = static_cast<const char*>(std::memchr(line.text.text, '!', line.text.length));
    if (bang == nullptr) continue;
    const i32 at = static_cast<i32>(bang - line.text.text);
    ZS_stringOf<64> part;
    part.init();
    if (line.kind & key_binding_secondHalf) {
      // The start position counts from 1. In "Rechts!Links" the mark is at offset 6 and the length
      // is 12, so the part starts at character 8 and has 12 - 6 - 1 = 5 characters.
      ZS_str_mid(part, line.text, at + 2, line.text.length - at - 1);
    } else {
      ZS_str_left(part, line.text, at);
    }
    ZS_str_assign(line.text, part);
  }
}

void bindingText(key_binding_list*, u32 code, ZS_string* out) {
  // A code with its top bit set names no device object, so it is shown as question marks and the
  // lookups below are skipped.
  if (static_cast<i32>(code) < 0) {
    ZS_str_assign(out, translated("???"));
    return;
  }
  const i32 device = ZXinputSignalDevice(code);
  u32 deviceKind = 0;
  const char* deviceName = ZXinputGetDevice(device, &deviceKind);
  ZS_stringOf<254> name;
  name.init();
  if (deviceName != nullptr) {
    const char* slash = std::strchr(deviceName, '/');
    // Only the part before the slash is kept, so "Keyboard/x" becomes "Keyboard", the word that is
    // translated below.
    ZS_str_set(name, deviceName, slash ? static_cast<size_t>(slash - deviceName) : std::strlen(deviceName));
  }
  ZS_stringOf<254> object;
  object.init();
  u32 type = 0, objectCode = 0;
  for (i32 n = 0; const char* objectName = ZXinputDeviceObject(device, n, &type, &objectCode); ++n) {
    // The low 24 bits of the code name the object on its device. If no object matches, the name
    // stays empty and only the device is shown.
    if (objectCode == (code & 0xFFFFFF)) {
      ZS_str_set(object, objectName);
      break;
    }
  }
  ZS_str_assign(out, object);
  ZS_str_append(out, translated(" ("));
  ZS_str_append(out, ZS_translate(name));  // the device's kind ("Keyboard") in the current language
  ZS_str_append(out, translated(")"));
}

// Where the drawing stands in the list's frame: the main state moves it from
// line to line, drawLine draws there.
f32 g_penY = 0;

void drawText(const ZS_string* text, bool lit) {
  // The paragraph starts half its width to the left, so centred text lies around the list's own x
  // = 0.
  menu_list_drawText(lit ? menu_fontHighlight : menu_font, text, -menu_paragraphWidth / 2, g_penY, menu_alignCentre);
}

void drawLine(key_binding_list* self, i32 index, i32 highlighted) {
  const key_binding_line& line = key_binding_list_line(self, index);
  u32 b[3];
  ZXinputGetBindings(line.signal, &b[0], &b[1], &b[2]);
  ZS_stringOf<254> text;
  text.init();
  ZS_str_assign(text, line.text);
  ZS_str_append(text, translated(" "));
  ZS_stringOf<254> bindings;
  bindings.init();
  // The two halves of an axis show different main bindings, b[0] or b[1], but share the third one.
  key_binding_list_bindingsText(self, (line.kind & key_binding_secondHalf) ? b[1] : b[0], b[2], bindings);
  ZS_str_append(text, bindings);
  drawText(text, highlighted != 0);
}

void main(key_binding_list* self) {
  const i32 n = key_binding_list_count(self);
  // While capturing, the highlighted line blinks four times a second.
  const bool blinkOn = (static_cast<i32>(self->timeInState * 4.0f) & 1) != 0;
  auto shown = [&](i32 row) { return self->capturing == 0 || row != self->highlight || blinkOn; };
  // A longer list starts further up. With 5 lines the title is at -7 * 12 = -84, the first line at
  // -84 + 85 = 1 and the back line at 1 + 5 * 35 = 176.
  g_penY = static_cast<f32>(-2 - n) * 12.0f;
  ZS_stringOf<254> title;
  title.init();
  ZS_str_assign(title, translated("Player "));
  ZS_str_append(title, ZS_str_from_int(self->player + 1));
  if (shown(0)) drawText(title, self->highlight == 0);
  g_penY += 50.0f + 35.0f;
  auto drawLineSlot = ZS_slotAs<void(ZS_object*, i32, i32)>(self, key_binding_list_slotDrawLine);
  for (i32 i = 0; i < n; ++i) {
    if (shown(i + 1)) drawLineSlot(self, i, self->highlight == i + 1 ? 1 : 0);
    // The pen also moves past a row that is blinked out, so the rows below keep their places.
    g_penY += 35.0f;
  }
  if (shown(n + 1)) drawText(translated("ZUR\xdc" "CK"), self->highlight == n + 1);
}

void destroy(key_binding_list* self) { ZS_vec_shrink(&self->lines, lineDesc.words(), key_binding_list_count(self)); }

ZS_object* init(key_binding_list* self, i32 player) {
  base_nocam_init(self);
  // The player must be set before the rebuild, which picks the signals by it.
  self->player = player;
  self->position[2] = 40.0f;
  for (f32& s : self->scale) s = menu_textScale;
  key_binding_list_rebuild(self);
  return self;
}

}  // namespace

i32 key_binding_list_count(const key_binding_list* self) { return ZS_vec_count(self->lines); }

key_binding_line& key_binding_list_line(key_binding_list* self, i32 index) {
  return ZS_vec_at<key_binding_line>(self->lines, index);
}

// The order is fixed: the old lines go first because build only appends, and the texts are cut
// last because sorting needs them whole. Calling through the slots lets a derived class replace a
// single step.
void key_binding_list_rebuild(key_binding_list* self) {
  ZS_vec_shrink(&self->lines, lineDesc.words(), key_binding_list_count(self));
  call(self, key_binding_list_slotBuild);
  call(self, key_binding_list_slotSortLines);
  call(self, key_binding_list_slotLineTexts);
}

void key_binding_list_bindingsText(key_binding_list* self, u32 main, u32 third, ZS_string* out) {
  auto text = ZS_slotAs<void(ZS_object*, u32, ZS_string*)>(self, key_binding_list_slotBindingText);
  if (third == ZXbindUnbound) {
    text(self, main, out);
    return;
  }
  // The binding text slot overwrites its output, so the main binding goes into a string of its own
  // and is appended after the third one and the "+".
  ZS_stringOf<254> part;
  part.init();
  text(self, third, out);
  ZS_str_append(out, translated("+"));
  text(self, main, part);
  ZS_str_append(out, part);
}

key_binding_list* key_binding_list_create(i32 player) {
  ZS_object* list = ZS_obj_create(key_binding_list_class());
  ZS_slotAs<ZS_object*(ZS_object*, i32)>(list, ZS_slotInit)(list, player);
  return static_cast<key_binding_list*>(list);
}

const ZS_class& key_binding_list_class() {
  static const ZS_class cls("key_binding_list", sizeof(key_binding_list), 8, &base_nocam_class(),
                            {
                                {ZS_slotMain, ZS_fn<main>()},
                                {ZS_slotInit, ZS_fn<init>()},
                                {ZS_slotDestroy, ZS_fn<destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_main_only>()},
                                {key_binding_list_slotRebuild, ZS_fn<key_binding_list_rebuild>()},
                                {key_binding_list_slotBuild, ZS_fn<build>()},
                                {key_binding_list_slotSortLines, ZS_fn<sortLines>()},
                                {key_binding_list_slotLineTexts, ZS_fn<lineTexts>()},
                                {key_binding_list_slotBindingText, ZS_fn<bindingText>()},
                                {key_binding_list_slotBindingsText, ZS_fn<key_binding_list_bindingsText>()},
                                {key_binding_list_slotDrawLine, ZS_fn<drawLine>()},
                            },
                            {ZS_pointerField(&key_binding_list::lines)});
  return cls;
}
