// The internet lobby's screens after the login, on the test service: the
// channel screen with its chat, the score table, the channel and game lists
// with their cursors, the two forms and the cancel screens; states stepped
// as the frame loop steps them, input through the input actions and the
// key queue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/key_queue.h"
#include "frontend/lobby/channel_list.h"
#include "frontend/lobby/game_list.h"
#include "frontend/lobby/lobby_list_view.h"
#include "frontend/lobby/lobby_text_window.h"
#include "frontend/lobby/tbgs_client.h"
#include "game/network/session_players.h"
#include "game/world/input_actions.h"
#include "game/world/settings.h"
#include "game/world/world_states.h"
#include "tests/support/front_end_fixture.h"
#include "tests/support/lobby_service.h"

namespace {

// Copies by the stored length, so the result does not depend on a terminating zero.
std::string str(const ZS_string* s) { return std::string(s->chars(), s->length); }

// Puts a fresh test client into the world's lobby state before each test, with an empty request
// log. The tests then call the front end's slots or choose menu items, step frames, and compare
// the shown lines, the state ids and the requests that reached the service.
class LobbyHub : public FrontEndFixture {
 protected:
  // The world refers to the same object through lobbyClient. Once the lobby is left and the world
  // has deleted the client, this pointer must not be used.
  tbgs_client* c = nullptr;

  void SetUp() override {
    FrontEndFixture::SetUp();
    // The service is one global object shared by all tests. Resetting it here and again in
    // TearDown keeps requests and settings from leaking from one test into the next.
    g_lobbyService.reset();
    ZXkeyClear();
    st->language = 1;
    for (auto* text : {&st->login_name, &st->channel_name, &st->game_name}) text->init();
    for (auto& name : st->tbgs_name) name.init();
    c = static_cast<tbgs_client*>(ZS_obj_create(test_lobby_client_class()));
    ZS_jump_mark([&] { ZS_slotAs<ZS_object*(ZS_object*)>(c, ZS_slotInit)(c); });
    // The world gets the client before it enters the lobby state, so the state's first frame
    // already finds it.
    ZS_objref_assign(&w->lobbyClient, c);
    ZS_state_set(w, world_slotLobby, world_stateLobby);
    frameOf(w);
    // Drops what set-up itself asked for. Tests can therefore compare the whole log, or its
    // front(), with their own actions.
    requests().clear();
  }
  void TearDown() override {
    FrontEndFixture::TearDown();
    g_lobbyService.reset();
    ZXkeyClear();
  }
  static std::vector<std::string>& requests() { return g_lobbyService.requests; }
  // Without a menu this gives an empty list, so a comparison fails with a readable message instead
  // of reading through null.
  std::vector<std::string> shown() { return fe->menu ? lines(fe->menu) : std::vector<std::string>{}; }
  // Frames of the front end and of the object that steps beside it (a list or the chat view).
  void frames(int n, ZS_object* beside = nullptr) {
    // One step is 1/32 s, so frames(16) is half a second. The object beside steps first, and the
    // front end sees its changes within the same step.
    for (int i = 0; i < n; ++i) {
      if (beside) {
        beside->timeInState += 1.0f / 32;
        frameOf(beside);
      }
      fe->timeInState += 1.0f / 32;
      frame();
    }
  }
  // Brings the front end to the channel screen, ready to take choices. A failed ASSERT_EQ in here
  // ends only this helper; the calling test runs on.
  void hub() {
    call(front_end_slotShowLobbyChannel);
    ASSERT_EQ(fe->stateId, front_end_stateLobbyChannel);
    frames(16);  // past the half second in which choices are dropped
  }
  // User 1 sends "seem 101 1 51". The score table shows the third value as rank 51, the second as
  // rating 1, and 0 wins because a fourth value is not sent.
  void addUsers(int n) {
    for (int i = 1; i <= n; ++i)
      lobbyMessage(c, 2, 0, 0, ("user" + std::to_string(i)).c_str(),
                   ("seem " + std::to_string(100 + i) + " " + std::to_string(i) + " " + std::to_string(50 + i)).c_str());
  }
  // Sends a complete list of n channels named Chan0 to Chan(n-1), so a channel's number equals its
  // row in the list.
  void setChannels(int n) {
    std::vector<ChannelSpec> list;
    for (int i = 0; i < n; ++i) list.push_back({"Chan" + std::to_string(i), "", 0, 0});
    lobbyList(c, tbgsbase_slotOnChannelList, n, channelRecords(list));
  }
  // A direction held until the object's cursor has stepped once (it waits for its frame).
  template <class Moved>
  void hold(i32 action, f32 value, ZS_object* obj, Moved moved) {
    // The condition is tested before each frame, for at most 64 frames or 2 s. The axis is
    // released before the assertion, so even a failed wait leaves no direction held.
    ZXinputAxes()[action] = value;
    for (int i = 0; i < 64 && !moved(); ++i) frames(1, obj);
    ZXinputAxes()[action] = 0;
    ASSERT_TRUE(moved());
  }
  // The game list is read through this cast as well, so its page must be reachable as that of a
  // channel_list.
  static std::vector<std::string> linesOfPage(ZS_object* list) {
    return lines(static_cast<channel_list*>(list)->page);
  }
  // The inner cast takes the plain object pointer out of the member, the outer one goes down to
  // the view's class.
  auto* listView() { return static_cast<lobby_list_view*>(static_cast<ZS_object*>(c->listView)); }
};

TEST_F(LobbyHub, ChannelScreenDropsEarlyChoicesAndLeavesTheLobby) {
  ZS_str_set(c->currentChannel, "Arena");
  // Calls the slot directly instead of hub(), which would already step past the half second tested
  // here.
  call(front_end_slotShowLobbyChannel);
  // The first line is the title, so choose() counts from CHANNEL as 0: 2 is CONNECT TO, 3 is
  // SCORES, 4 is CHAT.
  EXPECT_EQ(shown(), (std::vector<std::string>{"TBGS - KNALLFIX", "CHANNEL", "CREATE", "CONNECT TO", "SCORES", "CHAT",
                                               "LEAVE", "CHANNEL:", "ARENA"}));
  ASSERT_NE(c->listView, nullptr) << "the screen makes the chat's user list";
  EXPECT_EQ(listView()->active, 0) << "shown but not taking keys";
  EXPECT_EQ(static_cast<lobby_text_window*>(static_cast<ZS_object*>(c->chatWindow))->visible, 1);
  choose(3);
  // Eight frames are 0.25 s, inside the half second. The ten that follow make 0.56 s, and the
  // state check after Esc shows that the early choice was not kept for later.
  frames(8);
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel) << "a choice within the first half second is dropped";
  frames(10);
  ZXinputAxes()[inputEsc] = 1;
  frame();
  EXPECT_EQ(w->lobbyClient, nullptr) << "Back leaves: the world deletes the client";
  EXPECT_EQ(w->stateId, world_stateMainMenu);
  EXPECT_EQ(fe->menu, nullptr);
  EXPECT_EQ(requests(), std::vector<std::string>{"leaveChannel"});
}

