/*
 * Computes the pictures and sound of a short video from formulas and one rasterised word. The
 * constructor renders the title once into two coverage masks; after that drawPicture composes a
 * frame from its index alone and makeSound computes samples from their absolute position, so
 * neither depends on the order of calls. Both change from fuse to bang at kIntroBangFrame, which
 * keeps picture and sound together. writeIntro checks that the masks exist and then hands both
 * methods to the video writer as callbacks.
 */
#include "tools/introvideo/intro_scene.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace introvideo {
namespace {

constexpr const char* kTitle = "KNALLFIX";
constexpr int kTitlePixels = 112;
constexpr int kRim = 3;  // pixels of the dark rim around the title's letters
constexpr f32 kPi = 3.14159265f;

struct Colour {
  f32 r, g, b;
};

f32 clamp01(f32 v) { return std::clamp(v, 0.0f, 1.0f); }
// Eases from 0 at edge0 to 1 at edge1, flat at both ends and constant outside them. The edges must
// differ, as their distance is the divisor.
f32 smooth(f32 edge0, f32 edge1, f32 x) {
  const f32 t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// A picture in floats while it is drawn.
struct Canvas {
  int width, height;
  // Channels count from 0 to 1 but may rise above 1 while light is added; store clamps them at the
  // end.
  std::vector<Colour> px;
  Canvas(int w, int h) : width(w), height(h), px(static_cast<size_t>(w) * h) {}
  // Does not check its arguments; blend and add test the bounds before they call it.
  Colour& at(int x, int y) { return px[static_cast<size_t>(y) * width + x]; }
  // Moves the pixel by the fraction alpha towards c. Pixels off the canvas are skipped, so shapes
  // may hang over its edge.
  void blend(int x, int y, Colour c, f32 alpha) {
    if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0.0f) return;
    Colour& p = at(x, y);
    p.r += (c.r - p.r) * alpha, p.g += (c.g - p.g) * alpha, p.b += (c.b - p.b) * alpha;
  }
  void add(int x, int y, Colour c, f32 amount) {
    if (x < 0 || y < 0 || x >= width || y >= height || amount <= 0.0f) return;
    Colour& p = at(x, y);
    p.r += c.r * amount, p.g += c.g * amount, p.b += c.b * amount;
  }
  // Calls fn(x, y, distance / radius) for the pixels of the canvas within the radius.
  template <class Fn>
  void around(f32 cx, f32 cy, f32 radius, Fn&& fn) {
    const int x0 = std::max(0, static_cast<int>(cx - radius - 1)), x1 = std::min(width - 1, static_cast<int>(cx + radius + 1));
    const int y0 = std::max(0, static_cast<int>(cy - radius - 1)), y1 = std::min(height - 1, static_cast<int>(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        // Distances are measured in pixels from the pixel's centre, hence the half. They reach fn
        // undivided and up to one pixel past the radius, which disc needs for its soft edge; glow
        // and the smoke divide by the radius themselves and drop what lies beyond it.
        const f32 dx = x + 0.5f - cx, dy = y + 0.5f - cy;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        if (d <= radius + 1.0f) fn(x, y, d);
      }
  }
  // A filled disc with a soft edge of one pixel.
  void disc(f32 cx, f32 cy, f32 radius, Colour c, f32 alpha = 1.0f) {
    // With a radius of 5, a pixel 4.5 away is covered fully, one 5 away by half and one 5.5 away
    // not at all.
    around(cx, cy, radius, [&](int x, int y, f32 d) { blend(x, y, c, alpha * clamp01(radius - d + 0.5f)); });
  }
  // Light that falls off from the centre, added to what is there.
  void glow(f32 cx, f32 cy, f32 radius, Colour c, f32 strength) {
    around(cx, cy, radius, [&](int x, int y, f32 d) {
      const f32 r = d / radius;
      // The square makes the light fall quickly: halfway out a quarter of the strength is left.
      if (r < 1.0f) add(x, y, c, strength * (1.0f - r) * (1.0f - r));
    });
  }
  // The picture must already hold three bytes for each pixel of the canvas, as nothing is resized
  // here.
  void store(Picture& rgb) const {
    for (size_t i = 0; i < px.size(); ++i) {
      rgb[i * 3 + 0] = static_cast<u8>(std::lround(clamp01(px[i].r) * 255.0f));
      rgb[i * 3 + 1] = static_cast<u8>(std::lround(clamp01(px[i].g) * 255.0f));
      rgb[i * 3 + 2] = static_cast<u8>(std::lround(clamp01(px[i].b) * 255.0f));
    }
  }
};

// The fuse: a curve from the bomb's neck up and to the right; t = 0 at the neck.
void fusePoint(f32 t, f32* x, f32* y) {
  *x = 352.0f + 90.0f * t;
  *y = 178.0f - 70.0f * std::sin(t * kPi * 0.5f) - 20.0f * t * t;
}

// A small deterministic noise, so that the file is the same on every run.
f32 noise(u32 n) {
  // The arithmetic is unsigned so that overflow wraps in a defined way. The masked value has 31
  // bits and divided by 2^30 lies between 0 and 2, which puts the result between -1 and 1.
  n = (n << 13) ^ n;
  return 1.0f - static_cast<f32>((n * (n * n * 15731u + 789221u) + 1376312589u) & 0x7fffffffu) / 1073741824.0f;
}

void drawBackground(Canvas& c, f32 flash) {
  for (int y = 0; y < c.height; ++y) {
    const f32 v = static_cast<f32>(y) / c.height;
    const Colour top = {0.02f, 0.03f, 0.10f}, bottom = {0.10f, 0.05f, 0.12f};
    for (int x = 0; x < c.width; ++x)
      c.at(x, y) = {top.r + (bottom.r - top.r) * v + flash, top.g + (bottom.g - top.g) * v + flash,
                    top.b + (bottom.b - top.b) * v + flash};
  }
}

// burnt runs from 0, the whole fuse, towards 1, where the flame sits at the neck. Later shapes
// cover earlier ones, so the order of the calls is the order of depth.
void drawBomb(Canvas& c, f32 burnt) {
  c.disc(320.0f, 260.0f, 78.0f, {0.06f, 0.06f, 0.08f});
  c.disc(296.0f, 232.0f, 22.0f, {0.30f, 0.30f, 0.36f}, 0.55f);  // highlight
  c.disc(290.0f, 226.0f, 8.0f, {0.70f, 0.70f, 0.78f}, 0.6f);
  // The neck.
  for (int y = 172; y < 196; ++y)
    for (int x = 332; x < 362; ++x) c.blend(x, y, {0.18f, 0.18f, 0.20f}, 1.0f);
  // The fuse that is left, and its burning end.
  const f32 left = 1.0f - burnt;
  // The steps lie less than a pixel apart along the curve, so the discs merge into one unbroken
  // cord.
  for (f32 t = 0.0f; t <= left; t += 0.004f) {
    f32 x, y;
    fusePoint(t, &x, &y);
    c.disc(x, y, 3.0f, {0.62f, 0.52f, 0.34f});
  }
  f32 x, y;
  fusePoint(left, &x, &y);
  c.glow(x, y, 40.0f, {1.0f, 0.6f, 0.15f}, 0.9f);
  c.disc(x, y, 5.0f, {1.0f, 0.95f, 0.6f});
}

// Each puff takes its direction and speed from its own number, not from the age, so it keeps its
// course from frame to frame. The smoke thins out from 0.2 seconds and is gone at 1.3, which is by
// frame 73.
void drawSmoke(Canvas& c, f32 age) {
  for (u32 i = 0; i < 8; ++i) {
    const f32 angle = noise(i * 7 + 1) * kPi;
    const f32 speed = 60.0f + 50.0f * std::fabs(noise(i * 11 + 3));
    const f32 cx = 320.0f + std::cos(angle) * speed * age * 2.0f;
    const f32 cy = 260.0f + std::sin(angle) * speed * age * 1.2f - 30.0f * age;
    const f32 radius = 40.0f + 90.0f * age;
    const f32 fade = 0.45f * (1.0f - smooth(0.2f, 1.3f, age));
    c.around(cx, cy, radius, [&](int x, int y, f32 d) {
      const f32 r = d / radius;
      if (r < 1.0f) c.blend(x, y, {0.35f, 0.32f, 0.34f}, fade * (1.0f - r * r));
    });
  }
}

// The light starts above full strength, so its middle is burnt out at first, and it has faded
// completely after 0.4 seconds while its radius grew from 60 to 420 pixels.
void drawBlast(Canvas& c, f32 age) {
  const f32 radius = 60.0f + 900.0f * age;
  c.glow(320.0f, 260.0f, radius, {1.0f, 0.7f, 0.25f}, 1.6f * (1.0f - smooth(0.0f, 0.4f, age)));
}

}  // namespace

VideoSpec introSpec() {
  VideoSpec spec;
  spec.width = kIntroWidth;
  spec.height = kIntroHeight;
  spec.framesPerSecond = kIntroFramesPerSecond;
  spec.frames = kIntroFrames;
  spec.sampleRate = kIntroSampleRate;
  // Multiplying before dividing keeps the count exact: 44100 * 75 / 25 = 132300 samples for each
  // channel.
  spec.soundSamples = kIntroSampleRate * kIntroFrames / kIntroFramesPerSecond;
  return spec;
}

// A failure leaves titleMask_ empty, which is what ready() tests, and puts the reason into error_.
// No FreeType object outlives the constructor.
IntroScene::IntroScene(const std::string& fontPath) {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    error_ = "FreeType does not start";
    return;
  }
  if (FT_New_Face(library, fontPath.c_str(), 0, &face) != 0 || FT_Set_Pixel_Sizes(face, 0, kTitlePixels) != 0) {
    error_ = "cannot read the font " + fontPath;
    // Closing the library also frees a face that was opened before setting the size failed.
    FT_Done_FreeType(library);
    return;
  }
  // Lay the letters out on one line, with the font's kerning.
  struct Placed {
    int x, y, w, h;
    std::vector<u8> bits;
  };
  std::vector<Placed> placed;
  int pen = 0, previous = 0, top = 0, bottom = 0;
  for (const char* p = kTitle; *p; ++p) {
    const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(*p));
    if (previous && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k);
      // FreeType gives kerning and advances in 64ths of a pixel; the shift leaves whole pixels.
      pen += static_cast<int>(k.x >> 6);
    }
    if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    // FreeType counts bitmap_top upwards from the baseline and the canvas counts downwards, so a
    // letter that rises 80 pixels gets y = -80.
    Placed one{pen + g->bitmap_left, -g->bitmap_top, static_cast<int>(g->bitmap.width),
               static_cast<int>(g->bitmap.rows), {}};
    // The next FT_Load_Glyph reuses the slot's bitmap, so the coverage is copied. It goes row by
    // row because the pitch may be wider than the row.
    for (int y = 0; y < one.h; ++y)
      one.bits.insert(one.bits.end(), g->bitmap.buffer + y * g->bitmap.pitch,
                      g->bitmap.buffer + y * g->bitmap.pitch + one.w);
    top = std::min(top, one.y);
    bottom = std::max(bottom, one.y + one.h);
    placed.push_back(std::move(one));
    pen += static_cast<int>(g->advance.x >> 6);
    previous = static_cast<int>(glyph);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(library);
  titleWidth_ = pen;
  titleHeight_ = bottom - top;
  if (titleWidth_ <= 0 || titleHeight_ <= 0) {
    error_ = "the font has no letters for the title";
    return;
  }
  titleMask_.assign(static_cast<size_t>(titleWidth_) * titleHeight_, 0);
  for (const Placed& one : placed)
    for (int y = 0; y < one.h; ++y)
      for (int x = 0; x < one.w; ++x) {
        const int tx = one.x + x, ty = one.y - top + y;
        // A letter's bitmap can stick out beyond the pen's range on either side; those columns are
        // cut off.
        if (tx < 0 || tx >= titleWidth_) continue;
        u8& m = titleMask_[static_cast<size_t>(ty) * titleWidth_ + tx];
        // Neighbouring letters may overlap, and the maximum keeps one from erasing the other's
        // edge.
        m = std::max(m, one.bits[static_cast<size_t>(y) * one.w + x]);
      }
  // The rim: the letters grown by kRim pixels.
  const int rimWidth = titleWidth_ + 2 * kRim;
  // The mask is kRim wider on every side, so title pixel (x, y) lies at (x + 3, y + 3) in it.
  // Offsets from 0 to 6 in the loop below therefore fill a 7 x 7 square centred on that pixel.
  rimMask_.assign(static_cast<size_t>(rimWidth) * (titleHeight_ + 2 * kRim), 0);
  for (int y = 0; y < titleHeight_; ++y)
    for (int x = 0; x < titleWidth_; ++x) {
      const u8 m = titleMask_[static_cast<size_t>(y) * titleWidth_ + x];
      if (m == 0) continue;
      for (int dy = 0; dy <= 2 * kRim; ++dy)
        for (int dx = 0; dx <= 2 * kRim; ++dx) {
          u8& r = rimMask_[static_cast<size_t>(y + dy) * rimWidth + x + dx];
          r = std::max(r, m);
        }
    }
}

