/*
 * Runs wizard pages and questions as modal dialogs. RunWizardPage parses its argument into a
 * PageState, and wizardProc fills the controls from strings and variables, reads the boxes back
 * when a mapped button is clicked and ends the dialog with that button's entry index, which
 * becomes the target returned. The dialog procedures find their data through g_state, g_browser
 * and g_question, so these must be set before the dialog is run. The folder browser and the
 * questions run as further dialogs on top of a page.
 */
#include "setup/wizard_pages.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "engine/debug/hooks.h"
#include "platform/dialog/dialog.h"
#include "platform/system/disk_names.h"
#include "platform/system/shell_folders.h"
#include "platform/video/directx_probe.h"
#include "setup/commands.h"
#include "setup/file_lists.h"
#include "setup/page_pictures.h"
#include "setup/page_templates.h"
#include "setup/setup_paths.h"
#include "setup/setup_session.h"
#include "setup/string_table.h"
#include "setup/uninstall_report.h"
#include "setup/variables.h"

namespace {

constexpr size_t kMaxButtons = 100;
// At 96 dots an inch a pixel is 15 twips, so 300 twips make 20 pixels.
constexpr i32 kTabStopPixels = 20;  // 300 twips
constexpr int kTabStops = 32;

// One field of the argument's first part. Control 0 is the dialog's caption, not a control of the
// template.
struct ControlEntry {
  i32 control;
  i32 value;      // a string id, or 0 (hide) when variable is 0
  char variable;  // 'A'..'Z', or 0
};

struct ButtonEntry {
  i32 control;
  i32 target;  // a label, negative: leave; for boxes the variable's index
};

// The order of buttons matters: the dialog's result is an index into it.
struct PageDescription {
  i32 page = 0;
  std::vector<ControlEntry> controls;
  std::vector<ButtonEntry> buttons;
};

// An item of the folder lists of pages 150 and 990.
struct FolderItem {
  bool pathLevel;  // a level of the current path, else one of its sub-folders
  int level;       // 0 for the top
  std::string name, path;
};

// Lives on the stack of the function that runs the dialog, for as long as the dialog is open.
struct PageState {
  PageDescription description;
  const PageTemplate* page = nullptr;
  std::vector<FolderItem> folders;  // list 1014
};

// A page ends with this plus the index of its button entry.
constexpr PLresult kEntryBase = 1000;

PageState* g_state = nullptr;    // the wizard page being shown
PageState* g_browser = nullptr;  // the folder browser being shown
// While this is empty, initDirectXPage asks PLdirectXProbe itself.
std::function<u32()> g_directXProbe;

// ---------------------------------------------------------------- parsing

// Reads "<id>=<value>" fields up to the next ":" (or the end) from pos.
template <class F>
void readFields(const std::string& text, size_t& pos, F&& field) {
  // Leaves pos on the ":" so that parse can step over it to the next part. A field without "=" is
  // skipped silently.
  while (pos < text.size() && text[pos] != ':') {
    size_t end = text.find_first_of(",:", pos);
    if (end == std::string::npos) end = text.size();
    std::string part = text.substr(pos, end - pos);
    size_t eq = part.find('=');
    if (eq != std::string::npos) field(ReadTargetNumber(part.substr(0, eq)), part.substr(eq + 1));
    pos = end < text.size() && text[end] == ',' ? end + 1 : end;
  }
}

// "150:0=P,1006=0:11=c" gives page 150, the controls {0, 0, 'P'} (the caption from P) and {1006,
// 0, 0} (hidden), and the button {11, 2}.
PageDescription parse(const std::string& argument) {
  PageDescription d;
  d.page = ReadTargetNumber(argument);
  size_t pos = argument.find(':');
  if (pos == std::string::npos) return d;
  ++pos;
  readFields(argument, pos, [&](i32 control, const std::string& value) {
    if (value.size() == 1 && IsTextVariable(value[0])) d.controls.push_back({control, 0, value[0]});
    else d.controls.push_back({control, ReadTargetNumber(value), 0});
  });
  // Steps over the second ":"; without one pos is at the end already and no buttons are read.
  if (pos < argument.size()) ++pos;
  readFields(argument, pos, [&](i32 control, const std::string& target) {
    if (d.buttons.size() >= kMaxButtons) return;
    // A single small letter is stored as its index, so "c" becomes 2; anything else is read as a
    // number or label.
    i32 t = target.size() == 1 && IsIntVariable(target[0]) ? target[0] - 'a' : ReadTargetNumber(target);
    d.buttons.push_back({control, t});
  });
  return d;
}

// ---------------------------------------------------------------- controls

bool isKind(const PageItem* item, u32 low) { return item && item->kind == PageControl::button && (item->style & PLbsKindMask) == low; }
// False for a null item, so the result of find can be passed on untested.
bool isCheckBox(const PageItem* item) {
  return isKind(item, PLbsCheckBox) || isKind(item, PLbsAutoCheckBox) || isKind(item, PLbs3State) ||
         isKind(item, PLbsAuto3State);
}
bool isRadio(const PageItem* item) { return isKind(item, PLbsRadioButton) || isKind(item, PLbsAutoRadioButton); }

// The radio buttons of the group that holds the control, in order.
std::vector<i32> radioGroup(const PageTemplate& page, i32 control) {
  const std::vector<PageItem>& items = page.items;
  // The control must be on the page, as its address is turned into an index into items.
  size_t at = static_cast<size_t>(page.find(control) - items.data());
  // A group starts at the nearest item with PLwsGroup at or before the control, or at the page's
  // first item, and ends before the next one with that style. Other kinds of items in between are
  // left out, so a position in the result counts radio buttons alone.
  size_t first = at;
  while (first > 0 && !(items[first].style & PLwsGroup)) --first;
  std::vector<i32> group;
  for (size_t i = first; i < items.size(); ++i) {
    if (i > first && (items[i].style & PLwsGroup)) break;
    if (isRadio(&items[i])) group.push_back(items[i].id);
  }
  return group;
}

// Three blanks for each level, so a folder of level 2 is moved in by six.
std::string indent(const FolderItem& item) { return std::string(static_cast<size_t>(item.level) * 3, ' ') + item.name; }

// Rows are added in the order of s.folders, because the double-click handlers use the selected row
// as an index into it.
void showFolders(PLdialog* d, PageState& s, i32 selection) {
  PLdialogListClear(d, 1014);
  for (size_t i = 0; i < s.folders.size(); ++i) PLdialogListAdd(d, 1014, indent(s.folders[i]).c_str(), static_cast<PLlparam>(i));
  PLdialogListSelect(d, 1014, selection);
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The sub-folders of a disk folder by their names as texts, sorted without
// case; a name that Windows-1252 cannot spell is left out, as no path to it
// could be typed.
std::vector<std::string> subFolders(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list, not an error.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* e = readdir(dir)) {
      std::string disk = e->d_name, name;
      if (disk != "." && disk != ".." && isFolder(folder + "/" + disk) && PLnameFromDisk(disk, &name))
        names.push_back(name);
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
      unsigned char x = PLcp1252Upper(static_cast<unsigned char>(a[i])), y = PLcp1252Upper(static_cast<unsigned char>(b[i]));
      if (x != y) return x < y;
    }
    // With one name the beginning of the other the shorter comes first: "Data" before "Data2".
    // Names that differ in case alone count as equal, and their order is left open.
    return a.size() < b.size();
  });
  return names;
}