// Typing and sending chat lines is the view's own work, walked in the real
// frame loop by the internet match program; here the screen's part.
TEST_F(LobbyHub, ChatItemHandsTheKeysToTheViewUntilBack) {
  hub();
  choose(4);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateLobbyChat);
  EXPECT_EQ(listView()->active, 1);
  menu_list_setHighlight(page(), 4);
  listView()->typedText.init();
  // The text is written straight into the view, and the view is not stepped below. Its appearance
  // in the chat window is therefore the front end's work alone.
  ZS_str_set(listView()->typedText, "HEL");
  frames(2);
  EXPECT_EQ(menu_list_getChosen(page()), 4) << "the page stays on the chat item";
  // Only the first three characters are compared; whatever the window puts after the typed text is
  // left open.
  EXPECT_EQ(str(static_cast<text_window*>(static_cast<ZS_object*>(c->chatWindow))->inputLine).substr(0, 3), "HEL")
      << "the chat entry is the window's extra line";
  ZXinputAxes()[inputEsc] = 1;
  frame();
  // Released before the next frames, because on the channel screen Esc would leave the lobby and
  // delete the client that the last check reads.
  ZXinputAxes()[inputEsc] = 0;
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel);
  frames(17);
  EXPECT_EQ(listView()->active, 0);
}

