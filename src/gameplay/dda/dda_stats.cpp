#include "gameplay/dda/dda_stats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

DdaCountersRecord DdaCounters;
DdaAveragesRecord DdaAverages;

namespace {

const std::string kDashes(80, '-');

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
  std::ofstream out(path, std::ios::app);
  if (!out) return;
  out << line.substr(0, 1023) << "\n";
}

}  // namespace

bool DdaCountersRecord::AnyNonZero() const {
  return LevelDeaths || TotalDeaths || SpikeDamage || EnemyDamage || TurretDamage || SawbladeDamage ||
         BallDamage || LaserDamage || PistonDeaths || LavaDeaths;
}

std::string DdaBuildDate() {
  std::string date = __DATE__;
  date.erase(std::remove_if(date.begin(), date.end(), [](unsigned char c) { return std::isspace(c); }),
             date.end());
  return date;
}

std::string DdaLogPath() { return "DDA/DDALog_" + DdaBuildDate() + ".txt"; }
std::string ProcessedDdaLogPath() { return "DDA/ProcessedDDALog_" + DdaBuildDate() + ".txt"; }

void WriteDDALog(const std::string& line) { AppendLine(DdaLogPath(), line); }
void WriteProcessedDDALog(const std::string& line) { AppendLine(ProcessedDdaLogPath(), line); }

std::vector<std::string> ListFolderFiles(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (!it->is_directory(typeError)) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

void ReadDDALogFile(const std::string& path, DdaAveragesRecord& record) {
  std::ifstream in(path);
  if (!in) return;
  static const std::pair<const char*, int> kKeys[] = {
      {"TotalDeaths", kAvgTotalDeaths},   {"PistonDeaths", kAvgPistonDeaths}, {"LavaDeaths", kAvgLavaDeaths},
      {"SpikeDamage", kAvgSpikeDamage},   {"EnemyDamage", kAvgEnemyDamage},   {"TurretDamage", kAvgTurretDamage},
      {"SawbladeDamage", kAvgSawbladeDamage}, {"BallDamage", kAvgBallDamage}, {"LaserDamage", kAvgLaserDamage},
  };
  uint32_t dashLines = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line == kDashes) {
      ++dashLines;
      continue;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos || colon == 0) continue;
    const std::string key = line.substr(0, colon - 1);
    // The value: from the second character after the colon, leading blanks
    // skipped, digits up to the first other character. No digits: skipped.
    size_t i = colon + 2;
    while (i < line.size() && line[i] == ' ') ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
    if (i >= line.size() || !std::isdigit(static_cast<unsigned char>(line[i]))) continue;
    uint32_t value = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
      value = value * 10u + static_cast<uint32_t>(line[i++] - '0');
    }
    if (negative) value = 0u - value;
    for (const auto& [name, index] : kKeys) {
      if (key == name) record.words[index] += value;
    }
  }
  record.words[kAvgRunCount] += std::max<uint32_t>(dashLines / 2, 1);
}

DdaAveragesRecord& LoadDDAAverages(DdaAveragesRecord& record) {
  record = DdaAveragesRecord{};
  for (const std::string& name : ListFolderFiles("DDA")) {
    if (name.compare(0, 7, "DDALog_") == 0 && name.size() >= 7) ReadDDALogFile("DDA/" + name, record);
  }
  const uint32_t runs = record.words[kAvgRunCount];
  if (runs != 0) {
    for (int index : {0, 3, 4, 5, 6, 7, 8, 9, 10}) record.words[index] /= runs;
  }
  DdaAverages = record;
  return record;
}

void LoadDDAAverages() {
  DdaAveragesRecord record;
  LoadDDAAverages(record);
}

void WriteDDASessionStats() {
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

void ResetDdaStatistics() {
  DdaCounters = DdaCountersRecord{};
  DdaAverages = DdaAveragesRecord{};
}
