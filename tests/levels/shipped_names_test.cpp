// Every name the shipped scenes and prefabs give the behaviours to look up
// exists in the shipped content: sprites, animations, sound clips, dialogue
// and time files, the prefabs the behaviours make at run time; and in every
// laid-out level of the sequence the objects the level manager and the
// camera find by tag are there, the exit door names the next level, each
// switch names a scene that holds its gate and each gate a level that holds
// its switch, and a level with path nodes ships its path file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gameplay/level/scene_manager.h"

namespace {

namespace fs = std::filesystem;
const fs::path kRoot = MARROWIN_SOURCE_DIR;

struct Object {
  std::string header, name, tag;
  std::vector<std::string> lines;
};

// The objects of a scene or prefab file, each with its lines.
std::vector<Object> ReadObjects(const fs::path& path) {
  std::ifstream in(path);
  std::vector<Object> objects;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("GameObject:", 0) == 0) objects.push_back(Object{line.substr(11), "", "", {}});
    if (objects.empty()) continue;
    if (line.rfind("gameObjectName: ", 0) == 0) objects.back().name = line.substr(16);
    if (line.rfind("m_TagString: ", 0) == 0) objects.back().tag = line.substr(13);
    objects.back().lines.push_back(line);
  }
  return objects;
}

// The value after `key` on lines that start with it.
std::string After(const std::string& line, const std::string& key) {
  return line.rfind(key, 0) == 0 ? line.substr(key.size()) : std::string();
}

std::vector<fs::path> ShippedFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kRoot / "Resources" / "Prefabs")) files.push_back(entry.path());
  for (const auto& entry : fs::directory_iterator(kRoot / "Resources" / "Scenes")) {
    if (entry.is_regular_file() && entry.path().extension() == ".txt" && entry.path().filename() != "Backup_Scene.txt") {
      files.push_back(entry.path());
    }
  }
  return files;
}

TEST(ShippedNames, EveryFileTheContentNamesExists) {
  size_t checked = 0;
  for (const fs::path& file : ShippedFiles()) {
    for (const Object& object : ReadObjects(file)) {
      for (const std::string& line : object.lines) {
        const std::string where = file.filename().string() + ": " + object.header + ": " + line;
        std::string sprite = After(line, "m_Sprite: {fileID: 0, guid: ");
        if (!sprite.empty()) sprite = sprite.substr(0, sprite.find(','));
        if (!sprite.empty()) {
          EXPECT_TRUE(fs::exists(kRoot / "Sprites" / sprite)) << where;
          ++checked;
        }
        const std::string anim = After(line, "animationName: ");
        if (!anim.empty()) EXPECT_TRUE(fs::exists(kRoot / "Resources" / "Anims" / (anim + ".ANIM"))) << where;
        const std::string clip = After(line, "clipName: ");
        if (!clip.empty()) EXPECT_TRUE(fs::exists(kRoot / "Resources" / "Sounds" / clip)) << where;
        for (const char* key : {"text: dialogue/", "timesFile: dialogue/"}) {
          const std::string text = After(line, key);
          if (!text.empty()) EXPECT_TRUE(fs::exists(kRoot / "dialogue" / text)) << where;
        }
      }
    }
  }
  EXPECT_GT(checked, 500u);  // the walk saw the content
}

TEST(ShippedNames, ThePrefabsTheBehavioursMakeExist) {
  for (const char* prefab :
       {"AITurretProjectileHitBox", "AiBasicMeleeHitBox", "AiBossOneBombDropHitBox", "AiBossOneLaserHitBox",
        "AiBossOneSlamHitBox", "AiRangeTerrainHitBox", "AiStaticLaserSpawnerHitBox", "BossExploder", "ChunksSpawn",
        "Crate", "FireHitBox", "HowToPlay", "LaserDamageVFX", "MaxHealthPowerup", "MovingHitBox", "PauseMenu",
        "PauseMenuButtons", "PauseMenuQuit", "PauseMenuSelection", "PauseMenuShadow", "PlayerHitBox",
        "SlamFrameEffect", "TrapFlame", "Trigger", "VFXENEMYDEATH", "WinPopUp"}) {
    EXPECT_TRUE(fs::exists(kRoot / "Resources" / "Prefabs" / (std::string(prefab) + ".PREFAB"))) << prefab;
  }
}

bool LaidOut(const std::string& scene) {
  return scene != "miniboss1.txt" && scene != "minibosslaserball.txt" && scene != "minibossArena.txt" &&
         scene != "LevelWin.txt";
}

TEST(ShippedNames, TheLevelsHoldWhatTheManagerAndCameraFind) {
  const auto& levels = SceneManager::LevelSequence();
  std::map<std::string, std::vector<Object>> scenes;
  for (const std::string& scene : levels) scenes[scene] = ReadObjects(kRoot / "Resources" / "Scenes" / scene);
  for (size_t i = 0; i < levels.size(); ++i) {
    const std::string& scene = levels[i];
    if (!LaidOut(scene)) continue;
    SCOPED_TRACE(scene);
    std::multiset<std::string> tags, names;
    for (const Object& object : scenes[scene]) tags.insert(object.tag), names.insert(object.name);
    EXPECT_EQ(tags.count("In"), 1u);
    EXPECT_EQ(tags.count("PLAYER"), 1u);
    EXPECT_EQ(tags.count("GameController"), 1u);
    EXPECT_EQ(names.count("Transition"), 1u);
    EXPECT_GE(tags.count("CheckPoint"), 3u);  // the entrance's and two more
    // The region camera, or the four markers of the room camera.
    const bool rooms = tags.count("Top") && tags.count("Bottom") && tags.count("Left") && tags.count("Right");
    EXPECT_TRUE(tags.count("CAMBOUND") >= 1 || rooms);
    // The exit door names the next level.
    ASSERT_LT(i + 1, levels.size());
    size_t exits = 0;
    for (const Object& object : scenes[scene]) {
      if (object.name != "Door" || object.tag == "In") continue;
      EXPECT_EQ(object.tag, levels[i + 1]);
      ++exits;
    }
    EXPECT_EQ(exits, 1u);
    // Switches and gates name each other's scenes.
    for (const Object& object : scenes[scene]) {
      if (object.name == "Switch") {
        ASSERT_TRUE(scenes.count(object.tag)) << "switch " << object.tag;
        bool gate = false;
        for (const Object& other : scenes[object.tag]) gate = gate || (other.name == "Gate" && other.tag == "Gate-" + scene);
        EXPECT_TRUE(gate) << "no gate tagged Gate-" << scene << " in " << object.tag;
      }
      if (object.name == "Gate" && object.tag.rfind("Gate-", 0) == 0) {
        const std::string from = object.tag.substr(5);
        ASSERT_TRUE(scenes.count(from)) << "gate " << object.tag;
        bool lever = false;
        for (const Object& other : scenes[from]) lever = lever || (other.name == "Switch" && other.tag == scene);
        EXPECT_TRUE(lever) << "no switch tagged " << scene << " in " << from;
      }
    }
    if (names.count("AStarNode")) {
      const std::string stem = scene.substr(0, scene.size() - 4);
      EXPECT_TRUE(fs::exists(kRoot / "Resources" / "Scenes" / "AIPathFind" / (stem + "AI.txt")));
    }
  }
}

}  // namespace
