/*
 * Plays the user from a script when no display can be reached. InstallAnswersFromEnvironment
 * splits the file into lines of words and registers a headless user, which calls answer for the
 * dialog shown. Lines are used up in file order: the first word must be the page's id, and act
 * turns the others into clicks, typing or selections.
 */
#include "setup/wizard_user.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/debug/hooks.h"
#include "platform/dialog/dialog.h"

namespace {

constexpr u32 kCopyPage = 113;

struct Answers {
  std::vector<std::vector<std::string>> lines;  // words, the page id first
  size_t next = 0;
  const PLdialog* copyDialog = nullptr;  // the copy dialog whose line is being counted down
  long ticksLeft = -1;
};

// Words apart by blanks; a double quote keeps blanks up to the next one.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  std::string word;
  // any records that a word has begun, so that "" gives an empty word while several blanks in a
  // row give none.
  bool quoted = false, any = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (!quoted && (c == ' ' || c == '\t')) {
      if (any) out.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) out.push_back(word);
  return out;
}

i32 number(const std::string& text) { return static_cast<i32>(std::strtol(text.c_str(), nullptr, 10)); }

void act(PLdialog* d, const std::string& word) {
  size_t eq = word.find('=');
  // "pick" and "select" must be tested before the plain "=" form, which would take them as typing:
  // "pick1014=2" double-clicks row 2 of list 1014, "1007=/opt" types into field 1007.
  if (word.rfind("pick", 0) == 0 && eq != std::string::npos) {
    PLdialogUserDoubleClick(d, number(word.substr(4, eq - 4)), number(word.substr(eq + 1)));
  } else if (word.rfind("select", 0) == 0 && eq != std::string::npos) {
    PLdialogUserSelect(d, number(word.substr(6, eq - 6)), number(word.substr(eq + 1)));
  } else if (eq != std::string::npos) {
    PLdialogUserType(d, number(word.substr(0, eq)), word.substr(eq + 1).c_str());
  } else if (word[0] == '+' || word[0] == '-') {
    i32 id = number(word.substr(1));
    bool checked = PLdialogIsButtonChecked(d, id) == PLbstChecked;
    // Clicks when the state differs, so "+5" leaves a checked box 5 alone.
    if (checked != (word[0] == '+')) PLdialogClick(d, id);
  } else {
    PLdialogClick(d, number(word));
  }
}

void answer(Answers& a, PLdialog* d) {
  u32 page = PLdialogTemplateId(d);
  if (page == kCopyPage && a.copyDialog == d) {
    // The copy dialog calls in repeatedly. With "113 ticks=3 2" the third call after the first
    // clicks 2; a count of 0 lets the copy run on.
    if (a.ticksLeft > 0 && --a.ticksLeft == 0) {
      a.copyDialog = nullptr;
      // next has already moved past the line in use, hence the - 1.
      act(d, a.lines[a.next - 1].back());
    }
    return;
  }
  // Just the next line is looked at; a line for another page is not skipped.
  bool mine = a.next < a.lines.size() && number(a.lines[a.next][0]) == static_cast<i32>(page);
  if (page == kCopyPage && !mine) return;  // the copy runs to its end
  if (!mine) ZXfatal("KF_SETUP_ANSWERS: no answer for page %u", page);
  const std::vector<std::string>& line = a.lines[a.next++];
  // What the page says, for the log of a scripted run.
  char text[1000];
  PLdialogGetItemText(d, static_cast<i32>(page), text, sizeof text);
  ZXtrace("setup: page %u: %s\n", page, text);
  size_t end = line.size();
  if (page == kCopyPage && line.size() >= 3 && line[1].rfind("ticks=", 0) == 0) {
    a.copyDialog = d;
    a.ticksLeft = number(line[1].substr(6));
    return;
  }
  for (size_t i = 1; i < end; ++i) act(d, line[i]);
}

}  // namespace

bool InstallAnswersFromEnvironment() {
  const char* file = std::getenv("KF_SETUP_ANSWERS");
  if (!file || !*file || PLdialogDisplayReachable()) return false;
  std::ifstream in(file);
  if (!in) ZXfatal("KF_SETUP_ANSWERS: can't read %s", file);
  auto answers = std::make_shared<Answers>();
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = words(line);
    if (!w.empty() && w[0][0] != '#') answers->lines.push_back(std::move(w));
  }
  // The captured shared pointer keeps the answers alive after this function returns, with one
  // position shared by all dialogs.
  PLdialogSetHeadlessUser([answers](PLdialog* d) { answer(*answers, d); });
  return true;
}
