// Difficulty statistics: the run's counters, the averages of earlier runs read
// from the logs in "DDA", and the two block writers called at exit.
//
// Owns: DdaCounters, DdaAverages and the log files' text. Called by start-up
// (LoadDDAAverages), shut-down (WriteDDASessionStats, WriteDDAAverages), and
// the gameplay and enemy code that counts deaths and hits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DdaCountersRecord {
  uint32_t LevelDeaths = 0;  // not logged; reset by the level transitions
  uint32_t TotalDeaths = 0;
  uint32_t SpikeDamage = 0;
  uint32_t EnemyDamage = 0;
  uint32_t TurretDamage = 0;
  uint32_t SawbladeDamage = 0;
  uint32_t BallDamage = 0;
  uint32_t LaserDamage = 0;
  uint32_t PistonDeaths = 0;
  uint32_t LavaDeaths = 0;
  bool AnyNonZero() const;
};

// Twelve words: averages of TotalDeaths, two reserved words, PistonDeaths,
// LavaDeaths, SpikeDamage, EnemyDamage, TurretDamage, SawbladeDamage,
// BallDamage, LaserDamage, then the run count.
struct DdaAveragesRecord {
  uint32_t words[12] = {};
  uint32_t& TotalDeaths() { return words[0]; }
  uint32_t& RunCount() { return words[11]; }
};

enum DdaAverageIndex {
  kAvgTotalDeaths = 0, kAvgPistonDeaths = 3, kAvgLavaDeaths = 4, kAvgSpikeDamage = 5, kAvgEnemyDamage = 6,
  kAvgTurretDamage = 7, kAvgSawbladeDamage = 8, kAvgBallDamage = 9, kAvgLaserDamage = 10, kAvgRunCount = 11,
};

extern DdaCountersRecord DdaCounters;
extern DdaAveragesRecord DdaAverages;

// "Dec 26 2026" of this build, without its blanks.
std::string DdaBuildDate();
std::string DdaLogPath();           // "DDA/DDALog_<date>.txt"
std::string ProcessedDdaLogPath();  // "DDA/ProcessedDDALog_<date>.txt"

// Append one line (cut at 1023 characters) to the statistics or processed log;
// the "DDA" folder is made when missing. A line that cannot be written is lost.
void WriteDDALog(const std::string& line);
void WriteProcessedDDALog(const std::string& line);

void ReadDDALogFile(const std::string& path, DdaAveragesRecord& record);
DdaAveragesRecord& LoadDDAAverages(DdaAveragesRecord& record);
void LoadDDAAverages();
void WriteDDASessionStats();
void WriteDDAAverages();
// Plain files of a folder (no sub-folders), sorted by name.
std::vector<std::string> ListFolderFiles(const std::string& folder);

// Back to the start of a run (start-up of a new run in the same process).
void ResetDdaStatistics();
