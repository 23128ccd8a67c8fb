// The lobby's console and client on the test service: requests as the
// service sees them, lines as the player reads them, states as the screens
// follow them, and hostile events.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/debug/hooks.h"
#include "engine/script/key_queue.h"
#include "frontend/lobby/lobby_text_window.h"
#include "frontend/lobby/login_cursor.h"
#include "frontend/lobby/tbgs_client.h"
#include "frontend/widgets/text_window.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/lobby_service.h"

namespace {

// Copies by the stored length, so the comparison does not depend on an end mark in the text.
std::string str(const ZS_string* s) { return std::string(s->chars(), s->length); }

// Objects made here from the test classes leave their requests as text lines in the global
// g_lobbyService. Its pending list holds answers that are given to the object during its next
// frame, while the event helpers call an object's slots at once. An empty argument leaves two
// spaces in a request line.
class Lobby : public FrontEndFixture {
 protected:
  void SetUp() override {
    FrontEndFixture::SetUp();
    g_lobbyService.reset();
    // A key still queued from an earlier test would otherwise be typed into this test's first
    // line.
    ZXkeyClear();
  }
  void TearDown() override {
    FrontEndFixture::TearDown();
    // Reset after the objects are gone, so that anything they ask for while being torn down does
    // not reach the next test.
    g_lobbyService.reset();
  }
  template <class T = tbgs_client>
  T* make(const ZS_class& cls) {
    ZS_object* c = ZS_obj_create(cls);
    // Init is called from outside a running frame, so the mark gives a jump made inside it a place
    // to land. The cast below is unchecked: T has to fit the class that is passed.
    ZS_jump_mark([&] { ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c); });
    return static_cast<T*>(c);
  }
  // The client as the lobby screens meet it: made by the test, kept by the
  // world's lobby state.
  tbgs_client* lobbyClient() {
    tbgs_client* c = make(test_lobby_client_class());
    // The reference is set before the world enters its lobby state. That state makes a client of
    // its own when there is none, and the test would then talk to an object the world does not
    // use. The check after the frame proves that this one was kept.
    ZS_objref_assign(&w->lobbyClient, c);
    ZS_state_set(w, world_slotLobby, world_stateLobby);
    frameOf(w);
    EXPECT_EQ(static_cast<ZS_object*>(w->lobbyClient), c);
    return c;
  }
  // The line typed key by key, one per frame, then Enter.
  static void type(ZS_object* c, const std::string& line) {
    // The cast to u8 keeps characters above 127 from turning into huge key values by sign
    // extension. All keys are queued first and one is taken per frame, so a line of 5 characters
    // needs 6 frames with its Enter.
    for (char ch : line) ZXkeyPush(static_cast<u8>(ch), 0);
    ZXkeyPush(13, 0);
    for (size_t i = 0; i <= line.size(); ++i) frameOf(c);
  }
  static std::vector<std::string> window(ZS_object* textWindow, int n) {
    auto* tw = static_cast<text_window*>(textWindow);
    std::vector<std::string> out;
    // The newest line is the last of the array, so this gives the last n in reading order. With n
    // above text_window_lineCount the index would start below zero.
    for (int i = text_window_lineCount - n; i < text_window_lineCount; ++i) out.push_back(str(tw->lines[i]));
    return out;
  }
  static std::vector<std::string> console(tbgs_console* c, int n) { return window(c->textWindow, n); }
  static std::vector<std::string>& requests() { return g_lobbyService.requests; }
};

TEST_F(Lobby, ConsoleCommandsReachTheService) {
  struct Case {
    const char* typed;
    std::vector<std::string> requests;
  };
  // An address that is not complete falls back to the local host. The number after -n counts from
  // 1, so 2 picks the game with the number 22, while 0, 4 and a letter lie outside the list of
  // three and send nothing.
  const std::vector<Case> cases = {
      {"hello all", {"chat hello all"}},
      {"-f", {"getFastestServer"}},
      {"-o 10.1.2.3", {"initConnection 10.1.2.3"}},
      {"-o 1.2", {"initConnection 127.0.0.1"}},
      {"-i Bob", {"login Bob tirugx"}},
      {"-a Bob", {"createNewAccount Bob tirugx"}},
      {"-j Arena", {"joinChannel Arena  0"}},
      {"-l", {"leaveChannel"}},
      {"-r", {"requestChannelList"}},
      {"-c Fight", {"createGame 256 0 Fight  <user>"}},
      {"-s", {}},
      {"-n 2", {"joinGame 22"}},
      {"-n 0", {}},
      {"-n 4", {}},
      {"-n x", {}},
      {"-x", {"closeGame"}},
      {"-y 7", {"sendGameResult 7"}},
      {"-g", {"requestGameList 0"}},
      {"-q", {}},
      {"-", {}},
  };
  auto* c = make<tbgs_console>(test_lobby_console_class());
  const auto list = gameRecords({{"a", "", "", 11, 0x04030201}, {"b", "", "", 22, 0x08070605}, {"c", "", "", 33, 1}});
  // The list has to arrive before the commands run, because -n looks its game up in the list the
  // console keeps.
  lobbyList(c, tbgsbase_slotOnGameList, 3, list);
  for (const Case& k : cases) {
    requests().clear();
    type(c, k.typed);
    EXPECT_EQ(requests(), k.requests) << k.typed;
    EXPECT_EQ(str(static_cast<text_window*>(static_cast<ZS_object*>(c->textWindow))->inputLine), "")
        << "Enter empties the typed line: " << k.typed;
  }
  // Joined once more after the other commands, so the address is read straight after the join that
  // stores it.
  type(c, "-n 2");
  EXPECT_EQ(c->joinAddress, 0x08070605u) << "the second game's host is kept for the join";
  // The login commands send a password the player did not type. No line of the window may show it.
  for (const auto& line : console(c, text_window_lineCount)) EXPECT_EQ(line.find("tirugx"), std::string::npos);
}

