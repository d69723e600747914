#include "gameplay/dda/dda_stats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Block(uint32_t total, uint32_t lava = 0, uint32_t spike = 0) {
  std::ostringstream out;
  const std::string dashes(80, '-');
  out << dashes << "\r\nTotalDeaths : " << total << "\nPistonDeaths : 0\nLavaDeaths : " << lava
      << "\nSpikeDamage : " << spike
      << "\nEnemyDamage : 0\nTurretDamage : 0\nSawbladeDamage : 0\nBallDamage : 0\nLaserDamage : 0\n"
      << dashes << "\n";
  return out.str();
}

class DdaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = fs::current_path();
    std::string pattern = (fs::temp_directory_path() / "marrowin-dda-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::current_path(root_);
    ResetDdaStatistics();
  }
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(root_);
    ResetDdaStatistics();
  }
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories("DDA");
    std::ofstream("DDA/" + name) << text;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path saved_, root_;
};

TEST_F(DdaTest, AveragesAreSumsOverLoggedRunsRoundedDown) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> files;
    uint32_t runs, avgTotal;
  };
  const Case cases[] = {
      {{}, 0, 0},
      {{{"DDALog_Apr142018.txt", Block(4) + Block(5) + Block(9)}}, 3, 6},
      {{{"DDALog_Apr142018.txt", Block(4) + Block(5) + Block(8)}}, 3, 5},
      {{{"DDALog_a.txt", Block(2) + Block(3)}, {"DDALog_b.log", Block(5) + Block(5) + Block(5)}}, 5, 4},
      // No dash line still counts as one run; other spellings count for nothing.
      {{{"DDALog_x.txt", "TotalDeaths : 5 deaths\nTotalDeaths: 9\navgTotalDeaths : 7\nnonsense\n"}}, 1, 5},
      {{{"DDALogApr.txt", Block(9)}, {"ProcessedDDALog_x.txt", Block(9)}, {"DDALog", Block(9)}}, 0, 0},
  };
  for (const Case& c : cases) {
    fs::remove_all("DDA");
    for (const auto& [name, text] : c.files) Write(name, text);
    LoadDDAAverages();
    EXPECT_EQ(DdaAverages.RunCount(), c.runs);
    EXPECT_EQ(DdaAverages.TotalDeaths(), c.avgTotal);
  }
}

TEST_F(DdaTest, ARunWithoutDeathsWritesNothing) {
  WriteDDASessionStats();
  WriteDDAAverages();
  EXPECT_FALSE(fs::exists("DDA"));
}

TEST_F(DdaTest, ExitBlocksIncludeThisRun) {
  Write("DDALog_older.txt", Block(9, 0, 4));
  DdaCounters.TotalDeaths = 7;
  DdaCounters.LavaDeaths = 2;
  DdaCounters.SpikeDamage = 3;
  DdaCounters.SawbladeDamage = 1;
  WriteDDASessionStats();
  WriteDDAAverages();
  const std::string dashes(80, '-');
  EXPECT_EQ(Read(DdaLogPath()), dashes +
                                    "\nTotalDeaths : 7\nPistonDeaths : 0\nLavaDeaths : 2\nSpikeDamage : 3\n"
                                    "EnemyDamage : 0\nTurretDamage : 0\nSawbladeDamage : 1\nBallDamage : 0\n"
                                    "LaserDamage : 0\n" +
                                    dashes + "\n");
  const std::string processed = Read(ProcessedDdaLogPath());
  EXPECT_NE(processed.find("avgTotalDeaths : 8\n"), std::string::npos);  // (9 + 7) / 2
  EXPECT_NE(processed.find("avgSpikeDamage : 3\n"), std::string::npos);  // (4 + 3) / 2
  EXPECT_NE(processed.find("avgLavaDeaths : 1\n"), std::string::npos);
  EXPECT_EQ(DdaAverages.RunCount(), 2u);
}

TEST_F(DdaTest, LogNamesCarryTheBuildDateWithoutBlanks) {
  const std::string date = DdaBuildDate();
  EXPECT_EQ(date.find(' '), std::string::npos);
  EXPECT_GE(date.size(), 8u);
  EXPECT_EQ(DdaLogPath(), "DDA/DDALog_" + date + ".txt");
  WriteDDALog(std::string(2000, 'x') + "%s%n");
  EXPECT_EQ(Read(DdaLogPath()), std::string(1023, 'x') + "\n");
}

}  // namespace
