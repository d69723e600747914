// The seams where each subsystem joins the frame. Each function is the one
// call the frame makes into that system; the systems that are not in the
// program yet answer with nothing.
#pragma once

#include <string>

class GameObject;

namespace app::systems {

// Start-up, in the order the singletons are made.
bool CreateSystems(bool renderer, bool realSound, std::string& error);
bool InitRenderer(std::string& error);
void RegisterComponentKinds();   // the component prototypes and their sections
void RegisterBehaviours();       // the behaviour prototype registry
void LoadResourceFolders();      // Settings, Anims, Prefabs
void LoadStartScene(const std::string& sceneFile);
void LoadSpriteTextures();
void LoadDifficultyData();       // earlier difficulty logs, the adjusters

// One frame.
void AudioSourcesPlayOnStart(GameObject& object);
void DispatchEvents();
void ReleaseAnimationLocks(float dt);
void StepPhysics(float step, float timeScale);
bool PauseMenuAllowed();
void OpenPauseMenu();
void UpdatePauseMenu();
void UpdateSound();
void GuiNewFrame();
void DrawEditorWindows();
void StopPlayMode();
void UpdateCameraShake();
void RenderFrame();
void ProfilerSample();
void OnResize(int width, int height);

// Shut-down.
void SaveBackupScene();
void WriteDifficultyLogs();
void DestroySystems();

}  // namespace app::systems
