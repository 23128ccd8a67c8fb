// The internet-lobby service's natives: its operations are empty in this
// program, so every one is bound to one of the two stub bodies.
#include <iterator>

#include "engine/net/net_natives.h"
#include "engine/script/natives.h"

void ZXtbgsRegisterNatives() {
  // Names are written by the merge, so they live in writable storage.
  static char names[][40] = {
      "f@-tbgsbase-__init",           "f@-tbgsbase-__exit",         "f@-tbgsbase-pumpMessages",
      "f@-tbgsbase-getString",        "f@-tbgsbase-setString",      "f@-tbgsbase-initConnection",
      "f@-tbgsbase-cancelConnection", "f@-tbgsbase-login",          "f@-tbgsbase-joinChannel",
      "f@-tbgsbase-leaveChannel",     "f@-tbgsbase-requestChannelList", "f@-tbgsbase-sendChatMessage",
      "f@-tbgsbase-createGame",       "f@-tbgsbase-updateGame",     "f@-tbgsbase-startGame",
      "f@-tbgsbase-joinGame",         "f@-tbgsbase-sendGameReport", "f@-tbgsbase-closeGame",
      "f@-tbgsbase-requestGameList",  "f@-tbgsbase-ipFromString",   "f@-tbgsbase-ipToString",
      "f@-tbgsbase-getFastestServer", "f@-tbgsbase-createNewAccount", "f@-tbgsbase-changePassword",
      "f@-tbgsbase-sendGameResult",   "f@-tbgsbase-ping",
  };
  // {arguments, results} in the order of the names.
  static const u32 shape[][2] = {
      {1, 0}, {1, 0}, {1, 0}, {4, 0}, {4, 0}, {2, 1}, {1, 0}, {3, 1}, {4, 0}, {1, 0}, {1, 0}, {2, 0}, {6, 0},
      {3, 0}, {1, 0}, {2, 0}, {4, 0}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {1, 0}, {3, 0}, {4, 0}, {2, 0}, {3, 0},
  };
  static_assert(std::size(names) == 26 && std::size(shape) == 26, "the lobby service has 26 natives");
  ZXnativeRecord records[std::size(names)];
  for (size_t i = 0; i < std::size(names); ++i) {
    u32 results = shape[i][1];
    records[i] = {names[i], results ? ZXnativeFunction(&ZXnativeZero) : ZXnativeFunction(&ZXnativeVoid),
                  shape[i][0], results, 0};
  }
  ZXnativeRegister(static_cast<i32>(std::size(records)), records);
}
