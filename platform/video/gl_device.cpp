// The Direct3D 7 device over OpenGL: render and texture-stage states kept as
// values and turned into GL state and the fixed-function program's uniforms
// before each drawing; a framebuffer object of the render target's size
// that stays in step with the target surface's memory. A finished frame is
// shown from the framebuffer object through GL; the memory of the target and
// of the primary it was shown in is read back only when something reads it.

#include <algorithm>
#include <array>
#include <vector>

#include "platform/video/direct3d.h"
#include "platform/video/gl_context.h"
#include "platform/video/gl_headers.h"
#include "platform/video/gl_program.h"
#include "platform/video/gl_textures.h"
#include "platform/video/pixel_formats.h"

namespace {

constexpr GLenum kMaxAnisotropy = 0x84FE;  // GL_TEXTURE_MAX_ANISOTROPY

u32 g_readBacks = 0;

// Maps Direct3D's blend numbers. Factor 2 (one) has no case of its own and reaches the default
// with 0 and unknown values. The defaults, source 2 and destination 1, give GL_ONE and GL_ZERO, so
// the drawn colour replaces the old one.
GLenum blendFactor(u32 f) {
  switch (f) {
    case 1: return GL_ZERO;
    case 3: return GL_SRC_COLOR;
    case 4: return GL_ONE_MINUS_SRC_COLOR;
    case 5: return GL_SRC_ALPHA;
    case 6: return GL_ONE_MINUS_SRC_ALPHA;
    case 7: return GL_DST_ALPHA;
    case 8: return GL_ONE_MINUS_DST_ALPHA;
    case 9: return GL_DST_COLOR;
    case 10: return GL_ONE_MINUS_DST_COLOR;
    case 11: return GL_SRC_ALPHA_SATURATE;
    default: return GL_ONE;
  }
}

// Takes Direct3D's comparison numbers 1 to 8; 8 (always) is served by the default, as is any value
// out of range. The depth test's default state 4 becomes GL_LEQUAL.
GLenum compareFunction(u32 c) {
  switch (c) {
    case 1: return GL_NEVER;
    case 2: return GL_LESS;
    case 3: return GL_EQUAL;
    case 4: return GL_LEQUAL;
    case 5: return GL_GREATER;
    case 6: return GL_NOTEQUAL;
    case 7: return GL_GEQUAL;
    default: return GL_ALWAYS;
  }
}

// Type 4, the triangle list, falls to the default together with unknown types.
GLenum primitiveMode(u32 type) {
  switch (type) {
    case 1: return GL_POINTS;
    case 2: return GL_LINES;
    case 3: return GL_LINE_STRIP;
    case 5: return GL_TRIANGLE_STRIP;
    case 6: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

// Where the parts of a flexible vertex format lie, in bytes.
struct VertexLayout {
  bool usable = false;
  u32 stride = 0;
  // An offset of -1 marks a part the format lacks; draw() then feeds a constant in its place.
  i32 diffuse = -1;
  i32 specular = -1;
  i32 texCoord = -1;
};

// Walks the parts in their fixed memory order, adding up sizes. Format 0x1C4, for example:
// position at 0 (16 bytes), diffuse at 16, specular at 20, one texture coordinate set at 24,
// stride 32.
VertexLayout layoutOf(u32 fvf) {
  VertexLayout l;
  // The position bits are compared as one field, so a value such as 0x6 is refused although it
  // contains 0x4.
  const u32 position = fvf & 0xE;
  if (position != 0x4) return l;  // only transformed and lit vertices
  u32 at = 16;
  if (fvf & 0x10) at += 12;  // a normal, not read
  if (fvf & 0x20) at += 4;   // a point size, not read
  if (fvf & 0x40) l.diffuse = static_cast<i32>(at), at += 4;
  if (fvf & 0x80) l.specular = static_cast<i32>(at), at += 4;
  const u32 sets = (fvf >> 8) & 15;
  if (sets) l.texCoord = static_cast<i32>(at);
  // Every set counts towards the stride with two floats, but only the first is read: with two sets
  // in the example above, texCoord stays 24 and the stride becomes 40.
  at += sets * 8;
  l.stride = at;
  l.usable = true;
  return l;
}

struct ReadFormat {
  GLenum internal;
  GLenum format;
  GLenum type;
  bool direct;  // the surface's memory has the layout GL reads and writes
};

// Picks how pixels travel between surface memory and GL. The masks must match exactly: a 16-bit
// surface with red mask 0x7C00 is no 565 surface and takes the last line, where each pixel is
// converted through 32-bit ARGB.
ReadFormat readFormatOf(const PLpixelFormat& f) {
  if (f.bitCount == 16 && f.redMask == 0xF800 && f.greenMask == 0x7E0 && f.blueMask == 0x1F)
    return {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, true};
  if (f.bitCount == 32 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF)
    return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, true};
  if (f.bitCount == 24 && f.redMask == 0xFF0000 && f.greenMask == 0xFF00 && f.blueMask == 0xFF)
    return {GL_RGBA8, GL_BGR, GL_UNSIGNED_BYTE, true};
  return {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, false};
}

// The GL objects every device shares: the program, the white texture that
// stands for a missing one, the vertex array and buffers.
struct Shared {
  // Set last in shared(), so a failed start leaves it false and the next call tries again.
  bool ready = false;
  // The programs built so far, one for each pipeline drawn with; the last
  // one used first, as drawings come in runs of one state.
  std::vector<std::pair<PLglPipeline, PLglProgram>> programs;
  // An index rather than a pointer, because the vector may move its elements when it grows.
  size_t lastProgram = 0;
  // Its texels read as 1 in every channel, so modulating with it leaves the other colour
  // unchanged.
  GLuint white = 0;
  GLuint vertexArray = 0;
  GLuint vertexBuffer = 0;
  GLuint indexBuffer = 0;
  // One per stage: Direct3D keeps filters and addressing with the stage, while GL would otherwise
  // take them from the texture, which two stages may share.
  GLuint samplers[PLstageCount] = {};
  // Stays 1 where the driver has no anisotropic filtering; applySampler() then leaves that
  // parameter alone.
  f32 maxAnisotropy = 1.0f;
};

// The program for a pipeline, built at its first use; null when GL refuses it.
const PLglProgram* programFor(Shared& s, const PLglPipeline& pipeline) {
  // The size check covers the empty list, where lastProgram is already 0.
  if (s.lastProgram < s.programs.size() && s.programs[s.lastProgram].first == pipeline)
    return &s.programs[s.lastProgram].second;
  for (size_t i = 0; i < s.programs.size(); ++i)
    if (s.programs[i].first == pipeline) return &s.programs[s.lastProgram = i].second;
  PLglProgram built;
  // A refused pipeline is not remembered, so each later drawing with it tries the build again.
  if (!PLglBuildProgram(pipeline, &built)) return nullptr;
  // Growing the vector can move the programs, so a pointer returned earlier holds only until the
  // next build. applyStates() uses its pointer at once and keeps none.
  s.programs.emplace_back(pipeline, built);
  s.lastProgram = s.programs.size() - 1;
  return &s.programs.back().second;
}

// Direct3D's default: one stage, gouraud shading, no specular, fog or alpha test.
PLglPipeline defaultPipeline() {
  PLglPipeline p;
  p.stages = 1;
  return p;
}

// Needs the context current: PLd3dCreateDevice() and draw() both see to that before they call it.
// The objects outlive the single devices, whose destructor does not touch them.
Shared& shared() {
  static Shared s;
  if (s.ready) return s;
  // The default pipeline's program shows that GL takes the programs at all.
  if (programFor(s, defaultPipeline()) == nullptr) return s;
  glGenTextures(1, &s.white);
  glBindTexture(GL_TEXTURE_2D, s.white);
  const u8 white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The texture has a single level. With GL's default maximum level it would count as incomplete
  // under a mipmap filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenVertexArrays(1, &s.vertexArray);
  glGenBuffers(1, &s.vertexBuffer);
  glGenBuffers(1, &s.indexBuffer);
  glGenSamplers(PLstageCount, s.samplers);
  if (PLglHasExtension("GL_EXT_texture_filter_anisotropic") || PLglHasExtension("GL_ARB_texture_filter_anisotropic"))
    glGetFloatv(0x84FF, &s.maxAnisotropy);  // GL_MAX_TEXTURE_MAX_ANISOTROPY
  s.ready = true;
  return s;
}

// Serves two surfaces: target_, whose newest pixels sync_ locates, and shown_, the primary,
// tracked by shownAt_. Drawing and clearing go through prepareTarget(), which rescues a shown
// frame and uploads CPU writes, and then mark GL as newer. Memory catches up in pull(). State
// setters only store values; applyStates() turns them into GL state for each drawing.
class GlDevice final : public PLd3dDevice, public PLsurfaceBacking {
 public:
  // Expects the context to be current. The references taken on the target and the optional depth
  // surface are given back in the destructor.
  GlDevice(PLsurface* target, PLsurface* z) : target_(target), z_(z) {
    target_->addRef();
    if (z_) z_->addRef();
    width_ = target_->width();
    height_ = target_->height();
    read_ = readFormatOf(target_->format());
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenTextures(1, &colour_);
    glBindTexture(GL_TEXTURE_2D, colour_);
    // Only allocates the texture; its pixels arrive with the first prepareTarget(), because sync_
    // starts as memoryNewer.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(read_.internal), static_cast<GLsizei>(width_),
                 static_cast<GLsizei>(height_), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    if (z_) {
      const u32 bits = z_->format().bitCount;
      glGenRenderbuffers(1, &depth_);
      glBindRenderbuffer(GL_RENDERBUFFER, depth_);
      // The depth buffer lives in GL alone and only borrows the surface's precision: 16 bits or
      // fewer, up to 24, or floating point above that.
      glRenderbufferStorage(GL_RENDERBUFFER,
                            bits <= 16 ? GL_DEPTH_COMPONENT16 : bits <= 24 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT32F,
                            static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    // A constructor has no result, so the answer is kept for PLd3dCreateDevice(), which deletes an
    // incomplete device.
    complete_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Zero first: states that defaultStates() does not name, such as fog, alpha test and blending,
    // thereby start switched off.
    states_.fill(0);
    for (auto& s : stages_) s.fill(0);
    // Must follow the setting of z_, width_ and height_, from which it derives the depth state and
    // the viewport.
    defaultStates();
    target_->setBacking(this);
    // What the surface holds now is the start of the framebuffer.
    sync_ = Sync::memoryNewer;
  }

  ~GlDevice() override {
    PLglMakeCurrent();
    // Pixels that exist only in GL go back to both surfaces before the framebuffers holding them
    // are deleted. The primary is not released, as show() takes no reference on it.
    if (shown_) {
      pull(*shown_);
      shown_->setBacking(nullptr);
    }
    if (target_) {
      // Does nothing for a device that never drew, as its sync_ is still memoryNewer; deleting an
      // incomplete device leaves the target's pixels untouched.
      pull(*target_);
      target_->setBacking(nullptr);
      target_->release();
    }
    if (z_) z_->release();
    for (PLsurface*& t : textures_)
      if (t) t->release(), t = nullptr;
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (shownFramebuffer_) glDeleteFramebuffers(1, &shownFramebuffer_);
    if (shownColour_) glDeleteTextures(1, &shownColour_);
  }

  bool complete() const { return complete_; }

  // ------------------------------------------------------ PLsurfaceBacking

  void pull(PLsurface& s) override {
    // The primary's frame is read from where it is now: the framebuffer object if nothing was
    // drawn since the show, otherwise the copy made by keepShownFrame().
    if (&s == shown_ && shownAt_ != Shown::inMemory) {
      const GLuint from = shownAt_ == Shown::inFramebuffer ? framebuffer_ : shownFramebuffer_;
      shownAt_ = Shown::inMemory;
      readInto(from, s);
      return;
    }
    // With memoryNewer a read-back would overwrite what the CPU wrote, and with inStep it would be
    // wasted work.
    if (&s != target_ || sync_ != Sync::glNewer) return;
    sync_ = Sync::inStep;
    readInto(framebuffer_, s);
  }
  // The surface's memory now holds the newest pixels. The target is uploaded at the next
  // prepareTarget(); a frame still waiting in GL for the primary is dropped.
  void pushed(PLsurface& s) override {
    if (&s == target_) sync_ = Sync::memoryNewer;
    if (&s == shown_) shownAt_ = Shown::inMemory;
  }
  // Differs from pushed() for the target: here the framebuffer object stays the newest, so the
  // next pull() fills the memory from it.
  void replaced(PLsurface& s) override {
    if (&s == target_) sync_ = Sync::glNewer;
    if (&s == shown_) shownAt_ = Shown::inMemory;
  }
  // The surface is going away, so its pointer must not be used or released again. Without a
  // target, drawing and clearing answer that the surface is lost.
  void gone(PLsurface& s) override {
    if (&s == target_) target_ = nullptr;
    if (&s == shown_) shown_ = nullptr;
  }
  bool show(PLsurface& s, PLsurface& shown, PLwindow* window, bool fullscreen) override {
    // Size and, below, format must equal the target's, because a later pull() reads the frame into
    // the primary with the target's width_, height_ and read_.
    if (&s != target_ || &shown == target_ || shown.width() != width_ || shown.height() != height_) return false;
    const PLpixelFormat &a = shown.format(), &b = target_->format();
    if (a.flags != b.flags || a.bitCount != b.bitCount || a.redMask != b.redMask || a.greenMask != b.greenMask ||
        a.blueMask != b.blueMask)
      return false;
    if (shown_ != &shown) {
      // A surface that already has a backing is not taken over, as its newest pixels may exist
      // only there.
      if (shown.backing() != nullptr) return false;
      if (shown_) {
        // The former primary gets its pending frame while this device can still supply it.
        pull(*shown_);
        shown_->setBacking(nullptr);
        shown_ = nullptr;
      }
    }
    // The primary's frame is about to be replaced: nothing of it is kept.
    shownAt_ = Shown::inMemory;
    // CPU writes to the target are uploaded before the show, so they are part of the frame.
    if (!prepareTarget(true) || !PLglShow(window, framebuffer_, width_, height_, fullscreen)) return false;
    shown.setBacking(this);
    shown_ = &shown;
    // No pixels are copied here: target and primary share one framebuffer object until the next
    // drawing makes prepareTarget() part them.
    shownAt_ = Shown::inFramebuffer;
    return true;
  }

  // ----------------------------------------------------------- PLd3dDevice

  PLddResult beginScene() override {
    // Only reports lost surfaces; no scene state is kept, and draw() does not ask for an open
    // scene.
    if (target_ == nullptr || target_->isLost() || (z_ && z_->isLost())) return PLddSurfaceLost;
    return PLddOk;
  }
  PLddResult endScene() override {
    // Hands the queued commands to the driver without waiting for them to finish.
    if (PLglMakeCurrent()) glFlush();
    return PLddOk;
  }

  PLddResult setRenderState(u32 state, u32 value) override {
    if (state >= PLrenderStateCount) return PLddInvalidArgument;
    // No GL call here: applyStates() reads the value at the next drawing, so repeated changes in
    // between cost nothing.
    states_[state] = value;
    return PLddOk;
  }
  PLddResult setTextureStageState(u32 stage, u32 type, u32 value) override {
    if (stage >= PLstageCount || type >= PLstageStateCount) return PLddInvalidArgument;
    stages_[stage][type] = value;
    return PLddOk;
  }
  PLddResult setTexture(u32 stage, PLsurface* texture) override {
    if (stage >= PLstageCount) return PLddInvalidArgument;
    // Taken before the old reference is released: setting the same texture again could otherwise
    // destroy it when the stage held the last reference.
    if (texture) texture->addRef();
    if (textures_[stage]) textures_[stage]->release();
    textures_[stage] = texture;
    return PLddOk;
  }

  PLddResult drawPrimitive(u32 type, u32 fvf, const void* vertices, u32 count, u32) override {
    return draw(type, fvf, vertices, count, nullptr, 0);
  }
  PLddResult drawIndexedPrimitive(u32 type, u32 fvf, const void* vertices, u32 count, const u16* indices,
                                  u32 indexCount, u32) override {
    return draw(type, fvf, vertices, count, indices, indexCount);
  }

  PLddResult clear(u32 count, const PLrect* rects, u32 flags, u32 colour, f32 z, u32) override {
    // Without rectangles the viewport is cleared: x 100 and width 200 give the columns 100 up to,
    // but not including, 300.
    const PLrect whole = {static_cast<i32>(viewport_.x), static_cast<i32>(viewport_.y),
                          static_cast<i32>(viewport_.x + viewport_.width),
                          static_cast<i32>(viewport_.y + viewport_.height)};
    const PLrect& first = rects && count ? rects[0] : whole;
    // Lets prepareTarget() skip restoring old pixels. Only the first rectangle is looked at, so
    // several that cover the target together count as partial, which costs a copy but loses
    // nothing. A clear of depth alone leaves the colours and never qualifies.
    const bool everyPixel = (flags & PLclearTarget) && first.left <= 0 && first.top <= 0 &&
                            first.right >= static_cast<i32>(width_) && first.bottom >= static_cast<i32>(height_);
    if (!prepareTarget(everyPixel)) return PLddSurfaceLost;
    GLbitfield mask = 0;
    if (flags & PLclearTarget) {
      mask |= GL_COLOR_BUFFER_BIT;
      // The colour is 0xAARRGGBB: 0xFF336699 gives red 0.2, green 0.4, blue 0.6 and alpha 1.
      glClearColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, (colour & 0xFF) / 255.0f,
                   ((colour >> 24) & 0xFF) / 255.0f);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    // Without a depth surface the depth flag is ignored, not refused.
    if ((flags & PLclearZBuffer) && depth_) {
      mask |= GL_DEPTH_BUFFER_BIT;
      glClearDepth(z);
      glDepthMask(GL_TRUE);  // the states' mask again at the next drawing
    }
    if (mask == 0) return PLddOk;
    // glClear pays no heed to the viewport; the scissor is what confines it to the rectangle.
    glEnable(GL_SCISSOR_TEST);
    for (u32 i = 0; i < (rects ? count : 1); ++i) {
      const PLrect r = rects ? rects[i] : whole;
      // Cuts the rectangle to the target: left -10 and right 50 become 0 and 50. One that lies
      // wholly outside ends up with right <= left or bottom <= top and is skipped, as glScissor
      // rejects negative sizes.
      const i32 left = std::max(r.left, 0), top = std::max(r.top, 0);
      const i32 right = std::min(r.right, static_cast<i32>(width_)), bottom = std::min(r.bottom, static_cast<i32>(height_));
      if (right <= left || bottom <= top) continue;
      // The top goes in unflipped, because row 0 of the framebuffer object is the top of the
      // picture.
      glScissor(left, top, right - left, bottom - top);
      glClear(mask);
    }
    // Left on, the scissor would also crop later drawings and the blit in keepShownFrame().
    glDisable(GL_SCISSOR_TEST);
    sync_ = Sync::glNewer;
    return PLddOk;
  }

  // Supplies the default rectangle of clear(). GL's own viewport is set by prepareTarget() to the
  // whole target, as the vertices arrive in screen coordinates.
  PLddResult setViewport(const PLviewport& v) override {
    viewport_ = v;
    return PLddOk;
  }

  PLddResult validateDevice(u32* passes) override {
    // The program does every combination of the two stages in one pass.
    if (passes) *passes = 1;
    return PLddOk;
  }

  void enumTextureFormats(PLformatCallback callback, void* context) override {
    const PLpixelFormat formats[] = {
        PLformat565(),
        {PLpfRgb, 16, 0x7C00, 0x3E0, 0x1F, 0},
        {PLpfRgb | PLpfAlphaPixels, 16, 0x7C00, 0x3E0, 0x1F, 0x8000},
        {PLpfRgb | PLpfAlphaPixels, 16, 0xF00, 0xF0, 0xF, 0xF000},
        PLformatArgb32(),
        PLformatPalette8(),
    };
    // The callback ends the listing early by returning false.
    for (const PLpixelFormat& f : formats)
      if (!callback(f, context)) return;
  }

  PLddResult evictManagedTextures() override {
    if (PLglMakeCurrent()) PLglTexturesEvict();
    return PLddOk;
  }

 private:
  // Says which side holds the newest target pixels. pull() settles glNewer by a read-back,
  // prepareTarget() settles memoryNewer by an upload, and both end in inStep.
  enum class Sync { inStep, glNewer, memoryNewer };
  // Where the frame last shown in the primary `shown_` is: in the primary's
  // memory, in the framebuffer object still, or in the shown copy.
  enum class Shown { inMemory, inFramebuffer, inCopy };

  void defaultStates() {
    states_[PLrsZEnable] = z_ ? 1 : 0;
    states_[PLrsFillMode] = PLfillSolid;
    states_[PLrsShadeMode] = PLshadeGouraud;
    states_[PLrsZWriteEnable] = 1;
    states_[PLrsSrcBlend] = 2;
    states_[PLrsDestBlend] = 1;
    states_[PLrsCullMode] = 3;  // counter-clockwise, Direct3D's default
    states_[PLrsZFunc] = 4;
    states_[PLrsAlphaFunc] = 8;
    states_[PLrsSpecularEnable] = 0;
    states_[PLrsLighting] = 1;
    for (u32 s = 0; s < PLstageCount; ++s) {
      auto& t = stages_[s];
      // Stage 0 multiplies the texture with the incoming colour; stage 1 is off, which ends the
      // chain in pipeline().
      t[PLtssColorOp] = s == 0 ? PLtopModulate : PLtopDisable;
      t[PLtssColorArg1] = PLtaTexture;
      t[PLtssColorArg2] = PLtaCurrent;
      t[PLtssAlphaOp] = s == 0 ? PLtopSelectArg1 : PLtopDisable;
      t[PLtssAlphaArg1] = PLtaTexture;
      t[PLtssAlphaArg2] = PLtaCurrent;
      t[PLtssTexCoordIndex] = s;
      t[PLtssAddress] = PLaddressWrap;
      t[PLtssMagFilter] = PLfilterPoint;
      t[PLtssMinFilter] = PLfilterPoint;
      t[PLtssMipFilter] = PLmipNone;
      t[PLtssMaxAnisotropy] = 1;
    }
    viewport_ = {0, 0, width_, height_, 0.0f, 1.0f};
  }

  // The colour of the framebuffer object into the surface's memory.
  void readInto(GLuint framebuffer, PLsurface& s) {
    if (!PLglMakeCurrent()) return;
    // Counts the copies for PLd3dReadBacks(), whichever of the two ways below is taken.
    ++g_readBacks;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL writes straight into the surface, stepping rows by the pixel bytes rounded up to 4, so
    // the surface's pitch has to be the same: a 565 row of 3 pixels takes 8 bytes, not 6.
    if (read_.direct) {
      glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), read_.format, read_.type,
                   s.pixelsForBacking());
      return;
    }
    // Widened to size_t before multiplying, so that the product is not computed in 32 bits.
    std::vector<u32> argb(size_t{width_} * height_);
    glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
    PLpixelConverter convert(PLformatArgb32(), s.format(), nullptr);
    const u32 bytes = PLbytesPerPixel(s.format());
    // Each address is built from the pitch, as a surface row may be longer than its pixels.
    // Neither path turns the rows over, since both sides keep the top row first.
    for (u32 y = 0; y < height_; ++y)
      for (u32 x = 0; x < width_; ++x)
        PLwritePixel(s.pixelsForBacking() + static_cast<size_t>(y) * s.pitch() + size_t{x} * bytes, bytes,
                     convert.convert(argb[size_t{y} * width_ + x]));
  }

  // The frame shown last, still in the framebuffer object, moves to the
  // shown copy's texture before the framebuffer object is drawn into; the
  // framebuffer object draws on in the other texture, which receives the
  // frame again (the target's pixels) unless all of it is drawn over.
  void keepShownFrame(bool drawnOver) {
    // Made at the first need: a device whose shown frames are never drawn over while pending does
    // without the second texture.
    if (shownFramebuffer_ == 0) {
      glGenFramebuffers(1, &shownFramebuffer_);
      glGenTextures(1, &shownColour_);
      glBindTexture(GL_TEXTURE_2D, shownColour_);
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(read_.internal), static_cast<GLsizei>(width_),
                   static_cast<GLsizei>(height_), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    // Exchanges the texture names, not pixels: the finished frame stays in its texture, which now
    // belongs to the copy. Both framebuffer objects must then be attached anew, or each would
    // still point at the other's texture.
    std::swap(colour_, shownColour_);
    glBindFramebuffer(GL_FRAMEBUFFER, shownFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, shownColour_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour_, 0);
    // The texture now under the framebuffer object holds older contents. A drawing that covers
    // only part of it needs the frame beneath, so it is blitted back; a full overwrite saves that.
    if (!drawnOver) {
      const auto w = static_cast<GLint>(width_), h = static_cast<GLint>(height_);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, shownFramebuffer_);
      glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    shownAt_ = Shown::inCopy;
  }

  // The framebuffer bound, with what the CPU wrote into the surface;
  // `drawnOver`: every pixel of it is about to be drawn.
  bool prepareTarget(bool drawnOver = false) {
    if (target_ == nullptr || target_->isLost() || !complete_ || !PLglMakeCurrent()) return false;
    // Has to come before any upload or drawing, which would destroy the frame the primary still
    // refers to. Memory that is newer counts as drawn over, because the upload below replaces
    // every pixel.
    if (shownAt_ == Shown::inFramebuffer) keepShownFrame(drawnOver || sync_ == Sync::memoryNewer);
    // Bound every time, as PLglShow() and the read-backs leave other framebuffers bound.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
    if (sync_ == Sync::memoryNewer) {
      glBindTexture(GL_TEXTURE_2D, colour_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      // The reverse of readInto(): matching layouts go up as they are, others pixel by pixel
      // through ARGB, with the source address taken from the pitch.
      if (read_.direct) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_),
                        read_.format, read_.type, target_->pixelsForReading());
      } else {
        std::vector<u32> argb(size_t{width_} * height_);
        PLpixelConverter convert(target_->format(), PLformatArgb32(), nullptr);
        const u32 bytes = PLbytesPerPixel(target_->format());
        for (u32 y = 0; y < height_; ++y)
          for (u32 x = 0; x < width_; ++x)
            argb[size_t{y} * width_ + x] = convert.convert(PLreadPixel(
                target_->pixelsForReading() + static_cast<size_t>(y) * target_->pitch() + size_t{x} * bytes, bytes));
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_BGRA,
                        GL_UNSIGNED_INT_8_8_8_8_REV, argb.data());
      }
      // Callers that go on to draw or clear set glNewer themselves.
      sync_ = Sync::inStep;
    }
    return true;
  }

