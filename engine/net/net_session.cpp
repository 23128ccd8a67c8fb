// Sessions and players over the platform's session objects.
#include "engine/net/net_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/debug/hooks.h"
#include "engine/input/signals.h"
#include "engine/net/inet_sim.h"
#include "engine/net/net_handlers.h"
#include "engine/net/net_module.h"
#include "engine/net/net_receive.h"
#include "engine/net/net_send.h"
#include "engine/net/net_stream.h"
#include "engine/options/option_store.h"
#include "engine/options/option_words.h"
#include "engine/shell/progress_dialog.h"
#include "graphics/surfaces/com_holder.h"
#include "platform/video/window.h"

namespace {

// Keep-alive and host migration are asked for in each session created here; the second set is
// added only when the object reports level 4.
constexpr u32 kSessionFlags = PLnetSessionKeepAlive | PLnetSessionMigrateHost;
constexpr u32 kSessionFlagsLevel4 = PLnetSessionDirectPlayProtocol | PLnetSessionOptimizeLatency;
constexpr u32 kFindFlags = PLnetEnumSessionsAvailable | PLnetEnumSessionsAsync;
constexpr char kSettingsKey[] = "Network";
constexpr char kBroadcastValue[] = "Broadcast";

// The copy takes the terminator along, so data() can be handed out as a C string: "IPX" becomes 4
// bytes, and an empty text still has one.
std::vector<char> textVector(const char* text) { return std::vector<char>(text, text + std::strlen(text) + 1); }

i32 providerKind(const PLguid& guid) {
  if (guid == PLnetProviderIpx) return ZXnetKindIpx;
  if (guid == PLnetProviderTcpIp) return ZXnetKindTcpIp;
  return ZXnetKindOther;
}

// The broadcast address of session queries, when the option store holds one.
void readBroadcastSetting() {
  char text[64] = {};
  // The capacity passed is 63, one short of the buffer, so the terminator written below has a
  // place even after a full read.
  u32 size = sizeof text - 1;
  u32 type = 0;
  if (!ZXregRead(kSettingsKey, kBroadcastValue, text, &size, &type) || type != ZXregTypeText) return;
  text[std::min<u32>(size, sizeof text - 1)] = '\0';
  // The settings are fetched, changed in one field and put back, so the others keep their values.
  PLnetSettings s = PLnetGetSettings();
  std::snprintf(s.broadcast, sizeof s.broadcast, "%s", text);
  PLnetSetSettings(s);
}

// Tests one provider and lists it when it supports guaranteed delivery; a nonzero listUntested
// skips the test. Returning true goes on to the next provider, also after a rejected one. The
// position in the list is the provider index that connect and ZXnetConnectionGet take.
bool enumConnectionsCb(const PLguid& provider, const void* connection, u32 connectionSize, const char* name, u32,
                       void* context) {
  ZXnetModule& st = ZXnetState();
  u8 listUntested = *static_cast<const u8*>(context);
  if (!listUntested) {
    // The test binds an object to the connection, so it uses one of its own and leaves the
    // module's object free for the provider chosen later.
    CDirectPlay probe;
    bool usable = false;
    if (probe.create(st.version)) {
      PLnetCaps caps{};
      usable = !PLnetFailed(PLnetInitializeConnection(probe.get(), connection, connectionSize, 0)) &&
               !PLnetFailed(PLnetGetCaps(probe.get(), &caps, PLnetGetCapsGuaranteed)) &&
               (caps.flags & PLnetCapsGuaranteedSupported);
    }
    probe.release();
    if (!usable) return true;
  }
  st.providers.push_back({textVector(name), provider});
  return true;
}

// The time-out call is answered before desc is touched, and false ends the enumeration there. A
// session with 4 of 4 players is passed over, one with 3 of 4 is listed.
bool enumSessionsCb(const PLnetSessionDesc* desc, u32*, u32 flags, void*) {
  if (flags & PLnetEnumSessionsTimedOut) return false;
  // A session without a maximum (0) counts as full, as one that is.
  if (desc->currentPlayers >= desc->maxPlayers) return true;
  ZXnetState().sessions.push_back({desc->instance, textVector(desc->name)});
  return true;
}

// The last field is 1 for our own player only, so ownId must be set before the list is filled.
// Entries of another type, such as groups, are left out.
bool enumPlayersCb(u32 id, u32 playerType, const char* shortName, u32, void*) {
  ZXnetModule& st = ZXnetState();
  if (playerType == PLnetPlayerTypePlayer)
    st.players.push_back({textVector(shortName), id, static_cast<u8>(id == st.ownId)});
  return true;
}

// What hosting and joining have in common: the provider's connection is set up.
bool connect(i32 provider) {
  ZXnetModule& st = ZXnetState();
  if (!st.on || provider < 0 || static_cast<size_t>(provider) >= st.providers.size()) return false;
  st.connectionLost = 0;

  // The caller's internet addresses first, the provider last.
  st.addressElements.push_back(
      {PLnetAddrServiceProvider, sizeof(PLguid), &st.providers[static_cast<size_t>(provider)].guid});
  // The first call has no buffer and only yields the size needed; the second one builds the
  // address.
  u32 size = 0;
  PLnetCreateCompoundAddress(st.addressElements.data(), static_cast<u32>(st.addressElements.size()), nullptr,
                             &size);
  std::vector<u8> address(size);
  PLnetResult made = PLnetCreateCompoundAddress(st.addressElements.data(),
                                                static_cast<u32>(st.addressElements.size()), address.data(), &size);
  // The provider element is taken off before any return. Left in, it would be sent along with the
  // next provider chosen, and the tests for an empty address list would fail.
  st.addressElements.pop_back();
  if (PLnetFailed(made)) return false;
  if (PLnetFailed(PLnetInitializeConnection(st.dp.get(), address.data(), size, 0))) return false;
  // The stream code takes its packet limit from these caps.
  PLnetGetCaps(st.dp.get(), &st.caps, PLnetGetCapsGuaranteed);

  if (st.addressElements.empty()) {
    // Without an address the provider may ask the user in windows of its own.
    ZXddFlipToGDISurface();
    // One call may not be enough: the display count it returns can be several below zero and must
    // reach 0 before the cursor shows.
    while (PLcursorShow(true) < 0) {
    }
  }
  return true;
}

// After the provider's own windows: the game takes the mouse back.
void afterProviderWindows() {
  // This is the same test as at the end of connect, so the address list must not change between
  // the two. Hosting and joining call this before they look at their result, so that a failure
  // gives the mouse back too.
  if (!ZXnetState().addressElements.empty()) return;
  ZXinputReleaseMouseButtons();
  PLcursorShow(false);
}

// With the status flag, open reports that it is still connecting instead of waiting itself. The
// loop asks again until there is a final result, so the caller is blocked until then.
PLnetResult openRepeating(const PLnetSessionDesc& desc, u32 flags) {
  PLnetResult r;
  do r = ZXnetState().dp.open(&desc, flags | PLnetOpenReturnStatus);
  while (r == PLnetErrConnecting);
  return r;
}

// Hosting and searching both start from this zeroed description, which ties them to the same
// application; joining goes by the session's instance instead.
PLnetSessionDesc sessionDesc() {
  PLnetSessionDesc desc{};
  desc.application = ZXnetState().application;
  return desc;
}

// The player is destroyed while its session is still open, and ownId is reset with it. The session
// list and the client flag stay, so another entry can be joined straight away.
void leaveJoinedSession() {
  ZXnetModule& st = ZXnetState();
  st.dp.destroyPlayer(st.ownId);
  st.ownId = ZXnetNoPlayer;
  st.dp.close();
  st.joinedIndex = -1;
}

}  // namespace

