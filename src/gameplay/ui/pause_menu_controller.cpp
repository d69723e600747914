/*
 * Freezes the game and runs a modal menu over it. Start records the old time scale and post
 * effect, changes both and spawns the menu; a standard exception from a spawn rolls this back
 * through UndoOpening, while full success sets pauseActive. Update does nothing until that flag is
 * set, then moves cursor and marker together, acts on the chosen item and wraps both. Close hides
 * the objects and sets the time scale to 1, not to the recorded value. The state lives in one
 * global object, so Start has to reset the cursor and flags at each opening.
 */
#include "gameplay/ui/pause_menu_controller.h"

#include "core/error_log.h"
#include "core/factory.h"
#include "core/input.h"
#include "core/timer.h"
#include "core/transform.h"
#include "gameplay/player/time_slow.h"
#include "gameplay/ui/main_window.h"
#include "render/frame_buffer.h"
#include "render/opengl_system.h"
#include "render/sprite_renderer.h"

PauseMenuController PauseMenuInstance;

namespace {

constexpr int kNoEffect = 0;
constexpr int kPauseEffect = 4;
constexpr float kEffectSize = 0.001f;

void SetAlpha(const ObjectHandle& handle, float alpha) {
  GameObject* object = handle.Get();
  if (object && object->spriteRenderer) object->spriteRenderer->colour[3] = alpha;
}

void SetPostEffect(int effect, float intensity) {
  if (!OpenglSystemInstance || !OpenglSystemInstance->frameBuffer) return;
  FrameBuffer& fb = *OpenglSystemInstance->frameBuffer;
  fb.size = kEffectSize;
  fb.intensity = intensity;
  fb.effect = effect;
}

void Hide(const ObjectHandle& handle) {
  if (GameObject* object = handle.Get()) object->m_IsActive = 0;
}

}  // namespace

// The pointer leads into the marker's own transform, so writing through it moves the sprite. It is
// valid only while that object lives.
Vec2* PauseMenuController::SelectionPosition() const {
  GameObject* marker = pauseSelection.Get();
  return marker && marker->transform ? &marker->transform->position : nullptr;
}

std::array<ObjectHandle*, 6> PauseMenuController::MenuObjects() {
  return {&pauseMenu, &pauseShadow, &pauseButtons, &pauseQuit, &pauseSelection, &howToPlayPage};
}

void PauseMenuController::Start() {
  // Read before anything below changes them, because UndoOpening needs the old values.
  const float timeScaleBefore = GameTime.timeScale;
  FrameBuffer* fb = OpenglSystemInstance ? OpenglSystemInstance->frameBuffer.get() : nullptr;
  const int effectBefore = fb ? fb->effect : 0;
  const float sizeBefore = fb ? fb->size : 0.0f;
  const float intensityBefore = fb ? fb->intensity : 0.0f;
  GameTime.timeScale = 0.0f;
  cursor = 1;
  quitConfirm = false;
  howToPlayShown = false;
  SetPostEffect(kPauseEffect, effectIntensity);
  Factory& f = *FactoryInstance;
  // Handles from an earlier opening are cleared first, so a throw halfway leaves the unmade ones
  // empty and UndoOpening hides just this opening's objects.
  for (ObjectHandle* handle : MenuObjects()) handle->Reset();
  try {
    pauseMenu = ObjectHandle(f.Instantiate("PauseMenu"));
    pauseShadow = ObjectHandle(f.Instantiate("PauseMenuShadow"));
    pauseButtons = ObjectHandle(f.Instantiate("PauseMenuButtons"));
    pauseQuit = ObjectHandle(f.Instantiate("PauseMenuQuit"));
    pauseSelection = ObjectHandle(f.Instantiate("PauseMenuSelection"));
    howToPlayPage = ObjectHandle(f.Instantiate("HowToPlay"));
  } catch (const std::exception& error) {
    // A menu that cannot be shown must not stop the game: with the time
    // scale at 0 nothing would read "Cancel" again.
    UndoOpening(timeScaleBefore, effectBefore, sizeBefore, intensityBefore);
    if (!reportedOpenFailure_) {
      reportedOpenFailure_ = true;
      ReportError(std::string("PauseMenuController: the pause menu cannot open: ") + error.what());
    }
    return;
  }
  SetAlpha(pauseQuit, 0.0f);
  SetAlpha(howToPlayPage, 0.0f);
  // Set only after all six spawns succeeded, so Update does not work on a half-built menu.
  pauseActive = true;
  inputArmed = false;
}

