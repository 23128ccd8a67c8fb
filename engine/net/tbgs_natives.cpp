// The internet-lobby service's natives: its operations are empty in this
// program, so every one is bound to one of the two stub bodies.
#include "engine/net/absent_services.h"
#include "engine/net/net_natives.h"

namespace {

void* stub(u32 results) {
  return results ? reinterpret_cast<void*>(&ZXnativeZero) : reinterpret_cast<void*>(&ZXnativeVoid);
}

#define TBGS(name, args, results) {"f@-tbgsbase-" name, stub(results), args, results}

ZXnetNative g_table[] = {
    TBGS("__init", 1, 0),
    TBGS("__exit", 1, 0),
    TBGS("pumpMessages", 1, 0),
    TBGS("getString", 4, 0),
    TBGS("setString", 4, 0),
    TBGS("initConnection", 2, 1),
    TBGS("cancelConnection", 1, 0),
    TBGS("login", 3, 1),
    TBGS("joinChannel", 4, 0),
    TBGS("leaveChannel", 1, 0),
    TBGS("requestChannelList", 1, 0),
    TBGS("sendChatMessage", 2, 0),
    TBGS("createGame", 6, 0),
    TBGS("updateGame", 3, 0),
    TBGS("startGame", 1, 0),
    TBGS("joinGame", 2, 0),
    TBGS("sendGameReport", 4, 0),
    TBGS("closeGame", 1, 0),
    TBGS("requestGameList", 2, 0),
    TBGS("ipFromString", 2, 1),
    TBGS("ipToString", 3, 0),
    TBGS("getFastestServer", 1, 0),
    TBGS("createNewAccount", 3, 0),
    TBGS("changePassword", 4, 0),
    TBGS("sendGameResult", 2, 0),
    TBGS("ping", 3, 0),
};

#undef TBGS

}  // namespace

std::span<ZXnetNative> ZXtbgsNativeTable() { return g_table; }
