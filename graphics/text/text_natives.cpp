/*
 * Holds the matrix and font state behind the text calls of script code and registers those calls
 * by name during static initialisation. A script starts with ZXvecmatInit, changes the matrix step
 * by step, then draws. Each change works on the matrix columns, so it acts along the axes left by
 * the earlier ones, and clears valid so that puts3d rebuilds the derived data. ZXfont3PutsPara
 * uses a separate font and matrix and leaves the script state alone.
 */
#include "graphics/text/text_natives.h"

#include <cmath>
#include <iterator>

#include "engine/script/natives.h"
#include "graphics/text/font.h"

CMatrix ZXfont3Matrix;

namespace {

CFont g_nativeFont;
CFont g_paraFont;
CMatrix g_matrix;

// A null string becomes empty text of length 0, so it draws nothing and measures 0 in width and
// paragraph height.
const char* chars(const ZS_string* s) { return s ? s->chars() : ""; }
i32 length(const ZS_string* s) { return s ? s->length : 0; }

CFont& nativeFont(u32 font) {
  g_nativeFont.load(font);
  return g_nativeFont;
}

// Column c of the current matrix, all four rows.
f32& at(int row, int column) { return g_matrix.m[4 * row + column]; }

// Column a := x a + y b, column b := z b + w a, from the old columns.
void mixColumns(int a, int b, f32 aa, f32 ab, f32 bb, f32 ba) {
  for (int r = 0; r < 4; ++r) {
    // Both old values are read before either is written, since each new column needs both.
    // ZXvecmatRotX(90) thus turns column 1 into the old column 2, and column 2 into minus the old
    // column 1.
    const f32 ca = at(r, a), cb = at(r, b);
    at(r, a) = aa * ca + ab * cb;
    at(r, b) = bb * cb + ba * ca;
  }
  g_matrix.valid = 0;
}

// Column target += p column first + q column second.
void shear(int target, int first, f32 p, int second, f32 q) {
  // Updating in place works because the callers pass three different columns, so the target is
  // never one of its own sources.
  for (int r = 0; r < 4; ++r) at(r, target) += p * at(r, first) + q * at(r, second);
  g_matrix.valid = 0;
}

struct Native {
  char name[24];  // written by the merge
  ZXnativeFn function;
  u32 argumentCount;
  u32 resultCount;
};

#define NATIVE(name, f, args, results) {"f@-" name, ZXnativeFunction(f), args, results}

bool registerNatives() {
  // Static, so the names handed over through the local records stay in place after this function
  // returns.
  static Native table[] = {
      NATIVE("vecmatinit", ZXvecmatInit, 0, 0),
      NATIVE("vecmatrotx", ZXvecmatRotX, 1, 0),
      NATIVE("vecmatroty", ZXvecmatRotY, 1, 0),
      NATIVE("vecmatrotz", ZXvecmatRotZ, 1, 0),
      NATIVE("vecmatmove", ZXvecmatMove, 1, 0),
      NATIVE("vecmatscale", ZXvecmatScale, 1, 0),
      NATIVE("vecmatscalexyz", ZXvecmatScaleXyz, 1, 0),
      NATIVE("vecmatshearx", ZXvecmatShearX, 2, 0),
      NATIVE("vecmatsheary", ZXvecmatShearY, 2, 0),
      NATIVE("vecmatshearz", ZXvecmatShearZ, 2, 0),
      NATIVE("font3strwidth", ZXfont3StrWidth, 3, 1),
      NATIVE("font3height", ZXfont3Height, 1, 1),
      NATIVE("font3paraheight", ZXfont3ParaHeight, 5, 1),
      NATIVE("font3puts", ZXfont3Puts, 3, 1),
      NATIVE("font3putspara", ZXfont3PutsParaNative, 5, 1),
  };
  static_assert(std::size(table) == ZXtextNativeCount);
  ZXnativeRecord records[std::size(table)];
  for (size_t i = 0; i < std::size(table); ++i)
    records[i] = {table[i].name, table[i].function, table[i].argumentCount, table[i].resultCount, 0};
  ZXnativeRegister(static_cast<i32>(std::size(records)), records);
  return true;
}

#undef NATIVE

const bool g_registered = registerNatives();

}  // namespace

f32 ZXfont3PutsPara(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags) {
  g_paraFont.load(font);
  return g_paraFont.putsPara(width, ZXfont3Matrix, chars(text), flags, spacing, length(text));
}

void ZXvecmatInit() {
  ZXgetViewMatrix(&g_matrix);
  g_matrix.valid = 0;
}

void ZXvecmatRotX(f32 degrees) {
  const f32 a = degrees * ZXdegreesToRadians, c = std::cos(a), s = std::sin(a);
  mixColumns(1, 2, c, s, c, -s);
}

void ZXvecmatRotY(f32 degrees) {
  const f32 a = degrees * ZXdegreesToRadians, c = std::cos(a), s = std::sin(a);
  mixColumns(0, 2, c, -s, c, s);
}

void ZXvecmatRotZ(f32 degrees) {
  const f32 a = degrees * ZXdegreesToRadians, c = std::cos(a), s = std::sin(a);
  mixColumns(0, 1, c, s, c, -s);
}

void ZXvecmatMove(const f32* v) {
  // The offset is measured along the current axes: after a scale by 2, a move of 3 in x shifts the
  // origin by 6 former units.
  for (int r = 0; r < 4; ++r) at(r, 3) += v[0] * at(r, 0) + v[1] * at(r, 1) + v[2] * at(r, 2);
  g_matrix.valid = 0;
}

void ZXvecmatScale(f32 factor) {
  // Column 3 is left out, so scaling keeps the origin where it is.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) at(r, c) *= factor;
  g_matrix.valid = 0;
}

void ZXvecmatScaleXyz(const f32* v) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) at(r, c) *= v[c];
  g_matrix.valid = 0;
}

void ZXvecmatShearX(f32 p, f32 q) { shear(0, 1, p, 2, q); }
// The weights follow the cycle x, y, z: p belongs to the axis after the target and q to the one
// after that, hence the swapped order here.
void ZXvecmatShearY(f32 p, f32 q) { shear(1, 0, q, 2, p); }
void ZXvecmatShearZ(f32 p, f32 q) { shear(2, 0, p, 1, q); }

f32 ZXfont3StrWidth(u32 font, f32 spacing, const ZS_string* text) {
  return nativeFont(font).width(chars(text), length(text), spacing);
}

f32 ZXfont3Height(u32 font) { return nativeFont(font).lineHeight(); }

f32 ZXfont3ParaHeight(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags) {
  return nativeFont(font).prepare(chars(text), width, flags, spacing, length(text));
}

// The result exceeds ZXfont3StrWidth by one gap for a text that is not empty.
f32 ZXfont3Puts(u32 font, f32 spacing, const ZS_string* text) {
  return nativeFont(font).puts3d(g_matrix, chars(text), spacing, length(text));
}

f32 ZXfont3PutsParaNative(u32 font, f32 spacing, const ZS_string* text, f32 width, u32 flags) {
  return nativeFont(font).putsPara(width, g_matrix, chars(text), flags, spacing, length(text));
}

// Code that writes m through this reference must also clear valid.
CMatrix& ZXtextNativeMatrix() { return g_matrix; }
