// The dialogue typewriter without a GL context: line breaking and paging,
// reveal over time, timings, and the "SpriteText:" block.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/globals.h"
#include "core/log_window.h"
#include "core/timer.h"
#include "core/tokeniser.h"
#include "render/sprite_text.h"

namespace fs = std::filesystem;

namespace {

class DialogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("mw_dialogue_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    savedDt_ = GameTime.dt;
    savedWidth_ = WindowConfig.clientWidth;
    GameTime.dt = 1.0f / 60.0f;
    DialogueState = DialogueStateRecord();
  }
  void TearDown() override {
    GameTime.dt = savedDt_;
    WindowConfig.clientWidth = savedWidth_;
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path) << text;
    return path;
  }
  // A loaded renderer over our files, turning pages by gameplay.
  void Load(GAME_ENGINE::FontRenderer& text, const std::string& lines, bool timed = false,
            const std::string& timings = "") {
    text.dialoguePath = Write("d.txt", lines);
    text.timingsPath = timings.empty() ? std::string() : Write("t.txt", timings);
    text.timed = timed;
    text.LoadDialogue();
  }
  void Frames(GAME_ENGINE::FontRenderer& text, int n) {
    for (int i = 0; i < n; ++i) text.Update();
  }

  fs::path dir_;
  float savedDt_ = 0;
  int savedWidth_ = 0;
};

std::string Words(int count, int letters) {
  std::string line;
  for (int i = 0; i < count; ++i) line += (i ? " " : "") + std::string(letters, static_cast<char>('a' + i));
  return line;
}

}  // namespace

TEST_F(DialogueTest, RevealsAtTheSetSpeedAndShowsWholePagesAtZero) {
  GAME_ENGINE::FontRenderer text;
  Load(text, "Alpha Bravo Charly\n");
  text.revealSpeed = 10;
  Frames(text, 33);  // 0.55 s
  EXPECT_EQ(text.visibleText, "Alpha");
  EXPECT_EQ(DialogueState.firstLine, "Alpha Bravo Charly");
  EXPECT_EQ(DialogueState.secondLine, "");
  Frames(text, 120);
  EXPECT_EQ(text.visibleText, "Alpha Bravo Charly");

  GAME_ENGINE::FontRenderer whole;
  Load(whole, "Alpha Bravo Charly\n");
  Frames(whole, 1);
  EXPECT_EQ(whole.visibleText, "Alpha Bravo Charly");
  whole.active = false;  // hidden texts restart their reveal
  Frames(whole, 1);
  EXPECT_EQ(whole.revealClock, 0.0f);
}

TEST_F(DialogueTest, BreaksIntoDisplayLinesAndPages) {
  GAME_ENGINE::FontRenderer text;
  // Ten 9-letter words (99 characters), then three lines of 80-character pages.
  Load(text, Words(10, 9) + "\n" + Words(30, 7) + "\nlast\n");
  Frames(text, 1);
  EXPECT_EQ(DialogueState.firstLine, Words(8, 9));
  EXPECT_EQ(DialogueState.firstLine.size(), 79u);
  EXPECT_EQ(DialogueState.secondLine, "iiiiiiiii jjjjjjjjj");
  EXPECT_EQ(text.visibleText, DialogueState.firstLine + DialogueState.secondLine);

  // The next file line is read once the words run out; a long line goes on
  // over several pages.
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(DialogueState.firstLine.substr(0, 7), "aaaaaaa");
  EXPECT_EQ(DialogueState.firstLine.size(), 79u);  // ten 7-letter words
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(DialogueState.firstLine.substr(0, 7), std::string(7, 'a' + 20));
  EXPECT_TRUE(DialogueState.secondLine.empty());
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(text.visibleText, "last");
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(text.visibleText, "");  // after the file, empty pages

  // Restart from the first line.
  text.reloadRequested = true;
  Frames(text, 1);
  EXPECT_EQ(DialogueState.firstLine, Words(8, 9));
}

