// The Direct3D 7 back end's driver registration: the rules over described
// devices, and the real enumeration of this machine's OpenGL device.

#include <gtest/gtest.h>

#include "graphics/d3d7/dx7_backend.h"
#include "graphics/d3d7/dx7_enumerate.h"
#include "platform/video/pixel_formats.h"
#include "tests/support/temp_folder.h"

namespace {

// Feeds made-up device descriptions straight to the registration callbacks and checks which driver
// records result. An adapter context carries the names, memory figures and flags that the callback
// combines with each device, and tests change it between calls. The driver table is shared, so it
// is emptied around each test and record indices start at 0. The last test runs the real
// enumeration instead and expects this machine's device in the first record.
constexpr u32 kMiB = 1u << 20;

// A HAL device of a board with 16-bit rendering only, largest texture 256
// and no deep z-buffer.
PLd3dDeviceDesc boardDevice() {
  PLd3dDeviceDesc d = {};
  d.triangleCaps.textureFilterCaps = PLfilterLinear | PLfilterMipNearest;
  d.triangleCaps.textureCaps = PLtextureAlpha;
  d.renderBitDepths = ZXdepth16;
  d.zBufferBitDepths = ZXdepth16;
  d.maxTextureWidth = d.maxTextureHeight = 256;
  // This identifier marks the device as hardware; replacing it is enough to have the device
  // refused under flags 1.
  d.deviceGuid = PLd3dHalDevice;
  return d;
}

class Dx7EnumerateTest : public testing::Test {
 protected:
  void SetUp() override {
    ZXrenderDriversFree();
    ZXddCreate(&dd, nullptr, 0, nullptr, 7);
    context.description = "Board";
    context.driverName = "board";
    context.dd = &dd;
    context.flags = 1;
  }
  void TearDown() override {
    ZXddRelease(&dd);
    ZXrenderDriversFree();
  }
  // A refused device leaves the count unchanged and gives null. Otherwise the old count is the
  // index of the new record.
  ZXrenderDriver* add(const PLd3dDeviceDesc& d, const char* description = "Device") {
    const i32 before = ZXrenderDriverCount();
    ZXdx7AddDevice(description, "hal", d, &context);
    return ZXrenderDriverCount() > before ? ZXrenderGetDriver(before) : nullptr;
  }
  ZXcomHolder dd = {nullptr, 0};
  ZXdx7AdapterContext context;
};

}  // namespace

TEST_F(Dx7EnumerateTest, BoardsOfThe3dfxKindGetTheirTextureMemory) {
  struct Case {
    u32 raw;
    u32 expected;
    const char* trace;
  } cases[] = {
      {8 * kMiB, 4 * kMiB, "$$$ DX7 enum: 3dfx detected (8M)\n"},
      {12 * kMiB, 4 * kMiB, "$$$ DX7 enum: 3dfx detected (12M)\n"},
      {10 * kMiB, 10 * kMiB, "$$$ unknown memory configuration\n"},
      {16 * kMiB, 16 * kMiB + 1, nullptr},  // outside the range: the total with the desktop
  };
  for (const Case& c : cases) {
    // Each case starts with an empty table and its own trace, so messages of an earlier case
    // cannot satisfy a later one.
    ZXrenderDriversFree();
    kftest::TraceCapture trace;
    context.rawVideoMemory = c.raw;
    // One byte more than the raw figure, so the result shows which of the two was used: 10 MiB
    // keeps the raw one, 16 MiB takes this one.
    context.videoMemory = c.raw + 1;
    ZXrenderDriver* r = add(boardDevice());
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->videoMemory, c.expected) << c.raw;
    if (c.trace) EXPECT_TRUE(trace.has(c.trace)) << c.trace;
    else EXPECT_TRUE(trace.lines().empty());
  }
}

TEST_F(Dx7EnumerateTest, DeviceRules) {
  PLd3dDeviceDesc small = boardDevice();
  small.maxTextureHeight = 128;
  ZXrenderDriver* r = add(small);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->maxTextureSide, 256) << "raised to 256";
  EXPECT_STREQ(r->name, "Board (DirectX7)") << "no identifier, not the display driver: the adapter";
  EXPECT_STREQ(r->id, "board/hal");
  EXPECT_EQ(r->hardware, 1);
  EXPECT_EQ(r->direct3D7, 1);
  EXPECT_EQ(r->bilinear, 1);
  EXPECT_EQ(r->mipmapping, 1);
  EXPECT_EQ(r->textureAlpha, 1);
  EXPECT_EQ(r->entries.present, ZXdx7Present);

  PLd3dDeviceDesc emulated = boardDevice();
  emulated.deviceGuid = {1, 2, 3, {4}};
  EXPECT_EQ(add(emulated), nullptr) << "flags 1: hardware devices only";
  // Assigned, not added to the old value: this flag alone lets both the emulated and the hardware
  // device through.
  context.flags = ZXdx7EnumAllDevices;
  ASSERT_NE(add(emulated), nullptr) << "flags 2: others too";
  // Index 1, as the refused attempt before it took up no record.
  EXPECT_EQ(ZXrenderGetDriver(1)->hardware, 0);

  // Starts again from the accepted board, so the refusal can only come from the one changed field.
  PLd3dDeviceDesc noFilter = boardDevice();
  noFilter.triangleCaps.textureFilterCaps = 0;
  EXPECT_EQ(add(noFilter), nullptr);
  PLd3dDeviceDesc noDepth = boardDevice();
  noDepth.renderBitDepths = 0x800;
  EXPECT_EQ(add(noDepth), nullptr);
  // The small board and the emulated device; none of the refused ones left a record.
  EXPECT_EQ(ZXrenderDriverCount(), 2);
}

