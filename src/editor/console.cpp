// The "Internal Console": the messages the frame's error handlers caught,
// with a filter, "Clear" and "Copy".
#include <imgui.h>

#include <cstring>

#include "core/log_window.h"
#include "core/globals.h"
#include "editor/editor.h"
#include "editor/windows.h"

namespace editor {

namespace {
// PassFilter matches against the ranges Build makes from InputBuf, so each change to the buffer
// below is followed by a Build.
ImGuiTextFilter consoleFilter;
}  // namespace

void DrawInternalConsole(bool& open) {
  if (!open || !EditorUiVisible) return;
  LogWindow& log = LogWindow::Instance();
  ImGui::SetNextWindowSize(ImVec2(800.0f, 300.0f), ImGuiCond_Once);
  if (!ImGui::Begin("Internal Console", &open)) {
    // ImGui wants End even when Begin returns false for a collapsed window.
    ImGui::End();
    return;
  }
  if (ImGui::Button("Clear")) log.Clear();
  ImGui::SameLine();
  const bool copy = ImGui::Button("Copy");
  ImGui::SameLine();
  ImGui::PushItemWidth(-100.0f);
  // log.filter is the master copy. When it differs from the edit box, the box is refilled from it
  // before InputText can write back.
  if (std::strncmp(consoleFilter.InputBuf, log.filter.c_str(), sizeof consoleFilter.InputBuf) != 0) {
    std::strncpy(consoleFilter.InputBuf, log.filter.c_str(), sizeof consoleFilter.InputBuf - 1);
    consoleFilter.Build();
  }
  if (ImGui::InputText("Filter", consoleFilter.InputBuf, sizeof consoleFilter.InputBuf)) {
    log.filter = consoleFilter.InputBuf;
    consoleFilter.Build();
  }
  ImGui::PopItemWidth();
  ImGui::Separator();
  ImGui::BeginChild("scrolling", ImVec2(0.0f, 0.0f), false, ImGuiWindowFlags_HorizontalScrollbar);
  // The clipboard capture takes what is drawn until LogFinish, so Copy yields the filtered lines
  // when a filter is active.
  if (copy) ImGui::LogToClipboard();
  const std::string& text = log.Text();
  if (consoleFilter.IsActive()) {
    // Line k ends at the k-th recorded break; the last runs to the end.
    size_t start = 0;
    for (size_t k = 0; k <= log.LineOffsets().size(); ++k) {
      // With the text "ab\ncd" and a recorded offset of 3, the passes cover [0, 2) and then [3,
      // 5).
      const size_t end = k < log.LineOffsets().size() ? log.LineOffsets()[k] - 1 : text.size();
      if (start >= text.size() && k == log.LineOffsets().size()) break;
      const char* b = text.c_str() + start;
      const char* e = text.c_str() + end;
      if (consoleFilter.PassFilter(b, e)) ImGui::TextUnformatted(b, e);
      start = end + 1;
    }
  } else {
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
  }
  if (copy) ImGui::LogFinish();
  if (log.scrollToBottom) ImGui::SetScrollHereY(1.0f);
  log.scrollToBottom = false;
  ImGui::EndChild();
  ImGui::End();
}

}  // namespace editor
