// The SDL platform's message box on a real display (the Xvfb of
// tools/test.sh): the box is open in a process of its own, a quit signal that
// arrives meanwhile closes it, and the quit is the next event of the pump.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"

namespace {

// The processes this process's main thread started and that still exist.
std::vector<pid_t> Children() {
  std::ifstream in("/proc/self/task/" + std::to_string(getpid()) + "/children");
  std::vector<pid_t> children;
  for (pid_t pid; in >> pid;) children.push_back(pid);
  return children;
}

TEST(SdlMessageBox, AQuitSignalClosesTheOpenBoxAndIsTheNextEvent) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display: this test runs under tools/test.sh";
  ASSERT_TRUE(Children().empty());
  std::unique_ptr<platform::Platform> p = platform::MakeSdlPlatform();
  platform::WindowDesc desc;
  desc.width = 320;
  desc.height = 200;
  desc.openGL = false;
  std::string error;
  ASSERT_TRUE(p->CreateMainWindow(desc, error)) << error;

  std::atomic<pid_t> box{0};
  std::thread outside([&] {
    // Once the box's process is up (and has had time to show its window),
    // the signal comes as a kill from outside would.
    for (int i = 0; i < 1000 && box == 0; ++i) {
      const std::vector<pid_t> children = Children();
      if (!children.empty()) box = children[0];
      else usleep(10000);
    }
    usleep(500000);
    kill(getpid(), SIGTERM);
  });
  p->MessageBox("Marrowin", "A quit request closes this box");
  outside.join();
  EXPECT_NE(box.load(), 0);        // the box was open in a process of its own
  EXPECT_TRUE(Children().empty());  // and is gone, reaped
  platform::Event event;
  ASSERT_TRUE(p->PollEvent(event));
  EXPECT_EQ(event.type, platform::Event::Type::Quit);
  // While the request is there a box does not wait at all.
  ASSERT_EQ(raise(SIGTERM), 0);
  p->MessageBox("Marrowin", "never waits");
  EXPECT_TRUE(Children().empty());
  ASSERT_TRUE(p->PollEvent(event));
  EXPECT_EQ(event.type, platform::Event::Type::Quit);
}

}  // namespace

// SDL and the X libraries keep allocations for the life of the process.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
