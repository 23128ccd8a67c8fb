// The player's files when they cannot be read: options.txt and scores.txt
// that are there but unreadable (a folder, a FIFO, a link to itself, no read
// permission) are kept as they are and never written over, a FIFO never
// blocks the start, an oversized options.txt is read only so far, and the
// atomic writer removes the temporary files a killed write left.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/script/script_helpers.h"
#include "game/world/high_scores.h"
#include "game/world/settings.h"
#include "platform/system/atomic_file.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Unreadable {
  const char* what;
  std::function<void(const std::string& path)> make;
  fs::file_type kind;  // what is there afterwards, unchanged
};

// Without read permission only counts where the tests do not run as root.
std::vector<Unreadable> unreadableCases() {
  std::vector<Unreadable> cases = {
      {"a folder", [](const std::string& p) { fs::create_directory(p); }, fs::file_type::directory},
      {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, fs::file_type::fifo},
      {"a link to itself", [](const std::string& p) { fs::create_symlink(fs::path(p).filename(), p); },
       fs::file_type::symlink},
  };
  if (geteuid() != 0)
    cases.push_back({"no read permission",
                     [](const std::string& p) {
                       kftest::writeFile(p, "ANNA:1234\n");
                       chmod(p.c_str(), 0);
                     },
                     fs::file_type::regular});
  return cases;
}

template <class T>
T* startObject(const ZS_class& cls) {
  ZS_object* obj = ZS_obj_create(cls);
  return static_cast<T*>(ZS_slotAs<ZS_object*(ZS_object*)>(obj, ZS_slotInit)(obj));
}

class KeptFiles : public ::testing::Test {
 protected:
  kftest::TempFolder dir;
  kftest::ScopedCurrentFolder here{dir.path()};

  void TearDown() override { ZS_obj_delete_all(); }

  // Each case: the thing made in the file's place, the object started on
  // defaults and deleted (which writes its file); the thing is still there
  // as it was, and trace lines say why.
  template <class T>
  void checkKept(const ZS_class& cls, const char* file, const std::function<void(T*)>& onDefaults) {
    const std::string path = dir / file;
    for (const Unreadable& c : unreadableCases()) {
      fs::remove_all(path);
      c.make(path);
      kftest::TraceCapture traces;
      T* object = startObject<T>(cls);
      onDefaults(object);
      ZS_obj_delete(object);
      EXPECT_EQ(fs::symlink_status(path).type(), c.kind) << file << ", " << c.what;
      EXPECT_TRUE(traces.has(std::string("$$$ ") + file + " not written: it could not be read at the start\n"))
          << file << ", " << c.what;
      bool said = false;
      for (const std::string& line : traces.lines()) said |= line.rfind(std::string("$$$ ") + file + " cannot be read (", 0) == 0;
      EXPECT_TRUE(said) << file << ", " << c.what;
      if (c.kind == fs::file_type::regular) {
        chmod(path.c_str(), 0600);
        EXPECT_EQ(kftest::readFile(path), "ANNA:1234\n") << file;
      }
    }
  }
};

TEST_F(KeptFiles, OptionsThatCannotBeReadAreKeptAndNotWritten) {
  checkKept<settings>(settings_class(), settings_fileName, [](settings* s) { EXPECT_EQ(s->game_power, 5); });
  // A file that reads is written again at the end.
  fs::remove_all(dir / settings_fileName);
  ZS_obj_delete(startObject<settings>(settings_class()));
  EXPECT_TRUE(fs::is_regular_file(dir / settings_fileName));
}

TEST_F(KeptFiles, ScoresThatCannotBeReadAreKeptAndNotWritten) {
  checkKept<high_scores>(high_scores_class(), high_scores_fileName,
                         [](high_scores* hs) { EXPECT_EQ(hs->tables[0][0].value, 0); });
  fs::remove_all(dir / high_scores_fileName);
  kftest::writeFile(dir / high_scores_fileName, "ANNA:1234\n");
  high_scores* hs = startObject<high_scores>(high_scores_class());
  EXPECT_EQ(hs->tables[0][0].value, 1234);
  ZS_obj_delete(hs);
  EXPECT_EQ(kftest::readFile(dir / high_scores_fileName).rfind("ANNA:1234\n", 0), 0u) << "read, and written again";
}

TEST_F(KeptFiles, AnOversizedOptionsFileIsReadOnlySoFar) {
  // A key at the start, a long run of junk lines, a key past the limit.
  std::string file = "game_power            7\n";
  const std::string junk(99, 'x');
  while (file.size() < 400 * 1024) file += junk + "\n";
  file += "useGrid               1\n";
  kftest::writeFile(dir / settings_fileName, file);
  kftest::TraceCapture traces;
  settings* s = startObject<settings>(settings_class());
  EXPECT_EQ(s->game_power, 7);
  EXPECT_EQ(s->useGrid, 0) << "past the limit";
  EXPECT_TRUE(traces.has("$$$ options.txt read up to 262144 bytes only: the rest is ignored\n"));
  ZS_obj_delete(s);
  EXPECT_LT(fs::file_size(dir / settings_fileName), 16u * 1024) << "written again at its usual size";
}

TEST_F(KeptFiles, TheAtomicWriterRemovesTheTemporaryFilesOfAKilledWrite) {
  const std::string target = dir / "scores.txt";
  for (const char* left : {"scores.txt.tmpA1b2C3", "scores.txt.tmp000000"}) kftest::writeFile(dir / left, "half");
  kftest::writeFile(dir / "scores.txt.tmp", "not ours: no six characters");
  kftest::writeFile(dir / "options.txt.tmpA1b2C3", "another target's");
  ASSERT_TRUE(PLwriteFileAtomic(target, "new\n", 4));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"options.txt.tmpA1b2C3", "scores.txt", "scores.txt.tmp"}));
  EXPECT_EQ(kftest::readFile(target), "new\n");
}

}  // namespace
