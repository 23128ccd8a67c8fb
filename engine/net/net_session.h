// Network sessions and players: the provider list, hosting, finding and
// joining a session, the player list and leaving again. Main thread only;
// the module is polled, never driven by a thread of its own.
#pragma once

#include "base/types.h"
#include "platform/system/guid.h"

// A GUID: the application's, a session's, a provider's.
using ZXguid = PLguid;

// Provider kinds.
constexpr i32 ZXnetKindIpx = 1;
constexpr i32 ZXnetKindTcpIp = 2;
constexpr i32 ZXnetKindOther = -1;

// Answers of ZXnetClientStart.
constexpr i32 ZXnetClientWaiting = 0;
constexpr i32 ZXnetClientJoined = 1;
constexpr i32 ZXnetClientFailed = 2;

constexpr u32 ZXnetNoPlayer = 0xFFFFFFFF;  // own id while there is no local player
constexpr size_t ZXnetPlayerNameMax = 23;

// Start-up: once, with the game's application GUID (hosts create and clients
// look for sessions of it only), 1 and 9999. "nonet" in ZXOPTIONS leaves the
// network off.
void ZXnetInit(const ZXguid* application, u8 listUntested, u32 directPlayVersion);
void ZXnetShutdown();

const char* ZXnetConnectionGet(i32 index, i32* outKind);
void ZXnetAddrClear();
void ZXnetAddrAdd(const char* address);
bool ZXnetServerCreate(i32 provider, i32 playerLimit, const char* name, u8 lockAtStart);
void ZXnetLockSession();
bool ZXnetClientCreate(i32 provider, const char* name, u8 lockAtStart);
void ZXnetSessionListRefresh();
const char* ZXnetSessionName(i32 index);
i32 ZXnetClientStart(i32 index);
void ZXnetPlayerEnumRefresh();
const char* ZXnetPlayerEnum(i32 index, u32* outId);
void ZXnetStop();
// Renames this machine's player when the name differs from its current one.
void ZXnetChangeName(const char* name);
u32 ZXnetOwnId();
// The session host's player id, 0 outside a session or once the host is gone.
u32 ZXnetHostId();
// 1 while this machine hosts a session.
bool ZXnetHosting();
// While this machine has its player in a session: services the session's
// connections once (what arrived waits for ZXnetReceive) and answers true.
bool ZXnetKeepSessionAlive();
