// The local-network screens of the front end, stepped frame by frame with
// the engine's network module on 127.0.0.1 and NetTestPeers as the other
// machines: the connection list, the join tag, the LAN menu, the joining
// path (player name, session list, connecting, waiting) and the host's
// new-game and player set-up screens with the roster.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/net/net_message.h"
#include "engine/resources/archives.h"
#include "engine/script/key_queue.h"
#include "frontend/lobby/connect_screen.h"
#include "frontend/lobby/connection_list.h"
#include "frontend/lobby/session_list.h"
#include "frontend/screens/front_end_screens.h"
#include "frontend/widgets/highlight_frame.h"
#include "frontend/widgets/setup_grid.h"
#include "game/network/net_game.h"
#include "game/network/session_players.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "platform/system/registry.h"
#include "tests/support/child_process.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/net_engine.h"
#include "tests/support/temp_folder.h"

namespace {

// Steps the front end at a fixed 1/32 s per frame, a value binary floats hold exactly, so 16
// frames make exactly half a second. A test opens a screen through a front-end slot, feeds it
// typed keys, input axes or a chosen menu item, steps, and then reads stateId, the menu's lines
// and the settings in st. The peers answer only while they are serviced and the front end only
// while it is stepped, so waits on a peer do both in turn. Screens, settings and network state
// carry over from step to step, which makes the order inside a test matter. The last test starts a
// separate program instead and checks the order of what it prints.
constexpr f32 kDt = 1.0f / 32;

// Copies by the length the string reports and not up to a terminator, so a string whose length was
// set to 0 reads as empty whatever characters it still holds.
std::string text(const ZS_string* s) { return std::string(s->chars(), ZS_str_len(s)); }

class LanScreens : public FrontEndFixture {
 protected:
  // The network engine comes up before the front end, and the settings in st are touched after
  // FrontEndFixture::SetUp has run. TearDown goes the other way round.
  void SetUp() override {
    net_ = std::make_unique<NetEngineScope>();
    ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
    ZXbitReset();  // no archive, so no table of texts that an earlier test loaded
    FrontEndFixture::SetUp();
    // Language 1 gives the English menu texts that the tests compare. The session list's LEER and
    // the roster's FREI are expected in German even so.
    st->language = 1;
    // The tests of the missing-name messages depend on the player, game and joiner names starting
    // afresh here.
    for (auto& n : st->dxplay_name) n.init();
    st->dxplay_spiel_name.init();
    st->dxplay_mitspiel_name.init();
    // Keys left in the queue by an earlier test would otherwise be typed into this test's name
    // fields.
    ZXkeyClear();
  }
  void TearDown() override {
    // The handlers go first and the engine last, so the network is still there while the front end
    // is taken down.
    netRemoveHandlers();
    FrontEndFixture::TearDown();
    net_.reset();
  }
  // One frame of the front end and of each object of its screens, their
  // times in state running on.
  void step() {
    stepOne(fe);
    // The references are read after the front end's own frame: an object it created in this frame
    // is stepped at once, and one it dropped is null and skipped.
    for (ZS_objref front_end::*ref : {&front_end::sessionList, &front_end::connectScreen,
                                      &front_end::sessionPlayers, &front_end::lanSetupGrid})
      if (ZS_object* o = fe->*ref) stepOne(o);
  }
  static void stepOne(ZS_object* o) {
    // The time is added before the frame runs, so the first frame in a fresh state already sees
    // 1/32 s. A test that sets timeInState by hand gets the same addition on top.
    o->timeInState += kDt;
    frameOf(o);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Frames (with the peers serviced) until the condition holds, at most 3 s of real time.
  template <typename Pred>
  bool stepUntil(Pred pred, NetTestPeer* peer = nullptr) {
    // The condition is checked after each step. The messages collected from the peer are dropped
    // here, so a test that needs one of them waits with the peer's own until().
    return NetTestKeepUp(3000, [&] {
      if (peer) peer->collect({}, 0);
      step();
      return pred();
    });
  }
  // at() throws on a line the page does not have, which fails the test instead of reading past the
  // end.
  std::string line(i32 i) { return lines(fe->menu).at(static_cast<size_t>(i)); }
  static void type(const char* keys) {
    // The cast through u8 keeps characters above 127 positive. The keys are merely queued; a later
    // step has to read them.
    for (const char* c = keys; *c; ++c) ZXkeyPush(static_cast<u8>(*c), 0);
  }
  void typeAll(const char* keys) {
    type(keys);
    // One frame per key and one more: "JO E" runs 5 frames. These frames also count against any
    // message timer that is running.
    steps(static_cast<int>(std::strlen(keys)) + 1);
  }
  static void press(i32 action, f32 value = 1) {
    // Clearing first leaves a single axis pressed. It stays pressed until clearInput, so a test
    // that wants one press and not a held key clears it after the step.
    clearInput();
    ZXinputAxes()[action] = value;
  }
  session_list* sessions() { return static_cast<session_list*>(fe->sessionList); }
  connect_screen* connecting() { return static_cast<connect_screen*>(fe->connectScreen); }
  // Valid while the list is open: once a row has been chosen listPage is null, as the join test
  // checks.
  std::vector<std::string> sessionRows() { return lines(sessions()->listPage); }

  // The front end joins: the player-name screen with the name typed, then the session list.
  void openSessionList(const char* name) {
    call(front_end_slotShowLanJoin);
    typeAll(name);
    choose(0);
    step();
    ASSERT_EQ(fe->stateId, front_end_stateJoinGame);
  }
  // The session list finds the peer's session, and row 01 joins it.
  void joinFirstSession(NetTestPeer& host) {
    openSessionList("ANNA");
    ASSERT_TRUE(stepUntil([&] { return sessionRows().at(1) == "PEER HOST"; }, &host));
    steps(10);  // the frame arrives on row 01
    press(inputEnter);
    // The choice takes two frames: in the first the list sees the key, in the second the front end
    // acts on the chosen row.
    step();
    clearInput();
    step();  // the front end takes the choice
    ASSERT_EQ(fe->stateId, front_end_stateWaitForLanServer);
    // The client's frames run inside the wait, because its join goes forward through them.
    ASSERT_TRUE(host.until(NetTestIsSystem(PLnetSysCreatePlayer), [&] { step(); }));
  }

 private:
  // Held by pointer so that SetUp and TearDown decide when the engine starts and stops, not the
  // fixture's constructor and destructor.
  std::unique_ptr<NetEngineScope> net_;
};

// A name of up to 16 characters stays whole. A longer one is cut after 16, unless a later blank
// that is not the last character moves the cut to just behind itself: with blanks at 4, 15 and 20
// the first part gets 20 characters. A blank at 15 comes too early to count, so that name is cut
// at 16.
TEST(ConnectionList, SplitNameTable) {
  const struct {
    const char* name;
    const char* first;
    const char* second;
  } cases[] = {
      {"SHORT", "SHORT", ""},
      {"SIXTEEN CHARS OK", "SIXTEEN CHARS OK", ""},             // exactly 16
      {"SEVENTEENCHARSXYZ", "SEVENTEENCHARSXY", "Z"},           // 17 without blanks
      {"ABC DEFGHIJKLM NOPQ RSTUVWXYZ1", "ABC DEFGHIJKLM NOPQ ", "RSTUVWXYZ1"},    // blanks at 4, 15, 20
      {"ABCDEFGHIJKLMN OPQRSTUVWXYZ1234", "ABCDEFGHIJKLMN O", "PQRSTUVWXYZ1234"},  // only blank at 15
      {"ABCDEFGHIJKLMNOPQRS ", "ABCDEFGHIJKLMNOP", "QRS "},     // 20 with the last character a blank
      {"INTERNET TCP/IP CONNECTION", "INTERNET TCP/IP ", "CONNECTION"},
  };
  for (const auto& c : cases) {
    ZS_stringOf<64> name, first, second;
    name.init();
    first.init();
    second.init();
    ZS_str_set(name, c.name);
    // This call uses separate outputs, so the name is still whole for the call below that writes
    // over it.
    connection_list_splitName(name, first, second);
    EXPECT_EQ(text(first), c.first) << c.name;
    EXPECT_EQ(text(second), c.second) << c.name;
    // The outputs may be the name itself.
    connection_list_splitName(name, name, second);
    EXPECT_EQ(text(name), c.first) << c.name;
  }
}

// The count and names are taken when the list is created. After the network is shut down the old
// list keeps its one entry while a newly created one is empty, so a change shows up only in a new
// list.
TEST_F(LanScreens, TheConnectionListReadsTheProvidersOnce) {
  auto* list = connection_list_create();
  ASSERT_EQ(list->connectionCount, 1);
  EXPECT_EQ(text(list->connectionNames[0]), "INTERNET TCP/IP CONNECTION");
  ZS_stringOf<64> first, second;
  first.init();
  second.init();
  connection_list_getLines(list, 0, first, second);
  EXPECT_EQ(text(first) + "|" + text(second), "INTERNET TCP/IP |CONNECTION");
  // Index 1 is within the ten entries but past the single connection, so both lines come back
  // empty and replace what the call before had left in them.
  connection_list_getLines(list, 1, first, second);
  EXPECT_EQ(text(first) + "|" + text(second), "|");
  connection_list_getLines(list, 99, first, second);
  EXPECT_EQ(text(first) + "|" + text(second), "|") << "outside the ten entries: two empty lines";
  ZXnetShutdown();
  EXPECT_EQ(list->connectionCount, 1) << "not read again";
  EXPECT_EQ(connection_list_create()->connectionCount, 0) << "without a network: no types";
}

TEST_F(LanScreens, TheJoinTagIsFourDigitsOfTheRandomValue) {
  // A seed whose first draw is r: the generator's next state gives bits 16..30.
  auto seedFor = [](i32 r) {
    // Tries seeds from 0 upward and has no other end, so r must be a value that some seed gives as
    // its first draw.
    for (u32 seed = 0;; ++seed) {
      ZXrandomSeed(seed);
      if (ZXrandom() == r) return seed;
    }
  };
  const struct {
    i32 draw;  // 0..32767, the random float is draw / 32767
    const char* tag;
  } cases[] = {{0, "0000"}, {300, "0009"}, {1386, "0042"}, {3277, "0100"}, {32735, "0999"}, {32767, "1000"}};
  // The tag is the draw over 32767, times 1000, as four digits: 300 gives 9.16 and "0009", 1386
  // gives 42.3 and "0042". The largest draw gives 1000, which still fits four digits.
  for (const auto& c : cases) {
    // The search has already used up the draw of the seed it found, so the generator is seeded
    // with it again and the slot's own draw is r.
    ZXrandomSeed(seedFor(c.draw));
    ZS_stringOf<254> out;
    out.init();
    ZS_slotAs<void(ZS_object*, ZS_string*)>(fe, front_end_slotMakeRandomNumberText)(fe, out);
    EXPECT_EQ(text(out), c.tag) << c.draw;
    // The slot returns the tag as a number. std::stoi reads base 10, so the leading zeros of
    // "0042" do not turn it into an octal value.
    EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(fe, front_end_slotGetJoinField)(fe), std::stoi(c.tag));
  }
}

TEST_F(LanScreens, TheLanMenuStepsTheConnectionTypeAndLeads) {
  st->dxPlayNetArt = 5;  // a hand-edited options.txt
  call(front_end_slotShowLanMenu);
  ASSERT_EQ(fe->stateId, front_end_stateLanMenu);
  EXPECT_EQ(st->dxPlayNetArt, 0) << "outside the list: the first type";
  // choose() counts from the line after the heading and the blank: item 0 is NEW GAME, 1 is JOIN
  // GAME, and 2 to 4 are the three lines of the connection entry.
  EXPECT_EQ(lines(fe->menu), (std::vector<std::string>{"NETWORK - LOCAL", "", "NEW GAME", "JOIN GAME", "CONNECTION",
                                                       "INTERNET TCP/IP ", "CONNECTION", "BACK"}));
  ASSERT_NE(fe->connectionList, nullptr);
  // All three connection lines act alike, so a click on the caption or on either half of the split
  // name steps the type.
  for (i32 c : {2, 3, 4}) {
    choose(c);
    // 17 frames are 0.53 s, the first count past the half second; 16 frames would end exactly on
    // it.
    steps(17);  // acted on once the half second has passed
    EXPECT_EQ(fe->stateId, front_end_stateLanMenu);
    EXPECT_EQ(st->dxPlayNetArt, 0) << "one type: the next is the first again";
    // The choice is taken back to -1 once it is acted on, or the type would step again in the next
    // frame.
    EXPECT_EQ(menu_list_getChosen(page()), -1);
  }
  choose(1);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateLanJoinName);
  EXPECT_EQ(fe->connectionList, nullptr);
  call(front_end_slotShowLanMenu);
  // Puts the state's clock past the opening half second without running the frames for it.
  fe->timeInState = 1;
  press(inputEsc);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateMainMenuWait);
  EXPECT_EQ(fe->connectionList, nullptr);
  call(front_end_slotShowLanMenu);
  fe->timeInState = 1;
  // Esc is still held from the step above, and the reopened menu would take it as another press.
  clearInput();
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateMatchOptions);
  EXPECT_EQ(fe->optionsOrigin, front_end_originLan);
}

