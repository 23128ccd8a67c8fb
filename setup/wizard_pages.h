// `d`: the wizard pages. The argument names the page, fills its controls
// (string ids, text variables, or 0 to hide) and maps its buttons to labels
// (a negative target leaves setup; for check boxes and radio buttons the
// target is the index of the integer variable they show and set):
//   <page>:<control>=<value>,...:<button>=<target>,...
// Pages 120 (destination, with the folder browser 990), 130 (DirectX), 140
// (disk space) and 150 (menu folder) have behaviour of their own; every
// button that leaves setup asks the cancel question first (not in the
// uninstall). The pages are setup's own templates (page_templates.h), shown
// with GTK where a display exists, else answered by the stand-in user.
#pragma once

#include <functional>
#include <string>

#include "base/types.h"

// Shows the page; the target of the button that ended it (< 0: leave).
// Fatal "page %i not found" for a page setup has no template for.
i32 RunWizardPage(const std::string& argument);
// The cancel question 114: true when the user wants to leave (at once in
// the uninstall).
bool ConfirmCancel();
// A Yes/No question; true for Yes.
bool AskYesNo(const std::string& text, const char* caption);

// The installed DirectX version for page 130 (major << 8 | minor), the
// platform's probe unless a test replaced it.
void SetDirectXVersionProbe(std::function<u32()> probe);
