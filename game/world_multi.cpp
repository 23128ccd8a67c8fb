// Local and network multiplayer rounds of the world.
// Until they are built, each of these states idles.
#include "game/world_states.h"

#include "frontend/tbgs_client.h"

void world_startLocalMp(world*) {}
void world_prepareRound(world*) {}
void world_nextRoundState(world*) {}
void world_roundEnd(world*) {}
void world_inetSetupPlayers(world*) {}
void world_inetLoadRound(world*) {}
void world_inetWaitSetup(world*) {}
void world_inetSendLayout(world*) {}
void world_inetPlayRound(world*) {}
void world_inetRoundOver(world*) {}
void world_inetRoundEnd(world*) {}
void world_inetResults(world*) {}
void world_lanSetupPlayers(world*) {}
void world_lanLoadRound(world*) {}
void world_lanWaitSetup(world*) {}
void world_lanSendLayout(world*) {}
void world_lanPlayRound(world*) {}
void world_lanRoundOver(world*) {}
void world_lanRoundEnd(world*) {}
void world_lanResults(world*) {}
void world_hostLeft(world*) {}
// The internet lobby: the lobby client is made once (a client that already
// exists is kept); the front end's lobby screens drive it from then on.
void world_lobby(world* self) {
  self->internetGame = 1;
  if (self->lobbyClient) return;
  ZS_object* client = ZS_obj_create(tbgs_client_class());
  ZS_objref_assign(&self->lobbyClient, client);
  ZS_slotAs<ZS_object*(ZS_object*)>(client, ZS_slotInit)(client);
}
void world_leaveToMenu(world*) {}