TEST_F(LanScreens, ThePlayerNameScreenAsksForANameAndOpensTheClient) {
  call(front_end_slotShowLanJoin);
  ASSERT_EQ(fe->stateId, front_end_stateLanJoinName);
  EXPECT_EQ(w->stateId, world_stateLanWaitServer);
  step();
  // Five lines are the page at rest. A message adds three more at indices 5 to 7, which makes the
  // 8 lines checked below.
  EXPECT_EQ(lines(fe->menu).size(), 5u);
  choose(0);
  step();
  EXPECT_EQ(lines(fe->menu).at(5), "PLEASE INSERT");
  EXPECT_EQ(lines(fe->menu).at(6), "YOUR NAME");
  // 2.5 s are 80 frames of 1/32 s.
  EXPECT_EQ(fe->lanMessageTimer, 2.5f);
  // The blank is stored as an underscore. The name can be typed while the message still shows.
  typeAll("JO E");
  EXPECT_EQ(text(st->dxplay_mitspiel_name), "JO_E");
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateLanJoinName) << "a join while the message shows does nothing";
  EXPECT_EQ(lines(fe->menu).size(), 8u);
  // 80 frames are the full 2.5 s by themselves, and six have already passed, so the message is
  // gone.
  steps(80);
  EXPECT_EQ(lines(fe->menu).size(), 5u) << "gone after 2.5 s";
  // JO_E already takes four of the eight places, so ANNA goes in and BELLA is dropped.
  typeAll("ANNABELLA");
  EXPECT_EQ(text(st->dxplay_mitspiel_name), "JO_EANNA") << "at most eight characters";
  // Without a network the connection cannot open.
  ZXnetShutdown();
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateLanJoinName);
  EXPECT_EQ(lines(fe->menu).at(5), "THIS CONNECTION");
  EXPECT_EQ(lines(fe->menu).at(7), "BY YOUR COMPUTER");
  // Waits until the message about the connection has gone, since a join is ignored while one
  // shows.
  steps(81);
  NetEngineScope::restart();
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateJoinGame);
  ASSERT_NE(fe->sessionList, nullptr);
  ASSERT_NE(fe->connectScreen, nullptr);
  EXPECT_EQ(w->stateId, world_stateLanWaitServer);
  press(inputEsc);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateLanMenu) << "Back: the network stopped, the LAN menu";
  EXPECT_EQ(fe->sessionList, nullptr);
  EXPECT_EQ(fe->connectScreen, nullptr);
}