// The levels of a path (a text) that exist below root (a disk folder), then
// the sub-folders of the last of them. Components are apart by sep; paths of
// items are written with it.
void listFolders(PageState& s, const std::string& root, const std::string& rootName, const std::string& rootPath,
                 const std::string& path, char sep) {
  // With root "", rootPath "/" and path "/usr/share/new", where "new" does not exist, the rows are
  // "/" (level 0), "usr" (1) and "share" (2), then the sub-folders of /usr/share, all at level 3.
  s.folders.clear();
  s.folders.push_back({true, 0, rootName, rootPath});
  std::string sofar;
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find(sep, start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    std::string next = sofar + sep + part;
    // The first missing level ends the walk, so a path still to be created lists its deepest
    // existing folder.
    if (!isFolder(DiskPathBelow(root, next))) break;
    sofar = next;
    // One row is added for each level, so the size before the push is the new level, and level n
    // sits in row n. The callers rely on this to select a row by its level.
    s.folders.push_back({true, static_cast<int>(s.folders.size()), part, sofar});
  }
  int level = static_cast<int>(s.folders.size());
  // The added "/" makes an empty sofar name the root itself.
  for (const std::string& name : subFolders(DiskPathBelow(root, sofar + "/")))
    s.folders.push_back({false, level, name, sofar + sep + name});
}

