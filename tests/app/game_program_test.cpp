// The game program itself, as this build makes it (with the sanitizers when
// the build has them), started on a copy of the data on the tests' display
// and closed by SIGTERM as a desktop session would close it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/game_fixture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Waits up to `limit` for the child to end; its wait status, or -1.
int WaitFor(pid_t child, std::chrono::seconds limit) {
  const auto end = Clock::now() + limit;
  int status = 0;
  while (Clock::now() < end) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return -1;
}

// A sanitizer run ends 0: the leaks LeakSanitizer finds at exit are only the
// libraries' own, which the suppression file names, and the close path writes
// the backup.
TEST(GameProgram, ClosedBySigtermItWritesTheBackupAndEndsZero) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display: the program's run is tested under tools/test.sh";
  testing_support::DataCopy data;
  const std::string backup = "Resources/Scenes/Backup_Scene.txt";
  std::remove(data.Path(backup).c_str());
  const std::string log = data.Path("game.log");
  // The program finds "Resources" from its own folder: a copy of it lives in
  // the data copy, so the run reads and writes nothing of the repository's.
  const std::string program = data.Path("marrowin");
  std::filesystem::copy_file(MARROWIN_GAME_PROGRAM, program);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || chdir(data.Root().c_str()) != 0) _exit(120);
    dup2(out, 1);
    dup2(out, 2);
    setenv("LSAN_OPTIONS", "suppressions=" MARROWIN_LSAN_SUPPRESSIONS, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(121);
  }
  // Up once the start scene is loaded (the load prints "CLEAR"); then a
  // moment of frames before the close.
  int status = -1;
  const auto end = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < end && data.Read("game.log").find("CLEAR") == std::string::npos) {
    if (waitpid(child, &status, WNOHANG) == child) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (status == -1) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    kill(child, SIGTERM);
    status = WaitFor(child, std::chrono::seconds(60));
  }
  if (status == -1) {
    kill(child, SIGKILL);
    WaitFor(child, std::chrono::seconds(10));
  }
  const std::string output = data.Read("game.log");
  ASSERT_NE(output.find("CLEAR"), std::string::npos) << output;
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << "the program did not end by itself\n" << output;
  EXPECT_EQ(WEXITSTATUS(status), 0) << output;
  EXPECT_EQ(output.find("LeakSanitizer"), std::string::npos) << output;
  EXPECT_TRUE(data.Exists(backup));
}

}  // namespace
