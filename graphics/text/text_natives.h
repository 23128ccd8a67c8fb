// Texts for script code: the natives that place texts with a current matrix
// ("vecmat...") and draw or measure them with a current font ("font3..."),
// and the paragraph entry that compiled game and menu code calls.
//
// The natives share one font and one current matrix; ZXfont3PutsPara has its
// own font and draws with ZXfont3Matrix, which its callers fill (typically
// the view matrix and a translation) first. Font 0 keeps the font loaded last.
// A static initialiser registers the 15 natives.
#pragma once

#include "base/types.h"
#include "engine/script/strings.h"
#include "graphics/matrix.h"

extern CMatrix ZXfont3Matrix;

// Draws the paragraph with ZXfont3Matrix; returns its height.
f32 ZXfont3PutsPara(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags);

constexpr i32 ZXtextNativeCount = 15;

// The natives, as script code calls them. Angles are degrees.
void ZXvecmatInit();
void ZXvecmatRotX(f32 degrees);
void ZXvecmatRotY(f32 degrees);
void ZXvecmatRotZ(f32 degrees);
void ZXvecmatMove(const f32* v);
void ZXvecmatScale(f32 factor);
void ZXvecmatScaleXyz(const f32* v);
void ZXvecmatShearX(f32 p, f32 q);
void ZXvecmatShearY(f32 p, f32 q);
void ZXvecmatShearZ(f32 p, f32 q);
f32 ZXfont3StrWidth(u32 font, f32 spacing, const ZS_string* text);
f32 ZXfont3Height(u32 font);
f32 ZXfont3ParaHeight(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags);
f32 ZXfont3Puts(u32 font, f32 spacing, const ZS_string* text);
f32 ZXfont3PutsParaNative(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags);

// The natives' current matrix (tests look at it).
CMatrix& ZXtextNativeMatrix();
