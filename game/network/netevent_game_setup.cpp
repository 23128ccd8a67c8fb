#include "game/network/netevent_game_setup.h"

#include <cstring>

#include "engine/net/net_message.h"
#include "engine/net/net_session.h"
#include "engine/script/shared_ops.h"
#include "engine/script/utility.h"
#include "frontend/lobby/tbgs_console.h"
#include "frontend/screens/front_end.h"
#include "game/world/world.h"
#include "game/world/world_states.h"

namespace {

constexpr i32 kMaxWorld = 3;
constexpr i32 kMaxLevel = 19;
constexpr i32 kEntryInts = 5 + player_itemCount;  // figure, team, on host, join tag, control set, items
constexpr i32 kMinEntryBytes = 1 + kEntryInts * 4;  // an empty name is its NUL alone
constexpr i32 kTrailerBytes = 4 * 4;

struct Entry {
  ZS_stringOf<254> name;
  i32 figure, team, onHost, joinTag, controlSet;
  i32 items[player_itemCount];
};

// A joiner's network name starts with its four-digit join tag.
bool tagged(const char* name) {
  for (int k = 0; k < 4; ++k)
    if (name[k] < '0' || name[k] > '9') return false;
  return true;
}

// The session player whose network name carries the join tag in its first
// four characters. The host's own entry is never one: its name is the
// player's name, which may start with digits too.
u32 netIdOfJoinTag(i32 joinTag, u32 host) {
  for (i32 k = 0;; ++k) {
    u32 id = 0;
    const char* name = ZXnetPlayerEnum(k, &id);
    if (name == nullptr) return 0;
    if (id == host || !tagged(name)) continue;
    ZS_stringOf<4> head;
    head.init();
    ZS_str_set(head, name, std::strlen(name));
    if (parseFirstDecimal(head) == joinTag) return id;
  }
}

}  // namespace

ZS_object* netevent_game_setup_init(netevent_game_setup* self) {
  netevent_game_init(self, netMessageGameSetup, netevent_game_setup_maxSize);
  return self;
}

