// Difficulty statistics: the run's counters, the averages of earlier runs read
// from the logs in the "DDA" folder of the data root, and the two block
// writers called at exit.
//
// The statistics log holds one block per run that counted anything: a line of
// 80 dashes, "TotalDeaths : n", the two death counts, the six damage counts
// ("PistonDeaths : n" ... "LaserDamage : n"), and a second dash line. The
// processed log holds the same shape with "avg" before every key. Lines end
// in CR LF; the reader accepts either line end.
//
// Owns: DdaCounters, DdaAverages and the log files' text. Called by start-up
// (LoadDDAAverages), shut-down (WriteDDASessionStats, WriteDDAAverages), and
// the gameplay and enemy code that counts deaths and hits.
#pragma once

#include <cstdint>
#include <istream>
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

// The reader's accumulator, in the averages' layout: sums and the run count
// in 64 bits, so many large logs never wrap before the division.
struct DdaLogSums {
  uint64_t words[12] = {};
};

enum DdaAverageIndex {
  kAvgTotalDeaths = 0, kAvgPistonDeaths = 3, kAvgLavaDeaths = 4, kAvgSpikeDamage = 5, kAvgEnemyDamage = 6,
  kAvgTurretDamage = 7, kAvgSawbladeDamage = 8, kAvgBallDamage = 9, kAvgLaserDamage = 10, kAvgRunCount = 11,
};

extern DdaCountersRecord DdaCounters;
extern DdaAveragesRecord DdaAverages;

// A compiler date ("Apr  4 2018") with every whitespace character removed
// ("Apr42018").
std::string DdaDateWithoutBlanks(const std::string& date);
// This build's date in that form.
std::string DdaBuildDate();
// "DDA" under the data root (ResourceRoot), or relative to the working
// folder while no root is known.
std::string DdaFolder();
std::string DdaLogPath();           // "<DDA folder>/DDALog_<date>.txt"
std::string ProcessedDdaLogPath();  // "<DDA folder>/ProcessedDDALog_<date>.txt"

// Append one line (cut at 1023 characters) and CR LF to the statistics or
// processed log; the "DDA" folder is made when missing. A line that cannot be
// written is lost.
void WriteDDALog(const std::string& line);
void WriteProcessedDDALog(const std::string& line);

// Adds one statistics log to the sums: the nine keyed values, and its runs
// (its dash lines halved, at least 1). A value that is negative, not a
// decimal number or above 2^32 - 1 is reported with `name` and its line
// number, and skipped. A file that does not open adds nothing.
void ReadDDALogFile(const std::string& path, DdaLogSums& sums);
void ReadDDALogStream(std::istream& in, const std::string& name, DdaLogSums& sums);
// Zeroes `record`, reads every "DDALog_*" file of the DDA folder, turns the
// sums into averages (rounded down) and copies the record into DdaAverages.
DdaAveragesRecord& LoadDDAAverages(DdaAveragesRecord& record);
void LoadDDAAverages();
void WriteDDASessionStats();
void WriteDDAAverages();
// The regular files of a folder (no sub-folders, links to folders or
// devices), by name, sorted; empty when the folder cannot be listed.
std::vector<std::string> ListFolderFiles(const std::string& folder);

// Back to the start of a run (start-up of a new run in the same process).
void ResetDdaStatistics();