TEST_F(Lobby, ConsoleTypedLineEditsAndKeepsItsLimit) {
  auto* c = make<tbgs_console>(test_lobby_console_class());
  auto* tw = static_cast<text_window*>(static_cast<ZS_object*>(c->textWindow));
  // "-rx", Backspace, a control character and a key without a character.
  for (i32 key : {i32{'-'}, i32{'r'}, i32{'x'}, 8, 1}) ZXkeyPush(static_cast<u32>(key), 0);
  // This key carries the character 0 and its code only in the second argument, so it must add
  // nothing to the line.
  ZXkeyPush(0, 37u << 16);
  // Five keys with characters and one without, at one key per frame, take six frames.
  for (int i = 0; i < 6; ++i) frameOf(c);
  EXPECT_EQ(str(tw->inputLine), "-r") << "Backspace takes the last character; other keys are ignored";
  ZXkeyPush(13, 0);
  frameOf(c);
  EXPECT_EQ(requests(), std::vector<std::string>{"requestChannelList"});
  ZXkeyPush(13, 0);
  frameOf(c);
  EXPECT_EQ(requests().size(), 1u) << "an empty line is not run";
  // Each key is pushed just before the frame that takes it, so the queue never fills up. What
  // stops the growth is then the limit of the line and not that of the queue.
  for (int i = 0; i < 300; ++i) {
    ZXkeyPush('a', 0);
    frameOf(c);
  }
  EXPECT_EQ(tw->inputLine.length, tbgs_typedLineMax);
}

TEST_F(Lobby, ConsolePrintsEveryEvent) {
  auto* c = make<tbgs_console>(test_lobby_console_class());
  EXPECT_EQ(console(c, 1).back(), "TBGS initialized, -? for help");
  type(c, "-?");
  const auto help = console(c, 14);
  EXPECT_EQ(help.front(), "-f: find fastest server");
  EXPECT_EQ(help.back(), "-e: exit");

  struct Case {
    std::function<void()> event;
    std::string line;
  };
  // An address number holds its first part in the lowest byte: in 0x0401a8c0 the bytes c0, a8, 01,
  // 04 give 192.168.1.4. In the flags message 2 is named ChannelOp, and with other bits set the
  // whole value follows, so 6 prints "special 6" and not the remaining 4. A kind without a text of
  // its own, such as 12, is printed as its raw fields.
  const std::vector<Case> cases = {
      {[&] { ZS_slotAs<void(ZS_object*, i32, i32)>(c, tbgsbase_slotOnSearchingServer)(c, 2, 5); }, "Searching server 2 of 5"},
      {[&] { lobbyServerFound(c, 1, "1.2.3.4"); }, "Found server at 1.2.3.4"},
      {[&] { lobbyServerFound(c, 0, ""); }, "No server found"},
      {[&] { ZS_slotAs<void(ZS_object*, u32)>(c, tbgsbase_slotOnConnected)(c, 0x0401a8c0); }, "Connected, my IP is 192.168.1.4"},
      {[&] { lobbyEvent(c, tbgsbase_slotOnConnectionFailed, 3); }, "Connection failed, code: 3"},
      {[&] { lobbyEvent(c, tbgsbase_slotOnDisconnected, -1); }, "Disconnected, code: -1"},
      {[&] { lobbyEvent(c, tbgsbase_slotOnLoginOk, 0); }, "Login successful, code: 0"},
      {[&] { lobbyEvent(c, tbgsbase_slotOnLoginFailed, 4); }, "Login failed, code: 4"},
      {[&] { lobbyEvent(c, tbgsbase_slotOnStartGameReply, 9); }, "StartGameReply 9"},
      {[&] { lobbyMessage(c, 1, 0, 0, "ann", "opt x"); }, "MSG/add: ann opt opt x"},
      {[&] { lobbyMessage(c, 2, 0, 0, "ann", "t"); }, "MSG/join: ann opt t"},
      {[&] { lobbyMessage(c, 3, 0, 0, "ann", "t"); }, "MSG/leave: ann"},
      {[&] { lobbyMessage(c, 6, 0, 0, "", "hi"); }, "MSG/broadcast: hi"},
      {[&] { lobbyMessage(c, 9, 2, 0, "op", ""); }, "MSG/flags for op: ChannelOp"},
      {[&] { lobbyMessage(c, 9, 6, 0, "op", ""); }, "MSG/flags for op: ChannelOp special 6"},
      {[&] { lobbyMessage(c, 9, 1, 0, "op", ""); }, "MSG/flags for op: special 1"},
      {[&] { lobbyMessage(c, 18, 0, 0, "", "down at 9"); }, "MSG/server: down at 9"},
      {[&] { lobbyMessage(c, 12, 3, 4, "n", "t"); }, "12/3/4/n:t"},
  };
  for (const Case& k : cases) {
    k.event();
    EXPECT_EQ(console(c, 1).back(), k.line);
  }

  // The two counts are printed in the reverse of their order in the record: 3 and 12 become
  // (12/3). The channel's second text is not shown.
  lobbyList(c, tbgsbase_slotOnChannelList, 2, channelRecords({{"Main", "x", 3, 12}, {"Side", "", 0, 1}}));
  EXPECT_EQ(console(c, 3), (std::vector<std::string>{"2 channels:", "Main (12/3)", "Side (1/0)"}));
  GameSpec g{"Dungeon", "MTCH", "Match for four", 77, lobbyLoopback, {1, 2, 3, 5, 6}};
  lobbyList(c, tbgsbase_slotOnGameList, 1, gameRecords({g}));
  EXPECT_EQ(console(c, 2),
            (std::vector<std::string>{"1 games:", "1: Dungeon at 127.0.0.1: MTCH/Match for four 1/77/2/3//5/6"}));
  lobbyList(c, tbgsbase_slotOnGameList, 0, {});
  EXPECT_EQ(console(c, 1).back(), "0 games:") << "an empty list prints only its count";
  // An empty list replaces the old one. The game printed just before must not stay available for a
  // join.
  EXPECT_EQ(ZS_vec_count(c->gameList), 0);
}

