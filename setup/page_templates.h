// The dialog templates of setup's own pages, built in memory with the
// dialog module's writer: the wizard pages 100, 110, 120, 130, 140, 150 and
// 190 to 192, the copy progress 113, the cancel question 114, the folder
// browser 990 and the Yes/No question. A template's help id is its page id,
// which names the page for a stand-in user.
#pragma once

#include <vector>

#include "base/types.h"

// Control ids of the pages (the standard buttons are 1 OK, 2 Cancel, 4 Prev,
// 5 Next, 6 Yes, 7 No).
constexpr i32 kPageButtonOk = 1;
constexpr i32 kPageButtonCancel = 2;
constexpr i32 kPageButtonPrev = 4;
constexpr i32 kPageButtonNext = 5;
constexpr i32 kPageButtonYes = 6;
constexpr i32 kPageButtonNo = 7;
constexpr i32 kPagePicture = 100;
constexpr i32 kPageQuestion = 115;  // the Yes/No question: text 1010, buttons 6 and 7

enum class PageControl { button, text, picture, edit, list, dropDown, richText, progress };

struct PageItem {
  i32 id;
  u32 style;
  PageControl kind;
};

struct PageTemplate {
  std::vector<u8> bytes;
  std::vector<PageItem> items;
  const PageItem* find(i32 id) const;
};

// The template of a page, null for an id setup has no page for.
const PageTemplate* FindPageTemplate(i32 page);
