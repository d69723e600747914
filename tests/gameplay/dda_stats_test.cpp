/*
 * Checks how death and damage counts are written to log files, and how the logs of earlier runs
 * are averaged when read back. Each test works in a temporary data root: it writes logs by hand or
 * fills DdaCounters, calls the load or write functions, then compares DdaAverages, the captured
 * output or the exact bytes of the files. The counters, averages and ResourceRoot are globals, so
 * the fixture resets or restores them on both sides of a test.
 */
#include "gameplay/dda/dda_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/globals.h"

namespace fs = std::filesystem;

namespace {

const std::string kDashes(80, '-');

// One logged run lies between two dash lines, so three joined blocks hold six dash lines and still
// count as 3 runs. The first line ends in CR LF and the rest in a bare LF, so the reader has to
// accept both.
std::string Block(uint32_t total, uint32_t lava = 0, uint32_t spike = 0) {
  std::ostringstream out;
  out << kDashes << "\r\nTotalDeaths : " << total << "\nPistonDeaths : 0\nLavaDeaths : " << lava
      << "\nSpikeDamage : " << spike
      << "\nEnemyDamage : 0\nTurretDamage : 0\nSawbladeDamage : 0\nBallDamage : 0\nLaserDamage : 0\n"
      << kDashes << "\n";
  return out.str();
}

// Runs in a fresh data root of its own: the logs go to <root>/DDA.
class DdaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    savedRoot_ = ResourceRoot;
    // mkdtemp overwrites the X's in the buffer it is given, so the pattern must be a writable
    // string.
    std::string pattern = (fs::temp_directory_path() / "marrowin-dda-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    ResourceRoot = root_.string();
    // The working folder is elsewhere: the logs follow the data root, not it.
    fs::current_path(fs::temp_directory_path());
    ResetDdaStatistics();
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(root_);
    ResourceRoot = savedRoot_;
    ResetDdaStatistics();
  }
  // The folder is made only on demand, so a test that writes no log starts without a DDA folder.
  // Binary mode keeps the line ends exactly as given.
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(root_ / "DDA");
    std::ofstream(root_ / "DDA" / name, std::ios::binary) << text;
  }
  // A file that can't be opened reads as an empty string, so a missing log shows up as a failed
  // comparison.
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path saved_, root_;
  std::string savedRoot_;
};