TEST_F(LobbyHub, ChatViewStopsWithoutClientOrWhileHidden) {
  hub();
  ZS_object* view = listView();
  for (char ch : std::string("ab")) ZXkeyPush(static_cast<u8>(ch), 0);
  frames(3, view);
  EXPECT_EQ(listView()->typedText.length, 0) << "inactive on the channel screen: no typing";
  ZS_slotAs<void(ZS_object*, i32)>(view, lobby_list_view_slotSetVisible)(view, 1);
  EXPECT_EQ(listView()->active, 1) << "visible again also activates";
  // Takes away only the world's reference. The checks below still reach the view through c, and
  // the last line puts the reference back.
  ZS_objref_assign(&w->lobbyClient, nullptr);
  ZS_stringOf<32> name;
  name.init();
  // A non-empty start value shows that the slot really writes the empty name and does not just
  // leave the string alone.
  ZS_str_set(name, "x");
  ZS_slotAs<void(ZS_object*, i32, ZS_string*)>(view, lobby_list_view_slotGetUserName)(view, 0, name);
  EXPECT_EQ(str(name), "") << "no client: an empty name";
  frames(3, view);
  EXPECT_EQ(listView()->typedText.length, 0);
  ZS_objref_assign(&w->lobbyClient, c);
}

TEST_F(LobbyHub, ScoreTableListsAtMostNineUsers) {
  struct Case {
    int users;
    size_t rows;
  };
  for (const Case& k : {Case{11, 9}, Case{0, 0}}) {
    // Both cases run on the same client, so the eleven users of the first must be gone before the
    // second expects an empty table.
    ZS_slotAs<void(ZS_object*)>(c, tbgs_client_slotResetUsers)(c);
    addUsers(k.users);
    hub();
    choose(3);
    frame();
    ASSERT_EQ(fe->stateId, front_end_stateLobbyScores);
    EXPECT_EQ(shown(), (std::vector<std::string>{"KNALLFIX SCORES", "", "BACK"}));
    const auto table = lines(fe->lobbyScorePage);
    // Five headings and five cells per user: 11 users are cut to 9 rows and give 50 lines, no
    // users give 5.
    ASSERT_EQ(table.size(), 5 + 5 * k.rows) << k.users;
    EXPECT_EQ(std::vector<std::string>(table.begin(), table.begin() + 5),
              (std::vector<std::string>{"NR", "NAME", "RANK", "RATING", "WINS"}));
    if (k.rows > 0) {
      // Number, name, rank (third value), rating (second), wins (fourth).
      EXPECT_EQ(std::vector<std::string>(table.begin() + 5, table.begin() + 10),
                (std::vector<std::string>{"1", "USER1", "51", "1", "0"}));
      // The fourth line from the end is the name cell of the last row: with 50 lines it is index
      // 46, which is 5 + 8 * 5 + 1.
      EXPECT_EQ(table[table.size() - 4], "USER9");
    }
    ZXinputAxes()[inputEsc] = 1;
    frame();
    // Esc must be up again before the next case opens the channel screen, where it would leave the
    // lobby.
    ZXinputAxes()[inputEsc] = 0;
    EXPECT_EQ(fe->lobbyScorePage, nullptr);
    EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel);
  }
}

TEST_F(LobbyHub, ChannelListScrollsAndJoinsInPlace) {
  hub();
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateActiveChannels);
  EXPECT_EQ(requests(), std::vector<std::string>{"requestChannelList"});
  EXPECT_EQ(shown(), (std::vector<std::string>{"ACTIVE CHANNELS", "JOIN", "CREATE", "BACK"}));
  ZS_object* list = fe->channelList;
  EXPECT_EQ(linesOfPage(list), (std::vector<std::string>{"AKTUELLER KANAL:", "", "KANAL", "...KEINE VORHANDEN"}));
  // Join with no channel listed asks for none and keeps the current channel.
  ZS_str_set(c->currentChannel, "Arena");
  requests().clear();
  choose(0);
  frame();
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(std::string(c->currentChannel.str()->chars(), ZS_str_len(c->currentChannel)), "Arena");
  ZS_str_set(c->currentChannel, "");
  EXPECT_EQ(fe->stateId, front_end_stateActiveChannels);
  setChannels(10);
  auto* cl = static_cast<channel_list*>(list);
  // Each hold ends as soon as the cursor reaches the next row, so ten channels need nine separate
  // steps to get from row 0 to row 9.
  for (int row = 1; row <= 9; ++row) hold(inputMenuY, -1, list, [&] { return cl->selectedRow == row; });
  std::vector<std::string> expect = {"AKTUELLER KANAL:", "CHAN0", "KANAL"};
  // Seven rows fit on the page. With the cursor on row 9 it has scrolled to channels 3 to 9, and
  // the leading "0" is right because these numbers have one digit.
  for (int i = 3; i <= 9; ++i) {
    expect.push_back("0" + std::to_string(i));
    expect.push_back("CHAN" + std::to_string(i));
  }
  EXPECT_EQ(linesOfPage(list), expect);
  hold(inputMenuY, -1, list, [&] { return true; });
  frames(40, list);
  EXPECT_EQ(cl->selectedRow, 9) << "the cursor stays on the last channel";
  // Right twice, then confirm: the page's Back item; first Join on the selected channel.
  requests().clear();
  choose(0);
  frame();
  // The request reads name, password, number. The password is empty here, which leaves two spaces
  // in a row.
  EXPECT_EQ(requests(), std::vector<std::string>{"joinChannel Chan9  0"});
  EXPECT_EQ(fe->stateId, front_end_stateActiveChannels) << "joining keeps the screen";
  EXPECT_EQ(linesOfPage(list).at(1), "CHAN9");
  hold(inputMenuX, 1, list, [&] { return cl->column == 1; });
  hold(inputMenuX, 1, list, [&] { return cl->column == 2; });
  frames(10, list);
  // The list's columns move the page's highlight along: column 2 is the third item, BACK, after
  // JOIN and CREATE.
  EXPECT_EQ(menu_list_getHighlight(page()), 2);
  ZXinputAxes()[inputEnter] = 1;
  frames(1, list);
  ZXinputAxes()[inputEnter] = 0;
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel);
  EXPECT_EQ(fe->channelList, nullptr);
}

