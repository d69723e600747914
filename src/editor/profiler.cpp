/*
 * Turns pairs of clock stamps into durations, and durations into plotted load percentages.
 * Begin/End and BeginFrame/EndFrame fill the timers, Sample divides each span by the frame's
 * seconds, and DrawDetailedFPS plots the histories. Sample reads the last closed timers, so a span
 * must have ended before it counts.
 */
#include "editor/profiler.h"

#include <imgui.h>

#include "core/globals.h"
#include "editor/editor.h"
#include "platform/platform.h"

ProfilerRecord Profiler;

namespace {
// Without a platform both stamps are 0, which gives a duration and a rate of 0.
int64_t Now() { return platform::Installed() ? platform::Current().SteadyNs() : 0; }
}  // namespace

void ProfileTimer::Close() {
  // The division runs in double and narrows last: 16,000,000 ns become 0.016 s and a rate of 62.5.
  seconds = static_cast<float>(static_cast<double>(endNs - startNs) / 1e9);
  rate = seconds > 0.0f ? 1.0f / seconds : 0.0f;
}

void ProfilerRecord::BeginFrame() { frame.startNs = Now(); }

void ProfilerRecord::EndFrame() {
  frame.endNs = Now();
  frame.Close();
  ++framesMeasured;
}

void ProfilerRecord::Begin(Span span) { Timer(span).startNs = Now(); }

void ProfilerRecord::End(Span span) {
  ProfileTimer& t = Timer(span);
  t.endNs = Now();
  t.Close();
}

void ProfilerRecord::Sample(int maxCount) {
  sinceSample += frame.seconds;
  if (sinceSample < samplePeriod) return;
  for (int i = 0; i < 5; ++i) {
    // A frame of 0 s has no shares to give.
    load[i] = frame.seconds > 0.0f ? spans[i].seconds / frame.seconds * 100.0f : 0.0f;
    history[i].push_back(load[i]);
    if (static_cast<int>(history[i].size()) > maxCount) history[i].erase(history[i].begin());
  }
  // The excess is dropped: frames of 16 ms sample on every seventh, at 0.112 s.
  sinceSample = 0.0f;
}

namespace editor {

void ResetProfiler() { Profiler = ProfilerRecord{}; }

void DrawDetailedFPS() {
  if (!DetailedFpsOpen || !EditorUiVisible) return;
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 400.0f, 20.0f), ImGuiCond_Appearing);
  ImGui::SetNextWindowSize(ImVec2(300.0f, 140.0f), ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Detailed FPS", &DetailedFpsOpen, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize)) {
    static const char* kLabels[5] = {"Input Load", "Logic Load", "Physics Load", "Editor Load", "Graphics Load"};
    for (int i = 0; i < 5; ++i) {
      const std::vector<float>& h = Profiler.history[i];
      ImGui::PlotLines(kLabels[i], h.empty() ? nullptr : h.data(), static_cast<int>(h.size()), 0, nullptr, 0.0f,
                       100.0f);
    }
  }
  ImGui::End();
}

}  // namespace editor
