// Scene files: "Scene:", then per object "&&&", "GameObject: <prefab name>",
// the six object lines, the component and behaviour blocks, and "---".
#pragma once

#include <istream>
#include <ostream>
#include <string>

class Factory;
class GameObject;
class TextLines;
class TextOut;

// The scene load proper (also the "Scene:" section reader): clears the store
// but for the kept objects, then makes every entry of the file.
void ReadSceneSection(Factory& factory, TextLines& in, const std::string& path);
// The same for a stream positioned after the "Scene:" line.
void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
// The first steps of a load: every object goes but the kept ones (none when
// reloading), which stay in their order; queued spawns are dropped.
void ClearStoreForScene(Factory& factory);
// Every live object, in liveObjects order.
void WriteScene(std::ostream& out, const Factory& factory);
void WriteScene(TextOut& out, const Factory& factory);
// Writes Resources/Scenes/<sceneFile> through a temporary file; false when it cannot.
bool SaveScene(const Factory& factory, const std::string& sceneFile);

// The receivers of an object read from a scene (or restored from a copy)
// reach its own behaviours and are registered with the event manager.
void BindReceivers(GameObject& object);

// Installed by the AI layer: reads the path graph of a scene. Called with the
// scene file name on every load, immediate or deferred.
using PathfindingLoader = void (*)(const std::string& sceneFile);
void SetPathfindingLoader(PathfindingLoader loader);
void LoadPathfindingData(const std::string& sceneFile);