TEST_F(LanScreens, TheSessionListShowsTheSessionsAndJoinsOne) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("peer host", 8, NetTestGame, "Hoster"));
  // The client looks for sessions at the addresses added here, so this comes before the list is
  // opened.
  ZXnetAddrAdd("127.0.0.1");
  openSessionList("ANNA");
  ASSERT_TRUE(stepUntil([&] { return sessionRows().at(1) == "PEER HOST"; }, &host));
  const std::vector<std::string> rows = sessionRows();
  ASSERT_EQ(rows.size(), 21u);
  for (i32 k = 1; k < 10; ++k) {
    char number[4];
    std::snprintf(number, sizeof number, "%02d", k + 1);
    EXPECT_EQ(rows.at(static_cast<size_t>(2 * k)), number);
    EXPECT_EQ(rows.at(static_cast<size_t>(2 * k + 1)), "LEER");
  }
  EXPECT_EQ(rows.at(0), "01");
  // The texts hold one byte per character, \xc4 being the capital A umlaut. The escape ends at the
  // H, which is not a hex digit.
  EXPECT_EQ(rows.at(20), "BITTE SPIEL AUSW\xc4HLEN:");
  // The cursor stops at row 01 and at row 10.
  auto* list = sessions();
  auto* frame = static_cast<ZS_object*>(list->frame);
  // 40 frames, or 1.25 s, let the highlight frame reach its row before the next press.
  auto settle = [&] { steps(40); };
  settle();
  press(inputMenuY, 1);
  step();
  clearInput();
  EXPECT_EQ(list->sessionCursor, 0);
  // Three presses more than the nine that lead from row 01 to row 10, so the last ones must leave
  // the cursor where it is.
  for (int i = 0; i < 12; ++i) {
    press(inputMenuY, -1);
    step();
    clearInput();
    settle();
  }
  EXPECT_EQ(list->sessionCursor, 9);
  // Rows are 2.7 apart from -10 on, so row 10 with cursor 9 lies at 14.3.
  EXPECT_NEAR(static_cast<highlight_frame*>(frame)->targetY, 9 * 2.7f - 10, 1e-4);
  press(inputEnter);
  step();
  clearInput();
  // The same two frames that would carry a valid choice through, so an unchanged state shows that
  // the row was refused and not that it came too early.
  step();
  EXPECT_EQ(fe->stateId, front_end_stateJoinGame) << "an empty row is not chosen";
  // Right and left switch the page's items; the row stays.
  press(inputMenuX, 1);
  step();
  EXPECT_EQ(menu_list_getHighlight(page()), 1);
  press(inputMenuX, -1);
  step();
  clearInput();
  EXPECT_EQ(menu_list_getHighlight(page()), 0);
  EXPECT_EQ(list->sessionCursor, 9);
  // Nine presses up lead from cursor 9 back to 0, the row with the session.
  for (int i = 0; i < 9; ++i) {
    press(inputMenuY, 1);
    step();
    clearInput();
    settle();
  }
  press(inputEnter);
  step();
  clearInput();
  step();
  ASSERT_EQ(fe->stateId, front_end_stateWaitForLanServer);
  EXPECT_EQ(list->frame, nullptr) << "the list stops";
  EXPECT_EQ(list->listPage, nullptr);
  // The chosen index stays readable after the list has let go of its frame and page.
  EXPECT_EQ(list->sessionChosen, 0);
  const auto created = host.until(NetTestIsSystem(PLnetSysCreatePlayer), [&] { step(); });
  ASSERT_TRUE(created);
  char tagged[16];
  // The network name is the four-digit tag directly followed by the player name, "0042ANNA" for
  // tag 42. The tag is drawn at random, so the expected text is built from joinTag.
  std::snprintf(tagged, sizeof tagged, "%04dANNA", fe->joinTag);
  EXPECT_STREQ(created->system.name, tagged);
  // One more frame, so that the menu shows the status that the connect screen has reached.
  step();
  EXPECT_EQ(lines(fe->menu), (std::vector<std::string>{"JOIN GAME", "", "PLEASE WAIT WHILE ", "THE SERVER STARTS",
                                                       "THE GAME...", "", "NETWORK MESSAGE:", "CONNECTING", "",
                                                       "CANCEL"}));
  EXPECT_EQ(connecting()->connectPhase, connect_screen_joined);
  EXPECT_NE(ZXnetReceiverGet(netMessageGameSetup), nullptr) << "the receivers wait for the host's set-up";
}