void PauseMenuController::UndoOpening(float timeScale, int effect, float size, float intensity) {
  for (ObjectHandle* handle : MenuObjects()) {
    // Hide has to come before Reset, which drops the link to the object.
    Hide(*handle);
    handle->Reset();
  }
  if (OpenglSystemInstance && OpenglSystemInstance->frameBuffer) {
    FrameBuffer& fb = *OpenglSystemInstance->frameBuffer;
    fb.effect = effect;
    fb.size = size;
    fb.intensity = intensity;
  }
  GameTime.timeScale = timeScale;
  pauseActive = false;
}

void PauseMenuController::Close() {
  for (const ObjectHandle* handle : MenuObjects()) Hide(*handle);
  SetPostEffect(kNoEffect, effectIntensity);
  pauseActive = false;
  GameTime.timeScale = 1.0f;
  // Time scale 1 ends a running slow motion, so the skill stops with it.
  if (SkillController* slow = GetComponentOf<SkillController>(FindWithTag("GameController"))) slow->EndSlowMotion();
}

void PauseMenuController::RemoveObjects() {
  for (const ObjectHandle* handle :
       {&pauseMenu, &pauseShadow, &pauseButtons, &pauseQuit, &pauseSelection, &howToPlayPage}) {
    if (GameObject* object = handle->Get(); object && FactoryInstance) FactoryInstance->DestroyObject(object);
  }
}

void PauseMenuController::Update() {
  if (!pauseActive) return;
  // A scene switch swept the menu away: the game runs on, unpaused.
  if (!pauseMenu && !pauseShadow && !pauseButtons && !pauseQuit && !pauseSelection && !howToPlayPage) {
    Close();
    return;
  }
  if (!inputArmed) {
    // The key that opened the menu is not read again.
    inputArmed = true;
    return;
  }
  Vec2* marker = SelectionPosition();
  if (!howToPlayShown) {
    const int vertical = Input::GetKeyDown("Vertical");
    const int vertical2 = Input::GetKeyDown("Vertical2");
    // A value of -1 on item 2 makes the cursor 3 and lowers the marker by 0.23. While the
    // confirmation shows, the step is 0.28, the gap between 0.07 and -0.21.
    cursor -= vertical;
    cursor -= vertical2;
    // +1 is the item above: the cursor counts down the list, the marker goes up.
    if (marker) marker->y += static_cast<float>(vertical + vertical2) * (quitConfirm ? kConfirmStep : kListStep);
  }
  if (Input::GetKeyDown("Cancel") != 0) Close();
  if (Input::GetKeyDown("Dash") != 0 && howToPlayShown) {
    howToPlayShown = false;
    SetAlpha(howToPlayPage, 0.0f);
    SetAlpha(pauseButtons, 1.0f);
  }
  if (Input::GetKeyDown("Jump") != 0) {
    switch (cursor) {
      case 1:
        Close();
        break;
      case 2:
        // The cursor stays at 2 while the page shows, since movement is skipped, so another "Jump"
        // only repeats these settings.
        howToPlayShown = true;
        SetAlpha(howToPlayPage, 1.0f);
        SetAlpha(pauseButtons, 0.0f);
        break;
      case 3:
        quitConfirm = true;
        SetAlpha(pauseQuit, 1.0f);
        SetAlpha(pauseButtons, 0.0f);
        if (marker) {
          // The list has no fixed heights in the code, so the marker's place is saved here and put
          // back by answer 5.
          savedSelection = *marker;
          marker->y = kBackAnswerY;
        }
        cursor = 5;
        break;
      case 5:
        quitConfirm = false;
        SetAlpha(pauseQuit, 0.0f);
        SetAlpha(pauseButtons, 1.0f);
        if (marker) *marker = savedSelection;
        cursor = 3;
        break;
      case 6:
        // The backup scene the close path writes must not hold the menu.
        RemoveObjects();
        CloseMainWindow();
        // The marker pointer may now lead into a destroyed object, so nothing below may use it.
        return;
      default:
        break;
    }
  }
  if (quitConfirm) {
    // The step has already moved the marker, so the wrap assigns a fixed height: one step down
    // from 6 gives 7, which becomes 5 at 0.07.
    if (cursor > 6) {
      cursor = 5;
      if (marker) marker->y = kBackAnswerY;
    }
    if (cursor < 5) {
      cursor = 6;
      if (marker) marker->y = kQuitAnswerY;
    }
  } else if (!howToPlayShown) {
    // Here the wrap is relative. With item 1 at height y, item 3 sits at y - 0.46; one more step
    // down reaches y - 0.69, and adding 0.69 returns to y.
    if (cursor > 3) {
      cursor = 1;
      if (marker) marker->y += kListWrap;
    }
    if (cursor < 1) {
      cursor = 3;
      if (marker) marker->y -= kListWrap;
    }
  }
}
