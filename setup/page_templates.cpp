/*
 * Builds the dialog templates of setup's pages in code and looks them up by page id. A Builder
 * gathers each page through chained calls that feed two results side by side: the binary template
 * from the writer and a plain list of items. done() joins both into a PageTemplate. The first
 * FindPageTemplate call builds all the pages into one map, which later calls only read.
 */
#include "setup/page_templates.h"

#include <map>

#include "platform/dialog/dialog_template.h"

namespace {

// Added to the style of each control in the binary template, but not to the style kept in the item
// list.
constexpr u32 kChild = PLwsChild | PLwsVisible;
constexpr i16 kPageWidth = 320, kPageHeight = 200;
// The picture of a wizard page ends at 7 + 90 = 97, so text starts 8 further right; it ends at 105
// + 208 = 313, which leaves a margin of 7 in a page 320 wide.
constexpr i16 kTextX = 105, kTextWidth = 208;

// Collects one page. The calls return the builder itself so that they can be chained, and done()
// comes last, because it copies the bytes written up to then.
class Builder {
 public:
  Builder(i32 page, i16 cx, i16 cy)
      : writer_(PLwsPopup | PLwsCaption | PLdsModalFrame | PLdsSetFont | PLdsCenter, 0, 0, 0, cx, cy, "", 8,
                "DejaVu Sans") {
    page_ = page;
  }
  // Push buttons, radio buttons, check boxes and group boxes all pass through here and are listed
  // as PageControl::button; only the style in kind tells them apart.
  Builder& button(i32 id, i16 x, i16 y, i16 cx, i16 cy, u32 kind, u32 extra = 0) {
    return add(id, x, y, cx, cy, kind | PLwsTabStop | extra, PLdlgClassButton, PageControl::button);
  }
  // PLssNoPrefix keeps an "&" in the text visible instead of turning it into a shortcut mark.
  Builder& text(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    return add(id, x, y, cx, cy, PLssLeft | PLssNoPrefix, PLdlgClassStatic, PageControl::text);
  }
  Builder& label(i32 id, i16 x, i16 y, i16 cx, i16 cy) {  // with '&' mnemonics
    return add(id, x, y, cx, cy, PLssLeft, PLdlgClassStatic, PageControl::text);
  }
  Builder& picture(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    return add(id, x, y, cx, cy, PLssBitmap, PLdlgClassStatic, PageControl::picture);
  }
  Builder& edit(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    return add(id, x, y, cx, cy, PLesAutoHScroll | PLwsBorder | PLwsTabStop, PLdlgClassEdit, PageControl::edit);
  }
  Builder& list(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    return add(id, x, y, cx, cy, PLlbsNotify | PLwsVScroll | PLwsBorder | PLwsTabStop, PLdlgClassListBox,
               PageControl::list);
  }
  Builder& dropDown(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    return add(id, x, y, cx, cy, PLcbsDropDownList | PLwsTabStop, PLdlgClassComboBox, PageControl::dropDown);
  }
  // Does not go through add: the item list gets only the two edit styles, without scroll bar and
  // border. The control has no tab stop, unlike the edit field.
  Builder& richText(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    writer_.addItem(x, y, cx, cy, static_cast<u32>(id), kChild | PLesMultiline | PLesReadOnly | PLwsVScroll |
                    PLwsBorder, PLdlgClassRichEdit, "");
    template_.items.push_back({id, PLesMultiline | PLesReadOnly, PageControl::richText});
    return *this;
  }
  // As with richText, the border goes into the binary template but not into the item list.
  Builder& progress(i32 id, i16 x, i16 y, i16 cx, i16 cy) {
    writer_.addItem(x, y, cx, cy, static_cast<u32>(id), kChild | PLpbsSmooth | PLwsBorder, PLdlgClassProgress, "");
    template_.items.push_back({id, PLpbsSmooth, PageControl::progress});
    return *this;
  }
  // The standard page: picture at the left, Prev, Next and Cancel below.
  Builder& wizard(bool prev = true) {
    // The pages call wizard() after adding their own controls, so the picture and the buttons
    // stand last in the template and in the item list. The buttons lie at 150 to 200, 203 to 253
    // and 263 to 313; without Prev the other two keep their places.
    picture(kPagePicture, 7, 7, 90, 160);
    if (prev) button(kPageButtonPrev, 150, 178, 50, 14, PLbsPushButton);
    button(kPageButtonNext, 203, 178, 50, 14, PLbsDefPushButton);
    return button(kPageButtonCancel, 263, 178, 50, 14, PLbsPushButton);
  }
  PageTemplate done() {
    // The id is written over the finished bytes with the lowest byte first: page 990 (0x3DE) gives
    // DE 03 00 00.
    template_.bytes = writer_.bytes();
    // The help id (bytes 4 to 7) names the page.
    for (int i = 0; i < 4; ++i) template_.bytes[4 + i] = static_cast<u8>(static_cast<u32>(page_) >> (8 * i));
    return template_;
  }

 private:
  // Adds the control to the writer and to the item list together, so both hold the same ids in the
  // same order. The template text stays empty.
  Builder& add(i32 id, i16 x, i16 y, i16 cx, i16 cy, u32 style, u16 ordinal, PageControl kind) {
    writer_.addItem(x, y, cx, cy, static_cast<u32>(id), kChild | style, ordinal, "");
    template_.items.push_back({id, style, kind});
    return *this;
  }

