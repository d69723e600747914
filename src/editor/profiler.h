// The frame profiler: how a frame's time divides between input, logic,
// physics, the editor and graphics, sampled every 0.1 s of measured frame
// time into load histories (percent of the frame) that the "Detailed FPS"
// window plots. Its whole-frame seconds are ImGui's time step and the
// editor's pan step. Measured in both modes on the platform's steady clock
// (processor-time clocks do not measure a frame).
//
// Called by: the frame (stamps and Sample), the GUI glue, the editor.
#pragma once

#include <cstdint>
#include <vector>

struct ProfileTimer {
  int64_t startNs = 0, endNs = 0;
  float seconds = 60.0f;  // the start value: ImGui's first step is 60 s
  float rate = 1.0f / 60.0f;
  // Seconds and rate from the two stamps; a 0 s span has rate 0.
  void Close();
};

enum class Span { Input, Logic, Physics, Editor, Graphics };

struct ProfilerRecord {
  ProfileTimer frame;
  ProfileTimer spans[5];          // by Span
  float load[5] = {};             // percent of the frame, last sample
  std::vector<float> history[5];  // at most the sample count, oldest first
  float samplePeriod = 0.1f;      // seconds
  float sinceSample = 0.0f;
  int framesMeasured = 0;

  void BeginFrame();
  void EndFrame();
  void Begin(Span span);
  void End(Span span);
  // Adds the frame's seconds; once they reach the period, appends every
  // span's load to its history (dropping the oldest beyond maxCount).
  void Sample(int maxCount);
  bool Measured() const { return framesMeasured > 0; }
  ProfileTimer& Timer(Span span) { return spans[static_cast<int>(span)]; }
};

extern ProfilerRecord Profiler;

namespace editor {
void ResetProfiler();
void DrawDetailedFPS();
}  // namespace editor