TEST_F(LanScreens, ALongSessionNameIsShownCutTo64) {
  // 70 characters: "spiel \xa2\xe4" and then digits; 162 keeps its value, \xe4 becomes \xc4.
  std::string name = "spiel \xa2\xe4";
  while (name.size() < 70) name += static_cast<char>('0' + name.size() % 10);
  NetTestPeer host;
  ASSERT_TRUE(host.host(name.c_str(), 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  openSessionList("ANNA");
  ASSERT_TRUE(stepUntil([&] { return sessionRows().at(1) != "LEER"; }, &host));
  // Eight characters of prefix and 56 of the digits make the 64 that the row shows.
  std::string shown = "SPIEL \xa2\xc4" + name.substr(8, 56);
  EXPECT_EQ(sessionRows().at(1), shown);
  // The list's displayNames entry holds the first 32 of them.
  EXPECT_EQ(text(sessions()->displayNames[0]), shown.substr(0, 32));
}

TEST_F(LanScreens, ASessionThatEndsEmptiesItsRow) {
  // Held by pointer so that the peer can be destroyed in the middle of the test.
  auto host = std::make_unique<NetTestPeer>();
  ASSERT_TRUE(host->host("peer host", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  openSessionList("ANNA");
  ASSERT_TRUE(stepUntil([&] { return sessionRows().at(1) == "PEER HOST"; }, host.get()));
  host.reset();
  // Allows eight seconds of real time, where stepUntil would give up after three. No peer is left
  // to be serviced.
  ASSERT_TRUE(NetTestKeepUp(8000, [&] {
    step();
    return sessionRows().at(1) == "LEER";
  }));
  EXPECT_EQ(sessions()->displayNames[0].length, 0);
  steps(10);
  press(inputEnter);
  step();
  clearInput();
  step();
  EXPECT_EQ(fe->stateId, front_end_stateJoinGame) << "a confirm on the emptied row does nothing";
}

TEST_F(LanScreens, AJoinerWithTheSameTagMakesTheClientDrawANewOne) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("peer host", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  joinFirstSession(host);
  // The first tag is kept because the client overwrites joinTag when it draws the new one.
  const i32 first = fe->joinTag;
  char same[16];
  // The second joiner uses the client's own tag with another name, so the clash lies in the tag
  // and not in the whole name.
  std::snprintf(same, sizeof same, "%04dBOB", first);
  NetTestPeer other;
  ASSERT_TRUE(other.initialize("127.0.0.1"));
  ASSERT_TRUE(other.joinFirst(NetTestGame, same, [&] { step(); }));
  // The host learns of the new tag through a rename of the player who is already in the session;
  // the client does not leave and join again.
  const auto renamed = host.until(NetTestIsSystem(PLnetSysSetPlayerName), [&] { step(); });
  ASSERT_TRUE(renamed);
  EXPECT_NE(fe->joinTag, first);
  char tagged[16];
  std::snprintf(tagged, sizeof tagged, "%04dANNA", fe->joinTag);
  EXPECT_STREQ(renamed->system.name, tagged);
  // It is this client that renames itself, not the newcomer.
  EXPECT_EQ(renamed->system.playerId, ZXnetOwnId());
  // No clash now: the name stays.
  steps(10);
  // Watches the host's messages for another 200 ms with the client still stepping. A further
  // rename would mean that the tags are still being compared as equal.
  for (const auto& m : host.collect([&] { step(); }, 200)) EXPECT_NE(m.system.type, PLnetSysSetPlayerName);
}

TEST_F(LanScreens, TheHostsGameSetupEndsTheJoinScreen) {
  NetTestPeer host;
  ASSERT_TRUE(host.host("peer host", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  joinFirstSession(host);
  // What the receiver of the game set-up does to the front end.
  ZS_state_set_by_id(fe, front_end_lookupState, ZS_mainStateId);
  step();
  EXPECT_EQ(fe->sessionList, nullptr);
  EXPECT_EQ(fe->connectScreen, nullptr);
}

TEST_F(LanScreens, ALostHostShowsErrorAndCancelReturnsToTheLanMenu) {
  auto host = std::make_unique<NetTestPeer>();
  ASSERT_TRUE(host->host("peer host", 8, NetTestGame, "Hoster"));
  ZXnetAddrAdd("127.0.0.1");
  joinFirstSession(*host);
  host.reset();
  // The phase goes back to idle when the loss is noticed. Without a peer argument stepUntil steps
  // the front end alone.
  ASSERT_TRUE(stepUntil([&] { return connecting()->connectPhase == connect_screen_idle; }));
  step();
  EXPECT_EQ(line(7), "ERROR");
  EXPECT_EQ(ZXnetOwnId(), ZXnetNoPlayer) << "the session is left";
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateLanMenu);
  EXPECT_EQ(fe->sessionList, nullptr);
  EXPECT_EQ(fe->connectScreen, nullptr);
  EXPECT_EQ(ZXnetReceiverGet(netMessageGameSetup), nullptr) << "the receivers are removed";
}

// The result is set by hand, so no network traffic is needed: results 0, 1 and 2 lead to phases 1,
// 2 and 0. The English texts come in lower case here although the menu prints capitals. An unknown
// language gives an empty text but still moves the phase.
TEST_F(LanScreens, TheConnectScreenReportsEachAnswer) {
  auto* screen = connect_screen_create();
  const struct {
    i32 language, result;
    const char* status;
    i32 phase;
  } cases[] = {{0, 0, "BITTE WARTEN", 1}, {1, 0, "please wait", 1}, {0, 1, "VERBINDEN", 2}, {1, 1, "connecting", 2},
               {0, 2, "ERROR", 0},        {1, 2, "ERROR", 0},       {2, 1, "", 2}};
  for (const auto& c : cases) {
    st->language = c.language;
    screen->joinResult = c.result;
    connect_screen_updateStatus(screen);
    ZS_stringOf<254> out;
    out.init();
    connect_screen_getStatusText(screen, out);
    EXPECT_EQ(text(out), c.status) << c.language << " " << c.result;
    EXPECT_EQ(screen->connectPhase, c.phase) << c.language << " " << c.result;
  }
  // An index without a session fails.
  connect_screen_connect(screen, 3);
  EXPECT_EQ(screen->joinResult, ZXnetClientFailed);
}

// The roster: the session's present entries from slot 7 down, "?" for the
// remote slots left over, the host machine's slots untouched.
TEST_F(LanScreens, RosterFillTable) {
  struct Entry {
    i32 present;
    const char* name;
    i32 id, tag;
  };
  // The entries are read in order, and each present one takes the next slot from 7 down to
  // localPlayers. With three local players B goes to 7, the absent entry is passed over,
  // SIXTEENCHARSLONG goes to 6 and LATE to 5; slots 4 and 3 show "?". A local slot without a name
  // shows FREI.
  const struct Case {
    i32 localPlayers;
    std::vector<Entry> entries;
    std::vector<std::string> shown;  // slots 0..7
  } cases[] = {
      // Entry 0 is this machine's own player (never present), entry 1 BOB.
      {2, {{0, "", -1, 0}, {1, "BOB", 11, 3}}, {"ANNA", "FREI", "?", "?", "?", "?", "?", "BOB"}},
      // A full session: every joined player has a slot.
      {1,
       {{1, "B", 1, 1}, {1, "C", 2, 2}, {1, "D", 3, 3}, {1, "E", 4, 4}, {1, "F", 5, 5}, {1, "G", 6, 6}, {1, "H", 7, 7}},
       {"ANNA", "H", "G", "F", "E", "D", "C", "B"}},
      {3,
       {{1, "B", 1, 1}, {0, "", -1, 0}, {1, "SIXTEENCHARSLONG", 2, 2}, {1, "LATE", 3, 3}},
       {"ANNA", "FREI", "FREI", "?", "?", "LATE", "SIXTEENCHARSLONG", "B"}},
      // More present entries than remote slots: the host machine's slots stay its own.
      {6, {{1, "B", 1, 1}, {1, "C", 2, 2}, {1, "D", 3, 3}}, {"ANNA", "FREI", "FREI", "FREI", "FREI", "FREI", "C", "B"}},
      {8, {{1, "B", 1, 1}}, {"ANNA", "FREI", "FREI", "FREI", "FREI", "FREI", "FREI", "FREI"}},
  };
  auto* players = static_cast<session_players*>(ZS_obj_create(session_players_class()));
  ZS_slotAs<ZS_object*(ZS_object*)>(players, ZS_slotInit)(players);
  // Set before the screen is opened, so the entries the test writes below are the ones the roster
  // reads, and no session is needed.
  ZS_objref_assign(&fe->sessionPlayers, players);
  ZS_str_set(st->dxplay_spiel_name, "ANNA");
  call(front_end_slotShowLanPlayerSetup);
  ASSERT_EQ(fe->firstLanNameLine, 11);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.localPlayers);
    st->lok_spieler = c.localPlayers;
    // Clears the whole capacity, since a case with fewer entries than the one before would
    // otherwise inherit its players.
    for (i32 k = 0; k < session_players_capacity; ++k) {
      players->present[k] = 0;
      players->names[k].length = 0;
    }
    for (size_t k = 0; k < c.entries.size(); ++k) {
      players->present[k] = c.entries[k].present;
      ZS_str_set(players->names[k], c.entries[k].name);
      players->ids[k] = c.entries[k].id;
      players->joinTags[k] = c.entries[k].tag;
    }
    // The host machine's names as typed; stale names in the remote slots.
    for (i32 k = 0; k < 8; ++k) ZS_str_set(st->dxplay_name[k], k == 0 ? "ANNA" : k < c.localPlayers ? "" : "STALE");
    // The slot is called directly, so the lines are rebuilt at once without a frame.
    call(front_end_slotFillLanPlayerLines);
    for (i32 k = 0; k < 8; ++k) {
      EXPECT_EQ(line(fe->firstLanNameLine + k), c.shown[static_cast<size_t>(k)]) << "slot " << k;
      const bool remote = k >= c.localPlayers;
      EXPECT_EQ(st->lanRemote[k], remote ? 1 : 0) << "slot " << k;
    }
  }
  // The BOB case once more: BOB's id and tag in slot 7; the world reads it as the second player.
  st->lok_spieler = 2;
  for (auto& n : st->dxplay_name) n.length = 0;
  ZS_str_set(st->dxplay_name[0], "ANNA");
  for (i32 k = 0; k < session_players_capacity; ++k) players->present[k] = 0;
  players->present[1] = 1;
  ZS_str_set(players->names[1], "BOB");
  players->ids[1] = 11;
  players->joinTags[1] = 3;
  call(front_end_slotFillLanPlayerLines);
  // ANNA and BOB count; slots that show FREI or "?" do not.
  EXPECT_EQ(ZS_slotAs<i32(ZS_object*)>(fe, front_end_slotCountLanPlayers)(fe), 2);
  ZS_stringOf<16> name;
  name.init();
  // Starts at -1, a value that none of the expected results has, so an output left unwritten is
  // noticed.
  i32 figure = -1, team = -1, remote = -1, id = -1, tag = -1;
  using Get = void(ZS_object*, i32, ZS_string*, i32*, i32*, i32*, i32*, i32*);
  // Index 1 counts named players and not slots: the second is BOB, and the figure that comes back
  // is his slot, 7.
  ZS_slotAs<Get>(fe, front_end_slotGetActiveLanPlayer)(fe, 1, name, &figure, &team, &remote, &id, &tag);
  EXPECT_EQ(text(name), "BOB");
  EXPECT_EQ(figure, 7);
  EXPECT_EQ(remote, 1);
  EXPECT_EQ(id, 11);
  EXPECT_EQ(tag, 3);
  ZS_slotAs<Get>(fe, front_end_slotGetActiveLanPlayer)(fe, 2, name, &figure, &team, &remote, &id, &tag);
  EXPECT_EQ(text(name), "BOB") << "fewer players: the outputs stay";
}

TEST_F(LanScreens, TheHostOpensASessionAndJoinersTakeTheRemoteSlots) {
  // Two limits act one after the other: opening the screen brings 9 down to 8, and the first frame
  // brings it to 7, which leaves at least one of the eight slots to another machine.
  st->lok_spieler = 9;  // a hand-edited options.txt
  st->mlMode = 0;
  call(front_end_slotShowLanNewGame);
  ASSERT_EQ(fe->stateId, front_end_stateLanNewGame);
  EXPECT_EQ(w->stateId, world_stateLanWaitServer);
  EXPECT_EQ(st->lok_spieler, 8);
  EXPECT_EQ(st->mlMode, 1);
  step();
  EXPECT_EQ(st->lok_spieler, 7) << "never more than 7 after the first frame";
  EXPECT_EQ(menu_list_getHighlight(page()), 2) << "on create";
  choose(0);
  step();
  EXPECT_EQ(st->lok_spieler, 1) << "7 + 1 wraps to 1";
  step();
  EXPECT_EQ(line(4), "1");
  // A step to the left at 1 stays at 1, while choosing the line at 7 goes round to 1.
  page()->lastStepX = -1;
  step();
  EXPECT_EQ(st->lok_spieler, 1) << "never 0";
  page()->lastStepX = 1;
  step();
  // The step value is not cleared by the page here, so it would change the number again in the
  // next frame.
  page()->lastStepX = 0;
  EXPECT_EQ(st->lok_spieler, 2);
  choose(1);
  step();
  EXPECT_EQ(st->mlMode, 2);
  step();
  EXPECT_EQ(line(6), "TEAM-MATCH");
  choose(2);
  step();
  EXPECT_EQ(line(9), "YOU SHOULD") << "no game name";
  // 81 frames are 2.53 s, which waits out the message before the name is typed and the choice
  // repeated.
  steps(81);
  typeAll("ANNA");
  choose(2);
  step();
  ASSERT_EQ(fe->stateId, front_end_stateLanPlayerSetup);
  EXPECT_TRUE(ZXnetHosting());
  // The game name becomes the name of the first local player as well.
  EXPECT_EQ(text(st->dxplay_name[0]), "ANNA");
  ASSERT_NE(fe->sessionPlayers, nullptr);
  ASSERT_NE(fe->lanSetupGrid, nullptr);
  EXPECT_EQ(line(0), "MULTIPLAYER");
  EXPECT_EQ(line(fe->firstLanNameLine + 7), "?");

  // BOB of another machine joins with tag 0007.
  NetTestPeer bob;
  ASSERT_TRUE(bob.initialize("127.0.0.1"));
  const auto session = bob.find(NetTestGame, [&] { step(); });
  ASSERT_TRUE(session);
  EXPECT_STREQ(session->name, "ANNA");
  // Eight slots less two local ones leave six for other machines, and the host's own network
  // player makes seven.
  EXPECT_EQ(session->maxPlayers, 7u) << "two local players: at most seven network players, the host's own included";
  ASSERT_TRUE(bob.joinFirst(NetTestGame, "0007BOB", [&] { step(); }));
  ASSERT_TRUE(stepUntil([&] { return line(fe->firstLanNameLine + 7) == "BOB"; }));
  EXPECT_EQ(st->lanJoinTag[7], 7);
  EXPECT_EQ(static_cast<u32>(st->lanPlayerId[7]), bob.id);
  // One joiner fills one slot: 6 still waits for a remote player, and slot 1, a local one without
  // a name, shows FREI.
  EXPECT_EQ(line(fe->firstLanNameLine + 6), "?");
  EXPECT_EQ(line(fe->firstLanNameLine + 1), "FREI");
  // A remote line takes no typing.
  static_cast<setup_grid*>(fe->lanSetupGrid)->setupSelection = 7;
  typeAll("X");
  EXPECT_EQ(text(st->dxplay_name[7]), "BOB");
  // BOB leaves: his slot is free again.
  PLnetClose(bob.play);
  ASSERT_TRUE(stepUntil([&] { return line(fe->firstLanNameLine + 7) == "?"; }));
  // Cancel: the session ends, the LAN menu opens.
  press(inputEsc);
  step();
  clearInput();
  EXPECT_EQ(fe->stateId, front_end_stateLanMenu);
  EXPECT_FALSE(ZXnetHosting());
  EXPECT_EQ(fe->sessionPlayers, nullptr);
  EXPECT_EQ(fe->lanSetupGrid, nullptr);
}

TEST_F(LanScreens, ASetupChoiceInTheFirstHalfSecondIsDroppedAndTheRulesHold) {
  ZS_str_set(st->dxplay_spiel_name, "ANNA");
  st->lok_spieler = 2;
  st->mlMode = 1;
  // Hosts a session directly, since the new-game screen that would do it is passed over.
  ASSERT_TRUE(ZXnetServerCreate(0, 6, "ANNA", 0));
  call(front_end_slotShowLanPlayerSetup);
  choose(0);
  step();
  EXPECT_EQ(menu_list_getChosen(page()), -1) << "dropped";
  // With the frame above this makes 17, or 0.53 s, so the next choice falls after the half second.
  steps(16);
  choose(0);
  step();
  EXPECT_EQ(fe->stateId, front_end_stateRuleMessage) << "one named player";
  EXPECT_EQ(fe->ruleReturn, front_end_originLan);
  EXPECT_EQ(fe->lanSetupGrid, nullptr);
  // The roster stays alive so that the joined players are still known when the set-up comes back;
  // the grid belongs to the page and goes with it.
  EXPECT_NE(fe->sessionPlayers, nullptr) << "kept across the rule message";
  EXPECT_EQ(line(0), "PLEASE CHOOSE");
}

// The screens through the real start-up and frame loop with injected keys
// (tests/programs/lan_screens.cpp), the other machines on 127.0.0.1.
TEST(LanScreensWalk, HostAndJoinPathsThroughTheMenus) {
  kftest::TempFolder home;
  // The three variables are set before the registry is written and the program started, so both
  // use the temporary folder and not the user's own configuration.
  kftest::ScopedEnv config{"XDG_CONFIG_HOME", (home / "config").c_str()};
  kftest::ScopedEnv data{"XDG_DATA_HOME", (home / "data").c_str()};
  kftest::ScopedEnv options{"ZXOPTIONS", "nosound"};
  PLregKey key;
  ASSERT_EQ(PLregCreateKey(PLregRootKey(PLregRoot::currentUser), "SOFTWARE\\Halmberg\\Knallfix\\renderInit", &key),
            PLregOk);
  // The size 4 counts the three letters and the terminator.
  PLregSetValue(key, "default", PLregText, "KF3", 4);
  std::filesystem::copy_file(KF_TEST_PROGRAM_DIR "/lan_screens", home / "lan_screens");
  std::filesystem::copy_file(KF_BINARY_DIR "/knallfix.bit", home / "knallfix.bit");
  // The port is a free one handed over as an argument, so the walk does not collide with another
  // session on this machine.
  ChildProcess run(home / "lan_screens", {std::to_string(NetTestFreePort())});
  ASSERT_EQ(run.finish(120000), 0) << run.out() << run.err();
  const std::string& out = run.out();
  // LAN menu, match options, new game, set-up (one local player: slot 1 is
  // remote); LAN menu, player name, session list, waiting; LAN menu, main menu.
  const std::initializer_list<const char*> expected = {
      "front end 92ff4bf5", "front end 09da0a3f", "front end c3c7107f", "message: YOU SHOULD / ENTER A NAME",
      "front end 43f967d1", "roster: ANNA", "|?|?|?|?|?|?|BOB, tag 7", "front end 92ff4bf5", "front end b4717c7f",
      "message: PLEASE INSERT / YOUR NAME", "front end ab9c3b92",
      "front end f3d79fd8", "status: CONNECTING", "status: ERROR", "front end 92ff4bf5", "front end 9db608f1",
      "walked: yes"};
  // Each search starts behind the previous match, so the lines must come in this order, and one
  // listed several times must be printed that many times. Other output in between is allowed.
  size_t at = 0;
  for (const char* line : expected) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found + std::strlen(line);
  }
  // The joining machine's network name is its join tag and the typed name.
  const size_t joined = out.find("joined as ");
  ASSERT_NE(joined, std::string::npos) << out;
  char name[32] = {}, tag[8] = {};
  // The widths 31 and 7 leave room for the terminators in the two buffers. The name is read up to
  // the comma and the tag up to the next blank.
  ASSERT_EQ(std::sscanf(out.c_str() + joined, "joined as %31[^,], tag %7s", name, tag), 2);
  EXPECT_EQ(std::string(name), std::string(tag) + "CARL");
}

}  // namespace