ZXnetModule& ZXnetState() {
  static ZXnetModule state;
  return state;
}

// Names longer than the buffer are cut to its size less one, which leaves room for the terminator.
void ZXnetSetNameBuffer(const char* name) {
  char* out = ZXnetState().nameBuffer;
  size_t n = std::min(std::strlen(name), ZXnetNameBufferSize - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

// The list is built anew, so name pointers from ZXnetPlayerEnum end here and the synced marks of
// other players are lost.
void ZXnetPlayersRefill() {
  ZXnetModule& st = ZXnetState();
  st.players.clear();
  st.dp.enumPlayers(enumPlayersCb, nullptr, 0);
}

// ---------------------------------------------------------------- start and end

void ZXnetInit(const ZXguid* application, u8 listUntested, u32 directPlayVersion) {
  ZXnetModule& st = ZXnetState();
  // Kept for later: the provider tests and the fresh object made by ZXnetStop are created with the
  // same version.
  st.version = directPlayVersion;
  if (ZXoptionsHave("nonet")) {
    ZXprogressPrint("Network: skipped");
    return;
  }
  if (!st.dp.create(directPlayVersion)) {
    ZXprogressPrint("Network: initialization failed");
    return;
  }
  st.application = *application;
  // Set only once the object exists. After "nonet" or a failed creation it stays off, and connect
  // then refuses every provider.
  st.on = true;
  readBroadcastSetting();
  ZXnetSimReadSettings();
  ZXnetPoolAllocate();
  PLnetEnumConnections(st.dp.get(), &st.application, enumConnectionsCb, &listUntested, 0);
  if (ZXnetSim().on) ZXprogressPrint("Network/internet sim: %i providers", static_cast<i32>(st.providers.size()));
  else ZXprogressPrint("Network: %i service providers found", static_cast<i32>(st.providers.size()));
  ZXnetSetHandler(ZXnetTypeStream, ZXnetStreamReceive);
  static bool registered = false;
  // Registered once, however often start-up runs. The module state was built before this point, so
  // at exit the shutdown runs before that state is destroyed.
  if (!registered) std::atexit(ZXnetShutdown);
  registered = true;
}

// Goes further than ZXnetStop: providers and addresses are dropped as well and no new object is
// made, so ZXnetInit has to run again before hosting or joining.
void ZXnetShutdown() {
  ZXnetModule& st = ZXnetState();
  st.dp.release();
  st.on = false;
  st.providers.clear();
  st.players.clear();
  st.sessions.clear();
  ZXnetAddrClear();
  ZXnetStreamTableEmpty();
  st.ownId = ZXnetNoPlayer;
  st.joinedIndex = -1;
  st.host = st.client = 0;
}

// ---------------------------------------------------------------- providers and addresses

const char* ZXnetConnectionGet(i32 index, i32* outKind) {
  ZXnetModule& st = ZXnetState();
  // Null past the end lets a caller count up from 0 until the list is over. The name returned
  // belongs to the list and lasts until that is cleared.
  if (!st.on || index < 0 || static_cast<size_t>(index) >= st.providers.size()) return nullptr;
  const ZXnetProvider& p = st.providers[static_cast<size_t>(index)];
  if (outKind) *outKind = providerKind(p.guid);
  return p.name.data();
}

void ZXnetAddrAdd(const char* address) {
  ZXnetModule& st = ZXnetState();
  // An address already listed is not listed twice (the command line's
  // server address is given at each entry of the main menu).
  for (const auto& text : st.addressTexts)
    if (std::strcmp(text.get(), address) == 0) return;
  size_t n = std::strlen(address) + 1;
  auto copy = std::make_unique<char[]>(n);
  std::memcpy(copy.get(), address, n);
  // The element points at the characters on the heap, not at the vector's entry, so it stays valid
  // when the text moves into addressTexts and when that vector grows.
  st.addressElements.push_back({PLnetAddrInet, static_cast<u32>(n), copy.get()});
  st.addressTexts.push_back(std::move(copy));
}

// Both lists go together, since the elements point into the texts.
void ZXnetAddrClear() {
  ZXnetModule& st = ZXnetState();
  st.addressElements.clear();
  st.addressTexts.clear();
}

// ---------------------------------------------------------------- hosting

bool ZXnetServerCreate(i32 provider, i32 playerLimit, const char* name, u8 lockAtStart) {
  ZXnetModule& st = ZXnetState();
  if (!connect(provider)) return false;
  PLnetSessionDesc desc = sessionDesc();
  // One place more than the limit is opened: a limit of 7 gives 8, while 0 stays 0 instead of
  // becoming 1.
  desc.maxPlayers = playerLimit != 0 ? static_cast<u32>(playerLimit) + 1 : 0;
  std::snprintf(desc.name, sizeof desc.name, "%s", name);
  desc.flags = kSessionFlags | (st.dp.isLevel4() ? kSessionFlagsLevel4 : 0);
  PLnetResult r = openRepeating(desc, PLnetOpenCreate);
  afterProviderWindows();
  if (PLnetFailed(r)) return false;
  ZXnetSetNameBuffer(name);
  // Creating the player fills in ownId, which the refill below needs to mark our own entry.
  st.dp.createPlayer(&st.ownId, st.nameBuffer, 0);
  st.host = 1;
  st.lockAtStart = lockAtStart;
  ZXnetPlayersRefill();
  return true;
}

// Closes the session to newcomers if hosting asked for that. The description is read first and
// written back with one flag added, so name and limit survive. Clients waiting in ZXnetClientStart
// take this change as the start signal.
void ZXnetLockSession() {
  ZXnetModule& st = ZXnetState();
  PLnetSessionDesc desc{};
  if (st.lockAtStart && !PLnetFailed(PLnetGetSessionDesc(st.dp.get(), &desc))) {
    desc.flags |= PLnetSessionJoinDisabled;
    PLnetSetSessionDesc(st.dp.get(), &desc, 0);
  }
  ZXnetPlayersRefill();
}

// ---------------------------------------------------------------- joining

bool ZXnetClientCreate(i32 provider, const char* name, u8 lockAtStart) {
  ZXnetModule& st = ZXnetState();
  if (!connect(provider)) return false;
  st.sessions.clear();
  PLnetSessionDesc desc = sessionDesc();
  PLnetResult r = st.dp.enumSessions(&desc, 0, enumSessionsCb, nullptr, kFindFlags);
  afterProviderWindows();
  if (PLnetFailed(r)) return false;
  st.client = 1;
  st.lockAtStart = lockAtStart;
  ZXnetSessionListRefresh();
  ZXnetSetNameBuffer(name);
  st.joinedIndex = -1;
  return true;
}

// The search is asynchronous: a call collects the sessions known so far, so it is repeated to see
// new ones. Name pointers handed out earlier end here.
void ZXnetSessionListRefresh() {
  ZXnetModule& st = ZXnetState();
  st.sessions.clear();
  PLnetSessionDesc desc = sessionDesc();
  st.dp.enumSessions(&desc, 0, enumSessionsCb, nullptr, kFindFlags);
}

const char* ZXnetSessionName(i32 index) {
  ZXnetModule& st = ZXnetState();
  if (index < 0 || static_cast<size_t>(index) >= st.sessions.size()) return nullptr;
  return st.sessions[static_cast<size_t>(index)].name.data();
}

// Meant to be called repeatedly with the chosen index, -1 for none. An unchanged index joins
// nothing again and only looks for the start signal; going from 0 to 2 leaves session 0 first and
// then joins 2.
i32 ZXnetClientStart(i32 index) {
  ZXnetModule& st = ZXnetState();
  if (index != st.joinedIndex) {
    if (st.joinedIndex != -1) leaveJoinedSession();
    if (index != -1) {
      if (index < 0 || static_cast<size_t>(index) >= st.sessions.size()) return ZXnetClientFailed;
      PLnetSessionDesc desc{};
      desc.instance = st.sessions[static_cast<size_t>(index)].instance;
      if (PLnetFailed(openRepeating(desc, PLnetOpenJoin))) return ZXnetClientFailed;
      st.dp.createPlayer(&st.ownId, st.nameBuffer, 0);
      ZXnetPlayersRefill();
      st.joinedIndex = index;
    }
  }
  // Without the lock there is no start signal to wait for.
  if (!st.lockAtStart) return ZXnetClientJoined;
  if (st.joinedIndex == -1) return ZXnetClientWaiting;

  // Waiting for the host to start: player messages are thrown away.
  for (;;) {
    // The receive call writes to these, so they are set afresh for each message.
    u32 from = 0, to = st.ownId, size = ZXnetReceiveBufferSize;
    PLnetSystemMessage sys{};
    PLnetResult r = PLnetReceive(st.dp.get(), &from, &to, PLnetReceiveAll | PLnetReceiveToPlayer,
                                 ZXnetReceiveBuffer(), &size, &sys);
    // An empty queue also comes back as a failure, which makes this the usual way out until the
    // next call.
    if (PLnetFailed(r)) return ZXnetClientWaiting;
    if (from != PLnetSystemSender) continue;
    // Being made host means that the old host left before the start, so the join has failed just
    // as with a lost session.
    if (sys.type == PLnetSysSessionLost || sys.type == PLnetSysHost) {
      leaveJoinedSession();
      return ZXnetClientFailed;
    }
    if (sys.type == PLnetSysSetSessionDesc && (sys.sessionFlags & PLnetSessionJoinDisabled)) {
      // Others may have come or gone during the wait, so the list is read again before play
      // starts.
      ZXnetPlayersRefill();
      return ZXnetClientJoined;
    }
  }
}

// ---------------------------------------------------------------- players and leaving

void ZXnetPlayerEnumRefresh() { ZXnetPlayersRefill(); }

const char* ZXnetPlayerEnum(i32 index, u32* outId) {
  ZXnetModule& st = ZXnetState();
  if (index < 0 || static_cast<size_t>(index) >= st.players.size()) return nullptr;
  const ZXnetPlayer& p = st.players[static_cast<size_t>(index)];
  if (outId) *outId = p.id;
  return p.name.data();
}

// Ends hosting or joining but keeps the providers and addresses, so a new session can follow
// without another ZXnetInit. The player is destroyed before the object is released.
void ZXnetStop() {
  ZXnetModule& st = ZXnetState();
  if (st.ownId != ZXnetNoPlayer) {
    st.dp.destroyPlayer(st.ownId);
    st.ownId = ZXnetNoPlayer;
  }
  st.client = st.host = 0;
  st.players.clear();
  st.sessions.clear();
  st.joinedIndex = -1;
  ZXnetStreamTableEmpty();
  // Releasing the object ends the session; a fresh one takes its place.
  if (!st.on) return;
  st.dp.release();
  st.dp.create(st.version);
}

void ZXnetChangeName(const char* name) {
  ZXnetModule& st = ZXnetState();
  if (std::strcmp(name, st.nameBuffer) == 0) return;
  ZXnetSetNameBuffer(name);
  // A lost connection is only noted here; the flag stays set until the next connect clears it.
  if (PLnetSetPlayerName(st.dp.get(), st.ownId, st.nameBuffer, PLnetSetGuaranteed) == PLnetErrConnectionLost) {
    ZXtrace("Net: connection lost [B]\n");
    st.connectionLost = 1;
  }
  ZXnetPlayersRefill();
}

u32 ZXnetOwnId() { return ZXnetState().ownId; }

u32 ZXnetHostId() { return PLnetHostPlayer(ZXnetState().dp.get()); }

bool ZXnetHosting() { return ZXnetState().host != 0; }

bool ZXnetKeepSessionAlive() {
  if (ZXnetState().ownId == ZXnetNoPlayer) return false;
  PLnetService();
  return true;
}