TEST_F(LobbyHub, CreateChannelMasksThePassword) {
  hub();
  choose(0);
  frame();
  choose(1);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateCreateChannel);
  ASSERT_NE(fe->createChannelCursor, nullptr);
  for (char ch : std::string("longchannel")) ZXkeyPush(static_cast<u8>(ch), 0);
  // Eleven keys are waiting and twelve frames run, so each key gets a frame even if only one is
  // taken per frame.
  frames(12);
  EXPECT_EQ(str(st->channel_name), "LONGCHAN") << "eight characters";
  // Moves typing to the password field; without it the next keys would go to the channel name,
  // which is already full.
  ZS_slotAs<void(ZS_object*, i32)>(fe, front_end_slotSelectChannelField)(fe, 1);
  for (char ch : std::string("pw12")) ZXkeyPush(static_cast<u8>(ch), 0);
  frames(5);
  EXPECT_EQ(str(fe->newChannelPassword), "PW12");
  const auto form = shown();
  EXPECT_EQ(form[2], "LONGCHAN");
  EXPECT_EQ(form[4].substr(0, 4), "****") << "the password shows only mask characters";
  choose(2);
  frame();
  // The mask is only for display: the request carries the typed password.
  EXPECT_EQ(requests().back(), "joinChannel LONGCHAN PW12 0");
  EXPECT_EQ(fe->stateId, front_end_stateCreateChannelSent);
  EXPECT_EQ(fe->createChannelCursor, nullptr);
  requests().clear();
  // Four frames are 0.125 s, still short of the 0.2 s; the next four bring it to 0.25 s.
  frames(4);
  EXPECT_EQ(fe->stateId, front_end_stateCreateChannelSent);
  frames(4);
  EXPECT_EQ(fe->stateId, front_end_stateActiveChannels) << "after 0.2 s the list again";
  EXPECT_EQ(requests(), std::vector<std::string>{"requestChannelList"});
}

TEST_F(LobbyHub, GameListAsksEveryTenSecondsAndFollowsPlayerOneOnly) {
  hub();
  choose(2);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateActiveGames);
  ZS_object* list = fe->gameList;
  auto* gl = static_cast<game_list*>(list);
  EXPECT_EQ(linesOfPage(list), (std::vector<std::string>{"AKTUELLER KANAL:", "", "SPIEL", "KEINE SPIELE VORHANDEN..."}));
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateActiveGames) << "Play without a game does nothing";
  lobbyList(c, tbgsbase_slotOnGameList, 2,
            gameRecords({{"One", "", "first", 5, lobbyLoopback}, {"Two", "", "second", 6, lobbyLoopback}}));
  frames(40, list);
  // Three heading lines and three lines per game. Index 5 is therefore the third cell of the first
  // game, its name.
  EXPECT_EQ(linesOfPage(list).size(), 3u + 6u) << "rebuilt on its own every 0.3 s";
  EXPECT_EQ(linesOfPage(list).at(5), "FIRST");
  ZXinputAxes()[inputMenuY] = -1;
  frames(20, list);
  ZXinputAxes()[inputMenuY] = 0;
  EXPECT_EQ(gl->selectedRow, 0) << "the menu keys do not move it";
  // The cursor follows the offset axis of player index 0 instead of the shared menu axis tried
  // just before.
  hold(inputAction(0, inputOffsetY), -1, list, [&] { return gl->selectedRow == 1; });
  requests().clear();
  // 672 frames are 21 s. Requests ten seconds apart fall into that span twice, and a third would
  // fit only if the first came within its first second.
  frames(32 * 21, list);
  EXPECT_EQ(requests(), (std::vector<std::string>{"requestGameList 0", "requestGameList 0"}))
      << "one request every 10 s";
}