// Needs a scene that is ready(), as the title is read from the masks without a check, and a
// picture of 640 x 480 x 3 bytes.
void IntroScene::drawPicture(int index, Picture& rgb) const {
  Canvas c(kIntroWidth, kIntroHeight);
  const f32 t = static_cast<f32>(index);
  const f32 sinceBang = (t - kIntroBangFrame) / kIntroFramesPerSecond;  // seconds
  // The flash is strongest at frame 40, with 0.9, and is gone by frame 47, 0.28 seconds later.
  const f32 flash = index >= kIntroBangFrame ? 0.9f * (1.0f - smooth(0.0f, 0.25f, sinceBang)) : 0.0f;
  drawBackground(c, flash);
  if (index < kIntroBangFrame) {
    // The last frame before the bang passes 39 / 40, so a stub of the fuse is still there when it
    // goes off.
    drawBomb(c, t / kIntroBangFrame);
  } else {
    drawBlast(c, sinceBang);
    drawSmoke(c, sinceBang);
    // The title fades in over the smoke, with a dark rim.
    const f32 alpha = smooth(0.15f, 0.6f, sinceBang);
    // The letters are centred and the rim starts kRim further up and left, which lines the two
    // masks up. The rim comes first so that the letters cover its middle.
    const int left = (kIntroWidth - titleWidth_) / 2, top = (kIntroHeight - titleHeight_) / 2;
    for (int y = 0; y < titleHeight_ + 2 * kRim; ++y)
      for (int x = 0; x < titleWidth_ + 2 * kRim; ++x)
        c.blend(left - kRim + x, top - kRim + y, {0.15f, 0.04f, 0.0f},
                alpha * rimMask_[static_cast<size_t>(y) * (titleWidth_ + 2 * kRim) + x] / 255.0f);
    for (int y = 0; y < titleHeight_; ++y) {
      const f32 v = static_cast<f32>(y) / titleHeight_;
      const Colour fill = {1.0f, 0.92f - 0.45f * v, 0.25f - 0.2f * v};
      for (int x = 0; x < titleWidth_; ++x)
        c.blend(left + x, top + y, fill, alpha * titleMask_[static_cast<size_t>(y) * titleWidth_ + x] / 255.0f);
    }
  }
  c.store(rgb);
}

