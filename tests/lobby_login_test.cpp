// The lobby's connecting screen and login form in the game's real start-up
// and frame loop (tests/programs/lobby_login.cpp): the shipped lobby client
// waits at the server search until Escape or Cancel; on the test service the
// login form takes a name and a masked password, every login code shows its
// error screen, and a new account needs the password twice.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

struct LobbyFolder {
  kftest::TempFolder home;
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound nonet"};

  LobbyFolder() {
    PLregKey key;
    EXPECT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
              PLregOk);
    PLregSetValue(key, "default", PLregText, "KF3", 4);
    std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/lobby_login", home / "lobby_login");
    std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  }
  std::string run(const char* mode) {
    ChildProcess child(home / "lobby_login", {mode});
    EXPECT_EQ(child.finish(190000), 0) << child.out() << child.err();
    return child.out();
  }
};

void expectInOrder(const std::string& out, std::initializer_list<std::string> lines) {
  size_t at = 0;
  for (const std::string& line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found + line.size();
  }
}

TEST(LobbyLogin, TheShippedClientSearchesUntilEscapeOrCancel) {
  for (const char* mode : {"shipped-esc", "shipped-cancel"}) {
    LobbyFolder folder;
    const std::string out = folder.run(mode);
    // main menu, connecting (and the world's lobby state), then the main menu
    // through the world's main-menu state.
    expectInOrder(out, {"front end 9db608f1", "front end 0c40ed65", "world c18f7629",
                        "page: CONNECTING|||PLEASE WAIT...||CANCEL", "client class: tbgs_client",
                        "after 10 s: front end 0c40ed65, client", "world fe440853", "front end 9db608f1",
                        "lobby client: deleted", "walked: yes"});
  }
}

TEST(LobbyLogin, EveryLoginCodeShowsItsErrorAndTheFormMasksThePassword) {
  LobbyFolder folder;
  const std::string out = folder.run("login");
  const std::string form = "page: LOGIN|NAME:|";
  const std::string buttons = "|OK|NEW|CANCEL";
  expectInOrder(out, {"front end 0676fe94", "request: getFastestServer", "request: initConnection 127.0.0.1",
                      form + "_|PASSWORD:|" + buttons});
  // Typed names and passwords are upper-cased and end at 8 characters; the
  // blinking cursor ("_") follows the field being typed into.
  expectInOrder(out, {form + "BOB_|PASSWORD:|" + buttons, form + "BOB|PASSWORD:|********_" + buttons});
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("page: ", 0) != 0) continue;
    EXPECT_EQ(line.find("SECRET"), std::string::npos) << "shown masked: " << line;
  }
  const char* reasons[] = {"OK", "", "PASSWORD FALSE", "NAME IS IN USE", "USER IS BANNED", "NAME EXISTS", "NAME UNKNOWN"};
  for (int code = 0; code <= 6; ++code) {
    expectInOrder(out, {"request: login BOB SECRETPW", "front end 5bad7be5",
                        "page: LOGIN ERROR:||ERROR-CODE: " + std::to_string(code) + "||" + reasons[code] + "||CANCEL|||",
                        "front end 0676fe94"});
  }
  expectInOrder(out, {"front end 5bad7be5", "page: LOGIN ERROR:||ERROR-CODE: 6", "request: login BOB SECRETPW",
                      "front end 50b3cd7c", "page: YOU LOGGED IN||GETTING ACTIVE CHANNELS...||CANCEL||",
                      "request: requestChannelList", "front end 9db608f1", "request: leaveChannel",
                      "lobby client: deleted", "walked: yes"});
}

TEST(LobbyLogin, ANewAccountNeedsThePasswordTwice) {
  LobbyFolder folder;
  const std::string out = folder.run("account");
  const std::string form = "page: EINLOGGEN|NAME:|ANN|PASSWORT:|";
  const std::string buttons = "|OK|NEU|ABBRUCH";
  expectInOrder(out, {form + "_" + buttons + "|BITTE DAS|PASSWORT WIEDERHOLEN:",
                      // the mismatch lines at once, still after 1.8 s, gone after 2.2 s
                      form + "***_" + buttons + "|PASSWORT STIMMT:|NICHT \xdc" "BEREIN",
                      form + "***_" + buttons + "|PASSWORT STIMMT:|NICHT \xdc" "BEREIN",
                      form + "***_" + buttons + "\n",
                      form + "***_" + buttons + "|BITTE WARTEN|\n", "request: createNewAccount ANN PW2",
                      form + "***_" + buttons + "|DER BENUTZERNAME IST|NUN ANGEMELDET",
                      form + "***_" + buttons + "\n",
                      "front end 9db608f1", "lobby client: deleted", "walked: yes"});
}

}  // namespace
