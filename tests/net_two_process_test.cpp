// Two processes find each other on 127.0.0.1, join, exchange a direct
// message and a stream, meet at the barrier, and part.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "engine/net/net_send.h"
#include "engine/net/net_sync.h"
#include "tests/support/net_engine.h"

extern char** environ;

namespace {

using NetTwoProcesses = NetEngineTest;

// Waits for the child's exit code, at most ms; kills it when it is late.
int waitExit(pid_t pid, u32 ms) {
  int status = 0;
  bool done = NetTestKeepUp(ms, [&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!done) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(NetTwoProcesses, FindJoinExchangeAndPart) {
  std::string program = std::string(KF_TEST_PROGRAM_DIR) + "/net_peer_host";
  std::string port = std::to_string(PLnetGetSettings().queryPort);
  char* argv[] = {program.data(), port.data(), nullptr};
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ), 0);
  struct Reaper {
    pid_t pid;
    ~Reaper() {
      if (pid) kill(pid, SIGKILL), waitpid(pid, nullptr, 0);
    }
  } reaper{pid};

  ZXnetAddrAdd("127.0.0.1");
  ASSERT_TRUE(ZXnetClientCreate(0, "Second process", 0));
  ASSERT_TRUE(NetTestKeepUp(5000, [] {
    ZXnetSessionListRefresh();
    return ZXnetSessionName(0) != nullptr;
  }));
  EXPECT_STREQ(ZXnetSessionName(0), "two processes");
  ASSERT_EQ(ZXnetClientStart(0), ZXnetClientJoined);

  ZXnetSetHandler(ZXnetTypeCatchAll, NetRecordHandler);
  auto& got = NetRecordedMessages();
  const u8 ping[] = {'p', 'i', 'n', 'g'};
  ZXnetSend(0, 10, sizeof ping, ping, 1, ZXnetPriorityDefault, 0);
  ASSERT_TRUE(NetTestKeepUp(3000, [&] { return ZXnetReceive() && got.size() >= 2; }));
  EXPECT_EQ(got[0].type, 11);
  EXPECT_EQ(got[0].data, std::vector<u8>(ping, ping + 4));
  EXPECT_EQ(got[1].type, 12);
  ASSERT_EQ(got[1].data.size(), 5000u);
  for (size_t i = 0; i < 5000; ++i) ASSERT_EQ(got[1].data[i], static_cast<u8>(i * 31)) << i;

  // The barrier: both sides send their tokens.
  ZXnetSend(0, 13, 0, nullptr, 1, ZXnetPriorityDefault, 0);
  ZXnetPlayerEnumRefresh();
  EXPECT_TRUE(ZXnetSync());
  // A token that comes after the barrier goes to the catch-all handler.
  EXPECT_TRUE(NetTestKeepUp(3000, [&] { return ZXnetReceive() && got.back().type == 14; }));

  ZXnetStop();
  EXPECT_EQ(waitExit(pid, 5000), 0);
  reaper.pid = 0;
}

}  // namespace
