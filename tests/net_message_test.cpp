// Receivers of class netevent, the catch-all receiver, and the message
// buffer with its encodings, bounds and sends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/net/net_message.h"
#include "engine/net/netevent.h"
#include "engine/script/names.h"
#include "tests/support/net_engine.h"

namespace {

// Adds no fields, so an object of it is a plain netevent whose receive operation alone is replaced
// by the test's.
struct probe_receiver : netevent {};

struct Call {
  ZS_object* receiver;
  u32 sender;
  i32 type;
};
// Kept global, as is g_read, because the receive operation is a plain function given as a template
// argument and cannot capture a test's locals.
std::vector<Call> g_calls;
std::function<void(ZS_object*)> g_read;  // what the receive operation reads

// Runs inside the dispatch, so whatever g_read fetches through the object comes from the message
// being delivered. The call is recorded even when g_read is empty.
void probe_receive(probe_receiver* self, u32 sender, i32 type) {
  g_calls.push_back({self, sender, type});
  if (g_read) g_read(self);
}

const ZS_class& probe_receiver_class() {
  // Built on first use, so the parent class exists before it. Only the receive slot is listed; the
  // getters and unregister that the tests call come from netevent.
  static const ZS_class cls("net_message_test_probe", sizeof(probe_receiver), 1, &netevent_class(),
                            {{netevent_slotReceive, ZS_fn<probe_receive>()}});
  return cls;
}

ZS_object* makeReceiver(i32 type) {
  ZS_object* obj = ZS_obj_create(probe_receiver_class());
  return ZS_slotAs<netevent_initFn>(obj, ZS_slotInit)(obj, type, 100);
}

// A script string field of the given capacity.
struct ZsString {
  explicit ZsString(u8 capacity, const std::string& text = "") {
    // The storage has the largest capacity; the narrower one is set after init and before the
    // text, so that ZS_str_set works with the capacity under test.
    field.init();
    field.capacity = capacity;
    ZS_str_set(field, text.data(), text.size());
  }
  std::string text() const { return std::string(field.text, field.length); }
  ZS_stringOf<ZS_strMaxCapacity> field;
};

// Each getter takes the next field of the current message, so the order of the calls must follow
// the order in which the fields were put.
i32 getFixed(ZS_object* o) {
  i32 v = 0;
  ZS_slotAs<netevent_getFixedFn>(o, netevent_slotGetFixed)(o, &v);
  return v;
}
i32 getFlag(ZS_object* o) {
  i32 v = 0;
  ZS_slotAs<netevent_getFlagFn>(o, netevent_slotGetFlag)(o, &v);
  return v;
}
f32 getFloat(ZS_object* o) {
  f32 v = 0;
  ZS_slotAs<netevent_getFloatFn>(o, netevent_slotGetFloat)(o, &v);
  return v;
}
std::string getString(ZS_object* o, u8 capacity) {
  ZsString s(capacity);
  ZS_slotAs<netevent_getStringFn>(o, netevent_slotGetString)(o, s.field);
  return s.text();
}

class NetMessage : public NetEngineTest {
 protected:
  void SetUp() override {
    NetEngineTest::SetUp();
    g_calls.clear();
    // A lambda left by an earlier test would refer to locals that no longer exist.
    g_read = nullptr;
    ZXnetSetHandler(ZXnetTypeCatchAll, ZS_netevent_dispatch);
  }
  void TearDown() override {
    // Objects go while the engine is still up, because destroying a receiver also unregisters it.
    ZS_obj_delete_all();
    NetEngineTest::TearDown();
  }
  // What the message buffer holds now, as a received message.
  static std::vector<u8> built() {
    const CNetMessageBuffer& m = ZXnetMessage();
    // The cursor marks the end of the bytes written so far. They are copied, so a test can append
    // to them without touching the buffer.
    return std::vector<u8>(m.data(), m.data() + m.cursor());
  }
};

TEST(NetEventClass, ARootClassWithElevenOperations) {
  const ZS_class& cls = netevent_class();
  EXPECT_EQ(cls.id(), ZXnameHash("netevent"));
  EXPECT_EQ(cls.head().runLevel, 1u);
  EXPECT_EQ(cls.head().ancestors->count, 0u);
  EXPECT_EQ(cls.slotCount(), netevent_slotCount);
  ZS_object* obj = ZS_obj_create(cls);
  auto lookup = ZS_slotAs<i32(u32)>(obj, ZS_slotLookupState);
  EXPECT_EQ(lookup(ZS_mainStateId), ZS_slotMain);
  EXPECT_EQ(lookup(0x12345678), -1);
  ZS_obj_delete(obj);
}

TEST_F(NetMessage, ReceiversByTypeAndTheCatchAll) {
  ZS_object* seven = makeReceiver(7);
  ZS_object* all = makeReceiver(255);
  EXPECT_EQ(ZXnetReceiverGet(7), seven);
  u8 none = 0;
  ZS_netevent_dispatch(11, 7, 0, &none);
  ZS_obj_delete(seven);  // destroy unregisters
  EXPECT_EQ(ZXnetReceiverGet(7), nullptr);
  ZS_netevent_dispatch(12, 7, 0, &none);
  ASSERT_EQ(g_calls.size(), 2u);
  // Only the address is compared: the object was deleted above and must not be dereferenced.
  EXPECT_EQ(g_calls[0].receiver, seven);
  EXPECT_EQ(g_calls[0].sender, 11u);
  EXPECT_EQ(g_calls[1].receiver, all);
  // The catch-all receiver, registered as 255, is told the message's own type.
  EXPECT_EQ(g_calls[1].type, 7);

  // A second receiver of a type replaces the first; unregistering either empties it.
  ZS_object* first = makeReceiver(5);
  ZS_object* second = makeReceiver(5);
  EXPECT_EQ(ZXnetReceiverGet(5), second);
  ZS_slotAs<netevent_unregisterFn>(first, netevent_slotUnregister)(first);
  EXPECT_EQ(ZXnetReceiverGet(5), nullptr);

  // Without any receiver a message is dropped.
  ZS_obj_delete(all);
  g_calls.clear();
  ZS_netevent_dispatch(13, 9, 0, &none);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(NetMessage, ValueEncodings) {
  ZsString twenty(20, "abcdefghijklmnopqrst");
  ZXnetMsgBegin(0, 3);
  ZXnetPutString(twenty.field);
  ZXnetPutInt(-7);
  ZXnetPutFloat(2.5f);
  std::vector<u8> m = built();
  m.push_back(0xFF);  // a flag byte
  ASSERT_EQ(m.size(), 21u + 4 + 4 + 1);
  // Twenty characters fill bytes 0 to 19, so the closing NUL is byte 20 and the integer starts at
  // 21.
  EXPECT_EQ(m[20], 0);

  makeReceiver(3);
  std::string text;
  i32 fixed = 0, flag = 0;
  f32 real = 0;
  g_read = [&](ZS_object* o) {
    text = getString(o, 12);
    fixed = getFixed(o);
    real = getFloat(o);
    flag = getFlag(o);
  };
  // Dispatch calls g_read before it returns, so the locals captured by reference are filled in for
  // the checks below.
  ZS_netevent_dispatch(1, 3, static_cast<i32>(m.size()), m.data());
  EXPECT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(text, "abcdefghijkl");  // cut to the capacity, the next field after the 21st byte
  EXPECT_EQ(fixed, -7);
  EXPECT_EQ(real, 2.5f);
  EXPECT_EQ(flag, -1);
}

TEST_F(NetMessage, ReadsStopAtTheEndOfTheMessage) {
  makeReceiver(3);
  std::vector<std::string> texts;
  std::vector<i32> values;
  g_read = [&](ZS_object* o) {
    texts.push_back(getString(o, 50));  // no NUL: the text runs to the end
    values.push_back(getFixed(o));
    values.push_back(getFlag(o));
    texts.push_back(getString(o, 50));
  };
  const u8 three[] = {'a', 'b', 'c'};
  // The first string takes all three bytes, so the three reads after it start at the end and give
  // 0, 0 and an empty text.
  ZS_netevent_dispatch(1, 3, 3, three);
  EXPECT_EQ(texts, (std::vector<std::string>{"abc", ""}));
  EXPECT_EQ(values, (std::vector<i32>{0, 0}));

  texts.clear();
  values.clear();
  const u8 cut[] = {1, 2};  // a fixed that is cut short
  ZS_netevent_dispatch(1, 3, 2, cut);
  EXPECT_EQ(values[0], 0);
}

TEST_F(NetMessage, DirectAndStreamMessagesOnTheWire) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  ZXnetMsgBegin(0, 4);
  ZXnetPutInt(0x01020304);
  ZXnetMsgSend();
  auto m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  // The type byte 4 comes first, then the integer with its lowest byte first: 0x01020304 travels
  // as 4, 3, 2, 1.
  EXPECT_EQ(m->data, (std::vector<u8>{4, 4, 3, 2, 1}));
  EXPECT_EQ(ZXnetMessage().pendingType(), ZXnetNone);
  EXPECT_EQ(ZXnetMessage().destination(), ZXnetNone);

  ZsString name(10, "hi");
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(9);
  ZXnetPutString(name.field);
  ZXnetSendMessage();
  m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  // Between the stream's marks 224 and 225 stand the type 9, a two-byte length, low byte first,
  // and the text. The length 3 counts "hi" and its NUL, but not the type.
  EXPECT_EQ(m->data, (std::vector<u8>{224, 9, 3, 0, 'h', 'i', 0, 225}));

  // A message that outgrows the buffer is not sent; in a stream only it is left out.
  ZXnetMsgBegin(0, 4);
  // The loop runs size / 4 + 1 times at four bytes each, which exceeds the buffer whether or not
  // its size divides by four.
  for (u32 i = 0; i <= ZXnetMessageBufferSize / 4; ++i) ZXnetPutInt(1);
  ZXnetMsgSend();
  ZXnetMsgStreamStart(0);
  ZXnetMsgStreamBegin(9);
  for (u32 i = 0; i <= ZXnetMessageBufferSize / 4; ++i) ZXnetPutInt(1);
  ZXnetMsgStreamBegin(8);
  ZXnetPutInt(5);
  ZXnetSendMessage();
  m = peer.until(NetTestIsData(), poll);
  ASSERT_TRUE(m);
  // This is the first data to arrive since the last check, so it also shows that the oversized
  // direct message above never went out.
  EXPECT_EQ(m->data, (std::vector<u8>{224, 8, 4, 0, 5, 0, 0, 0, 225}));
  // Longer than a direct message may be: refused too.
  ZXnetMsgBegin(0, 4);
  // 64 integers make 256 bytes of values, before the type byte is counted.
  for (int i = 0; i < 64; ++i) ZXnetPutInt(i);
  ZXnetMsgSend();
  EXPECT_FALSE(peer.until(NetTestIsData(), poll, 100));
}

TEST_F(NetMessage, AReceivedMessageReachesItsReceiver) {
  NetTestPeer peer;
  engineHostsAndPeerJoins(peer);
  makeReceiver(6);
  i32 value = 0;
  g_read = [&](ZS_object* o) { value = getFixed(o); };
  peer.send(0, {6, 0x2A, 0, 0, 0});
  // The condition uses only globals, and it receives before it looks at g_calls, since receiving
  // is what leads to the dispatch. The assertion guards the indexing below.
  ASSERT_TRUE(NetTestKeepUp(3000, [] { return ZXnetReceive() && !g_calls.empty(); }));
  EXPECT_EQ(g_calls[0].sender, peer.id);
  EXPECT_EQ(g_calls[0].type, 6);
  EXPECT_EQ(value, 42);
}

}  // namespace
