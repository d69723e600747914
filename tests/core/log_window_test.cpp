#include "core/log_window.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every recorded offset lies just past a line break, and every break has one.
void ExpectOffsetsMatch(const LogWindow& log) {
  const std::string& text = log.Text();
  size_t next = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ASSERT_LT(next, log.LineOffsets().size());
    EXPECT_EQ(log.LineOffsets()[next++], i + 1);
  }
  EXPECT_EQ(next, log.LineOffsets().size());
}

// A stream of reports far past the cap: the log keeps the newest whole lines.
TEST(LogWindow, KeepsTheMostRecentWholeLinesUnderItsCap) {
  LogWindow log;
  std::string last;
  for (int i = 0; i < 200000; ++i) {
    last = "Bad.txt, line " + std::to_string(i) + ": \"m_Mass\" expects a number, found \"x\"\n";
    log.Append(last);
    ASSERT_LE(log.Text().size(), LogWindow::kMaxBytes);
  }
  EXPECT_GT(log.Text().size(), LogWindow::kMaxBytes / 2);
  EXPECT_EQ(log.Text().compare(0, 15, "Bad.txt, line 1"), 0);  // starts at a line's beginning
  EXPECT_EQ(log.Text().compare(log.Text().size() - last.size(), last.size(), last), 0);
  EXPECT_EQ(log.Text().find("line 0:"), std::string::npos);
  ExpectOffsetsMatch(log);
}

// One message longer than the cap keeps its end; the frame's handlers append
// messages without a line break, which count the same.
TEST(LogWindow, AnOversizedMessageKeepsItsTail) {
  LogWindow log;
  log.Append("first\n");
  log.Append(std::string(LogWindow::kMaxBytes, 'a') + "tail");
  EXPECT_LE(log.Text().size(), LogWindow::kMaxBytes);
  EXPECT_EQ(log.Text().substr(log.Text().size() - 5), "atail");
  EXPECT_EQ(log.Text().find("first"), std::string::npos);
  EXPECT_TRUE(log.LineOffsets().empty());
  log.Append("\nnext\n");
  ExpectOffsetsMatch(log);
}

}  // namespace