TEST_F(Lobby, ConsoleExitDeletesItselfAfterTwoSeconds) {
  // The client is used here instead of the bare console because the world holds a reference to it,
  // and that reference turns null when the object deletes itself.
  tbgs_client* c = lobbyClient();
  type(c, "-e");
  EXPECT_EQ(console(c, 1).back(), "Exiting...");
  i32 ms = 1000;
  // The clock is passed in by hand, 31 ms a step. 60 steps make 1860 ms, just short of the two
  // seconds, and the ten further steps below reach 2170 ms.
  for (int i = 0; i < 60; ++i) ZS_obj_step(c, ms += 31);
  EXPECT_NE(w->lobbyClient, nullptr) << "still there before 2 s";
  // The reference is tested before each step, because c points to a deleted object as soon as the
  // exit has run.
  for (int i = 0; i < 10 && w->lobbyClient; ++i) ZS_obj_step(c, ms += 31);
  EXPECT_EQ(w->lobbyClient, nullptr);
}

TEST_F(Lobby, HostileListsAreRefusedWhole) {
  tbgs_client* c = lobbyClient();
  // A good list comes first, so there is something that the refused lists could wrongly replace.
  lobbyList(c, tbgsbase_slotOnChannelList, 1, channelRecords({{"Keep", "", 1, 1}}));
  ASSERT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetChannelCount)(c), 1);
  std::vector<std::string> traces;
  // The sink is a plain function pointer, so its lambda can capture nothing and reaches the local
  // vector through this static pointer. The pointer is set anew on each run.
  static std::vector<std::string>* sink;
  sink = &traces;
  const u32 before = ZXdebugCtrl(ZXdebugTraceToOutput, 0);
  ZXdebugSetTraceSink([](const char* line) { sink->push_back(line); });
  const auto two = channelRecords({{"a", "", 0, 0}, {"b", "", 0, 0}});
  lobbyList(c, tbgsbase_slotOnChannelList, 3, two);        // past the array
  lobbyList(c, tbgsbase_slotOnChannelList, 10001, two);    // past the limit
  lobbyList(c, tbgsbase_slotOnChannelList, -1, two);
  lobbyList(c, tbgsbase_slotOnGameList, 2, gameRecords({{}}));
  // The sink is removed before traces goes out of scope, since a later trace line would write into
  // a dead vector. The output setting saved above is put back as well.
  ZXdebugSetTraceSink(nullptr);
  ZXdebugCtrl(ZXdebugTraceToOutput, before);
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetChannelCount)(c), 1) << "the old list stays";
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetGameCount)(c), 0);
  // One trace for each of the four refused lists. The three channel lists fail by their count
  // alone, as the records passed with them are well formed.
  ASSERT_EQ(traces.size(), 4u);
  for (const auto& t : traces) EXPECT_EQ(t.rfind("$$$ ", 0), 0u) << t;

  // Texts that fill their whole field without an end are cut at their maximum.
  const std::string full(600, 'Z');
  lobbyList(c, tbgsbase_slotOnChannelList, 1, channelRecords({{full, full, 1, 2}}));
  lobbyList(c, tbgsbase_slotOnGameList, 1, gameRecords({{full, full, full, 5, lobbyLoopback}}));
  // These strings hold 32 characters, more than the 16 of a channel text, so there the cut comes
  // from the client. The description comes back with 32 here, while the console line below shows
  // 64 of it.
  ZS_stringOf<32> name, second, description;
  name.init(), second.init(), description.init();
  i32 n1 = 0, n2 = 0;
  ZS_slotAs<void(ZS_object*, i32, i32*, ZS_string*, ZS_string*, i32*)>(c, tbgs_client_slotGetChannel)(c, 0, &n2, name, second, &n1);
  EXPECT_EQ(str(name), std::string(16, 'Z'));
  EXPECT_EQ(str(second), std::string(16, 'Z'));
  ZS_slotAs<void(ZS_object*, i32, i32*, ZS_string*, ZS_string*, i32*, ZS_string*)>(c, tbgs_client_slotGetGame)(
      c, 0, &n1, name, second, &n2, description);
  EXPECT_EQ(str(name), std::string(8, 'Z'));
  EXPECT_EQ(str(description), std::string(32, 'Z'));
  // The full line would have 31 characters up to the slash, 64 of description and 13 of numbers,
  // 108 in all. The last eight are therefore lost.
  EXPECT_EQ(console(c, 1).back(), ("1: ZZZZZZZZ at 127.0.0.1: ZZZZ/" + std::string(64, 'Z') + " 0/5/0/0//0/0").substr(0, 100))
      << "a window line holds 100 characters";
}