TEST_F(LobbyHub, JoiningAGameWaitsForTheHostAndCancelReturns) {
  // The list arrives before the game screen is opened, so the client has to keep it until the
  // screen asks. The 5 is the game's id, which comes back in the join request.
  lobbyList(c, tbgsbase_slotOnGameList, 1, gameRecords({{"One", "", "first", 5, lobbyLoopback}}));
  hub();
  choose(2);
  frame();
  choose(0);
  frame();
  EXPECT_EQ(requests().back(), "joinGame 5");
  EXPECT_EQ(fe->gameList, nullptr);
  EXPECT_EQ(w->stateId, world_stateInetWaitServer);
  EXPECT_EQ(fe->stateId, front_end_stateWaitForNetServer);
  ZS_str_set(c->gameName, "Joined game");
  choose(0);
  // Forty frames are 1.25 s, ten more make 1.56 s, so the 1.5 s limit lies between the two checks.
  frames(40);
  EXPECT_EQ(fe->stateId, front_end_stateWaitForNetServer) << "a cancel takes effect at 1.5 s";
  frames(10);
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel);
  // Name and password are both empty, hence three spaces before the 0.
  EXPECT_EQ(requests().back(), "joinChannel   0") << "closing the game rejoins the channel";
}

TEST_F(LobbyHub, FailedCreationShowsTheMessageAndCancelReturns) {
  ZS_jump_mark([&] { lobbyEvent(c, tbgsbase_slotOnCreateGameReply, 3); });
  EXPECT_EQ(fe->stateId, front_end_stateLobbyCancel2);
  EXPECT_EQ(shown(), (std::vector<std::string>{"TBGS ERROR", "", "CREATE GAME REPLY ", "FAULT 0", "", "CANCEL"}));
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel);
  EXPECT_EQ(requests().front(), "closeGame");
}

TEST_F(LobbyHub, CreateGameForm) {
  ZS_str_set(st->login_name, "HOST");
  st->lok_spieler = 7;
  st->mlMode = 9;
  ZS_str_set(st->game_name, "");
  call(front_end_slotShowCreateGame);
  ASSERT_EQ(fe->stateId, front_end_stateCreateGame);
  frame();
  auto form = shown();
  ASSERT_EQ(form.size(), 11u);
  EXPECT_EQ(form[6], "7");
  EXPECT_EQ(st->mlMode, 1) << "a mode outside 1..5 is taken as 1";
  EXPECT_FALSE(form[8].empty());
  struct Case {
    i32 item;
    i32 players, mode;
  };
  // The cases build on each other. Item 2 takes the player count from 7 round to 1, then to 2;
  // item 3 then raises the mode from 1 to 2 and leaves the count at 2.
  for (const Case& k : {Case{2, 1, 1}, Case{2, 2, 1}, Case{3, 2, 2}}) {
    choose(k.item);
    frame();
    EXPECT_EQ(st->lok_spieler, k.players);
    EXPECT_EQ(st->mlMode, k.mode);
  }
  choose(4);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateCreateGame) << "OK without a name does nothing";
  EXPECT_TRUE(requests().empty());
  for (char ch : std::string("fight")) ZXkeyPush(static_cast<u8>(ch), 0);
  frames(6);
  choose(4);
  frame();
  ASSERT_FALSE(requests().empty());
  // rfind with position 0 tests for a prefix, so the rest of the request after the empty password
  // is left open.
  EXPECT_EQ(requests().back().rfind("createGame 256 0 FIGHT  ", 0), 0u) << requests().back();
  // The 2 is the player count the cases above ended with.
  EXPECT_EQ(c->hostLocalPlayers, 2);
  EXPECT_EQ(str(st->tbgs_name[0]), "HOST") << "the host's first player carries the login name";
  EXPECT_EQ(fe->createGameCursor, nullptr);
}

}  // namespace