TEST_F(Dx7EnumerateTest, NamesComeFromTheIdentifierAndAreCutToTheirBuffers) {
  context.identifier = std::string(600, 'g');  // a very long renderer text
  ZXrenderDriver* r = add(boardDevice());
  ASSERT_NE(r, nullptr);
  // 255 characters and the terminating zero fill the name's buffer.
  EXPECT_EQ(std::string(r->name), std::string(255, 'g'));
  context.identifier.clear();
  // With no identifier and this driver name, the device's description supplies the name; with
  // "board" above, it was the adapter's.
  context.driverName = "display";
  r = add(boardDevice(), "The device");
  EXPECT_STREQ(r->name, "The device (DirectX7)");
  context.driverName = std::string(300, 'd');
  r = add(boardDevice());
  // The 300 characters of the driver name alone overrun the id, so it ends at 127 and the device
  // part is lost.
  EXPECT_EQ(std::string(r->id).size(), 127u);
}

TEST_F(Dx7EnumerateTest, ModesMergeDepthsAndKeepTheirOrder) {
  // A bare record that is never registered: the mode callback needs only its render depths and its
  // list.
  ZXrenderDriver r = {};
  r.renderDepths = ZXdepth16 | ZXdepth32;
  auto mode = [&](u32 w, u32 h, PLpixelFormat f) {
    PLsurfaceDesc d = {};
    d.flags = PLsdWidth | PLsdHeight | PLsdPixelFormat;
    d.width = w, d.height = h, d.format = f;
    // True is expected even for a mode that is ignored, since false would end the enumeration
    // before the remaining modes.
    EXPECT_TRUE(ZXdx7ModeCallback(&d, &r));
  };
  mode(800, 600, PLformat565());
  mode(640, 480, PLformat565());
  mode(640, 480, PLformatXrgb32());
  mode(640, 480, PLformatRgb24());     // not rendered: ignored
  mode(320, 200, PLformatPalette8());  // not RGB
  ASSERT_EQ(r.modes.size(), 2u);
  // The larger size stays first because it was reported first; the list is not sorted here.
  EXPECT_EQ(r.modes[0].width, 800u);
  // Two bits in one entry: the 16-bit and 32-bit reports of 640 x 480 were merged, and the 24-bit
  // one added nothing.
  EXPECT_EQ(r.modes[1].depthFlags, 0x500u);
}

TEST_F(Dx7EnumerateTest, TenRecordsEndTheDeviceEnumeration) {
  for (int i = 0; i < ZXrenderDriverMax; ++i) ASSERT_NE(add(boardDevice()), nullptr);
  // Called directly because the helper drops the return value, and here false is the signal to
  // stop enumerating. The full table must also stay as it is.
  EXPECT_FALSE(ZXdx7AddDevice("Device", "hal", boardDevice(), &context));
  EXPECT_EQ(ZXrenderDriverCount(), ZXrenderDriverMax);
}

TEST_F(Dx7EnumerateTest, ThisMachinesOpenGlDeviceIsRegistered) {
  ASSERT_TRUE(ZXdx7Enumerate(1));
  const ZXrenderDriver* r = ZXrenderGetDriver(0);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->hardware, 1);
  // An exact match, so a missing depth fails the test just as an extra one does.
  EXPECT_EQ(r->renderDepths, ZXdepth16 | ZXdepth24 | ZXdepth32);
  EXPECT_GE(r->maxTextureSide, 1024);
  EXPECT_EQ(r->deepZBuffer, 1);
  EXPECT_EQ(r->vertexFog, 1);
  EXPECT_EQ(r->specular, 1);
  EXPECT_NE(std::string(r->name).find(" (DirectX7)"), std::string::npos) << r->name;
  EXPECT_STREQ(r->id, "display/OpenGL HAL");
  ASSERT_FALSE(r->modes.empty());
  EXPECT_EQ(r->modes[0].width, 640u);
  EXPECT_EQ(r->modes[0].depthFlags, ZXdepth16 | ZXdepth24 | ZXdepth32);
}