TEST_F(Lobby, ClientConnectsAndLogsInByState) {
  tbgs_client* c = lobbyClient();
  EXPECT_EQ(requests(), std::vector<std::string>{"getFastestServer"});
  EXPECT_EQ(console(c, 3), (std::vector<std::string>{"", "Searching for Server...", ""}));
  ZS_slotAs<void(ZS_object*, i32, i32)>(c, tbgsbase_slotOnSearchingServer)(c, 1, 3);
  ZS_slotAs<void(ZS_object*, i32, i32)>(c, tbgsbase_slotOnSearchingServer)(c, 2, 3);
  EXPECT_EQ(console(c, 2), (std::vector<std::string>{"Searching for Server...", "Searching server 2 of 3"}))
      << "the progress line overwrites itself";
  // The answer waits in the service until the client's next frame. That frame changes the state,
  // and it takes one more for the connect state to send its request.
  g_lobbyService.pending.push_back([](ZS_object* s) { lobbyServerFound(s, 1, "10.0.0.9-and-a-long-tail"); });
  frameOf(c);
  EXPECT_EQ(c->stateId, tbgs_client_stateConnect);
  frameOf(c);
  EXPECT_EQ(requests().back(), "initConnection 10.0.0.9-and-a-l") << "the address is kept to 16 characters";
  EXPECT_EQ(c->keyboardOff, 1);
  frameOf(c);
  EXPECT_EQ(std::count(requests().begin(), requests().end(), requests().back()), 1) << "connects once";

  ZS_stringOf<16> name, pw;
  name.init(), pw.init();
  ZS_str_set(name, "Bob");
  ZS_str_set(pw, "secret");
  // From the second pass on, each login starts in the failed state the pass before has left. This
  // shows that a refused player can try again without a new connection, and that the error code is
  // replaced each time.
  for (i32 code = 0; code <= 6; ++code) {
    ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, const ZS_string*, const ZS_string*)>(c, tbgs_client_slotLogin)(c, name, pw); });
    EXPECT_EQ(c->stateId, tbgs_client_stateLoggingIn);
    g_lobbyService.pending.push_back([code](ZS_object* s) { lobbyEvent(s, tbgsbase_slotOnLoginFailed, code); });
    frameOf(c);
    EXPECT_EQ(c->stateId, tbgs_client_stateLoginFailed);
    EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetLoginError)(c), code);
  }
  EXPECT_EQ(requests().back(), "login Bob secret");
  // The success arrives while the client still stands in the failed state, and it is taken all the
  // same.
  lobbyEvent(c, tbgsbase_slotOnLoginOk, 0);
  EXPECT_EQ(c->stateId, tbgs_client_stateConnectedIdle);
}

TEST_F(Lobby, NoServerAndLostConnections) {
  tbgs_client* c = lobbyClient();
  lobbyServerFound(c, 0, "");
  EXPECT_EQ(c->stateId, tbgs_client_stateNoServer);
  EXPECT_EQ(console(c, 1).back(), "No server found");
  lobbyServerFound(c, 1, "1.1.1.1");
  frameOf(c);
  ZS_jump_mark([&] { lobbyEvent(c, tbgsbase_slotOnDisconnected, 5); });
  EXPECT_EQ(console(c, 1).back(), "Disconnected, code: 5");
}

