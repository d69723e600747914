// Dialogue text and page timings: the bytes before the first NUL are a
// dialogue file, those after it its timings file. Any of them page through
// without a crash, a leak or a hang: no display line grows past its length,
// the visible text is the start of the page, every page lasts a finite time,
// and turning the page always gets to the end of the file.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/timer.h"
#include "fuzz_store.h"
#include "render/font_renderer.h"

namespace {

void Check(const GAME_ENGINE::FontRenderer& text) {
  if (DialogueState.firstLine.size() > kDisplayLineLength || DialogueState.secondLine.size() > kDisplayLineLength) {
    std::abort();
  }
  if (text.pageText.compare(0, text.visibleText.size(), text.visibleText) != 0) std::abort();
  if (!std::isfinite(text.pageDuration)) std::abort();
  for (float t : DialogueState.timings) {
    if (!std::isfinite(t)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::Store();
  const std::string bytes = fuzz_support::Text(data, size);
  const size_t split = bytes.find('\0');
  GAME_ENGINE::FontRenderer text;  // no GL context: no glyphs, typewriter only
  text.dialoguePath = fuzz_support::WriteScratch("dialogue.txt", bytes.substr(0, split));
  text.timingsPath =
      fuzz_support::WriteScratch("timings.txt", split == std::string::npos ? std::string() : bytes.substr(split + 1));
  text.timed = true;
  text.revealSpeed = 40;
  GameTime.dt = 1.0f / 60.0f;
  DialogueState = DialogueStateRecord();
  text.LoadDialogue();
  Check(text);
  // Every turn places at least one character or reads one line, so the file
  // is through well within this many turns.
  const size_t turns = 2 * size + 8;
  size_t turn = 0;
  for (; turn < turns && !(DialogueState.words.empty() && !text.dialogueStream.good()); ++turn) {
    text.Update();  // a frame of typing
    Check(text);
    text.advanceRequested = true;
    text.Update();
    Check(text);
  }
  if (turn == turns) std::abort();
  return 0;
}