// ---------------------------------------------------------------- page 150

// The menu folder M is a script path ("\\" apart); the page shows it with
// "/", as the desktop writes folders.
std::string replaced(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

void fillStartMenuList(PLdialog* d, PageState& s, i32 selection) {
  listFolders(s, PLuserApplicationsFolder(), getString(10), "/", replaced(TextVariable('M'), '\\', '/'), '/');
  showFolders(d, s, selection);
}

void onStartMenuListPick(PLdialog* d, PageState& s) {
  i32 picked = PLdialogListSelection(d, 1014);
  if (picked < 0 || static_cast<size_t>(picked) >= s.folders.size()) return;
  // A copy, because fillStartMenuList clears and refills s.folders.
  FolderItem item = s.folders[static_cast<size_t>(picked)];
  SetTextVariable('M', replaced(item.path, '/', '\\'));
  PLdialogSetItemText(d, 1007, item.path.c_str());
  // The picked folder is now the last level of the path, so its level is also its row in the new
  // list.
  fillStartMenuList(d, s, item.level);
}

// ---------------------------------------------------------------- the folder browser

std::string editText(PLdialog* d, i32 id) {
  // As large as a text variable, so the text fits P or M without a further cut.
  char text[kSetupVariableSize];
  PLdialogGetItemText(d, id, text, sizeof text);
  return text;
}

void fillDirectoryList(PLdialog* d, PageState& s, i32 selection) {
  std::string text = editText(d, 1007);
  // An empty field is read as ".". The normal form goes back into the field, so that the field and
  // the list show the same folder.
  std::string path = PathText(NormalPath(DiskPath(text.empty() ? "." : text)));
  PLdialogSetItemText(d, 1007, path.c_str());
  listFolders(s, "", "/", "/", path, '/');
  for (FolderItem& item : s.folders)
    if (item.path.rfind("//", 0) == 0) item.path.erase(0, 1);
  showFolders(d, s, selection);
}

// The home, the XDG folders, "/" and the folders above them never take the
// game's files themselves: the product's own folder below them does.
std::string installFolderFor(const std::string& typed) {
  std::string normal = NormalPath(DiskPath(typed.empty() ? "." : typed));
  if (!IsProtectedFolder(normal)) return typed;
  // For "/" the path part is left empty, which gives "/" and string 2 rather than two slashes. A
  // folder that is not protected was returned above just as typed.
  return (normal == "/" ? "" : PathText(normal)) + "/" + getString(2);
}

bool confirmCreateFolder(PLdialog* d) {
  std::string path = editText(d, 1007);
  // No question for the folder P already names, compared without case, or for one that exists.
  // Nothing is created here; the answer just decides whether the browser may close.
  if (PLnameEqualNoCase(path, TextVariable('P')) || isFolder(DiskPath(path))) return true;
  return AskYesNo(FormatSetupString(25, path.c_str()), getString(26));
}

PLresult browseProc(PLdialog* d, u32 message, PLwparam wParam, PLlparam) {
  PageState& s = *g_browser;
  switch (message) {
    case PLmsgInitDialog:
      PLdialogSetCaption(d, getString(1));
      PLdialogSetItemText(d, kPageButtonOk, getString(13));
      PLdialogSetItemText(d, kPageButtonCancel, getString(14));
      for (i32 i = 0; i < 4; ++i) PLdialogSetItemText(d, 1010 + i, getString(21 + i));
      // Must come before fillDirectoryList, which takes its path from this field.
      PLdialogSetItemText(d, 1007, TextVariable('P').c_str());
      // One file system tree: its root is the only "drive".
      PLdialogListAdd(d, 1009, "/", 0);
      PLdialogListSelect(d, 1009, 0);
      fillDirectoryList(d, s, 0);
      return 1;
    case PLmsgCommand: {
      i32 id = PLcommandId(wParam);
      u32 notification = PLcommandNotification(wParam);
      if (id == 1014 && notification == PLlbnDblClk) {
        i32 picked = PLdialogListSelection(d, 1014);
        if (picked >= 0 && static_cast<size_t>(picked) < s.folders.size()) {
          // Copied, as fillDirectoryList rebuilds s.folders. The product's name is added to the
          // picked folder, so the field shows a folder of the product's own below it.
          FolderItem item = s.folders[static_cast<size_t>(picked)];
          std::string path = item.path == "/" ? "/" : item.path + "/";
          PLdialogSetItemText(d, 1007, (path + getString(2)).c_str());
          fillDirectoryList(d, s, item.level);
        }
      } else if (notification == PLbnClicked && id == kPageButtonOk) {
        // setup.inf joins names with "\\": a typed one would part a name in
        // two. The field shows the folder as it will be; OK again takes it.
        std::string typed = editText(d, 1007);
        if (typed.find('\\') != std::string::npos) {
          PLdialogSetItemText(d, 1007, replaced(typed, '\\', '/').c_str());
          return 1;
        }
        // The field is changed before the question, so that the question and P both take the
        // adjusted folder.
        PLdialogSetItemText(d, 1007, installFolderFor(typed).c_str());
        if (confirmCreateFolder(d)) {
          // P changes after the confirmation, so Cancel or a No leaves the former folder in place.
          SetTextVariable('P', editText(d, 1007));
          PLdialogEnd(d, kPageButtonOk);
        }
      } else if (notification == PLbnClicked && id == kPageButtonCancel) {
        PLdialogEnd(d, kPageButtonCancel);
      }
      return 1;
    }
    default:
      return 0;
  }
}

void browseForFolder() {
  PageState browser;
  g_browser = &browser;
  const PageTemplate* page = FindPageTemplate(990);
  // The result is not needed: on OK browseProc has stored the folder in P, and the caller shows P
  // again either way.
  PLdialogBoxIndirect(page->bytes.data(), page->bytes.size(), nullptr, browseProc, 0);
  g_browser = nullptr;
}

// ---------------------------------------------------------------- the pages' own openings

i32 entryValue(const PageDescription& d, i32 control) {
  // The first matching entry counts; a missing one, or one filled from a variable, gives 0.
  for (const ControlEntry& e : d.controls)
    if (e.control == control && !e.variable) return e.value;
  return 0;
}

void initDirectXPage(PLdialog* d, const PageDescription& desc) {
  // On this page the entries for 132 and 133 carry the two halves of the required version instead
  // of string ids: 7 and 1 give 7 * 256 + 1 = 1793, the same packing as the probe's result.
  u32 required = static_cast<u32>(entryValue(desc, 132)) * 256 + static_cast<u32>(entryValue(desc, 133));
  u32 installed = g_directXProbe ? g_directXProbe() : PLdirectXProbe().version;
  // A choice made earlier is kept when the page is shown again; only 0 is replaced, by 1 for a
  // version that is too old and 2 otherwise. The line below checks button 130 for 1 and 131 for 2.
  if (IntVariable('x') == 0) IntVariable('x') = installed < required ? 1 : 2;
  PLdialogCheckButton(d, 129 + IntVariable('x'), PLbstChecked);
  // String 31 when the probe gives 0, 32 when the version is older than required, 33 when it is
  // enough.
  int id = installed == 0 ? 31 : installed < required ? 32 : 33;
  PLdialogSetItemText(d, 120, FormatSetupString(id, static_cast<int>(required >> 8), static_cast<int>(required & 255),
                                                static_cast<int>(installed >> 8), static_cast<int>(installed & 255))
                                  .c_str());
}

void initDiskSpacePage(PLdialog* d) {
  std::string text = getString(46);
  bool allFit = true;
  // CheckDiskSpace stands before the && so that it is called for every list, even after one did
  // not fit.
  for (int i = 1; i <= kFileListCount; ++i) allFit = CheckDiskSpace(i, &text) && allFit;
  PLdialogSetItemText(d, 1019, text.c_str());
  std::vector<i32> stops;
  for (int i = 1; i <= kTabStops; ++i) stops.push_back(i * kTabStopPixels);
  PLdialogSetTabStops(d, 1019, stops);
  PLdialogSetItemText(d, 120, FormatSetupString(allFit ? 45 : 44, getString(2)).c_str());
  // With too little space the page cannot be left forwards.
  if (!allFit) PLdialogEnableItem(d, kPageButtonNext, false);
}

void initWizardPage(PLdialog* d, PageState& s) {
  const PageDescription& desc = s.description;
  const PageTemplate& page = *s.page;
  // These defaults come first, then the page's own texts, then the argument's entries, so that a
  // later one can replace an earlier one for the same control.
  const std::pair<i32, int> standard[] = {{kPageButtonOk, 13}, {kPageButtonCancel, 14}, {kPageButtonNext, 11},
                                          {kPageButtonPrev, 12}, {kPageButtonYes, 15},   {kPageButtonNo, 16}};
  for (auto [id, string] : standard) PLdialogSetItemText(d, id, getString(string));
  switch (desc.page) {
    case 120:
      PLdialogSetItemText(d, 1006, getString(18));
      PLdialogSetItemText(d, 1004, getString(17));
      PLdialogSetItemText(d, 1005, TextVariable('P').c_str());
      break;
    case 130: initDirectXPage(d, desc); break;
    case 140: initDiskSpacePage(d); break;
    case 150:
      PLdialogSetItemText(d, 1007, replaced(TextVariable('M'), '\\', '/').c_str());
      fillStartMenuList(d, s, 0);
      break;
  }
  for (const ControlEntry& e : desc.controls) {
    // A value of 0 or below gives an empty text; for a control other than the caption 0 then means
    // hide.
    std::string text = e.variable ? TextVariable(e.variable) : e.value > 0 ? getString(e.value) : "";
    if (e.control == 0) {
      PLdialogSetCaption(d, text.c_str());
      continue;
    }
    const PageItem* item = page.find(e.control);
    // Entries for controls the template does not have are passed over.
    if (!item) continue;
    if (!e.variable && e.value == 0) {
      PLdialogShowItem(d, e.control, false);
    } else if (item->kind == PageControl::picture) {
      // A picture takes the string's id, not its text; an entry filled from a variable passes 0.
      ShowPagePicture(d, e.control, e.variable ? 0 : e.value);
    } else if (item->kind == PageControl::text || item->kind == PageControl::button ||
               item->kind == PageControl::richText) {
      PLdialogSetItemText(d, e.control, text.c_str());
    }
  }
  for (const ButtonEntry& b : desc.buttons) {
    const PageItem* item = page.find(b.control);
    // Targets outside 0 to 25 name no variable. A push button's label may fall inside that range
    // too, so the kind tests below decide whether the target is used as an index.
    if (b.target < 0 || b.target > 25) continue;
    i32 value = IntVariable(static_cast<char>('a' + b.target));
    if (isCheckBox(item)) PLdialogCheckButton(d, b.control, value ? PLbstChecked : PLbstUnchecked);
    if (isRadio(item)) {
      // The variable holds the position in the group, counted from 0: 1 checks the second radio
      // button. A value outside the group checks none.
      std::vector<i32> group = radioGroup(page, b.control);
      if (value >= 0 && static_cast<size_t>(value) < group.size()) PLdialogCheckButton(d, group[static_cast<size_t>(value)], PLbstChecked);
    }
  }
}

void readWizardControls(PLdialog* d, const PageState& s) {
  for (const ButtonEntry& b : s.description.buttons) {
    const PageItem* item = s.page->find(b.control);
    if (b.target < 0 || b.target > 25) continue;
    // The reverse of the last loop of initWizardPage, with the same range and kind tests; the two
    // must stay in step, or a page would come back with other boxes checked than the user left.
    i32& value = IntVariable(static_cast<char>('a' + b.target));
    if (isCheckBox(item)) value = PLdialogIsButtonChecked(d, b.control) == PLbstChecked ? 1 : 0;
    if (isRadio(item)) {
      // With none of the group checked the variable keeps its value.
      std::vector<i32> group = radioGroup(*s.page, b.control);
      for (size_t i = 0; i < group.size(); ++i)
        if (PLdialogIsButtonChecked(d, group[i]) == PLbstChecked) value = static_cast<i32>(i);
    }
  }
  // Matches the 129 + x of initDirectXPage: button 130 stands for 1, otherwise x becomes 2.
  if (s.description.page == 130) IntVariable('x') = PLdialogIsButtonChecked(d, 130) == PLbstChecked ? 1 : 2;
}

PLresult wizardProc(PLdialog* d, u32 message, PLwparam wParam, PLlparam) {
  PageState& s = *g_state;
  switch (message) {
    case PLmsgInitDialog:
      initWizardPage(d, s);
      // A page opening is the state a watcher of the program waits for.
      ZXtrace("$$$ setup: page %i opens\n", s.description.page);
      return 1;
    case PLmsgCommand: {
      i32 id = PLcommandId(wParam);
      u32 notification = PLcommandNotification(wParam);
      // Other notifications do not end a page; a double click in the folder list of page 150
      // changes M and refills the list.
      if (notification != PLbnClicked) {
        if (s.description.page == 150 && id == 1014 && notification == PLlbnDblClk) onStartMenuListPick(d, s);
        return 1;
      }
      const std::vector<ButtonEntry>& buttons = s.description.buttons;
      auto entry = std::find_if(buttons.begin(), buttons.end(), [&](const ButtonEntry& b) { return b.control == id; });
      // A button the argument does not map leaves the page open. On page 120 button 1004 opens the
      // folder browser, after which P may have changed and is shown again.
      if (entry == buttons.end()) {
        if (s.description.page == 120 && id == 1004) {
          browseForFolder();
          PLdialogSetItemText(d, 1005, TextVariable('P').c_str());
        }
        return 1;
      }
      const PageItem* item = s.page->find(id);
      // Boxes have entries to name their variable, so a click on one must not end the page.
      if (isCheckBox(item) || isRadio(item) || isKind(item, PLbsGroupBox)) return 1;
      // Asked before anything is stored: when the user decides to stay, the page remains open with
      // its variables untouched.
      if (entry->target < 0 && !ConfirmCancel()) return 1;
      // A typed menu folder is taken over on Next alone; a folder picked from the list is in M
      // already.
      if (s.description.page == 150 && id == kPageButtonNext) SetTextVariable('M', replaced(editText(d, 1007), '/', '\\'));
      // Has to run while the dialog still exists. It runs for each button that ends the page, so
      // going back keeps the choices as well.
      readWizardControls(d, s);
      // The third entry, index 2, ends the dialog with 1002; RunWizardPage takes kEntryBase off
      // again.
      PLdialogEnd(d, kEntryBase + (entry - buttons.begin()));
      return 1;
    }
    default:
      return 0;
  }
}

// Dialogs of one text and two buttons: the cancel question and Yes/No.
struct Question {
  const char* caption;
  std::string text;
  // Each pair is a button's control id and its label; the id of the clicked one is the answer.
  std::pair<i32, const char*> buttons[2];
};

// Points at a Question on the stack of the asking function and is valid while ask runs.
const Question* g_question = nullptr;

PLresult questionProc(PLdialog* d, u32 message, PLwparam wParam, PLlparam) {
  const Question& q = *g_question;
  switch (message) {
    case PLmsgInitDialog:
      PLdialogSetCaption(d, q.caption);
      PLdialogSetItemText(d, 1010, q.text.c_str());
      for (auto [id, text] : q.buttons) PLdialogSetItemText(d, id, text);
      return 1;
    case PLmsgCommand:
      if (PLcommandNotification(wParam) == PLbnClicked) PLdialogEnd(d, PLcommandId(wParam));
      return 1;
    default:
      return 0;
  }
}

PLresult ask(i32 page, const Question& q) {
  const PageTemplate* t = FindPageTemplate(page);
  // Saved and put back, so that a question asked while another is open leaves the outer one its
  // data.
  const Question* outer = g_question;
  g_question = &q;
  PLresult answer = PLdialogBoxIndirect(t->bytes.data(), t->bytes.size(), nullptr, questionProc, 0);
  g_question = outer;
  return answer;
}

}  // namespace

