// settings: every value the player sets in the menus that survives a
// session, kept in options.txt in the working folder (read by init, written
// by destroy), and the CD-music player (game/world/settings_music.cpp).
#pragma once

#include "engine/script/objrefs.h"
#include "engine/script/strings.h"

constexpr i32 settings_profileCount = 12;
constexpr i32 settings_slotCount8 = 8;  // local, internet and LAN player slots
constexpr i32 settings_defaultRoster = 8;
constexpr i32 settings_nameCapacity = 16;
constexpr i32 settings_trackTable = 40;
constexpr i32 settings_maxTracks = 39;
constexpr i32 settings_lineCapacity = 120;  // a written line, line feed included
constexpr i32 settings_readCapacity = 254;  // a line read
constexpr i32 settings_keyCapacity = 64;
constexpr i32 settings_valueChars = 10;     // a text value keeps its first 10 characters

struct settings : ZS_object {
  i32 useGrid;
  i32 game_power;       // difficulty 1..9
  i32 polycount;        // 1: low detail
  i32 levelchoose;      // developer choosers in the main menu
  i32 eigene_sprache;   // the player chose the language
  i32 noVolumes;        // no sound system: volumes not applied
  i32 cdVolume;         // 0..10
  i32 sfxVolume;
  i32 masterVolume;
  i32 cd_off;
  i32 mpWorld;          // key "world": 0 forest .. 5 basic
  i32 point_limit;
  i32 round_limit;
  i32 mlMode;           // multiplayer mode 1..5
  i32 reset_controls;
  i32 schraeg_verboten; // no diagonal moves
  i32 language;         // 0 German, 1 English
  ZS_objref owner;      // the world
  ZS_stringOf<settings_nameCapacity> pl_name[settings_profileCount];
  i32 pl_bit[settings_profileCount];
  i32 pl_saved[settings_profileCount];
  ZS_stringOf<settings_nameCapacity> mpl_name[settings_slotCount8];
  i32 mpl_team[settings_slotCount8];
  i32 mplControl[settings_slotCount8];  // figure index of each local slot
  ZS_stringOf<settings_nameCapacity> tbgs_name[settings_slotCount8];
  i32 tbgs_team[settings_slotCount8];
  i32 tbgsFigure[settings_slotCount8];
  i32 tbgsRemote[settings_slotCount8];
  i32 tbgsPlayerId[settings_slotCount8];
  i32 tbgsJoinTag[settings_slotCount8];
  ZS_stringOf<settings_nameCapacity> dxplay_name[settings_slotCount8];
  i32 dxplay_team[settings_slotCount8];
  i32 lanFigure[settings_slotCount8];
  i32 lanRemote[settings_slotCount8];
  i32 lanPlayerId[settings_slotCount8];
  i32 lanJoinTag[settings_slotCount8];
  i32 dxPlayNetArt;
  ZS_stringOf<32> dxplay_spiel_name;
  ZS_stringOf<32> dxplay_mitspiel_name;
  i32 netTestLevel;     // every multiplayer round plays mp-1.txt
  ZS_stringOf<254> login_name;
  ZS_stringOf<254> channel_name;
  ZS_stringOf<254> game_name;
  i32 fast_test_tbgs;
  i32 lok_spieler;      // local players of a network game, 0..8
  // CD music.
  i32 firstTrack;
  i32 currentTrack;
  f32 timeLeft;
  i32 playing;
  i32 stopped;
  i32 musicMode;
  i32 trackCount;
  i32 trackSeconds[settings_trackTable];
  ZS_stringOf<254> serverAddress;
  i32 fileKept;  // options.txt is there but could not be read: never written over
};

// Operations after the four common ones.
constexpr int settings_slotReadCd = ZS_slotFirstOwn + 0;          // void (object)
constexpr int settings_slotPlayRandomTrack = ZS_slotFirstOwn + 1; // void (object)
constexpr int settings_slotStopMusic = ZS_slotFirstOwn + 2;       // void (object)
constexpr int settings_slotPlayMusic = ZS_slotFirstOwn + 3;       // void (object)
constexpr int settings_slotSelectTrack = ZS_slotFirstOwn + 4;     // void (object, i32 track)
constexpr int settings_slotLoad = ZS_slotFirstOwn + 5;            // void (object)
constexpr int settings_slotSave = ZS_slotFirstOwn + 6;            // void (object)
constexpr int settings_slotParseLine = ZS_slotFirstOwn + 7;
    // void (object, const ZS_string* line, ZS_string* key, i32* value, ZS_string* text)
constexpr int settings_slotCount = ZS_slotFirstOwn + 8;

// The file, in the working folder.
inline constexpr const char* settings_fileName = "options.txt";

// init (object): defaults, the file, the music player stopped.
ZS_object* settings_init(settings* self);
void settings_destroy(settings* self);
void settings_load(settings* self);
void settings_save(settings* self);
// Splits one line read from the file (its last character stands for the line
// feed) into key, integer value and text value; a line too short to split
// leaves all three as they were.
void settings_parseLine(settings* self, const ZS_string* line, ZS_string* key, i32* value,
                        ZS_string* text);
// The world's settings object, null before it exists.
settings* settings_get();

// A table of player names (local, internet or LAN slots): how many slots
// hold a name, and the slot of the n-th of them (-1 past the last).
using settings_nameTable = ZS_stringOf<settings_nameCapacity>[settings_slotCount8];
i32 settings_namedCount(const settings_nameTable& names);
i32 settings_namedSlot(const settings_nameTable& names, i32 n);

// The CD music (game/world/settings_music.cpp).
void settings_musicMain(settings* self);
void settings_readCd(settings* self);
void settings_playRandomTrack(settings* self);
void settings_stopMusic(settings* self);
void settings_playMusic(settings* self);
void settings_selectTrack(settings* self, i32 track);

const ZS_class& settings_class();