// Writes count pairs of left and right samples. The position n counts from the start of the video,
// so the sound joins without a seam wherever the caller splits it.
void IntroScene::makeSound(int first, int count, i16* stereo) const {
  const f32 bangAt = static_cast<f32>(kIntroBangFrame) / kIntroFramesPerSecond;
  for (int i = 0; i < count; ++i) {
    const int n = first + i;
    const f32 s = static_cast<f32>(n) / kIntroSampleRate;
    f32 left = 0.0f, right = 0.0f;
    if (s < bangAt) {
      // The fuse: a soft hiss with crackles, moving from the right towards the middle.
      const f32 hiss = 0.08f * noise(static_cast<u32>(n));
      // The integer division holds the choice for 300 samples, about 7 milliseconds, so a crackle
      // is a short burst and not a single click.
      const f32 crackle = noise(static_cast<u32>(n / 300)) > 0.93f ? 0.25f * noise(static_cast<u32>(n) * 3u) : 0.0f;
      // pan falls from 1 to 0.5 as the fuse burns: the left gain rises from 0.4 to 0.7 and the
      // right one drops from 1 to 0.7, so both meet where the bang begins.
      const f32 pan = 0.5f + 0.5f * (1.0f - s / bangAt);
      left = (hiss + crackle) * (1.0f - pan * 0.6f);
      right = (hiss + crackle) * (0.4f + pan * 0.6f);
    } else {
      // The bang: a burst of noise and a low thump, dying away.
      const f32 age = s - bangAt;
      // A new noise value comes every 40 samples, with straight lines between them. Sample 70580
      // gives 1764.5, halfway between noise(1841) and noise(1842).
      const f32 at = n / 40.0f, frac = at - std::floor(at);  // noise of a lower pitch
      const f32 low = noise(static_cast<u32>(at) + 77u) * (1.0f - frac) + noise(static_cast<u32>(at) + 78u) * frac;
      const f32 burst = (0.55f * noise(static_cast<u32>(n)) + 1.6f * low) * std::exp(-age * 5.0f);
      const f32 thump = 0.6f * std::sin(2.0f * kPi * 55.0f * age) * std::exp(-age * 7.0f);
      left = right = burst + thump;
    }
    // The bang's burst peaks far above full scale: a soft limit keeps it loud
    // without clipping, and the headroom keeps the lossy codec's overshoot
    // of steep edges below full scale as well.
    stereo[i * 2 + 0] = static_cast<i16>(std::lround(std::tanh(left) * 26000.0f));
    stereo[i * 2 + 1] = static_cast<i16>(std::lround(std::tanh(right) * 26000.0f));
  }
}

bool writeIntro(const std::string& path, const std::string& fontPath, std::string& error) {
  const IntroScene scene(fontPath);
  if (!scene.ready()) return error = scene.error(), false;
  return writeVideo(
      path, introSpec(), [&](int index, Picture& rgb) { scene.drawPicture(index, rgb); },
      [&](int first, int count, i16* stereo) { scene.makeSound(first, count, stereo); }, error);
}

}  // namespace introvideo