TEST_F(DdaTest, AveragesAreSumsOverLoggedRunsRoundedDown) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    uint32_t runs, avgTotal;
  };
  // Runs are pooled over all files before dividing: 2 + 3 + 5 + 5 + 5 = 20 over 5 runs gives 4,
  // not the mean of the two files' own averages.
  const Case cases[] = {
      {"no log", {}, 0, 0},
      {"blocks 4, 5, 9", {{"DDALog_Apr142018.txt", Block(4) + Block(5) + Block(9)}}, 3, 6},
      {"blocks 4, 5, 8: 17 / 3 rounded down", {{"DDALog_Apr142018.txt", Block(4) + Block(5) + Block(8)}}, 3, 5},
      {"two builds of 2 and 3 blocks", {{"DDALog_a.txt", Block(2) + Block(3)}, {"DDALog_b.csv", Block(5) + Block(5) + Block(5)}}, 5, 4},
      {"no dash line is one run; other spellings count for nothing",
       {{"DDALog_x.txt", "TotalDeaths : 5 deaths\nTotalDeaths: 9\navgTotalDeaths : 7\nnonsense\n"}}, 1, 5},
      {"an empty log is one run", {{"DDALog_empty.txt", ""}}, 1, 0},
      {"names without the underscore, processed logs",
       {{"DDALogApr.txt", Block(9)}, {"ProcessedDDALog_x.txt", Block(9)}, {"DDALog", Block(9)}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the folder is cleared between cases, not the statistics, so each load also has to
    // replace the previous case's result.
    fs::remove_all(root_ / "DDA");
    for (const auto& [name, text] : c.files) Write(name, text);
    LoadDDAAverages();
    EXPECT_EQ(DdaAverages.RunCount(), c.runs);
    EXPECT_EQ(DdaAverages.TotalDeaths(), c.avgTotal);
  }
}

TEST_F(DdaTest, ASubFolderNamedLikeALogIsPassedOver) {
  Write("DDALog_a.txt", Block(3));
  fs::create_directories(root_ / "DDA" / "DDALog_old");
  std::ofstream(root_ / "DDA" / "DDALog_old" / "DDALog_b.txt") << Block(9);
  EXPECT_EQ(ListFolderFiles((root_ / "DDA").string()), std::vector<std::string>{"DDALog_a.txt"});
  LoadDDAAverages();
  EXPECT_EQ(DdaAverages.RunCount(), 1u);
  EXPECT_EQ(DdaAverages.TotalDeaths(), 3u);
}

// A negative, non-decimal or over-32-bit value is reported by file and line
// and skipped; the sums are 64 bits wide, so two runs of the largest value
// average to that value instead of wrapping.
TEST_F(DdaTest, BadValuesAreReportedAndSkippedAndSumsDoNotWrap) {
  Write("DDALog_bad.txt", kDashes + "\nTotalDeaths : -4\nTotalDeaths : x5\nTotalDeaths : 4294967296\nTotalDeaths :\n"
                          "TotalDeaths : 4294967295\n" + kDashes + "\n");
  Write("DDALog_big.txt", "TotalDeaths : 4294967295\r\nLaserDamage : 4000000000\r\n");
  testing::internal::CaptureStdout();
  LoadDDAAverages();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(DdaAverages.RunCount(), 2u);
  EXPECT_EQ(DdaAverages.TotalDeaths(), 4294967295u);
  // Only the second log has a laser value, yet both runs divide it: 4000000000 / 2.
  EXPECT_EQ(DdaAverages.words[kAvgLaserDamage], 2000000000u);
  for (int line : {2, 3, 4, 5}) {
    EXPECT_NE(out.find("DDALog_bad.txt, line " + std::to_string(line) + ": \"TotalDeaths\""), std::string::npos) << out;
  }
  EXPECT_EQ(out.find("line 6"), std::string::npos) << out;
}

TEST_F(DdaTest, ARunWithoutDeathsWritesNothing) {
  WriteDDASessionStats();
  WriteDDAAverages();
  EXPECT_FALSE(fs::exists(root_ / "DDA"));
}

TEST_F(DdaTest, ExitBlocksEndLinesInCrLfAndIncludeThisRun) {
  Write("DDALog_older.txt", Block(9, 0, 4));
  DdaCounters.TotalDeaths = 7;
  DdaCounters.LavaDeaths = 2;
  DdaCounters.SpikeDamage = 3;
  DdaCounters.SawbladeDamage = 1;
  // Nothing here calls LoadDDAAverages, so the exit calls must bring in the older log themselves.
  // Over the two runs, deaths give (9 + 7) / 2 = 8, lava 2 / 2 = 1, spikes (4 + 3) / 2 = 3 and saw
  // blades 1 / 2 = 0.
  WriteDDASessionStats();
  WriteDDAAverages();
  EXPECT_EQ(DdaLogPath(), root_.string() + "/DDA/DDALog_" + DdaBuildDate() + ".txt");
  EXPECT_EQ(Read(DdaLogPath()), kDashes +
                                    "\r\nTotalDeaths : 7\r\nPistonDeaths : 0\r\nLavaDeaths : 2\r\nSpikeDamage : 3\r\n"
                                    "EnemyDamage : 0\r\nTurretDamage : 0\r\nSawbladeDamage : 1\r\nBallDamage : 0\r\n"
                                    "LaserDamage : 0\r\n" +
                                    kDashes + "\r\n");
  EXPECT_EQ(Read(ProcessedDdaLogPath()), kDashes +
                                             "\r\navgTotalDeaths : 8\r\navgPistonDeaths : 0\r\navgLavaDeaths : 1\r\n"
                                             "avgSpikeDamage : 3\r\navgEnemyDamage : 0\r\navgTurretDamage : 0\r\n"
                                             "avgSawbladeDamage : 0\r\navgBallDamage : 0\r\navgLaserDamage : 0\r\n" +
                                             kDashes + "\r\n");
  EXPECT_EQ(DdaAverages.RunCount(), 2u);
}

// One death and nothing else: a block of 1 and eight zeros, which the next
// start reads back as one run.
TEST_F(DdaTest, OneDeathIsOneLoggedRunNextTime) {
  DdaCounters.LevelDeaths = 1;
  DdaCounters.TotalDeaths = 1;
  WriteDDASessionStats();
  WriteDDAAverages();
  // Clearing the memory imitates a new start, so the 1 read back can only come from the file. The
  // processed log is in place by then and must not count as a second run.
  ResetDdaStatistics();
  LoadDDAAverages();
  EXPECT_EQ(DdaAverages.RunCount(), 1u);
  EXPECT_EQ(DdaAverages.TotalDeaths(), 1u);
  EXPECT_NE(Read(ProcessedDdaLogPath()).find("avgTotalDeaths : 1\r\n"), std::string::npos);
}

TEST_F(DdaTest, LogNamesCarryTheBuildDateWithoutBlanks) {
  // A one-digit day is padded with a second blank in this date format, so both blanks have to go.
  EXPECT_EQ(DdaDateWithoutBlanks("Apr  4 2018"), "Apr42018");
  EXPECT_EQ(DdaDateWithoutBlanks("Apr 14 2018"), "Apr142018");
  // The library's own build date (another translation unit may have been
  // built on another day): month, day and year without blanks.
  EXPECT_TRUE(std::regex_match(DdaBuildDate(), std::regex("[A-Z][a-z]{2}[0-9]{1,2}[0-9]{4}"))) << DdaBuildDate();
  // The text is cut to 1023 characters and the line end is added after the cut, so the file holds
  // 1025 bytes.
  WriteDDALog(std::string(2000, 'x') + "%s%n");
  EXPECT_EQ(Read(DdaLogPath()), std::string(1023, 'x') + "\r\n");
}

}  // namespace
