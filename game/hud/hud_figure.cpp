/*
 * Connects a player figure to its four display pieces. createHud builds them and stores them in
 * the figure's references, the setters push values into whichever pieces exist, and
 * updatePlayerHud gathers the current state each frame and sends it through those setters. Since
 * they test the references first, the refresh is harmless before createHud and after deleteHud.
 */
#include "game/hud/hud_figure.h"

#include <bit>

#include "engine/script/objects.h"
#include "game/figures/player_figure.h"
#include "game/hud/hud_badge.h"
#include "game/hud/hud_counter.h"
#include "game/hud/hud_player.h"
#include "game/hud/hud_portrait.h"
#include "game/world/player_record.h"
#include "game/world/world.h"

namespace {

constexpr u32 kHeartIcon = 0xa000fb46;
// The item icon by the one status bit that is set: ghost, throw, kick, remote trigger.
constexpr u32 kItemIcons[4] = {0xa000fb47, 0xa000fb4c, 0xa000fb45, 0xa000fb43};
constexpr f32 kNoticeShownBelow = 2.0f;  // the first 0.3 s of a 2.3 s notice stay blank
constexpr f32 kNoticeEndsBelow = 0.2f;

// The cast is unchecked, so each reference must hold the class it was created with in createHud.
template <class T>
T* piece(ZS_objref ref) {
  return static_cast<T*>(ref);
}

// An image of 0 is how the callers blank a piece.
void setImage(ZS_objref ref, u32 image) {
  if (ref) static_cast<base_nocam*>(ref)->model = image;
}

}  // namespace

void player_figure_showScore(player_figure* self, i32 score) {
  if (self->hudCounter) hud_counter_setScore(piece<hud_counter>(self->hudCounter), score);
}

void player_figure_showCount(player_figure* self, i32 count) {
  if (self->hudCounter) hud_counter_setLives(piece<hud_counter>(self->hudCounter), count);
}

// The value is the hidden flag itself: non-zero hides the counter and 0 shows it.
void player_figure_showCounterValue(player_figure* self, i32 value) {
  if (self->hudCounter) hud_counter_setHidden(piece<hud_counter>(self->hudCounter), value);
}

// Each piece is created, initialised for the slot and only then stored. An existing set should be
// deleted first, since the references are simply overwritten.
void player_figure_createHud(player_figure* self) {
  const i32 slot = self->playerIndex;
  ZS_object* counter = ZS_obj_create(hud_counter_class());
  hud_counter_init(piece<hud_counter>(counter), slot);
  ZS_objref_assign(&self->hudCounter, counter);
  ZS_object* portraitOfFigure = ZS_obj_create(hud_player_class());
  hud_player_init(piece<hud_player>(portraitOfFigure), slot, self);
  ZS_objref_assign(&self->hudPlayer, portraitOfFigure);
  ZS_object* itemIcon = ZS_obj_create(hud_portrait_class());
  hud_portrait_init(piece<hud_portrait>(itemIcon), slot);
  ZS_objref_assign(&self->hudPortrait, itemIcon);
  ZS_object* badge = ZS_obj_create(hud_badge_class());
  hud_badge_init(piece<hud_badge>(badge), slot);
  ZS_objref_assign(&self->hudBadge, badge);
}

void player_figure_deleteHud(player_figure* self) {
  for (ZS_objref* ref : {&self->hudCounter, &self->hudPlayer, &self->hudPortrait, &self->hudBadge})
    if (*ref) ZS_obj_delete(*ref);  // nulls the reference
}

void player_figure_setPortraitSprite(player_figure* self, u32 sprite) { setImage(self->hudPortrait, sprite); }

void player_figure_setBadgeSprite(player_figure* self, u32 sprite) { setImage(self->hudBadge, sprite); }

void updatePlayerHud(player_figure* figure) {
  world* w = world_get();
  if (w == nullptr || w->arena == nullptr) return;
  ZS_object* f = figure;
  // Outside single player, a figure out of play loses its icons and counter. Returning here also
  // pauses its notice countdown.
  if (w->gameType != world_gameSingle && ZS_slotAs<i32(ZS_object*)>(f, player_figure_slotIsOutOfPlay)(f)) {
    player_figure_setPortraitSprite(figure, 0);
    player_figure_setBadgeSprite(figure, 0);
    player_figure_showCounterValue(figure, 1);
    return;
  }

  // A notice of 2.3 s is blank down to 2.0, shows the item icon down to 0.2, then clears the
  // stored icon and stays blank until the time runs out. After that the badge goes back to the
  // heart.
  if (figure->itemDisplayTime > 0.0f) {
    figure->itemDisplayTime -= ZS_frame_dt;
    if (figure->itemDisplayTime < kNoticeEndsBelow) figure->itemIcon = 0;
    player_figure_setBadgeSprite(figure,
                                 figure->itemDisplayTime > kNoticeShownBelow ? 0 : static_cast<u32>(figure->itemIcon));
  } else {
    const i32 hearts = ZS_slotAs<i32(ZS_object*)>(f, player_figure_slotHearts)(f);
    player_figure_setBadgeSprite(figure, hearts > 0 ? kHeartIcon : 0);
  }

  i32 bits = 0;
  ZS_slotAs<void(ZS_object*, i32*)>(f, player_figure_slotSpecialItemBits)(f, &bits);
  const u32 b = static_cast<u32>(bits);
  // An icon needs exactly one of the four low bits: 4 has its bit at index 2 and picks the kick
  // icon, while 0, 6 (two bits) and 16 (beyond the table) give no icon. The range test keeps the
  // index within the table.
  player_figure_setPortraitSprite(figure, b != 0 && b <= 8 && std::has_single_bit(b)
                                              ? kItemIcons[std::countr_zero(b)]
                                              : 0);

  player_figure_showScore(figure, ZS_slotAs<i32(ZS_object*)>(f, player_figure_slotScore)(f));
  // Lives come from the world's player record and not from the figure, so playerIndex must be a
  // valid index into that list.
  player_figure_showCount(figure, ZS_vec_at<player_record>(w->players, figure->playerIndex).lives);
  // Undoes the hiding above once the figure is back in play.
  player_figure_showCounterValue(figure, 0);
}