TEST_F(Lobby, ChannelsUsersAndChat) {
  tbgs_client* c = lobbyClient();
  std::vector<ChannelSpec> ten;
  for (int i = 0; i < 10; ++i) ten.push_back({"Chan" + std::to_string(i), "s", i, 10 + i});
  ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotRequestChannels)(c);
  EXPECT_EQ(c->stateId, tbgs_client_stateRequestChannels);
  lobbyList(c, tbgsbase_slotOnChannelList, 10, channelRecords(ten));
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetChannelCount)(c), 10);
  EXPECT_EQ(str(c->currentChannel), "Chan0");
  EXPECT_EQ(c->stateId, tbgs_client_stateRejoinChannel);
  requests().clear();
  // The first frame sends the join. The second would show a state that repeats its request in
  // every frame.
  frameOf(c);
  frameOf(c);
  EXPECT_EQ(requests(), std::vector<std::string>{"joinChannel Chan0  0"}) << "rejoins once";
  lobbyList(c, tbgsbase_slotOnChannelList, 0, {});
  EXPECT_EQ(str(c->currentChannel), "Chan0") << "the first channel counts only while none was joined";
  EXPECT_EQ(c->stateId, tbgs_client_stateRejoinChannel) << "also an empty list rejoins";

  struct UserCase {
    const char* options;
    bool added;
    i32 values[3];
  };
  // The first characters of the options are passed over even when they are digits: "12345x7 8"
  // gives 7 and 8, and the missing third number is 0. Options in which no number follows add no
  // user.
  for (const UserCase& k : std::vector<UserCase>{{"seem 12 34 56", true, {12, 34, 56}},
                                                  {"12345x7 8", true, {7, 8, 0}},
                                                  {"abcdef", false, {}},
                                                  {"", false, {}}}) {
    const i32 before = ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c);
    lobbyMessage(c, 2, 0, 0, "ann", k.options);
    const i32 after = ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c);
    // An assertion that stops the test, because the index after - 1 below is right only if the
    // user was really added.
    ASSERT_EQ(after, before + (k.added ? 1 : 0)) << k.options;
    if (!k.added) continue;
    ZS_stringOf<32> name;
    name.init();
    // Filled with -1, so a value the slot does not write cannot pass for the expected 0.
    i32 v[5] = {-1, -1, -1, -1, -1};
    ZS_slotAs<void(ZS_object*, i32, ZS_string*, i32*, i32*, i32*, i32*, i32*)>(c, tbgs_client_slotGetUser)(
        c, after - 1, name, &v[0], &v[1], &v[2], &v[3], &v[4]);
    EXPECT_EQ(str(name), "ann");
    EXPECT_EQ((std::vector<i32>(v, v + 5)), (std::vector<i32>{k.values[0], k.values[1], k.values[2], 0, 0})) << k.options;
  }
  lobbyMessage(c, 3, 0, 0, "ann", "");
  // The count includes the entry for sending to all. With the two users named ann it was 3, and
  // one leave message takes away only one of them.
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c), 2) << "the first ann left";
  // The client prints this message in its own form, without the space that the bare console puts
  // after the colon.
  EXPECT_EQ(console(c, 1).back(), "MSG/leave:ann");

  lobbyMessage(c, 5, 0, 0, "ann", "hello");
  lobbyMessage(c, 4, 0, 0, "bob", "psst");
  // Talk goes to the chat window and not to the console. Kind 5 is shown as public and kind 4 is
  // marked as private.
  EXPECT_EQ(window(c->chatWindow, 2), (std::vector<std::string>{"ann: hello", "bob(private): psst"}));

  ZS_stringOf<32> text, to;
  text.init(), to.init();
  ZS_str_set(text, "hi there");
  requests().clear();
  auto whisper = ZS_slotAs<void(ZS_object*, i32, const ZS_string*, const ZS_string*)>(c, tbgs_client_slotWhisper);
  // The recipient is still empty here, so the text goes out as plain chat. With a name the same
  // slot puts the whisper command in front.
  whisper(c, 0, text, to);
  ZS_str_set(to, "ann");
  whisper(c, 0, text, to);
  EXPECT_EQ(requests(), (std::vector<std::string>{"chat hi there", "chat /whisper ann hi there"}));

  ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotCloseGame)(c);
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotCountUsers)(c), 1) << "closing the game rejoins: TO ALL only";
  EXPECT_EQ(c->stateId, tbgs_client_stateChannelJoinSent);
}

TEST_F(Lobby, GamesListedAndJoinedWithoutAHostOpenNoSession) {
  tbgs_client* c = lobbyClient();
  ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotRequestGames)(c);
  EXPECT_EQ(requests().back(), "requestGameList 0");
  lobbyList(c, tbgsbase_slotOnGameList, 2,
            gameRecords({{"One", "", "first", 5, lobbyLoopback}, {"Two", "", "second", 6, lobbyLoopback}}));
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(c, tbgs_client_slotGetGameCount)(c), 2);
  // This index counts from 0, unlike the number typed after -n: join(c, 1) asks for the second
  // game, number 6.
  auto join = ZS_slotAs<void(ZS_object*, i32)>(c, tbgs_client_slotJoinGame);
  requests().clear();
  join(c, 7);
  EXPECT_EQ(c->stateId, tbgs_client_stateGameJoinSent) << "an index past the list still waits";
  EXPECT_TRUE(requests().empty());
  // The joining message ends the wait. As no game was picked from the list, there is no host to
  // connect to, and the client returns to its channels with the session closed.
  lobbyMessage(c, 7, 0, 0, "", "");
  EXPECT_EQ(c->stateId, tbgs_client_stateChannelsRequested);
  EXPECT_EQ(c->sessionOpen, 0);
  EXPECT_EQ(console(c, 1).back(), "MSG/I'm joining:");
  join(c, 1);
  EXPECT_EQ(requests(), std::vector<std::string>{"joinGame 6"});
  EXPECT_EQ(c->joinAddress, lobbyLoopback);
}