  void applySampler(const Shared& sh, u32 stage, u32 levels) {
    const auto& t = stages_[stage];
    const GLuint sampler = sh.samplers[stage];
    const bool anisotropic = t[PLtssMinFilter] == PLfilterAnisotropic || t[PLtssMagFilter] == PLmagAnisotropic;
    const bool linearMin = t[PLtssMinFilter] != PLfilterPoint;
    const bool linearMag = t[PLtssMagFilter] != PLfilterPoint;
    // A texture with one level is sampled without mipmaps, whatever the stage asks for.
    const u32 mip = levels > 1 ? t[PLtssMipFilter] : PLmipNone;
    // GL packs both choices into one value: a linear minifying filter with point mipmaps becomes
    // GL_LINEAR_MIPMAP_NEAREST, the first half for texels and the second for levels.
    GLenum min = linearMin ? GL_LINEAR : GL_NEAREST;
    if (mip == PLmipPoint) min = linearMin ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == PLmipLinear) min = linearMin ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(min));
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, linearMag ? GL_LINEAR : GL_NEAREST);
    // Every addressing mode other than clamp is drawn as repeat, in both directions.
    const GLint wrap = t[PLtssAddress] == PLaddressClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, wrap);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, wrap);
    // Without the extension GL would answer this parameter with an error. A wish of 16 on a driver
    // that offers 8 becomes 8, and a stage that is not anisotropic is set back to 1.
    if (sh.maxAnisotropy > 1.0f) {
      const f32 wanted = anisotropic ? static_cast<f32>(std::max<u32>(t[PLtssMaxAnisotropy], 1)) : 1.0f;
      glSamplerParameterf(sampler, kMaxAnisotropy, std::min(wanted, sh.maxAnisotropy));
    }
    glSamplerParameterf(sampler, GL_TEXTURE_LOD_BIAS, 0.0f);
    glBindSampler(stage, sampler);
  }

  // The pipeline the stage and render states ask for.
  PLglPipeline pipeline() const {
    // The first disabled stage ends the count, whatever later stages hold. The pipeline has only
    // what needs a program of its own; operations, arguments and colours go in as uniforms.
    PLglPipeline p;
    while (p.stages < static_cast<i32>(PLstageCount) && stages_[p.stages][PLtssColorOp] != PLtopDisable) ++p.stages;
    p.flatShade = states_[PLrsShadeMode] == PLshadeFlat;
    p.specular = states_[PLrsSpecularEnable] != 0;
    p.fog = states_[PLrsFogEnable] != 0;
    // 0 stands for no alpha test, which keeps it apart from the comparison numbers 1 to 8.
    p.alphaTest = states_[PLrsAlphaTestEnable] ? static_cast<i32>(states_[PLrsAlphaFunc]) : 0;
    return p;
  }

  bool applyStates(Shared& sh) {
    const PLglProgram* p = programFor(sh, pipeline());
    if (p == nullptr) return false;
    glUseProgram(p->program);
    glUniform2f(p->targetSize, static_cast<f32>(width_), static_cast<f32>(height_));
    // Three values for each of the two stages, handed over as two ivec3: stage 1 has its operation
    // at 3 and its arguments at 4 and 5.
    GLint colour[6], alpha[6];
    for (u32 s = 0; s < PLstageCount; ++s) {
      const auto& t = stages_[s];
      colour[3 * s] = static_cast<GLint>(t[PLtssColorOp]);
      colour[3 * s + 1] = static_cast<GLint>(t[PLtssColorArg1]);
      colour[3 * s + 2] = static_cast<GLint>(t[PLtssColorArg2]);
      alpha[3 * s] = static_cast<GLint>(t[PLtssAlphaOp]);
      alpha[3 * s + 1] = static_cast<GLint>(t[PLtssAlphaArg1]);
      alpha[3 * s + 2] = static_cast<GLint>(t[PLtssAlphaArg2]);
      glActiveTexture(GL_TEXTURE0 + s);
      // A stage without a texture, or whose texture yields no GL name, gets the white one and is
      // treated as having one level.
      const GLuint name = textures_[s] ? PLglTextureOf(textures_[s]) : 0;
      glBindTexture(GL_TEXTURE_2D, name ? name : sh.white);
      applySampler(sh, s, name ? PLglTextureLevels(textures_[s]) : 1);
    }
    // Back to unit 0, since later glBindTexture calls, as in prepareTarget(), do not choose a unit
    // themselves.
    glActiveTexture(GL_TEXTURE0);
    glUniform3iv(p->colourOp, 2, colour);
    glUniform3iv(p->alphaOp, 2, alpha);
    const u32 fog = states_[PLrsFogColor];
    glUniform3f(p->fogColour, ((fog >> 16) & 0xFF) / 255.0f, ((fog >> 8) & 0xFF) / 255.0f, (fog & 0xFF) / 255.0f);
    // A reference of 128 becomes 0.5.
    glUniform1f(p->alphaRef, static_cast<f32>(states_[PLrsAlphaRef]) / 256.0f);

    if (states_[PLrsAlphaBlendEnable]) {
      glEnable(GL_BLEND);
      glBlendFunc(blendFactor(states_[PLrsSrcBlend]), blendFactor(states_[PLrsDestBlend]));
    } else {
      glDisable(GL_BLEND);
    }
    // With the depth test disabled GL writes no depth either, so the mask matters only in the
    // first branch.
    const bool zOn = depth_ && states_[PLrsZEnable] != 0;
    if (zOn) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(compareFunction(states_[PLrsZFunc]));
      glDepthMask(states_[PLrsZWriteEnable] ? GL_TRUE : GL_FALSE);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    // Row 0 of the framebuffer is the screen's top, so GL sees every
    // triangle mirrored: a clockwise one on the screen is counter-clockwise
    // (GL's front) here.
    const u32 cull = states_[PLrsCullMode];
    // Any cull mode but these two draws both sides.
    if (cull == PLcullClockwise || cull == 3) {
      glEnable(GL_CULL_FACE);
      glFrontFace(GL_CCW);
      glCullFace(cull == PLcullClockwise ? GL_FRONT : GL_BACK);
    } else {
      glDisable(GL_CULL_FACE);
    }
    glPolygonMode(GL_FRONT_AND_BACK, states_[PLrsFillMode] == PLfillWireframe ? GL_LINE : GL_FILL);
    glEnable(GL_DEPTH_CLAMP);  // transformed vertices are not clipped by their depth
    // Direct3D takes a flat-shaded triangle's colour from its first vertex, while GL by default
    // takes it from the last.
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return true;
  }

  PLddResult draw(u32 type, u32 fvf, const void* vertices, u32 count, const u16* indices, u32 indexCount) {
    const VertexLayout l = layoutOf(fvf);
    if (!l.usable || vertices == nullptr) return PLddInvalidArgument;
    // Nothing to draw is a success, and returning here avoids an upload and a change of sync_.
    if (count == 0 || (indices && indexCount == 0)) return PLddOk;
    // Comes before shared(), as it also makes the context current.
    if (!prepareTarget()) return PLddSurfaceLost;
    Shared& sh = shared();
    if (!sh.ready) return PLddFailed;
    // Every time: cheap, and a texture's memory may have been written since.
    if (!applyStates(sh)) return PLddFailed;
    // Bound before the index buffer, because GL records the index buffer binding in the vertex
    // array object.
    glBindVertexArray(sh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, sh.vertexBuffer);
    // Fresh storage for each drawing: four vertices of stride 32 make 128 bytes. The driver can
    // leave the old storage to drawings still under way.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_t{count} * l.stride), vertices, GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(l.stride);
    // With a buffer bound GL reads this pointer as a byte offset into it.
    auto at = [](i32 offset) { return reinterpret_cast<const void*>(static_cast<uintptr_t>(offset)); };
    glEnableVertexAttribArray(PLglAttribPosition);
    glVertexAttribPointer(PLglAttribPosition, 4, GL_FLOAT, GL_FALSE, stride, at(0));
    if (l.diffuse >= 0) {
      glEnableVertexAttribArray(PLglAttribDiffuse);
      // A colour 0xAARRGGBB lies in memory as blue, green, red, alpha. GL_BGRA puts the bytes in
      // order, and GL_TRUE scales 0 to 255 down to 0 to 1.
      glVertexAttribPointer(PLglAttribDiffuse, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(l.diffuse));
    } else {
      // The vertex array object remembers enabled attributes, so one left on by an earlier format
      // would read past this one's parts. White stands in for the missing diffuse colour.
      glDisableVertexAttribArray(PLglAttribDiffuse);
      glVertexAttrib4f(PLglAttribDiffuse, 1, 1, 1, 1);
    }
    if (l.specular >= 0) {
      glEnableVertexAttribArray(PLglAttribSpecular);
      glVertexAttribPointer(PLglAttribSpecular, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(l.specular));
    } else {
      glDisableVertexAttribArray(PLglAttribSpecular);
      // Black adds nothing when the specular colour is added.
      glVertexAttrib4f(PLglAttribSpecular, 0, 0, 0, 1);
    }
    if (l.texCoord >= 0) {
      glEnableVertexAttribArray(PLglAttribTexCoord);
      glVertexAttribPointer(PLglAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, at(l.texCoord));
    } else {
      glDisableVertexAttribArray(PLglAttribTexCoord);
      glVertexAttrib2f(PLglAttribTexCoord, 0, 0);
    }
    if (indices) {
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, sh.indexBuffer);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(size_t{indexCount} * 2), indices, GL_STREAM_DRAW);
      // The null is offset 0 in the index buffer just filled, not a missing array.
      glDrawElements(primitiveMode(type), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT, nullptr);
    } else {
      glDrawArrays(primitiveMode(type), 0, static_cast<GLsizei>(count));
    }
    // From here the surface's memory is out of date until pull() copies the result back.
    sync_ = Sync::glNewer;
    return PLddOk;
  }

  // Holds a counted reference until gone() clears it, so code must allow for null.
  PLsurface* target_;
  PLsurface* z_;
  u32 width_ = 0;
  u32 height_ = 0;
  ReadFormat read_{};
  GLuint framebuffer_ = 0;
  GLuint colour_ = 0;
  GLuint depth_ = 0;
  bool complete_ = false;
  Sync sync_ = Sync::inStep;
  std::array<u32, PLrenderStateCount> states_{};
  std::array<std::array<u32, PLstageStateCount>, PLstageCount> stages_{};
  PLsurface* textures_[PLstageCount] = {};
  PLviewport viewport_{};
  // Not counted: the pointer is valid only because the surface reports its end through gone().
  PLsurface* shown_ = nullptr;
  Shown shownAt_ = Shown::inMemory;
  GLuint shownFramebuffer_ = 0;
  GLuint shownColour_ = 0;
};

}  // namespace

u32 PLd3dReadBacks() { return g_readBacks; }

const PLguid PLd3dHalDevice = {0x4B4E4C46, 0x4744, 0x4C31, {0x80, 0x33, 0x44, 0x37, 0x4F, 0x47, 0x4C, 0x00}};

// The result pointer is written before any check, so it must not be null; after every failure the
// caller finds null in it.
PLddResult PLd3dCreateDevice(const PLguid& device, PLsurface* renderTarget, PLsurface* zSurface, PLd3dDevice** out) {
  *out = nullptr;
  if (!(device == PLd3dHalDevice) || renderTarget == nullptr) return PLddInvalidArgument;
  if (renderTarget->isLost()) return PLddSurfaceLost;
  // The order matters: shared() makes GL calls and needs the context that PLglMakeCurrent()
  // provides.
  if (!PLglMakeCurrent() || !shared().ready) return PLddFailed;
  auto* d = new GlDevice(renderTarget, zSurface);
  if (!d->complete()) {
    // The destructor detaches the backing and gives back the references the constructor took, so
    // the surfaces are left as they were.
    delete d;
    return PLddFailed;
  }
  *out = d;
  return PLddOk;
}
