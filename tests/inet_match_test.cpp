// The internet lobby in the game's real start-up and frame loop on the test
// clock, driven by injected keys (tests/programs/inet_match.cpp): one
// machine walking the lobby's screens, and a match between two processes on
// 127.0.0.1, one hosting through the lobby screens, the other joining the
// game that its test service lists at 127.0.0.1.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/machine_folder.h"
#include "tests/support/net_peer.h"

namespace {

struct Machine : kftest::MachineFolder {
  Machine() : MachineFolder("inet_match") {}
};

std::vector<std::string> linesOf(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line.substr(prefix.size()));
  return found;
}

TEST(InetLobby, EveryScreenIsReachedAndLeft) {
  Machine m;
  ChildProcess p(m.program(), {"lobby"});
  ASSERT_EQ(p.finish(190000), 0) << p.out() << p.err();
  const auto lists = linesOf(p.out(), "list: ");
  ASSERT_EQ(lists.size(), 4u) << p.out();
  // Ten channels with the last one selected: rows 03 to 09.
  EXPECT_EQ(lists[0],
            "AKTUELLER KANAL:|CHAN0|KANAL|03|CHAN3|04|CHAN4|05|CHAN5|06|CHAN6|07|CHAN7|08|CHAN8|09|CHAN9");
  EXPECT_EQ(lists[1].substr(0, 22), "AKTUELLER KANAL:|CHAN9") << "joining keeps the screen with the new channel";
  // Twelve users ("TO ALL" and eleven): nine rows of number, name, rank, rating, wins.
  const std::string scores = lists[2];
  EXPECT_EQ(scores.rfind("NR|NAME|RANK|RATING|WINS|1|USER1|1|1|0|", 0), 0u) << scores;
  EXPECT_NE(scores.find("|9|USER9|"), std::string::npos);
  EXPECT_EQ(scores.find("USER10"), std::string::npos);
  EXPECT_EQ(lists[3], "AKTUELLER KANAL:|CHAN9|SPIEL|00|DUNGEON|MATCH FOR TWO");
  const auto requests = linesOf(p.out(), "request: ");
  for (const char* expected : {"joinChannel Chan9  0", "chat HELLO", "chat /whisper user1 PSST", "requestGameList 0",
                               "leaveChannel"})
    EXPECT_NE(std::find(requests.begin(), requests.end(), expected), requests.end()) << expected << "\n" << p.out();
  EXPECT_EQ(linesOf(p.out(), "lobby client: "), std::vector<std::string>{"deleted"});
}

TEST(InetLobby, HostAndJoinerReachPlay) {
  const std::string port = std::to_string(NetTestFreePort());
  Machine hostFolder, joinFolder;
  ChildProcess host(hostFolder.program(), {"host", port});
  ChildProcess join(joinFolder.program(), {"join", port});
  const int hostCode = host.finish(190000), joinCode = join.finish(60000);
  ASSERT_EQ(hostCode, 0) << host.out() << host.err();
  ASSERT_EQ(joinCode, 0) << join.out() << join.err();
  const auto hostRequests = linesOf(host.out(), "request: ");
  EXPECT_NE(std::find_if(hostRequests.begin(), hostRequests.end(),
                         [](const std::string& r) { return r.rfind("createGame 256 0 ARENA", 0) == 0; }),
            hostRequests.end())
      << host.out();
  const auto joinRequests = linesOf(join.out(), "request: ");
  EXPECT_NE(std::find(joinRequests.begin(), joinRequests.end(), "joinGame 77"), joinRequests.end()) << join.out();
  EXPECT_NE(host.out().find("world ac830882"), std::string::npos) << "the host plays";
  EXPECT_NE(join.out().find("world ac830882"), std::string::npos) << "the joining player plays";
  EXPECT_EQ(linesOf(join.out(), "lobby client state: "), std::vector<std::string>{"main"});
  EXPECT_EQ(linesOf(join.out(), "console lines: "), std::vector<std::string>{"0"}) << "the game set-up clears the console";
  // The host's set-up screen listed the joining player in slot 8.
  EXPECT_NE(host.out().find("|?|?|?|?|?|?|ANN|CONTINUE|CANCEL"), std::string::npos) << host.out();
}

}  // namespace