// "yes, quit" in an internet game asks the lobby client to close its game
// (it then joins its channel again) before the channel screen.
TEST_F(Lobby, YesQuitClosesTheLobbyGame) {
  // Called for its effect: it puts a test client into the world and the world into the lobby
  // state, where the close request can be seen.
  lobbyClient();
  w->gameType = world_gameInternet;
  requests().clear();
  w->quitDialogOpen = 1;
  // The first call only builds the menu. The second, after a line has been chosen, acts on the
  // answer.
  ZS_jump_mark([&] { world_askQuit(w); });
  ASSERT_NE(w->menu, nullptr);
  menu_list_setChosen(static_cast<menu_list*>(static_cast<ZS_object*>(w->menu)), 0);
  ZS_jump_mark([&] { world_askQuit(w); });
  EXPECT_EQ(w->quitDialogOpen, 0);
  ASSERT_FALSE(requests().empty());
  // Only the first request is compared, since joining the channel again may add others behind it.
  EXPECT_EQ(requests().front(), "closeGame");
}

TEST_F(Lobby, CreateGameRefusedKeepsTheFaultText) {
  tbgs_client* c = lobbyClient();
  ZS_stringOf<16> name, pw;
  name.init(), pw.init();
  ZS_str_set(name, "Mine");
  ZS_slotAs<void(ZS_object*, const ZS_string*, const ZS_string*, i32)>(c, tbgs_client_slotCreateGame)(c, name, pw, 2);
  EXPECT_EQ(c->stateId, tbgs_client_stateGameCreateSent);
  // The password was left empty, which gives the two spaces after the name. What follows them is
  // not compared.
  EXPECT_EQ(requests().back().rfind("createGame 256 0 Mine  ", 0), 0u) << requests().back();
  ZS_jump_mark([&] { lobbyEvent(c, tbgsbase_slotOnCreateGameReply, 3); });
  EXPECT_EQ(console(c, 1).back(), "Create Game Reply Fault 0");
  EXPECT_EQ(c->stateId, tbgsbase_stateMain);
}

TEST_F(Lobby, ShippedServiceWaitsAtTheSearchUntilCancel) {
  call(front_end_slotShowConnecting);
  frameOf(w);
  ASSERT_NE(w->lobbyClient, nullptr) << "the lobby state makes the client";
  auto* c = static_cast<tbgs_client*>(static_cast<ZS_object*>(w->lobbyClient));
  // No test client was put into the world this time, so the class id proves that the world made
  // the shipped one.
  EXPECT_EQ(ZS_obj_class(c)->classId, tbgs_client_class().id());
  // World, client and front end are each stepped in every round, so an answer or a timeout in one
  // of them would have shown in the states below.
  for (int i = 0; i < 64; ++i) {
    frameOf(w);
    frameOf(c);
    frame();
  }
  EXPECT_EQ(c->stateId, tbgsbase_stateMain) << "nothing answers the search";
  EXPECT_EQ(fe->stateId, front_end_stateConnecting);
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(w->lobbyClient, nullptr);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
}

}  // namespace

namespace {

// Tests of the front end's pages on top of a connected pair of world and client. The front end
// reads the client's state in its own frame, so most tests step the client first and then call
// frame().
class LobbyScreens : public Lobby {
 protected:
  tbgs_client* c = nullptr;
  void SetUp() override {
    Lobby::SetUp();
    // Set before a page is built, because the labels are chosen by language. The texts compared
    // below are those of language 1.
    st->language = 1;
    c = lobbyClient();
  }
  // Gives the page as plain texts, or nothing while no menu is open. It hides the fixture's
  // page(), which returns the menu itself and has to be called with its class name.
  std::vector<std::string> page() { return fe->menu ? lines(fe->menu) : std::vector<std::string>{}; }
};

TEST_F(LobbyScreens, NoServerScreenEndsTheLobby) {
  lobbyServerFound(c, 0, "");
  frameOf(c);
  EXPECT_EQ(fe->stateId, front_end_stateNoLobbyServer);
  EXPECT_EQ(page(), (std::vector<std::string>{"ERROR", "", "NO TBGS SERVER", "FOUND...", "", "CANCEL"}));
  frameOf(c);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateNoLobbyServer) << "waits for Cancel";
  // A choice is only noted here. The page acts on it in the frame that follows.
  choose(0);
  frame();
  EXPECT_EQ(w->lobbyClient, nullptr);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(fe->menu, nullptr);
}

TEST_F(LobbyScreens, ConnectionLostOutsideConnectShowsTheMissingServer) {
  // Put into the waiting state by hand, as no login form was filled in. Without it the front end
  // would not look for the login's answer.
  ZS_state_set(fe, front_end_slotLoginPending, front_end_stateLoginPending);
  lobbyEvent(c, tbgsbase_slotOnLoginOk, 0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateLoggedIn);
  // The loss of the connection changes the screen within the event itself, without a frame of the
  // front end.
  ZS_jump_mark([&] { lobbyEvent(c, tbgsbase_slotOnDisconnected, 2); });
  EXPECT_EQ(fe->stateId, front_end_stateNoLobbyServer) << "the wait state gets a page with a way out";
  EXPECT_EQ(page().at(0), "ERROR");
}

