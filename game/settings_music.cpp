// The CD music of the settings object: its main state and slots 4 to 8.
#include "game/settings.h"

void settings_musicMain(settings*) {}
void settings_readCd(settings*) {}
void settings_playRandomTrack(settings*) {}
void settings_stopMusic(settings*) {}
void settings_playMusic(settings*) {}
void settings_selectTrack(settings*, i32) {}
