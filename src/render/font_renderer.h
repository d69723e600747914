// FontRenderer: text drawn glyph by glyph with FreeType glyphs of
// OpenSans-Regular.ttf (from Sprites/, else Debian's fonts-open-sans; codes
// 0 to 127 at 30 pixels) in a text canvas of its own size, and the dialogue
// typewriter that turns the shared DialogueState into pages revealed
// character by character.
//
// Owns: its vertex array and buffer, its dialogue stream; shares the glyph
// textures with every copy. Calls: DialogueState, GameTime, WindowConfig,
// CameraState. Called by: SpriteText, the render frame (DrawObjectText,
// DrawDialogueTexts), the text trigger behaviours.
#pragma once

#include <fstream>
#include <map>
#include <string>

#include "core/vec2.h"
#include "render/dialogue.h"

// Where the font is read from: the copy the build puts in Sprites/, else
// Debian's fonts-open-sans. Both are variables so tests can move them.
extern std::string FontFilePath;
extern std::string SystemFontFilePath;

namespace GAME_ENGINE {

struct Glyph {
  unsigned texture = 0;  // GL texture name, 0 when none
  Vec2 size;             // bitmap width and rows, pixels
  Vec2 bearing;          // bitmap left and top, pixels
  unsigned advance = 0;  // 1/64 pixel
};

// The font program record.
struct FontShader {
  unsigned ID = 0;
};

struct FontRenderer {
  FontRenderer();
  FontRenderer(const FontRenderer& other);
  FontRenderer& operator=(const FontRenderer& other);
  ~FontRenderer();

  // FreeType set-up and the glyph textures (needs a GL context).
  void LoadFont();
  void LoadGlyphs();
  // Draws the visible text from canvas position (x, y); the text breaks
  // after the first display line's length and goes on 40 units lower.
  void RenderText(float x, float y);

  // Restarts the dialogue from the first line of the dialogue file.
  void LoadDialogue();
  // One typewriter step (see the comments in the implementation).
  void Update();
  void ReadDialogueLine();
  void SplitWords();
  void FillLine(std::string& line);
  void LoadTimings(const std::string& path);
  void NextPageDuration();
  // Opens the dialogue file afresh; one that is missing (or a folder) is
  // reported once per path, and the next update tries again.
  void OpenDialogueFile();

  float revealStart = 0.0f;    // seconds
  float revealClock = 0.0f;
  float revealElapsed = 0.0f;
  float timedStart = 0.0f;
  float timedClock = 0.0f;
  float pageDuration = 100.0f;  // seconds the page stays in timed mode
  float timedElapsed = 0.0f;
  std::map<char, Glyph> glyphs;
  unsigned vertexBuffer = 0;
  unsigned vertexArray = 0;
  FontShader fontShader;
  float scale = 1.0f;
  int fontWidth = 1920;   // canvas units
  int fontHeight = 1080;
  int faceError = 0;
  int fontSize = 30;      // "fontSize": stored and written only
  float color[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  std::string pageText = "Hello World";
  std::string visibleText;
  std::string dialoguePath = "dialogue/Default.txt";
  std::string timingsPath = "dialogue/tDefault.txt";
  std::ifstream dialogueStream;
  std::string reportedMissingDialogue;  // the path last reported missing; copies start without
  float x = 0.0f, y = 0.0f;  // canvas units
  bool active = true;
  bool advanceRequested = false;
  bool reloadRequested = false;
  bool timed = true;
  float revealSpeed = 0.0f;  // characters per second; 0 shows the whole page
  float defaultPageDuration = 100.0f;

 private:
  void ReleaseBuffers();
};

}  // namespace GAME_ENGINE