TEST_F(DialogueTest, AWordLongerThanALineIsSplitSoPagesNeverStall) {
  GAME_ENGINE::FontRenderer text;
  Load(text, std::string(170, 'x') + " end\nnext\n");
  Frames(text, 1);
  EXPECT_EQ(DialogueState.firstLine, std::string(79, 'x'));
  EXPECT_EQ(DialogueState.secondLine, std::string(79, 'x'));
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(text.visibleText, std::string(12, 'x') + " end");
  text.advanceRequested = true;
  Frames(text, 1);
  EXPECT_EQ(text.visibleText, "next");

  std::deque<std::string> words = SplitWords("a  b ");
  EXPECT_EQ(words, (std::deque<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitWords(""), (std::deque<std::string>{""}));
}

TEST_F(DialogueTest, TimedPagesLastTheTimingsThenTheDefault) {
  GAME_ENGINE::FontRenderer text;
  text.defaultPageDuration = 1;
  Load(text, "one\ntwo\nthree\nfour\n", true, "2\n3\n");
  EXPECT_EQ(text.pageDuration, 2.0f);
  Frames(text, 1);
  EXPECT_EQ(text.visibleText, "one");
  Frames(text, 119);
  EXPECT_EQ(text.visibleText, "one");
  Frames(text, 2);
  EXPECT_EQ(text.visibleText, "two");
  EXPECT_EQ(text.pageDuration, 3.0f);
  Frames(text, 181);
  EXPECT_EQ(text.visibleText, "three");
  EXPECT_EQ(text.pageDuration, 1.0f);

  // Timings stop at the first line that is not a number, without throwing.
  std::deque<float> timings;
  LoadTimings(Write("bad.txt", "1.5\r\nsoon\n4\n"), timings);
  EXPECT_EQ(timings, (std::deque<float>{1.5f}));
  LoadTimings((dir_ / "missing.txt").string(), timings);
  EXPECT_EQ(timings.size(), 1u);
  // A page that lasts "nan" or "inf" seconds would never turn: such a line
  // ends the list too. One too short for a float lasts 0 s.
  for (const char* endless : {"nan", "inf", "infinity", "1e50"}) {
    std::deque<float> read;
    LoadTimings(Write("endless.txt", std::string("2\n1e-50\n") + endless + "\n3\n"), read);
    EXPECT_EQ(read, (std::deque<float>{2.0f, 0.0f})) << endless;
  }
}

TEST_F(DialogueTest, TheCanvasFollowsTheWindowWhateverTheKeysSay) {
  GAME_ENGINE::FontRenderer text;
  text.dialoguePath.clear();
  text.fontWidth = 10;
  text.x = 99;
  WindowConfig.clientWidth = 1600;
  Frames(text, 1);
  EXPECT_EQ(text.fontWidth, 1500);
  EXPECT_EQ(text.fontHeight, 1500);
  EXPECT_FLOAT_EQ(text.x, 30.0f);
  EXPECT_FLOAT_EQ(text.y, 450.0f);
  EXPECT_EQ(text.visibleText, "Hello World");  // never loaded, never turned
}

TEST_F(DialogueTest, SpriteTextBlockRoundTrips) {
  SpriteText text;
  const std::string block =
      "---\nSpriteText:\nm_active: 0\nfontSize: 30\ncolor: {x: 1, y: 0.5, z: 0.25, w: 1}\n"
      "text: dialogue/Default.txt\nfontWidth: 1500\nfontHeight: 1200\ntime: 12.5\nx: 30\ny: 450\nm_timed: 0\n"
      "m_default_timed_time: 4\ntimesFile: dialogue/tDefault.txt\n";
  std::istringstream in(block);
  std::string line;
  while (std::getline(in, line)) text.Deserialize(ParseKey(line), line);
  std::ostringstream out;
  text.Serialize(out);
  EXPECT_EQ(out.str(), block);
  EXPECT_FALSE(text.active);
  EXPECT_EQ(text.revealSpeed, 12.5f);
  EXPECT_EQ(text.color[1], 0.5f);

  // A malformed value keeps the field; the copy keeps everything but the clocks.
  text.Deserialize("fontWidth", "fontWidth: wide");
  EXPECT_EQ(text.fontWidth, 1500);
  std::unique_ptr<SpriteText> copy(text.Clone());
  std::ostringstream again;
  copy->Serialize(again);
  EXPECT_EQ(again.str(), block);
}

// A missing dialogue file (or a folder in its place) leaves the pages empty
// and is tried again every update, but reported only once, by its path.
TEST_F(DialogueTest, AMissingDialogueFileIsReportedOnceByPath) {
  fs::create_directories(dir_ / "folder.txt");
  for (const std::string name : {"missing.txt", "folder.txt"}) {
    SCOPED_TRACE(name);
    LogWindow::Instance().Clear();
    GAME_ENGINE::FontRenderer text;
    text.dialoguePath = (dir_ / name).string();
    text.timed = false;
    text.LoadDialogue();
    Frames(text, 5);
    EXPECT_EQ(text.visibleText, "");
    const std::string message = "Dialogue file " + text.dialoguePath + " cannot be opened";
    const std::string& log = LogWindow::Instance().Text();
    ASSERT_NE(log.find(message), std::string::npos) << log;
    EXPECT_EQ(log.find(message), log.rfind(message)) << log;
    // Once the file is there it is read.
    if (name == "missing.txt") {
      Write(name, "hello there");
      Frames(text, 1);
      EXPECT_EQ(text.visibleText, "hello there");
    }
  }
}