void netevent_game_setup_receive(netevent_game_setup* self, u32 sender, i32 /*messageType*/) {
  if (!netFromSessionHost(sender)) return netDropMalformed(netMessageGameSetup, "not from the session host");
  world* w = netevent_game_world(self);
  CNetMessageBuffer& m = ZXnetMessage();
  // Everything is read and checked before the world changes.
  if (m.bytesLeft() < 12) return netDropMalformed(netMessageGameSetup, "too short");
  i32 worldIndex = m.getFixed();
  i32 levelIndex = m.getFixed();
  if (worldIndex < 0 || worldIndex > kMaxWorld || levelIndex < 0 || levelIndex > kMaxLevel)
    return netDropMalformed(netMessageGameSetup, "world or level out of range");
  i32 last = m.getFixed();  // the index of the last record
  if (last < -1 || last >= player_maxRecords) return netDropMalformed(netMessageGameSetup, "record count out of range");
  i32 n = last + 1;
  if (n * kMinEntryBytes + kTrailerBytes > m.bytesLeft()) return netDropMalformed(netMessageGameSetup, "count past the end");
  Entry entries[player_maxRecords];
  for (i32 i = n - 1; i >= 0; --i) {
    Entry& e = entries[i];
    e.name.init();
    m.getString(e.name);
    if (m.bytesLeft() < kEntryInts * 4 + kTrailerBytes) return netDropMalformed(netMessageGameSetup, "entry past the end");
    e.figure = m.getFixed();
    e.team = m.getFixed();
    e.onHost = m.getFixed();
    e.joinTag = m.getFixed();
    e.controlSet = m.getFixed();
    for (i32& item : e.items) item = m.getFixed();
  }
  i32 pointLimit = m.getFixed();
  i32 roundsLeft = m.getFixed();
  i32 mode = m.getFixed();
  i32 multiLocal = m.getFixed();
  if (w == nullptr) return;

  world_setWorldAndLevel(w, worldIndex, levelIndex);
  ZS_vec_shrink(&w->players, player_record_desc(), player_count());
  i32 ownTag = netOwnJoinTag(w);
  for (i32 i = 0; i < n; ++i) player_append();
  for (i32 i = n - 1; i >= 0; --i) {
    const Entry& e = entries[i];
    player_record& r = player_at(i);
    ZS_str_assign(r.name, e.name);  // cut to the record's twelve characters
    r.figureModel = e.figure;
    r.team = e.team;
    r.joinTag = e.joinTag;
    r.controlSet = e.controlSet;
    // Players of the host's machine are remote here; of the others those
    // entered at this machine (its join tag) are local.
    r.remote = e.onHost ? 1 : (e.joinTag == ownTag ? 0 : 1);
    r.netId = static_cast<i32>(e.onHost ? sender : netIdOfJoinTag(e.joinTag, sender));
    world_clearItems(w, i);
    std::memcpy(r.items, e.items, sizeof r.items);
  }
  w->pointLimit = pointLimit;
  if (w->netClient == 0) w->totalRounds = roundsLeft;  // the first message of a session
  w->roundsLeft = roundsLeft;
  w->mpMode = mode;
  w->multiLocal = multiLocal;
  w->netClient = 1;
  if (w->internetGame) {
    // The lobby's console window is cleared and the lobby client idles while the game runs.
    if (ZS_object* lobby = w->lobbyClient) {
      ZS_slotAs<void(ZS_object*)>(lobby, tbgs_console_slotClearWindow)(lobby);
      ZS_state_set(lobby, ZS_slotMain, tbgsbase_stateMain);
    }
  }
  world_setState(w, w->internetGame ? world_stateInetPlayRound : world_stateLanPlayRound);
  if (ZS_object* fe = w->frontEnd) ZS_state_set_by_id(fe, front_end_lookupState, world_stateBoot);
  if (ZS_object* menu = w->menu) ZS_obj_delete(menu);
  world_deleteMenuBackdrop(w);
  world_deleteCamera(w);
}

void netSendGameSetup() {
  world* w = world_get();
  if (w == nullptr) return;
  i32 worldIndex = 0, levelIndex = 0;
  world_worldAndLevel(w, &worldIndex, &levelIndex);
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(netMessageGameSetup);
  ZXnetPutInt(worldIndex);
  ZXnetPutInt(levelIndex);
  i32 last = player_count() - 1;
  ZXnetPutInt(last);
  i32 onHost = 0;
  for (i32 i = last; i >= 0; --i) {
    const player_record& r = player_at(i);
    i32 here = r.remote ? 0 : 1;
    onHost += here;
    ZXnetPutString(r.name);
    ZXnetPutInt(r.figureModel);
    ZXnetPutInt(r.team);
    ZXnetPutInt(here);
    ZXnetPutInt(r.joinTag);
    ZXnetPutInt(r.controlSet);
    for (i32 item : r.items) ZXnetPutInt(item);
  }
  ZXnetPutInt(w->pointLimit);
  ZXnetPutInt(w->roundsLeft);
  ZXnetPutInt(w->mpMode);
  w->multiLocal = onHost > 1 ? 1 : 0;
  ZXnetPutInt(w->multiLocal);
  ZXnetSendMessage();
}

const ZS_class& netevent_game_setup_class() {
  static const ZS_class cls("netevent_game_setup", sizeof(netevent_game_setup), 1, &netevent_class(),
                            {
                                {ZS_slotMain, ZS_fn<ZXnop>()},
                                {ZS_slotInit, ZS_fn<netevent_game_setup_init>()},
                                {ZS_slotDestroy, ZS_fn<netevent_game_destroy>()},
                                {ZS_slotLookupState, ZS_fn<ZS_state_lookup_none>()},
                                {netevent_slotReceive, ZS_fn<netevent_game_setup_receive>()},
                            },
                            {ZS_pointerField(&netevent_game::world)});
  return cls;
}
