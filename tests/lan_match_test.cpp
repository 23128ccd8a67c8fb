// LAN matches between two processes of the game on 127.0.0.1, each through
// its real start-up and frame loop on the test clock, driven by injected
// keys (tests/programs/lan_match.cpp): the host through the menus, the
// client from the command line "-mode:2 -player:BOB -serverip:127.0.0.1".
// Both print the arena's layout of each round and the final table, which
// must be the same on both machines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/machine_folder.h"
#include "tests/support/net_engine.h"

namespace {

struct Machine : kftest::MachineFolder {
  Machine() : MachineFolder("lan_match") {}
};

// The folder where the machines of one match meet before one goes on (the
// other's table up, its window back, its state printed).
struct MeetingPlace {
  kftest::TempFolder folder;
  kftest::ScopedEnv env{"KF_MEETING", folder.path().c_str()};
};

// The lines of the output that start with the prefix.
std::vector<std::string> linesOf(const std::string& out, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) found.push_back(line);
  return found;
}

const std::vector<std::string> kClientArgs = {"-mode:2", "-player:BOB", "-serverip:127.0.0.1"};

struct Match {
  std::string port = std::to_string(NetTestFreePort());
  MeetingPlace meeting;
  Machine hostFolder;
  ChildProcess host;
  Machine clientFolder;
  ChildProcess client;
  Match(const std::string& hostVariant, const std::string& clientVariant, const std::string& remotes = "1",
        const std::vector<std::string>& hostCommandLine = {})
      : host(hostFolder.program(), hostArgs(port, hostVariant, remotes, hostCommandLine)),
        client(clientFolder.program(), clientArgs(port, clientVariant)) {}
  static std::vector<std::string> hostArgs(const std::string& port, const std::string& variant,
                                           const std::string& remotes, const std::vector<std::string>& commandLine) {
    std::vector<std::string> args = {"host", port, variant, remotes};
    args.insert(args.end(), commandLine.begin(), commandLine.end());
    return args;
  }
  static std::vector<std::string> clientArgs(const std::string& port, const std::string& variant) {
    std::vector<std::string> args = {"client", port, variant};
    args.insert(args.end(), kClientArgs.begin(), kClientArgs.end());
    return args;
  }
};

TEST(LanMatch, TwoRoundsEndInTheSameTableOnBothMachines) {
  Match m("match", "match");
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  for (const char* round : {"layout 1:", "layout 2:"}) {
    SCOPED_TRACE(round);
    const auto h = linesOf(m.host.out(), round), c = linesOf(m.client.out(), round);
    ASSERT_EQ(h.size(), 1u) << m.host.out();
    EXPECT_EQ(h, c);
    EXPECT_NE(h[0].find("figure1@"), std::string::npos) << "both players have their figures";
  }
  const auto table = linesOf(m.host.out(), "final:");
  EXPECT_EQ(table, (std::vector<std::string>{"final: ANNA 200 0 0", "final: BOB 0 0 0"}));
  EXPECT_EQ(linesOf(m.client.out(), "final:"), table);
}

// Both from the command line, as a player starts them: "-mode:1
// -player:ANNA" goes straight to the new game's screen; without match
// options (a fresh options.txt) the match is one round to 100 points.
TEST(LanMatch, FromTheCommandLineOneRoundToAHundredPoints) {
  Match m("command-line", "one-round", "1", {"-mode:1", "-player:ANNA"});
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  EXPECT_EQ(m.host.out().find("front end 09da0a3f"), std::string::npos) << "no match options";
  EXPECT_EQ(linesOf(m.host.out(), "layout 1:"), linesOf(m.client.out(), "layout 1:"));
  const auto table = linesOf(m.host.out(), "final:");
  EXPECT_EQ(table, (std::vector<std::string>{"final: ANNA 100 0 0", "final: BOB 0 0 0"}));
  EXPECT_EQ(linesOf(m.client.out(), "final:"), table);
}

// The client quits during the first round: the host plays on alone, drops
// the client's player before the second round's game set-up, and its final
// table holds ANNA alone.
TEST(LanMatch, TheHostGoesOnWhenTheClientLeaves) {
  Match m("client-leaves", "client-leaves");
  ASSERT_EQ(m.client.finish(280000), 0) << m.client.out() << m.client.err();
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  EXPECT_EQ(linesOf(m.host.out(), "final:"), (std::vector<std::string>{"final: ANNA 200 0 0"}));
  const auto second = linesOf(m.host.out(), "layout 2:");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].find("figure1@"), std::string::npos) << "one figure in the second round";
}

