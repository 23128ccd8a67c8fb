// The text form of sprites of the second kind: layers, markers, key tracks
// with their channels and parameters, read by our writer and read back
// through the entry's views; what is inconsistent is refused by line.

#include <gtest/gtest.h>

#include <string>

#include "graphics/entries/sprite_v2.h"
#include "tools/bitpack/entry_kinds.h"
#include "tools/bitpack/layered_sprite.h"

namespace {

// Feeds short sprite texts to the parsers and looks at what comes out. This text goes the whole
// way: parsed to a LayeredSprite, packed to bytes, and read again through ZXspriteV2 and its
// layer, track and motion views, so the packing and the views must agree on the layout. The
// refusal table stops at the parser and compares the exact message, line number included. The last
// test covers a sprite of the first kind and checks the parsed parts directly, without packing
// them.
const char* kText = R"(# a figure with a head and a check point
duration 2
box -1 -2 -1 1 0 1
param 0xD00D
layer object=0x9001
track translate:x rotate:y@0
key 0 linear 0 0
key 1 cubic 1 0.5 tangents=0.5,0.5,0.5,0.5
key 2 hold 2 1
layer object=0x9002 parent=0 kind=3 billboard
marker checkpoint 4 parent=1
track translate:y
key 0 hold -1
marker move
sequence 0x55 0 1.5 loop
shot 0.5
event 0.25 7 volume=-300 silent
texrange 2 4 forward
)";

TEST(LayeredSpriteText, ReadsLayersTracksAndMarkers) {
  bitpack::LayeredSprite s;
  std::string error;
  ASSERT_TRUE(bitpack::parseLayeredSprite(kText, s, error)) << error;
  const bitpack::Bytes data = bitpack::layeredSpriteData(s);
  const ZXspriteV2 v(ZXentryView(data.data(), static_cast<u32>(data.size())));
  EXPECT_EQ(v.duration(), 2.0f);
  EXPECT_EQ(v.boxMin(1), -2.0f);
  EXPECT_EQ(v.paramCount(), 1u);
  EXPECT_EQ(v.paramId(0), 0xD00Du);
  // Markers are layers too and are counted in the order of the text: two with an object, then the
  // check point and the move marker.
  ASSERT_EQ(v.layerCount(), 4u);
  const ZXsprLayer body = v.layer(0), head = v.layer(1), check = v.layer(2), move = v.layer(3);
  EXPECT_EQ(body.objectId(), 0x9001u);
  EXPECT_EQ(body.parent(), -1);
  // A parent is given by the position of its layer, so parent=0 means the body.
  EXPECT_EQ(head.parent(), 0);
  EXPECT_EQ(head.kind(), 3u);  // kind 3 holds the billboard bit
  EXPECT_EQ(check.objectId(), 0u);
  EXPECT_EQ(check.markerKind(), 1u);
  EXPECT_EQ(check.markerId(), 4u);
  EXPECT_EQ(move.markerKind(), 0u);
  EXPECT_EQ(move.markerId(), 0u);
  ASSERT_EQ(body.trackCount(), 1u);
  const ZXposeTrack t = body.track(0);
  ASSERT_EQ(t.keyCount(), 3u);
  ASSERT_EQ(t.valuesPerKey(), 2u);
  EXPECT_EQ(t.channel(1).kind, 1u);
  EXPECT_EQ(t.channel(1).axis, 1u);
  // "@0" ties the channel to the first param line; a channel without "@" reads -1.
  EXPECT_EQ(t.channel(1).parameterSlot, 0);
  EXPECT_EQ(t.channel(0).parameterSlot, -1);
  EXPECT_EQ(t.key(1).mode(), 0u);  // cubic
  EXPECT_EQ(t.key(2).mode(), ZXkeyHold);
  EXPECT_EQ(t.key(0).mode(), ZXkeyLinear);
  EXPECT_EQ(t.key(1).value(1), 0.5f);
  // A cubic key has two tangents per channel, so two channels need four and index 3 is the last.
  // The linear key has none, which its offset 0 shows.
  EXPECT_EQ(t.key(1).tangent(3), 0.5f);
  EXPECT_EQ(t.key(0).tangentsAt(), 0u);
  const ZXsprMotion m = v.motion();
  EXPECT_EQ(m.sequenceCount, 1u);
  EXPECT_EQ(m.sequence(0).flags, ZXsequenceLoops);
  EXPECT_EQ(m.event(0).flags, ZXeventSilent);
  EXPECT_EQ(m.event(0).volume, -300.0f);
  // A texrange goes by its own number, 2 here, and not by its order in the text.
  EXPECT_EQ(v.texAnim(2).frameCount, 4u);
  EXPECT_EQ(v.texAnim(2).flags, ZXtexAnimForward);
}

TEST(LayeredSpriteText, RefusesWhatIsInconsistent) {
  // Lines count from 1. The slot in scale:z@0 would be valid after a param line; with none given
  // it is refused.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"track translate:x\n", "line 1: track outside a layer"},
      {"layer object=1\ntrack translate:w\n", "line 2: channel 'translate:w' is not KIND:AXIS[@SLOT]"},
      {"layer object=1\ntrack scale:z@0\n", "line 2: channel 'scale:z@0': its parameter slot is not defined"},
      {"layer object=1\ntrack translate:x\nkey 0 linear 1 2\n", "line 3: a key needs one value per channel"},
      {"layer object=1\ntrack translate:x\nkey 1 linear 1\nkey 0 linear 1\n", "line 4: keys go in time order"},
      {"layer object=1\ntrack translate:x\nkey 0 smooth 1\n", "line 3: a key's mode is hold, linear or cubic"},
      {"layer object=1 parent=0\n", "line 1: a layer's parent must come before it"},
      {"layer kind=2\n", "line 1: a layer needs object=ID (markers draw nothing)"},
      {"marker elsewhere 3\n", "line 1: marker needs: checkpoint|first|second ID, or move"},
      {"picture 0\n", "line 1: 'picture' belongs to sprites of the first kind"},
  };
  for (const Case& c : cases) {
    bitpack::LayeredSprite s;
    std::string error;
    EXPECT_FALSE(bitpack::parseLayeredSprite(c.text, s, error)) << c.text;
    // The message is compared whole, so a changed wording or a line number that is off by one
    // fails as well.
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace

namespace {

TEST(SpriteText, TheMoveMarkerCarriesItsOps) {
  bitpack::Sprite s;
  std::string error;
  ASSERT_TRUE(bitpack::parseSprite("picture 0\nmarker move tx=2 tz=-1\n", s, error)) << error;
  ASSERT_EQ(s.pictures[0].parts.size(), 1u);
  const bitpack::SpritePart& p = s.pictures[0].parts[0];
  // 255 takes the place of an object number in a marker. Move has kind 0 and id 0, and its tx and
  // tz values become two ops.
  EXPECT_EQ(p.object, 255);
  EXPECT_EQ(p.uvSetOrKind, 0);
  EXPECT_EQ(p.frameOrId, 0);
  EXPECT_EQ(p.ops.size(), 2u);
}

}  // namespace
