/*
 * Drives the title scene through one timer and a few flags: Update runs the splash until
 * splashActive clears, then the menu from the next frame on. In the menu the cursor is the shared
 * state; key presses move it, the confirm key acts on it, and only afterwards is it wrapped and
 * copied to the sprite sheet. An open panel freezes the cursor and leaves the back key as the only
 * one that acts. Start has to run first, since it finds the audio source and the sprites both
 * paths use.
 */
#include "gameplay/ui/main_menu_controller.h"

#include "audio/audio_source.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "gameplay/ui/main_window.h"
#include "render/sprite_renderer.h"

namespace {

constexpr int kMusicClip = 0;
constexpr int kCursorClip = 1;
constexpr int kConfirmClip = 2;
constexpr float kMenuViewWidth = 30.0f;  // world units

SpriteRenderer* SpriteOf(const ObjectHandle& handle) {
  GameObject* object = handle.Get();
  return object ? object->spriteRenderer : nullptr;
}

void SetAlpha(const ObjectHandle& handle, float alpha) {
  if (SpriteRenderer* sprite = SpriteOf(handle)) sprite->colour[3] = alpha;
}

void SetAlpha(const std::vector<ObjectHandle>& group, float alpha) {
  for (const ObjectHandle& handle : group) SetAlpha(handle, alpha);
}

// Fades subtract from whatever the alpha is; they do not stop at 0.
void Fade(const std::vector<ObjectHandle>& group, float amount) {
  for (const ObjectHandle& handle : group) {
    if (SpriteRenderer* sprite = SpriteOf(handle)) sprite->colour[3] -= amount;
  }
}

std::vector<ObjectHandle> HandlesOf(const std::vector<GameObject*>& objects) {
  std::vector<ObjectHandle> handles;
  for (GameObject* object : objects) {
    if (object->m_IsActive != 0) handles.emplace_back(object);
  }
  return handles;
}

ObjectHandle FirstActiveNamed(const std::string& name) {
  for (GameObject* object : FindObjectsByName(name)) {
    if (object->m_IsActive != 0) return ObjectHandle(object);
  }
  return ObjectHandle();
}

}  // namespace

MainMenuController::MainMenuController() : MonoBehaviour("MainMenuController") {
  SetParameter("logoCancelTime", 3.0f);
  SetParameter("logoDisplayTime", 4.0f);
}

void MainMenuController::Start() {
  menuAudio = GetComponent<AudioSource>();
  // The time scale is global, so a value left by an earlier scene would otherwise carry over.
  GameTime.timeScale = 1.0f;
  splashTimer = 0.0f;
  menuAudio->Play(kMusicClip);
  menuButton = FirstActiveNamed("Menu Button");
  firstLogos = HandlesOf(FindObjectsByName("Menu QarvelLogo"));
  secondLogos = HandlesOf(FindObjectsByName("Menu KorvoLogo"));
  howToPlayPanel = ObjectHandle(FindWithTag("HOWTOPLAY"));
  creditsPanel = ObjectHandle(FindWithTag("CREDITS"));
  const float logoAlpha = splashActive ? 1.0f : 0.0f;
  SetAlpha(firstLogos, logoAlpha);
  SetAlpha(secondLogos, logoAlpha);
}

void MainMenuController::Update() {
  // The menu ignores any camera of the scene.
  CameraState.x = 0.0f;
  CameraState.y = 0.0f;
  CameraState.viewWidth = kMenuViewWidth;
  splashTimer += GameTime.dt;
  if (splashActive) {
    UpdateSplash();
  } else {
    UpdateMenu();
  }
}

void MainMenuController::UpdateSplash() {
  const float cancelTime = Param("logoCancelTime");
  const float displayTime = Param("logoDisplayTime");
  const float t = splashTimer;
  const float dt = GameTime.dt;
  if (t >= cancelTime && Input::GetKeyDown("Cancel") != 0) {
    // The first press skips the first logos; a press while the second ones
    // show ends the splash.
    if (secondLogoShown) {
      SetAlpha(secondLogos, 0.0f);
      splashActive = false;
    }
    SetAlpha(firstLogos, 0.0f);
    secondLogoShown = true;
  }
  // With the defaults 3 and 4 the first fade lasts 1 second, so each frame takes off dt / 1. If
  // displayTime is not above cancelTime this branch is never entered, which also keeps the divisor
  // from being 0.
  if (t > cancelTime && t <= displayTime) {
    Fade(firstLogos, dt / (displayTime - cancelTime));
  } else if (t > displayTime || secondLogoShown) {
    // With the default of 4, the second group loses dt / 4 a frame from second 4 on, reaching 0 at
    // about second 8, where the end test below (2 * 4) is passed.
    Fade(secondLogos, dt / displayTime);
    secondLogoShown = true;
  }
  if (t > 2.0f * displayTime) splashActive = false;
}

void MainMenuController::UpdateMenu() {
  const int vertical = Input::GetKeyDown("Vertical");
  const int vertical2 = Input::GetKeyDown("Vertical2");
  if ((vertical != 0 || vertical2 != 0) && !PanelShown()) {
    // Both axes add up, so opposite presses leave the cursor where it was, though the sound still
    // plays.
    cursor += vertical + vertical2;
    menuAudio->Play(kCursorClip);
  }
  if (Input::GetKeyDown("Jump") != 0 && !PanelShown()) {
    menuAudio->Play(kConfirmClip);
    // The cursor is not wrapped yet: a step from 4 to 5 in this same frame lands in the default
    // case and chooses nothing.
    switch (cursor) {
      case 1:
        menuAudio->Stop(kMusicClip);
        FactoryInstance->LoadScene("Level0.txt", true);
        break;
      case 2:
        howToPlayShown = true;
        SetAlpha(howToPlayPanel, 1.0f);
        break;
      case 3:
        creditsShown = true;
        SetAlpha(creditsPanel, 1.0f);
        break;
      case 4:
        cursor = 7;
        quitConfirm = true;
        break;
      case 6:
        menuAudio->Stop(kMusicClip);
        CloseMainWindow();
        break;
      case 7:
        cursor = 4;
        quitConfirm = false;
        break;
      default:
        break;
    }
  }
  const bool dash = Input::GetKeyDown("Dash") != 0;
  if (dash && howToPlayShown) {
    menuAudio->Play(kConfirmClip);
    howToPlayShown = false;
    SetAlpha(howToPlayPanel, 0.0f);
  }
  if (dash && creditsShown) {
    menuAudio->Play(kConfirmClip);
    creditsShown = false;
    SetAlpha(creditsPanel, 0.0f);
  }
  if (!PanelShown()) {
    // With the confirmation open the range is 6 to 7, so 8 wraps to 6 and 5 to 7; otherwise it is
    // 1 to 4, so 5 wraps to 1 and 0 to 4.
    if (quitConfirm) {
      if (cursor > 7) cursor = 6;
      if (cursor < 6) cursor = 7;
    } else {
      if (cursor > 4) cursor = 1;
      if (cursor < 1) cursor = 4;
    }
  }
  if (SpriteRenderer* sheet = SpriteOf(menuButton)) sheet->frameColumn = cursor;
}
