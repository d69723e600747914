/*
 * Keeps play counts in text logs and turns them back into averages. The counters go out as a block
 * framed by dashes; the loader scans the statistics logs, adds up values by key, counts blocks as
 * runs and divides. DdaCounters and DdaAverages are the shared state. WriteDDAAverages reads the
 * logs afresh, so WriteDDASessionStats has to come first if the current run is to be part of the
 * averages.
 */
#include "gameplay/dda/dda_stats.h"

#include <algorithm>
#include <cstdint>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/error_log.h"
#include "core/globals.h"

DdaCountersRecord DdaCounters;
DdaAveragesRecord DdaAverages;

namespace {

// The reader compares whole lines with this text, so another length would leave the dash lines of
// existing logs uncounted.
const std::string kDashes(80, '-');

// Ties a printed key to its counter and its average slot, so both block writers share one order.
struct Logged {
  const char* prefix;
  uint32_t DdaCountersRecord::*counter;
  int average;
};

// The statistics block's order: the death array, then the damage array.
const Logged kLogged[] = {
    {"PistonDeaths : ", &DdaCountersRecord::PistonDeaths, kAvgPistonDeaths},
    {"LavaDeaths : ", &DdaCountersRecord::LavaDeaths, kAvgLavaDeaths},
    {"SpikeDamage : ", &DdaCountersRecord::SpikeDamage, kAvgSpikeDamage},
    {"EnemyDamage : ", &DdaCountersRecord::EnemyDamage, kAvgEnemyDamage},
    {"TurretDamage : ", &DdaCountersRecord::TurretDamage, kAvgTurretDamage},
    {"SawbladeDamage : ", &DdaCountersRecord::SawbladeDamage, kAvgSawbladeDamage},
    {"BallDamage : ", &DdaCountersRecord::BallDamage, kAvgBallDamage},
    {"LaserDamage : ", &DdaCountersRecord::LaserDamage, kAvgLaserDamage},
};

void AppendLine(const std::string& path, const std::string& line) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Binary mode keeps the CR LF as written on Windows, where text mode would turn it into CR CR
  // LF. A folder that could not be made shows up here as a failed open.
  std::ofstream out(path, std::ios::app | std::ios::binary);
  if (!out) return;
  out << line.substr(0, 1023) << "\r\n";
}

struct Key {
  const char* name;
  int index;
};
// These names must match the kLogged prefixes without their " : ", or the reader skips what the
// writer wrote.
const Key kKeys[] = {
    {"TotalDeaths", kAvgTotalDeaths},       {"PistonDeaths", kAvgPistonDeaths}, {"LavaDeaths", kAvgLavaDeaths},
    {"SpikeDamage", kAvgSpikeDamage},       {"EnemyDamage", kAvgEnemyDamage},   {"TurretDamage", kAvgTurretDamage},
    {"SawbladeDamage", kAvgSawbladeDamage}, {"BallDamage", kAvgBallDamage},     {"LaserDamage", kAvgLaserDamage},
};

// The value of a key line: from the second character after the colon,
// leading blanks skipped, decimal digits up to the first other character.
// False for a sign, no digit at all, or more than 32 bits.
bool ReadLoggedValue(const std::string& line, size_t from, uint32_t& value) {
  size_t i = from;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  // "+7" reads as 7, while "-7" fails the digit test below.
  if (i < line.size() && line[i] == '+') ++i;
  if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) return false;
  uint64_t v = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    v = v * 10u + static_cast<uint64_t>(line[i++] - '0');
    // Tested after each digit, so v stays small enough that the next multiplication cannot wrap 64
    // bits.
    if (v > UINT32_MAX) return false;
  }
  value = static_cast<uint32_t>(v);
  return true;
}

}  // namespace

bool DdaCountersRecord::AnyNonZero() const {
  return LevelDeaths || TotalDeaths || SpikeDamage || EnemyDamage || TurretDamage || SawbladeDamage ||
         BallDamage || LaserDamage || PistonDeaths || LavaDeaths;
}

std::string DdaDateWithoutBlanks(const std::string& date) {
  std::string out = date;
  // The unsigned char parameter matters: std::isspace is undefined for negative char values other
  // than EOF.
  out.erase(std::remove_if(out.begin(), out.end(), [](unsigned char c) { return std::isspace(c); }), out.end());
  return out;
}

// The date is fixed at compilation, so runs of one build append to the same log.
std::string DdaBuildDate() { return DdaDateWithoutBlanks(__DATE__); }