TEST_F(LobbyScreens, LoginAnsweredLeadsToTheChannels) {
  ZS_state_set(fe, front_end_slotLoginPending, front_end_stateLoginPending);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLoginPending) << "no answer yet";
  g_lobbyService.pending.push_back([](ZS_object* s) { lobbyEvent(s, tbgsbase_slotOnLoginOk, 0); });
  frameOf(c);
  // Emptied after the login's answer, so what remains is the request that the new page sends by
  // itself.
  requests().clear();
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLoggedIn);
  EXPECT_EQ(page(), (std::vector<std::string>{"YOU LOGGED IN", "", "GETTING ACTIVE CHANNELS...", "", "CANCEL", "", ""}));
  EXPECT_EQ(requests(), std::vector<std::string>{"requestChannelList"});
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLoggedIn);
  i32 ms = 1000;
  // 240 steps of 31 ms are 7440 ms, enough for the wait of 7 s. The loop ends at the step that
  // changes the state, so the client is not carried further.
  for (int i = 0; i < 240 && c->stateId != tbgs_client_stateChannelsRequested; ++i) ZS_obj_step(c, ms += 31);
  EXPECT_EQ(c->stateId, tbgs_client_stateChannelsRequested) << "after 7 s without a list";
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel) << "the channel screen takes over";
}

TEST_F(LobbyScreens, LoginErrorsByCode) {
  // Codes 1, 7 and -3 have no text. Their page must still come up with the number and an empty
  // line in place of the explanation.
  const std::vector<std::pair<i32, std::string>> cases = {
      {0, "OK"},          {1, ""},          {2, "PASSWORD FALSE"}, {3, "NAME IS IN USE"},
      {4, "USER IS BANNED"}, {5, "NAME EXISTS"}, {6, "NAME UNKNOWN"},  {7, ""},
      {-3, ""},
  };
  for (const auto& [code, text] : cases) {
    ZS_state_set(fe, front_end_slotLoginPending, front_end_stateLoginPending);
    lobbyEvent(c, tbgsbase_slotOnLoginFailed, code);
    frame();
    ASSERT_EQ(fe->stateId, front_end_stateLoginFailed) << code;
    const auto shown = page();
    ASSERT_EQ(shown.size(), 10u);
    EXPECT_EQ(shown[2], "ERROR-CODE: " + std::to_string(code));
    EXPECT_EQ(shown[4], text) << code;
    EXPECT_EQ(shown[6], "CANCEL");
    choose(0);
    frame();
    ASSERT_EQ(fe->stateId, front_end_stateLogin) << "Cancel builds the login form again";
    EXPECT_EQ(page().at(0), "LOGIN");
    // Choices count the lines that can be selected and not all lines of the page: 0 and 1 are the
    // name and the password, 2 is OK, 3 is NEW and 4 is CANCEL.
    choose(2);
    frame();
    EXPECT_EQ(fe->menu, nullptr) << "OK sends the login again";
    EXPECT_EQ(c->stateId, tbgs_client_stateLoggingIn);
  }
}

class LoginForm : public LobbyScreens {
 protected:
  void SetUp() override {
    LobbyScreens::SetUp();
    // The name lives in the settings and not in the form, so it is emptied before the form shows
    // it.
    st->login_name.init();
    call(front_end_slotShowLogin);
  }
  void typeKeys(const char* keys) {
    for (const char* k = keys; *k; ++k) {
      ZXkeyPush(static_cast<u8>(*k), 0);
      frame();
    }
  }
  // Selects the field that takes the keys: 0 for the name, 1 for the password.
  void setField(i32 field) { ZS_slotAs<void(ZS_object*, i32)>(fe, front_end_slotSetLoginMode)(fe, field); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The axis keeps its value until it is set again, so a test that holds Back has to let it go
  // itself.
  void back(bool held) { ZXinputAxes()[inputEsc] = held ? 1.0f : 0.0f; }
  static i32 countOf(const ZS_class& cls) {
    i32 n = 0;
    for (i32 i = 0; i < ZS_obj_count(); ++i)
      if (ZS_object* o = ZS_obj_by_index(i); o && ZS_obj_class(o)->classId == cls.id()) ++n;
    return n;
  }
  std::vector<std::string> messages() {
    // The form has eight fixed lines. What the account steps tell the player is appended behind
    // them, so a page of eight lines has no messages.
    const auto shown = page();
    return shown.size() > 8 ? std::vector<std::string>(shown.begin() + 8, shown.end()) : std::vector<std::string>{};
  }
};

TEST_F(LoginForm, LaidOutWithTheCursorOnTheName) {
  ASSERT_EQ(fe->stateId, front_end_stateLogin);
  EXPECT_NE(fe->loginCursor, nullptr);
  frame();
  const auto shown = page();
  ASSERT_EQ(shown.size(), 8u);
  EXPECT_EQ(shown[0], "LOGIN");
  EXPECT_EQ(shown[3], "PASSWORD:");
  EXPECT_EQ((std::vector<std::string>(shown.begin() + 5, shown.end())), (std::vector<std::string>{"OK", "NEW", "CANCEL"}));
  const menu_line& title = menu_list_line(FrontEndFixture::page(), 0);
  EXPECT_EQ(title.x, -500.0f);
  EXPECT_EQ(title.y, -190.0f);
  EXPECT_EQ(title.mark, 0u);
  EXPECT_EQ(menu_list_line(FrontEndFixture::page(), fe->loginNameLine).mark, 1u) << "the name is drawn left-aligned";
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(fe, front_end_slotGetLoginMode)(fe), 0);
  typeKeys("abcdefghij");
  EXPECT_EQ(str(st->login_name), "ABCDEFGH") << "eight characters, upper-cased";
}

