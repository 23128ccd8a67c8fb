// Prints what the game reads from its own command line.

#include <cstdio>

#include "engine/script/command_line.h"

int main() {
  ZS_stringOf<16> player, server;
  player.init();
  server.init();
  ZXcmdPlayer(player);
  ZXcmdServerIp(server);
  std::printf("mode=%i player=%.*s server=%.*s\n", ZXcmdMode(), player.length, player.text, server.length,
              server.text);
  return 0;
}