  PLdlgTemplateWriter writer_;
  PageTemplate template_;
  // Kept from the constructor until done() writes it into the bytes.
  i32 page_;
};

// Control ids need to be unique only within a page: text 120 occurs on pages 120, 130 and 140, and
// page 110 has a text 110 of its own.
std::map<i32, PageTemplate> build() {
  std::map<i32, PageTemplate> pages;
  // The one page built with wizard(false): it has no Prev button, and find(kPageButtonPrev) gives
  // null for it.
  pages[100] = Builder(100, kPageWidth, kPageHeight).text(101, kTextX, 7, kTextWidth, 160).wizard(false).done();
  pages[110] = Builder(110, kPageWidth, kPageHeight)
                   .text(110, 7, 7, 306, 20)
                   .richText(111, 7, 30, 306, 120)
                   .text(112, 7, 155, 306, 18)
                   .button(kPageButtonPrev, 150, 178, 50, 14, PLbsPushButton)
                   .button(kPageButtonYes, 203, 178, 50, 14, PLbsDefPushButton)
                   .button(kPageButtonNo, 263, 178, 50, 14, PLbsPushButton)
                   .done();
  pages[113] = Builder(113, 264, 124)
                   .text(1020, 7, 7, 250, 10)
                   .text(1023, 7, 22, 250, 10)
                   .text(1025, 7, 32, 250, 10)
                   .text(1024, 7, 46, 250, 10)
                   .text(1026, 7, 56, 250, 10)
                   .progress(1021, 7, 72, 250, 12)
                   .text(1022, 7, 88, 250, 10)
                   .button(kPageButtonCancel, 107, 104, 50, 14, PLbsPushButton)
                   .done();
  pages[114] = Builder(114, 250, 90)
                   .text(1010, 7, 7, 236, 56)
                   .button(kPageButtonOk, 70, 70, 80, 14, PLbsDefPushButton)
                   .button(kPageButtonCancel, 160, 70, 80, 14, PLbsPushButton)
                   .done();
  // Laid out like page 114, but with the ids of Yes and No, so an answer here differs from OK and
  // Cancel there.
  pages[kPageQuestion] = Builder(kPageQuestion, 250, 90)
                             .text(1010, 7, 7, 236, 56)
                             .button(kPageButtonYes, 70, 70, 80, 14, PLbsDefPushButton)
                             .button(kPageButtonNo, 160, 70, 80, 14, PLbsPushButton)
                             .done();
  // The group box 1006 covers 120 to 160 from the top and frames text 1005 and button 1004, which
  // are separate controls placed inside its area.
  pages[120] = Builder(120, kPageWidth, kPageHeight)
                   .text(120, kTextX, 7, kTextWidth, 100)
                   .button(1006, kTextX, 120, kTextWidth, 40, PLbsGroupBox)
                   .text(1005, kTextX + 7, 137, 140, 20)
                   .button(1004, 256, 134, 52, 14, PLbsPushButton)
                   .wizard()
                   .done();
  // PLwsGroup on the first radio button starts the group that 131 joins, so choosing one clears
  // the other.
  pages[130] = Builder(130, kPageWidth, kPageHeight)
                   .text(120, kTextX, 7, kTextWidth, 100)
                   .button(130, kTextX, 120, kTextWidth, 12, PLbsAutoRadioButton, PLwsGroup)
                   .button(131, kTextX, 134, kTextWidth, 12, PLbsAutoRadioButton)
                   .wizard()
                   .done();
  pages[140] = Builder(140, kPageWidth, kPageHeight)
                   .text(120, kTextX, 7, kTextWidth, 36)
                   .richText(1019, kTextX, 46, kTextWidth, 124)
                   .wizard()
                   .done();
  pages[150] = Builder(150, kPageWidth, kPageHeight)
                   .text(151, kTextX, 7, kTextWidth, 24)
                   .edit(1007, kTextX, 34, kTextWidth, 12)
                   .text(152, kTextX, 52, kTextWidth, 10)
                   .list(1014, kTextX, 64, kTextWidth, 106)
                   .wizard()
                   .done();
  pages[190] = Builder(190, kPageWidth, kPageHeight).text(190, kTextX, 7, kTextWidth, 160).wizard().done();
  // The text is 20 shorter than on page 190 and ends at 147, which makes room for the check box at
  // 152.
  pages[191] = Builder(191, kPageWidth, kPageHeight)
                   .text(190, kTextX, 7, kTextWidth, 140)
                   .button(191, kTextX, 152, kTextWidth, 12, PLbsAutoCheckBox)
                   .wizard()
                   .done();
  pages[192] = Builder(192, kPageWidth, kPageHeight)
                   .text(190, kTextX, 7, kTextWidth, 30)
                   .richText(192, kTextX, 40, kTextWidth, 130)
                   .wizard()
                   .done();
  // Reuses the ids 1007 (edit) and 1014 (list) of page 150.
  pages[990] = Builder(990, 250, 182)
                   .text(1010, 7, 7, 236, 16)
                   .label(1011, 7, 28, 60, 10)
                   .edit(1007, 7, 38, 236, 12)
                   .label(1012, 7, 56, 120, 10)
                   .list(1014, 7, 66, 150, 90)
                   .label(1013, 165, 56, 78, 10)
                   .dropDown(1009, 165, 66, 78, 60)
                   .button(kPageButtonOk, 140, 162, 50, 14, PLbsDefPushButton)
                   .button(kPageButtonCancel, 193, 162, 50, 14, PLbsPushButton)
                   .done();
  return pages;
}

}  // namespace

// Searches in the order of adding. The pointer leads into items and is valid only while that
// vector lives unchanged.
const PageItem* PageTemplate::find(i32 id) const {
  for (const PageItem& item : items)
    if (item.id == id) return &item;
  return nullptr;
}

const PageTemplate* FindPageTemplate(i32 page) {
  // Built once, on the first call, and never changed afterwards, so the returned pointers stay
  // valid while the program runs.
  static const std::map<i32, PageTemplate> pages = build();
  auto it = pages.find(page);
  return it == pages.end() ? nullptr : &it->second;
}