namespace {

// The internet set-up screen with a session list that the test fills.
class NetSetup : public LobbyHub {
 protected:
  session_players* players() { return static_cast<session_players*>(static_cast<ZS_object*>(fe->sessionPlayers)); }
  void open(i32 localPlayers) {
    st->lok_spieler = localPlayers;
    call(front_end_slotShowNetPlayerSetup);
    ASSERT_EQ(fe->stateId, front_end_stateNetPlayerSetup);
    ASSERT_NE(players(), nullptr);
  }
  // Only fills the list's record k. The screen takes it over while frames run, so step some before
  // checking the shown names.
  void entry(int k, const char* name, i32 id, i32 tag) {
    players()->present[k] = 1;
    ZS_str_set(players()->names[k], name);
    players()->ids[k] = id;
    players()->joinTags[k] = tag;
  }
  std::vector<std::string> nameLines() {
    const auto all = shown();
    // The eight name lines start at an offset the front end keeps. The page must be on screen with
    // all eight, or the range runs past the end.
    std::vector<std::string> out(all.begin() + fe->netFirstNameLine, all.begin() + fe->netFirstNameLine + 8);
    out[0].pop_back();  // the line being typed on ends with the blinking cursor
    return out;
  }
};

TEST_F(NetSetup, SessionPlayersTakeTheSlotsFromSevenDown) {
  struct Case {
    i32 localPlayers;
    std::vector<std::string> lines;
  };
  // ANN is entry 0 and gets slot 7. BOB is entry 2 but gets slot 6, since the absent entry 1 uses
  // none up. Slots at this machine without a name show "FREI".
  const std::vector<Case> cases = {
      // Entry 1 is absent: it takes no slot; the slots from 2 up not taken show "?".
      {2, {"HOST", "FREI", "?", "?", "?", "?", "BOB", "ANN"}},
      // All eight slots at this machine: the session's players replace names typed here.
      {8, {"HOST", "FREI", "FREI", "FREI", "FREI", "FREI", "BOB", "ANN"}},
  };
  for (const Case& k : cases) {
    ZS_str_set(st->tbgs_name[0], "HOST");
    // A name typed for the last slot, which ANN must displace in both cases.
    ZS_str_set(st->tbgs_name[7], "LOCAL");
    st->mlMode = 0;
    open(k.localPlayers);
    EXPECT_EQ(st->mlMode, 1) << "a mode outside 1..5 is taken as 1";
    entry(0, "ANN", 11, 3);
    entry(2, "BOB", 12, 4);
    frames(20);
    EXPECT_EQ(nameLines(), k.lines) << k.localPlayers;
    EXPECT_EQ(st->tbgsRemote[7], 1);
    // Id and join tag move with the name: slot 7 holds the 11 and 3 given to entry 0.
    EXPECT_EQ(st->tbgsPlayerId[7], 11);
    EXPECT_EQ(st->tbgsJoinTag[7], 3);
    EXPECT_EQ(st->tbgsRemote[0], 0);
    EXPECT_EQ(st->tbgsFigure[5], 5);
    ZXinputAxes()[inputEsc] = 1;
    frame();
    ZXinputAxes()[inputEsc] = 0;
    EXPECT_EQ(fe->stateId, front_end_stateLobbyChannel) << "cancel returns to the lobby";
    EXPECT_EQ(fe->netSetupGrid, nullptr);
    EXPECT_EQ(requests().front(), "closeGame");
    // Emptied so that front() in the next case is again the first request of that case.
    requests().clear();
    // Marks both entries absent again, so the next case opens its screen without players left from
    // this one.
    players()->present[0] = players()->present[2] = 0;
  }
}

TEST_F(NetSetup, ContinueChecksTheRulesThenCountsThePlayers) {
  // Blanks all slots first, so that HOST is the only player and the first attempt to continue must
  // fail.
  for (auto& name : st->tbgs_name) ZS_str_set(name, "");
  ZS_str_set(st->tbgs_name[0], "HOST");
  st->mlMode = 1;
  open(1);
  frames(20);
  choose(0);
  frame();
  EXPECT_EQ(fe->stateId, front_end_stateRuleMessage) << "one player breaks the rules";
  EXPECT_EQ(fe->netSetupGrid, nullptr);
  choose(0);
  frame();
  ASSERT_EQ(fe->stateId, front_end_stateNetPlayerSetup) << "the rule message returns here";
  entry(0, "ANN", 11, 3);
  frames(20);
  choose(0);
  frame();
  // HOST at this machine and ANN from the session make the two players.
  EXPECT_EQ(w->netPlayerCount, 2);
  EXPECT_EQ(fe->netSetupGrid, nullptr);
  EXPECT_EQ(fe->menu, nullptr);
}

}  // namespace