// A window that loses the focus for longer than the peers' time-out (on the
// real clock) keeps its session: the host's or the client's, both machines
// play the match to the same final table.
void expectBothPlayOn(const char* variant) {
  Match m(variant, variant);
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  const auto table = linesOf(m.host.out(), "final:");
  EXPECT_EQ(table, (std::vector<std::string>{"final: ANNA 200 0 0", "final: BOB 0 0 0"}));
  EXPECT_EQ(linesOf(m.client.out(), "final:"), table);
}

TEST(LanMatch, TheHostsWindowWithoutFocusKeepsTheGame) { expectBothPlayOn("host-unfocused"); }
TEST(LanMatch, TheClientsWindowWithoutFocusKeepsTheGame) { expectBothPlayOn("client-unfocused"); }

// Three machines: the second client (CARL) quits during the first round.
// The host and the first client (BOB) both take CARL's figure out of the
// round and end the match in the same final table, without CARL.
TEST(LanMatch, ThreeMachinesAgreeWhenOneLeavesMidRound) {
  const std::string port = std::to_string(NetTestFreePort());
  MeetingPlace meeting;
  Machine hostFolder, bobFolder, carlFolder;
  ChildProcess host(hostFolder.program(), Match::hostArgs(port, "third-leaves", "2", {}));
  ChildProcess bob(bobFolder.program(), Match::clientArgs(port, "stays"));
  // CARL joins second, once BOB's player is listed at the host.
  ASSERT_TRUE(host.waitForOutput("front end 43f967d1", 120000)) << host.out();
  ChildProcess carl(carlFolder.program(), {"client", port, "leaves", "-mode:2", "-player:CARL", "-serverip:127.0.0.1"});
  ASSERT_EQ(carl.finish(280000), 0) << carl.out() << carl.err();
  ASSERT_EQ(host.finish(280000), 0) << host.out() << host.err();
  ASSERT_EQ(bob.finish(30000), 0) << bob.out() << bob.err();
  const auto after = linesOf(host.out(), "after leave:");
  ASSERT_EQ(after.size(), 1u) << host.out();
  EXPECT_EQ(linesOf(bob.out(), "after leave:"), after);
  const auto table = linesOf(host.out(), "final:");
  EXPECT_EQ(table, (std::vector<std::string>{"final: ANNA 200 0 0", "final: BOB 0 0 0"}));
  EXPECT_EQ(linesOf(bob.out(), "final:"), table);
  for (const char* round : {"layout 1:", "layout 2:"})
    EXPECT_EQ(linesOf(host.out(), round), linesOf(bob.out(), round)) << round;
}

// A figure's line at the quiet moment, "quiet figure <i> <x> <z> <heading>
// <pose>/<model>/<tilt>/<size> <score> <deaths>": the position and heading
// as numbers, the rest as one text to compare whole.
struct QuietFigure {
  f64 x = 0, z = 0, heading = 0;
  std::string exact;
};

std::vector<QuietFigure> quietFigures(const std::string& out) {
  std::vector<QuietFigure> figures;
  for (const std::string& line : linesOf(out, "quiet figure ")) {
    std::istringstream in(line.substr(13));
    std::string index, pose, score, deaths;
    QuietFigure f;
    in >> index >> f.x >> f.z >> f.heading >> pose >> score >> deaths;
    f.exact = index + " " + pose + " " + score + " " + deaths;
    figures.push_back(f);
  }
  return figures;
}

// Both machines walk their figures and lay bombs that explode; at a quiet
// moment (no bomb left, no figure moved for a second of messages) each
// prints its state: the figures' positions agree within a small tolerance,
// headings, poses, scores, deaths, blocks and bombs exactly.
TEST(LanMatch, FiguresWalkAndBombsExplodeAlikeOnBothMachines) {
  Match m("walk", "walk");
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  const auto h = quietFigures(m.host.out()), c = quietFigures(m.client.out());
  ASSERT_EQ(h.size(), 2u) << m.host.out();
  ASSERT_EQ(c.size(), h.size()) << m.client.out();
  for (size_t i = 0; i < h.size(); ++i) {
    SCOPED_TRACE(h[i].exact);
    EXPECT_EQ(h[i].exact, c[i].exact);
    EXPECT_NEAR(h[i].x, c[i].x, 0.05);
    EXPECT_NEAR(h[i].z, c[i].z, 0.05);
    EXPECT_NEAR(std::remainder(h[i].heading - c[i].heading, 360.0), 0.0, 1.0);
    EXPECT_NE(h[i].exact.find(" standing/"), std::string::npos) << "a still figure stands";
  }
  const auto grid = linesOf(m.host.out(), "quiet grid");
  ASSERT_EQ(grid.size(), 1u);
  EXPECT_EQ(grid[0].find("bomb"), std::string::npos) << grid[0];
  EXPECT_EQ(linesOf(m.client.out(), "quiet grid"), grid);
  const auto table = linesOf(m.host.out(), "final:");
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(linesOf(m.client.out(), "final:"), table);
}

