/*
 * Turns the font into one GL texture per character, draws strings as textured quads, and runs a
 * dialogue page by page. Update reads a file line into the shared DialogueState, packs its words
 * into two display lines, joins them as pageText and cuts that down to visibleText, which
 * RenderText draws. RenderText looks at the shared first line again to find the line break, so the
 * two depend on the same state. LoadFont opens FreeType and LoadGlyphs closes it, so they run as a
 * pair.
 */
#include "render/font_renderer.h"

#include <GL/glew.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>

#include "core/camera_state.h"
#include "core/error_log.h"
#include "core/globals.h"
#include "core/timer.h"
#include "render/gl_program.h"

std::string FontFilePath = "Sprites/OpenSans-Regular.ttf";
std::string SystemFontFilePath = "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf";

namespace GAME_ENGINE {

namespace {
FT_Library ftLibrary = nullptr;
FT_Face ftFace = nullptr;

constexpr float kSecondLineDrop = 40.0f;  // canvas units
}  // namespace

FontRenderer::FontRenderer() {
  fontShader.ID = render_gl::LoadProgram("shaders/FontVertexShader.vs", "shaders/FontFragmentShader.fs");
  // Every renderer built without copying loads the glyphs into its own table
  // while a context exists, so a second start-up in one process has text too.
  if (render_gl::ContextReady()) LoadFont();
}

// The GL buffers, the stream, the clocks and the pending requests are left at their defaults.
// Sharing buffer names would let one destructor delete what another renderer still draws with. A
// copy therefore makes its own buffers at its first draw and opens its dialogue at its first
// active update.
FontRenderer::FontRenderer(const FontRenderer& o)
    : pageDuration(o.pageDuration),
      glyphs(o.glyphs),
      fontShader(o.fontShader),
      scale(o.scale),
      fontWidth(o.fontWidth),
      fontHeight(o.fontHeight),
      fontSize(o.fontSize),
      pageText(o.pageText),
      visibleText(o.visibleText),
      dialoguePath(o.dialoguePath),
      timingsPath(o.timingsPath),
      x(o.x),
      y(o.y),
      active(o.active),
      timed(o.timed),
      revealSpeed(o.revealSpeed),
      defaultPageDuration(o.defaultPageDuration) {
  std::copy(o.color, o.color + 4, color);
}

// Copies more than the constructor does: the page clock and a pending reload come along too. The
// reveal clock, advanceRequested and reportedMissingDialogue keep this object's own values.
FontRenderer& FontRenderer::operator=(const FontRenderer& o) {
  // Without this test, self-assignment would drop the renderer's own buffers and its place in the
  // dialogue file.
  if (this == &o) return *this;
  glyphs = o.glyphs;
  fontShader = o.fontShader;
  scale = o.scale;
  fontWidth = o.fontWidth;
  fontHeight = o.fontHeight;
  fontSize = o.fontSize;
  std::copy(o.color, o.color + 4, color);
  pageText = o.pageText;
  visibleText = o.visibleText;
  dialoguePath = o.dialoguePath;
  timingsPath = o.timingsPath;
  x = o.x;
  y = o.y;
  active = o.active;
  timed = o.timed;
  revealSpeed = o.revealSpeed;
  defaultPageDuration = o.defaultPageDuration;
  timedStart = o.timedStart;
  timedClock = o.timedClock;
  pageDuration = o.pageDuration;
  timedElapsed = o.timedElapsed;
  reloadRequested = o.reloadRequested;
  ReleaseBuffers();
  // Closing the stream makes the next active Update open the path just copied.
  dialogueStream.close();
  dialogueStream = std::ifstream();
  return *this;
}

FontRenderer::~FontRenderer() { ReleaseBuffers(); }

void FontRenderer::ReleaseBuffers() {
  // GL may not be called without a context; the names are zeroed either way, so a later RenderText
  // builds new buffers.
  if (render_gl::ContextReady()) {
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
  }
  vertexBuffer = 0;
  vertexArray = 0;
}

void FontRenderer::LoadFont() {
  if (FT_Init_FreeType(&ftLibrary)) {
    ftLibrary = nullptr;
    std::cout << "another error code means that the font file could not be opened or read, or that it is broken"
              << std::endl;
    return;
  }
  // The build copies the font into Sprites/; a checkout run without that
  // step still has Debian's copy.
  for (const std::string* path : {&FontFilePath, &SystemFontFilePath}) {
    faceError = FT_New_Face(ftLibrary, path->c_str(), 0, &ftFace);
    if (!faceError) break;
    // Reset after a failure, because the test after the loop takes a non-null face to mean
    // success.
    ftFace = nullptr;
    if (faceError == FT_Err_Cannot_Open_Resource) continue;  // not there: the next place
    if (faceError == FT_Err_Unknown_File_Format) {
      std::cout << "the font file could be opened and read, but it appears that its font format is unsupported"
                << std::endl;
    } else {
      std::cout << "another error code means that the font file could not be opened or read, or that it is broken"
                << std::endl;
    }
    std::cout << "  (" << *path << ")" << std::endl;
  }
  if (!ftFace) {
    ReportError("The font OpenSans-Regular.ttf could be read neither from " + FontFilePath + " nor from " +
                SystemFontFilePath + " (Debian's fonts-open-sans); texts are not drawn");
  }
  fontSize = 30;
  // A width of 0 tells FreeType to use the height for both.
  if (ftFace) FT_Set_Pixel_Sizes(ftFace, 0, 30);
  // Called even without a face, since LoadGlyphs also shuts the FreeType library down.
  LoadGlyphs();
  color[0] = color[1] = color[2] = 0.0f;
  color[3] = 1.0f;
  x = y = 0.0f;
}

void FontRenderer::LoadGlyphs() {
  glUseProgram(fontShader.ID);
  // The bitmaps have one byte per pixel; with GL's default row alignment of 4, a width such as 13
  // would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Without a face there is nothing to load; LoadFont has said so once.
  for (int c = 0; c < 128 && ftFace; ++c) {
    if (FT_Load_Char(ftFace, static_cast<FT_ULong>(c), FT_LOAD_RENDER)) {
      std::cout << "Error: Freetype failed to load glyph" << std::endl;
      // A character that fails gets no table entry, and RenderText treats it as an empty glyph.
      continue;
    }
    const FT_GlyphSlot g = ftFace->glyph;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RED, static_cast<GLsizei>(g->bitmap.width), static_cast<GLsizei>(g->bitmap.rows),
                 0, GL_RED, GL_UNSIGNED_BYTE, g->bitmap.buffer);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    Glyph glyph;
    glyph.texture = texture;
    glyph.size = Vec2(static_cast<float>(g->bitmap.width), static_cast<float>(g->bitmap.rows));
    glyph.bearing = Vec2(static_cast<float>(g->bitmap_left), static_cast<float>(g->bitmap_top));
    glyph.advance = static_cast<unsigned>(g->advance.x);
    glyphs.emplace(static_cast<char>(c), glyph);
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
  // The face goes before the library that owns it. The pixels are in GL textures by now, so
  // drawing no longer needs FreeType.
  if (ftFace) FT_Done_Face(ftFace);
  if (ftLibrary) FT_Done_FreeType(ftLibrary);
  ftFace = nullptr;
  ftLibrary = nullptr;
}

void FontRenderer::RenderText(float px, float py) {
  if (!active || !render_gl::ContextReady()) return;
  if (!vertexArray) {
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // Room for one quad, 6 vertices of 4 floats (x, y, u, v); the loop below refills it for every
    // character.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 4, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindVertexArray(0);
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const GLuint program = fontShader.ID;
  glUseProgram(program);
  glUniform4f(glGetUniformLocation(program, "textColor"), color[0], color[1], color[2], color[3]);
  // Column-major matrix that maps canvas units to -1..1 with the origin at the bottom left. On a
  // canvas 1000 wide, x = 0 gives -1, 500 gives 0 and 1000 gives 1.
  const float projection[16] = {2.0f / fontWidth, 0, 0, 0, 0, 2.0f / fontHeight, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
  glUniformMatrix4fv(glGetUniformLocation(program, "projection"), 1, GL_FALSE, projection);
  const float halfWidth = CameraState.viewWidth / 2.0f;
  glUniform2f(glGetUniformLocation(program, "camPos"), CameraState.x / halfWidth, CameraState.y / halfWidth);
  glUniform1f(glGetUniformLocation(program, "camUnit"), halfWidth);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray);

  float penX = px, penY = py;
  bool broken = false;
  // pageText joins the two lines without a separator, so the first line's length is the index
  // where the second begins. With 12 characters in the first line, index 12 starts the lower one.
  const size_t breakAt = DialogueState.firstLine.size();
  for (size_t i = 0; i < visibleText.size(); ++i) {
    if (!broken && i >= breakAt) {
      broken = true;
      penX = px;
      penY = py - kSecondLineDrop;
    }
    const auto found = glyphs.find(visibleText[i]);
    // A character without an entry, such as one outside 0 to 127, becomes a quad of no size and
    // does not move the pen.
    const Glyph glyph = found != glyphs.end() ? found->second : Glyph();
    const float s = scale;
    const float left = penX + glyph.bearing.x * s;
    // bearing.y is the height above the baseline and the rest hangs below it: a glyph 20 high with
    // a bearing of 15 starts 5 units under the pen at scale 1.
    const float bottom = penY - (glyph.size.y - glyph.bearing.y) * s;
    const float w = glyph.size.x * s;
    const float h = glyph.size.y * s;
    // Two triangles. v is 0 at the top edge because the bitmap's first row is its top one.
    const float vertices[6][4] = {{left, bottom + h, 0, 0}, {left, bottom, 0, 1},     {left + w, bottom, 1, 1},
                                  {left, bottom + h, 0, 0}, {left + w, bottom, 1, 1}, {left + w, bottom + h, 1, 0}};
    glBindTexture(GL_TEXTURE_2D, glyph.texture);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof vertices, vertices);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // The advance is in 1/64 pixel and the integer division drops the fraction: 1000 / 64 moves
    // the pen by 15, before scaling.
    penX += static_cast<float>(glyph.advance / 64) * s;
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glUseProgram(0);
}

void FontRenderer::ReadDialogueLine() {
  if (dialogueStream.is_open() && dialogueStream.good()) {
    std::string line;
    // At the end of the file fileLine keeps its old text, which is why Update clears it before
    // reading on.
    if (ReadTextLine(dialogueStream, line)) DialogueState.fileLine = line;
  }
}

// The :: is needed here and in the two methods below, as the member of the same name hides the
// free function.
void FontRenderer::SplitWords() { DialogueState.words = ::SplitWords(DialogueState.fileLine); }

void FontRenderer::FillLine(std::string& line) { ::FillLine(line, DialogueState.words); }

void FontRenderer::LoadTimings(const std::string& path) { ::LoadTimings(path, DialogueState.timings); }

// Durations are used up from the front: with 3 and 5 in the queue, the next two pages last 3 and 5
// seconds and later ones defaultPageDuration. The page clock restarts in either case.
void FontRenderer::NextPageDuration() {
  if (!timingsPath.empty() && !DialogueState.timings.empty()) {
    pageDuration = DialogueState.timings.front();
    DialogueState.timings.pop_front();
  } else {
    pageDuration = defaultPageDuration;
  }
  timedStart = timedClock = timedElapsed = 0.0f;
}

void FontRenderer::OpenDialogueFile() {
  dialogueStream.close();
  dialogueStream.clear();
  std::error_code ec;
  // The error_code overload reports trouble without throwing, and the test keeps a folder from
  // being opened as a file.
  if (std::filesystem::is_regular_file(dialoguePath, ec)) dialogueStream.open(dialoguePath);
  if (dialogueStream.is_open()) {
    // Forgetting the path lets it be reported again should the file go missing later.
    reportedMissingDialogue.clear();
    return;
  }
  if (reportedMissingDialogue == dialoguePath) return;
  reportedMissingDialogue = dialoguePath;
  ReportError("Dialogue file " + dialoguePath + " cannot be opened; its text stays empty");
}

void FontRenderer::LoadDialogue() {
  DialogueState.firstLine.clear();
  DialogueState.secondLine.clear();
  DialogueState.fileLine.clear();
  pageText.clear();
  revealStart = revealClock = revealElapsed = 0.0f;
  dialogueStream.close();
  dialogueStream.clear();
  if (!dialoguePath.empty()) {
    OpenDialogueFile();
    ReadDialogueLine();
    SplitWords();
  }
  // Durations left over from an earlier dialogue would otherwise be used for this one's pages.
  DialogueState.timings.clear();
  if (timed) {
    LoadTimings(timingsPath);
    NextPageDuration();
  }
}

void FontRenderer::Update() {
  // Handled before the active test, so an inactive renderer reloads too.
  if (reloadRequested) {
    LoadDialogue();
    reloadRequested = false;
  }
  if (!active) {
    // Holding the reveal clock at zero makes the page type out from its first character once the
    // text is active again. The page clock just pauses.
    revealStart = revealClock = revealElapsed = 0.0f;
    return;
  }
  // A renderer never loaded opens its dialogue on its first update.
  if (!dialogueStream.is_open() && !dialoguePath.empty()) {
    OpenDialogueFile();
    ReadDialogueLine();
    SplitWords();
    DialogueState.timings.clear();
    LoadTimings(timingsPath);
    NextPageDuration();
  }
  // Every text sits at 2 % across and 30 % up a square canvas just narrower
  // than the window, whatever its keys say.
  const int side = WindowConfig.clientWidth - 100;
  fontWidth = fontHeight = side;
  x = static_cast<float>(side) * 0.02f;
  y = static_cast<float>(side) * 0.3f;

  if (advanceRequested || (timed && timedElapsed >= pageDuration)) {
    DialogueState.firstLine.clear();
    DialogueState.secondLine.clear();
    pageText.clear();
    advanceRequested = false;
    revealStart = revealClock = revealElapsed = 0.0f;
    if (timed) NextPageDuration();
    // Words left in the queue did not fit on the last page and go onto the next one; a new file
    // line is read only when none remain.
    if (DialogueState.words.empty()) {
      DialogueState.fileLine.clear();
      ReadDialogueLine();
      SplitWords();
    }
  }
  // Both lines draw from the same queue, so the first must be filled before the second. A line
  // that already has text is left alone until the page turns.
  if (DialogueState.firstLine.empty() && !DialogueState.words.empty()) FillLine(DialogueState.firstLine);
  if (DialogueState.secondLine.empty() && !DialogueState.words.empty()) FillLine(DialogueState.secondLine);
  if (pageText.empty()) pageText = DialogueState.firstLine + DialogueState.secondLine;

  revealClock += GameTime.dt;
  revealElapsed = revealClock - revealStart;
  if (timed) {
    timedClock += GameTime.dt;
    timedElapsed = timedClock - timedStart;
  }
  size_t n = pageText.size();
  if (revealSpeed != 0.0f) {
    // At 10 characters per second, 0.5 seconds show 5 characters; the page length is the upper
    // limit.
    const float typed = std::min(static_cast<float>(n), revealSpeed * revealElapsed);
    // A negative product must not reach the cast, as converting a negative float to size_t is
    // undefined.
    n = typed > 0.0f ? static_cast<size_t>(typed) : 0;
  }
  visibleText = pageText.substr(0, n);
}

}  // namespace GAME_ENGINE
