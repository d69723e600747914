// The editor's windows in a real window: they draw over the scene, the
// back-quote key takes them away again, and the GL state around them is
// what the game left.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/app.h"
#include "core/camera_state.h"
#include "core/factory.h"
#include "core/globals.h"
#include "editor/editor.h"
#include "editor/gui.h"
#include "editor/windows.h"
#include "render/opengl_system.h"
#include "support/render_fixture.h"

namespace {

using testing_support::InsideGL;

class EditorPixels : public testing_support::RenderFixture {
 protected:
  static constexpr int W = 1280, H = 720;
  void Frame() {
    InsideGL gl;
    editor::GuiNewFrame();
    if (EditorModeFlag) editor::DrawEditorWindows();
    OpenglSystemInstance->DrawFrame();
    editor::GuiEndFrame();
  }
  // The back buffer, row 0 at the bottom.
  std::vector<unsigned char> Screen() {
    InsideGL gl;
    std::vector<unsigned char> pixels(static_cast<size_t>(W) * H * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  // Pixels of the band of rows [top, bottom) (counted from the top) that differ from the clear colour.
  static int Marked(const std::vector<unsigned char>& s, int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y) {
      const unsigned char* row = s.data() + static_cast<size_t>(H - 1 - y) * W * 4;
      for (int x = 0; x < W; ++x) {
        if (row[x * 4] > 8 || row[x * 4 + 1] > 8 || row[x * 4 + 2] > 8) ++n;
      }
    }
    return n;
  }
};

TEST_F(EditorPixels, MenuBarAndControlBarDrawAndTheToggleKeyRemovesThem) {
  ASSERT_EQ(Start(W, H, true), 0);
  ASSERT_EQ(EditorModeFlag, 1);
  CameraState = CameraStateRecord{};
  Frame();
  Frame();  // the windows have their places from the second frame
  const std::vector<unsigned char> editing = Screen();
  EXPECT_GT(Marked(editing, 0, 19), W * 19 / 2);   // the menu bar
  EXPECT_GT(Marked(editing, 21, 49), W * 28 / 2);  // the Control Bar

  // The key left of 1 hides every window: the frame is the game's again.
  editor::OnKeyDown(platform::VK_OEM_3);
  Frame();
  const std::vector<unsigned char> hidden = Screen();
  EXPECT_EQ(Marked(hidden, 0, H), 0);
  editor::OnKeyDown(platform::VK_OEM_3);
  Frame();
  EXPECT_GT(Marked(Screen(), 0, 19), W * 19 / 2);
}

TEST_F(EditorPixels, TheWindowsLeaveTheGLStateAsTheyFoundIt) {
  ASSERT_EQ(Start(W, H, true), 0);
  Frame();
  Frame();
  InsideGL gl;
  // A state of our own, different from the one the windows draw with.
  GLuint texture = 0, buffer = 0, array = 0;
  glGenTextures(1, &texture);
  glGenBuffers(1, &buffer);
  glGenVertexArrays(1, &array);
  glBindVertexArray(array);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glUseProgram(0);
  glDisable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ZERO, GL_SRC_COLOR, GL_DST_ALPHA);
  glBlendEquationSeparate(GL_FUNC_SUBTRACT, GL_MAX);
  glEnable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glViewport(10, 20, 300, 200);
  glScissor(1, 2, 30, 40);
  auto read = [] {
    std::array<GLint, 22> s{};
    glGetIntegerv(GL_CURRENT_PROGRAM, &s[0]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &s[1]);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s[2]);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s[3]);
    glGetIntegerv(GL_BLEND_SRC_RGB, &s[4]);
    glGetIntegerv(GL_BLEND_DST_RGB, &s[5]);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &s[6]);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &s[7]);
    glGetIntegerv(GL_BLEND_EQUATION_RGB, &s[8]);
    glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &s[9]);
    s[10] = glIsEnabled(GL_BLEND);
    s[11] = glIsEnabled(GL_CULL_FACE);
    s[12] = glIsEnabled(GL_DEPTH_TEST);
    s[13] = glIsEnabled(GL_SCISSOR_TEST);
    glGetIntegerv(GL_VIEWPORT, &s[14]);
    glGetIntegerv(GL_SCISSOR_BOX, &s[18]);
    return s;
  };
  const auto before = read();
  editor::GuiNewFrame();
  editor::DrawEditorWindows();
  editor::GuiRender();  // the draw data, drawn as the render frame's last step draws it
  EXPECT_TRUE(editor::GuiFrameRendered());
  EXPECT_EQ(read(), before);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  glDeleteVertexArrays(1, &array);
  glDeleteBuffers(1, &buffer);
  glDeleteTextures(1, &texture);
}

}  // namespace