bool ConfirmCancel() {
  if (Session().uninstall) return true;
  Question q{getString(1), getString(61), {{kPageButtonOk, getString(19)}, {kPageButtonCancel, getString(14)}}};
  // In this question the Cancel button is the one that leaves, and the button with the OK id
  // carries string 19. Any result other than Cancel means stay.
  return ask(114, q) == kPageButtonCancel;
}

bool AskYesNo(const std::string& text, const char* caption) {
  Question q{caption, text, {{kPageButtonYes, getString(15)}, {kPageButtonNo, getString(16)}}};
  // Any result other than the Yes button counts as No.
  return ask(kPageQuestion, q) == kPageButtonYes;
}

void SetDirectXVersionProbe(std::function<u32()> probe) { g_directXProbe = std::move(probe); }

i32 RunWizardPage(const std::string& argument) {
  PageState state;
  state.description = parse(argument);
  state.page = FindPageTemplate(state.description.page);
  if (!state.page) ZXfatal("page %i not found", state.description.page);
  if (Session().nobodyToAsk)
    ZXfatal("No display to show page %i on (DISPLAY), and no answers for it (KF_SETUP_ANSWERS)", state.description.page);
  // Every control entry names a defined string, whether the page shows it or not.
  for (const ControlEntry& e : state.description.controls)
    if (!e.variable && e.value > 0) getString(e.value);
  // Put back after the dialog, since a page may be run while another is still being shown.
  PageState* outer = g_state;
  g_state = &state;
  // A dialog that ends with a value below kEntryBase gives a negative index: 2 becomes -998, which
  // the range test below treats as closed without an entry.
  PLresult index =
      PLdialogBoxIndirect(state.page->bytes.data(), state.page->bytes.size(), nullptr, wizardProc, 0) - kEntryBase;
  g_state = outer;
  const std::vector<ButtonEntry>& buttons = state.description.buttons;
  if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
    // Closed without a button entry (Escape or the window's close button on
    // a page whose Cancel has none): leave as Cancel would. Without a
    // display nobody could answer the page differently: setup leaves.
    if (!PLdialogDisplayReachable()) {
      ZXtrace("$$$ setup: page %i ended without a button of its own\n", state.description.page);
      return -1;
    }
    // When the user stays, the page is opened anew from the same argument. Boxes changed before
    // the closing were not read, so they show their variables' values again.
    return ConfirmCancel() ? -1 : RunWizardPage(argument);
  }
  return buttons[static_cast<size_t>(index)].target;
}
