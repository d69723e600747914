// Scene files: "Scene:", then per object "&&&", "GameObject: <prefab name>",
// the six object lines, the component and behaviour blocks, and "---".
#pragma once

#include <istream>
#include <ostream>
#include <string>

class Factory;
class GameObject;

// The scene load proper (also the "Scene:" section reader): clears the store
// but for the kept objects, then makes every entry of the file.
void ReadSceneSection(Factory& factory, std::istream& in, const std::string& path, int& lineNumber);
// Every live object, in liveObjects order.
void WriteScene(std::ostream& out, const Factory& factory);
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