// The host leaves during the first round, or ends on its first round's table:
// the client shows that the server canceled the game, and its Back from there
// leads to the main menu, which the command line turns into the join screen.
void expectServerCanceled(const std::string& variant, bool onTable) {
  Match m(variant, variant);
  ASSERT_EQ(m.host.finish(280000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  const std::string& out = m.client.out();
  const size_t canceled = out.find("front end de8aef79");
  ASSERT_NE(canceled, std::string::npos) << out;
  const size_t table = out.find("front end 6963741d");
  if (onTable) {
    EXPECT_LT(table, canceled) << "on the round's table";
  } else {
    EXPECT_EQ(table, std::string::npos) << "it left in the round";
  }
  EXPECT_TRUE(linesOf(out, "final:").empty());
}

TEST(LanMatch, TheHostLeavingTheRoundCancelsTheClientsGame) { expectServerCanceled("host-leaves", false); }
TEST(LanMatch, TheHostEndingBetweenRoundsCancelsTheClientsGame) { expectServerCanceled("host-leaves-between", true); }

// A stream of one sub-message, as the engine packs it.
std::vector<u8> stream(u8 type, const std::vector<u8>& payload) {
  std::vector<u8> out = {224, type, static_cast<u8>(payload.size()), static_cast<u8>(payload.size() >> 8)};
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(225);
  return out;
}

void putInt(std::vector<u8>& b, i32 v) {
  for (int k = 0; k < 4; ++k) b.push_back(static_cast<u8>(static_cast<u32>(v) >> (8 * k)));
}

// What a third machine in the session sends while the others play: a game
// set-up of its own, scores of 999 for everyone, the results released, a
// layout with a block: none of it is the host's, so none of it counts.
std::vector<std::vector<u8>> forgedMessages() {
  std::vector<u8> setup;
  for (i32 v : {3, 19, 0}) putInt(setup, v);
  for (char c : std::string("EVE")) setup.push_back(static_cast<u8>(c));
  setup.push_back(0);
  for (i32 v : {static_cast<i32>(0xa000f003), 0, 1, 500, 0}) putInt(setup, v);
  for (int k = 0; k < 8; ++k) putInt(setup, -1);
  for (i32 v : {50, 9, 1, 0}) putInt(setup, v);
  std::vector<u8> scores;
  putInt(scores, 3);
  for (int k = 0; k < 3 * 8; ++k) putInt(scores, 999);
  std::vector<u8> layout;
  putInt(layout, 0);
  putInt(layout, 1);
  for (f32 v : {1.5f, 1.5f, 3.0f, -1.0f, -1.0f}) {
    i32 bits;
    std::memcpy(&bits, &v, 4);
    putInt(layout, bits);
  }
  return {stream(1, setup), stream(9, scores), {6, 0, 0, 0, 0}, stream(2, layout)};
}

// A third endpoint joins the host's session before the game starts (so the
// match has three players) and sends forged messages all through it: both
// machines still end in the same final table, with nothing of it in there.
TEST(LanMatch, ForgedMessagesOfAThirdMachineChangeNothing) {
  Match m("match", "match", "2");
  NetTestUseLoopback(static_cast<u16>(std::stoi(m.port)));
  ASSERT_TRUE(m.host.waitForOutput("front end 43f967d1", 120000)) << m.host.out();
  NetTestPeer eve;
  ASSERT_TRUE(eve.initialize("127.0.0.1"));
  ASSERT_TRUE(eve.joinFirst(NetTestGame, "0500EVE"));
  const auto forged = forgedMessages();
  size_t sent = 0;
  for (int i = 0; i < 2000 && !m.host.waitForOutput("walked:", 50); ++i) {
    eve.collect({}, 0);
    if (i % 4 == 0) {
      for (const auto& bytes : forged) eve.send(PLnetAllPlayers, bytes);
      ++sent;
    }
  }
  ASSERT_EQ(m.host.finish(60000), 0) << m.host.out() << m.host.err();
  ASSERT_EQ(m.client.finish(30000), 0) << m.client.out() << m.client.err();
  EXPECT_GT(sent, 10u);
  const auto table = linesOf(m.host.out(), "final:");
  ASSERT_EQ(table.size(), 3u) << m.host.out();
  EXPECT_EQ(table[0], "final: ANNA 200 0 0");
  for (const std::string& row : table) EXPECT_EQ(row.find("999"), std::string::npos) << row;
  EXPECT_EQ(linesOf(m.client.out(), "final:"), table);
  for (const char* round : {"layout 1:", "layout 2:"})
    EXPECT_EQ(linesOf(m.host.out(), round), linesOf(m.client.out(), round)) << round;
}

}  // namespace