TEST_F(LoginForm, BackDuringTheNewAccountStepsOnlyCompares) {
  setField(1);
  typeKeys("ab");
  EXPECT_EQ(str(fe->loginPassword), "AB");
  choose(3);
  frame();
  EXPECT_EQ(fe->accountStep, 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"PLEASE RE-ENTER", "THE PASSWORD:"}));
  frame();
  EXPECT_EQ(page().at(fe->loginPasswordLine).size(), 1u) << "the password line shows only the cursor";
  EXPECT_EQ(fe->textBuffer.length, 0) << "the password field is typed again from empty";
  // The second entry is still empty and differs from "AB", so the comparison that Back starts here
  // ends in a mismatch.
  back(true);
  frame();
  EXPECT_EQ(messages(), (std::vector<std::string>{"THE PASSWORD IS:", "NOT CORRECT"}));
  frames(10);
  EXPECT_EQ(fe->stateId, front_end_stateLogin) << "Back does not leave while a step runs";
  back(false);
  // With the ten frames before, 60 frames have passed and the mismatch still stands. Ten more end
  // it, which holds the two seconds between these bounds.
  frames(50);
  EXPECT_EQ(fe->accountStep, 2);
  frames(10);
  EXPECT_EQ(fe->accountStep, 0) << "the mismatch lines stay for 2 s";
  EXPECT_TRUE(messages().empty());
  // The same key leaves the form now that no step is running, and takes the client, the cursor and
  // the menu with it.
  back(true);
  frame();
  back(false);
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(w->lobbyClient, nullptr);
  EXPECT_EQ(fe->loginCursor, nullptr);
  EXPECT_EQ(fe->menu, nullptr);
}

TEST_F(LoginForm, NewDuringTheAnnouncementStartsAFreshPrompt) {
  setField(1);
  typeKeys("ab");
  choose(3);
  frame();
  typeKeys("ab");
  requests().clear();
  // OK during the second entry compares the two passwords. As they are equal, the account is
  // requested with the name still empty, hence the two spaces in the request.
  choose(2);
  frame();
  EXPECT_EQ(messages(), (std::vector<std::string>{"PLEASE WAIT", ""}));
  EXPECT_EQ(requests(), std::vector<std::string>{"createNewAccount  AB"});
  frameOf(c);
  frameOf(c);
  ASSERT_EQ(c->stateId, tbgs_client_stateAccountCreated);
  frame();
  EXPECT_EQ(messages(), (std::vector<std::string>{"YOUR NAME IS", "NOW ANNOUNCED"}));
  EXPECT_EQ(fe->accountStep, 0);
  frames(20);
  choose(3);
  frame();
  // Long enough for the announcement to have ended by its own time. If that end still cleared the
  // messages, the prompt opened after 20 frames would be gone.
  frames(80);
  EXPECT_EQ(messages(), (std::vector<std::string>{"PLEASE RE-ENTER", "THE PASSWORD:"}))
      << "the announcement's end does not take the new prompt";
  EXPECT_EQ(fe->accountStep, 1);
}

TEST_F(LoginForm, AConnectionMadeAgainKeepsOneCursor) {
  EXPECT_EQ(countOf(login_cursor_class()), 1);
  // A connection event shows the login form again while it is already open. Building it must not
  // leave the first cursor behind as a second object.
  ZS_jump_mark([&] { ZS_slotAs<void(ZS_object*, u32)>(c, tbgsbase_slotOnConnected)(c, lobbyLoopback); });
  EXPECT_EQ(fe->stateId, front_end_stateLogin);
  EXPECT_EQ(countOf(login_cursor_class()), 1);
  ZS_jump_mark([&] { lobbyEvent(c, tbgsbase_slotOnDisconnected, 1); });
  EXPECT_EQ(fe->stateId, front_end_stateNoLobbyServer);
  EXPECT_EQ(countOf(login_cursor_class()), 0) << "the missing-server screen has no cursor";
}

TEST_F(LoginForm, WithoutALobbyClientOrLanguageNothingBreaks) {
  // From here on c points to a deleted object and is not used again. The front end has to find out
  // from the world's reference that there is no client.
  ZS_obj_delete(c);
  // A language without texts leaves the page empty, yet the form's fields and choices must go on
  // working.
  st->language = 5;
  call(front_end_slotShowLogin);
  EXPECT_TRUE(page().empty());
  setField(1);
  typeKeys("x");
  choose(3);
  frame();
  typeKeys("x");
  choose(2);
  frame();
  EXPECT_EQ(fe->accountStep, 3) << "equal entries ask for the account";
  frames(100);
  // Without a client no answer ends this step, so it is set back by hand. OK then means the login
  // again and not the account.
  fe->accountStep = 0;
  choose(2);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLoginPending);
  frames(3);
  EXPECT_EQ(fe->stateId, front_end_stateLoginPending);
}

TEST_F(LobbyScreens, OtherLanguagesGetOnlyTheEmptyLabels) {
  st->language = 7;
  ZS_state_set(fe, front_end_slotLoginPending, front_end_stateLoginPending);
  lobbyEvent(c, tbgsbase_slotOnLoginFailed, 2);
  frame();
  // Language 7 has no texts of its own, so the ten lines of the error page shrink to three empty
  // labels, and the error code is not shown either.
  EXPECT_EQ(page(), (std::vector<std::string>{"", "", ""}));
}

}  // namespace