std::string DdaFolder() { return ResourceRoot.empty() ? std::string("DDA") : ResourceRoot + "/DDA"; }
std::string DdaLogPath() { return DdaFolder() + "/DDALog_" + DdaBuildDate() + ".txt"; }
std::string ProcessedDdaLogPath() { return DdaFolder() + "/ProcessedDDALog_" + DdaBuildDate() + ".txt"; }

void WriteDDALog(const std::string& line) { AppendLine(DdaLogPath(), line); }
void WriteProcessedDDALog(const std::string& line) { AppendLine(ProcessedDdaLogPath(), line); }

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_regular_file(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ReadDDALogStream(std::istream& in, const std::string& name, DdaLogSums& sums) {
  uint64_t dashLines = 0;
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kDashes) {
      ++dashLines;
      continue;
    }
    const size_t colon = line.find(':');
    // A colon at 0 would make colon - 1 below wrap. In "TotalDeaths : 3" the colon is at 12, the
    // key is the first 11 characters and the value starts at 14.
    if (colon == std::string::npos || colon == 0) continue;
    // The key is the text before the colon less its last character (the blank).
    const std::string key = line.substr(0, colon - 1);
    const Key* known = nullptr;
    for (const Key& k : kKeys) {
      if (key == k.name) known = &k;
    }
    if (!known) continue;
    uint32_t value = 0;
    if (!ReadLoggedValue(line, colon + 2, value)) {
      ReportError(name + ", line " + std::to_string(lineNumber) + ": \"" + known->name +
                  "\" expects a whole number from 0 to 4294967295, found \"" + line.substr(colon + 1) +
                  "\"; the line is skipped");
      continue;
    }
    sums.words[known->index] += value;
  }
  // Four dash lines are two runs; none or one still counts as a run, so the values added above
  // have a divisor.
  sums.words[kAvgRunCount] += std::max<uint64_t>(dashLines / 2, 1);
}

void ReadDDALogFile(const std::string& path, DdaLogSums& sums) {
  std::ifstream in(path, std::ios::binary);
  // Leaving here keeps an unopened file from adding the minimum of one run.
  if (!in) return;
  ReadDDALogStream(in, path, sums);
}

DdaAveragesRecord& LoadDDAAverages(DdaAveragesRecord& record) {
  record = DdaAveragesRecord{};
  DdaLogSums sums;
  const std::string folder = DdaFolder();
  for (const std::string& name : ListFolderFiles(folder)) {
    // The match is at the start of the name, so ProcessedDDALog_ files are not fed back into the
    // averages.
    if (name.compare(0, 7, "DDALog_") == 0) ReadDDALogFile(folder + "/" + name, sums);
  }
  const uint64_t runs = sums.words[kAvgRunCount];
  // Slots 1 and 2 stay zero. Ten deaths over 4 runs give 2; with no runs the sums are zero too.
  for (int index : {0, 3, 4, 5, 6, 7, 8, 9, 10}) {
    // An average never exceeds the largest 32-bit value a line may hold.
    record.words[index] = static_cast<uint32_t>(runs != 0 ? sums.words[index] / runs : sums.words[index]);
  }
  record.words[kAvgRunCount] = static_cast<uint32_t>(std::min<uint64_t>(runs, UINT32_MAX));
  DdaAverages = record;
  return record;
}

void LoadDDAAverages() {
  DdaAveragesRecord record;
  LoadDDAAverages(record);
}

void WriteDDASessionStats() {
  // A run with nothing counted writes no block, so it does not lower the averages.
  if (!DdaCounters.AnyNonZero()) return;
  WriteDDALog(kDashes);
  WriteDDALog("TotalDeaths : " + std::to_string(DdaCounters.TotalDeaths));
  for (const Logged& l : kLogged) WriteDDALog(l.prefix + std::to_string(DdaCounters.*l.counter));
  WriteDDALog(kDashes);
}

void WriteDDAAverages() {
  if (!DdaCounters.AnyNonZero()) return;
  DdaAveragesRecord record;
  LoadDDAAverages(record);
  if (record.words[kAvgRunCount] == 0) return;
  WriteProcessedDDALog(kDashes);
  WriteProcessedDDALog("avgTotalDeaths : " + std::to_string(record.words[kAvgTotalDeaths]));
  for (const Logged& l : kLogged) {
    WriteProcessedDDALog(std::string("avg") + l.prefix + std::to_string(record.words[l.average]));
  }
  WriteProcessedDDALog(kDashes);
}

// Clears memory only; the log files stay.
void ResetDdaStatistics() {
  DdaCounters = DdaCountersRecord{};
  DdaAverages = DdaAveragesRecord{};
}
