// make_sounds: synthesises the game's own effects (WAV) and music (Ogg
// Vorbis) into Resources/Sounds.
//
//   make_sounds <output folder>
//
// Every sound is made from oscillators, noise and envelopes here; nothing is
// sampled. Music tracks are whole bars of a repeating pattern whose voices all
// end where they began, so each loops without a click. The noise comes from
// a fixed-seed generator, so the files come out the same on every run.
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Xorshift generator: the state must never be zero, or it would stay zero for ever. A copy carries
// its state along, so every fresh Noise replays the same sequence.
struct Noise {
  uint32_t state = 0x12345678u;
  double Next() {  // -1 .. 1
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The state spans 1 to 2^32 - 1, so dividing by 2^31 gives just above 0 to just below 2, and
    // the subtraction centres that on zero.
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

// Temp file in the target folder, renamed over: never a torn file.
bool Commit(const std::string& path, const std::vector<unsigned char>& bytes) {
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and a failed close counts as a failure too,
  // because buffered bytes may only reach the disk then.
  if (std::fclose(f) != 0 || !ok) {
    std::remove(tmp.c_str());
    return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Low byte first whatever the host's byte order, as WAV wants it: 0x1234 goes out as 34 12.
void Put16(std::vector<unsigned char>& b, uint32_t v) {
  b.push_back(v & 0xff);
  b.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<unsigned char>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}

// Mono 16-bit PCM WAV.
bool WriteWav(const std::string& path, const std::vector<float>& mono, int rate) {
  std::vector<unsigned char> b;
  const uint32_t data = static_cast<uint32_t>(mono.size() * 2);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size counts what follows this field: 36 bytes of headers plus the samples. Half a
  // second at 48000 Hz is 24000 samples, so 48000 data bytes and 48036 here.
  Put32(b, 36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  // Format 1 is plain PCM; the next field is the channel count.
  Put16(b, 1);
  Put16(b, 1);
  Put32(b, rate);
  // Bytes per second, then bytes per sample frame and bits per sample: these must agree with each
  // other, so stereo or another depth would change all of them.
  Put32(b, rate * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, data);
  for (float s : mono) {
    // Mixed effects can exceed full scale, so samples are clamped first; without it the cast to 16
    // bits would wrap loud peaks to the opposite sign. Both ends, 32767 and -32767, fit.
    const long v = std::lround(std::fmax(-1.0f, std::fmin(1.0f, s)) * 32767.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return Commit(path, b);
}

// Stereo Ogg Vorbis at the given quality (-0.1 .. 1).
bool WriteOgg(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate,
              float quality) {
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 2, rate, quality) != 0) return false;
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "marrowin make_sounds");
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The stream's serial number is fixed, so the pages are the same on every run.
  ogg_stream_init(&os, 0x4d61726f);
  std::vector<unsigned char> bytes;
  auto flushPage = [&](ogg_page& og) {
    bytes.insert(bytes.end(), og.header, og.header + og.header_len);
    bytes.insert(bytes.end(), og.body, og.body + og.body_len);
  };
  ogg_packet header, comments, codebooks;
  vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comments);
  ogg_stream_packetin(&os, &codebooks);
  // Flushing forces the three header packets out before any sound is added, because Vorbis audio
  // must begin on a fresh page.
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) flushPage(og);
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    // Feeds up to 4096 frames a turn; n reaches 0 once all are handed over. The length comes from
    // the left channel alone, so the right one must be at least as long.
    const size_t n = std::min<size_t>(4096, left.size() - pos);
    if (n == 0) {
      // Writing zero samples tells the encoder that the input has ended, so it releases its
      // remaining blocks and marks the last packet as end of stream.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i) {
        buf[0][i] = left[pos + i];
        buf[1][i] = right[pos + i];
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      pos += n;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      // No packet is asked for here: the block goes through the bitrate manager, which hands out
      // the finished packets below.
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          flushPage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Ends the loop even if no end-of-stream page came out above; otherwise n would stay 0 and the
    // loop would never finish.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) flushPage(og);
      eos = true;
    }
  }
  // Torn down in reverse order of setup, since the block refers to the encoder state and that
  // state to the info.
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return Commit(path, bytes);
}

// --- effects ------------------------------------------------------------------

constexpr int kFxRate = 48000;

// Calls f once per sample, in order, with the time t in seconds and the progress u from 0 to just
// under 1. Callers rely on that order to carry a phase or filter state from one sample to the
// next.
std::vector<float> Render(double seconds, const std::function<double(double t, double u)>& f) {
  const size_t n = static_cast<size_t>(seconds * kFxRate);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kFxRate;
    out[i] = static_cast<float>(f(t, t / seconds));
  }
  return out;
}

// Rising or falling sweep with its phase integrated, so the sweep is smooth.
std::vector<float> Sweep(double seconds, double f0, double f1, double gain, bool square) {
  double phase = 0.0;
  return Render(seconds, [=](double, double u) mutable {
    // Moves by equal ratios, as pitch is heard, so both frequencies must be above zero. From 300
    // to 700 Hz the halfway point is about 458 Hz, not 500.
    const double f = f0 * std::pow(f1 / f0, u);
    phase += 2.0 * kPi * f / kFxRate;
    const double s = square ? (std::sin(phase) >= 0 ? 1.0 : -1.0) * 0.6 : std::sin(phase);
    // Rises over the first fortieth of the length, then falls as a square to zero, so neither end
    // clicks. Halfway through, the level is a quarter.
    const double env = std::min(1.0, u * 40.0) * (1.0 - u) * (1.0 - u);
    return s * env * gain;
  });
}

std::vector<float> NoiseBurst(double seconds, double lowpass, double gain, double decay) {
  Noise noise;
  double lp = 0.0;
  return Render(seconds, [=](double t, double u) mutable {
    // One-pole low-pass: each sample moves by this fraction of the gap to the new noise value.
    // 0.05 gives a dull rumble, while 1 would let the noise through unchanged.
    lp += lowpass * (noise.Next() - lp);
    // The decay is per second, not per length: 30 over 0.12 s leaves about 3 percent at the end.
    // The short rise does scale with the length.
    return lp * std::exp(-t * decay) * std::min(1.0, u * 200.0) * gain;
  });
}

// The longer sound sets the length, and the shorter one is treated as silent after its end. Sums
// are not limited here; WriteWav clamps them.
std::vector<float> Mix(std::vector<float> a, const std::vector<float>& b) {
  if (b.size() > a.size()) a.resize(b.size(), 0.0f);
  for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
  return a;
}

std::vector<float> Chime(const std::vector<double>& notes, double noteSeconds, double gain) {
  std::vector<float> out;
  for (size_t k = 0; k < notes.size(); ++k) {
    const double hz = notes[k];
    // Each note rings for twice the spacing, so it overlaps the next one. Three notes at 0.07 s
    // start at 0, 0.07 and 0.14 s and last 0.28 s in all.
    auto note = Render(noteSeconds * 2.0, [=](double t, double) {
      return (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)) * std::exp(-t * 6.0) * gain;
    });
    const size_t at = static_cast<size_t>(k * noteSeconds * kFxRate);
    if (out.size() < at + note.size()) out.resize(at + note.size(), 0.0f);
    for (size_t i = 0; i < note.size(); ++i) out[at + i] += note[i];
  }
  return out;
}

// --- music ----------------------------------------------------------------------

constexpr int kMusicRate = 44100;

// Note 69 is 440 Hz and 12 steps double it, so 57 gives 220 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Neither chords nor melody may be empty, since their sizes are divisors when the patterns are
// cycled.
struct Track {
  const char* name;
  double bpm;
  int bars;                 // 4 beats each
  std::vector<int> chords;  // root note per bar (MIDI), cycled
  bool minor;
  std::vector<int> melody;  // one note per eighth, 0 = rest, cycled
  double drums;             // drum level
};

void RenderTrack(const Track& tr, std::vector<float>& left, std::vector<float>& right) {
  const double beat = 60.0 / tr.bpm;
  // Rounded to the nearest frame so a tiny floating-point error cannot drop one. Four bars at 120
  // bpm are 16 beats of half a second: 8 s, or 352800 frames.
  const size_t frames = static_cast<size_t>(std::llround(tr.bars * 4 * beat * kMusicRate));
  left.assign(frames, 0.0f);
  right.assign(frames, 0.0f);
  Noise noise;
  const double total = static_cast<double>(frames) / kMusicRate;
  for (size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kMusicRate;
    const double beats = t / beat;
    const int bar = static_cast<int>(beats / 4.0);
    const double inBeat = beats - std::floor(beats);
    const double inEighth = beats * 2.0 - std::floor(beats * 2.0);
    const int root = tr.chords[bar % tr.chords.size()];
    // Semitones above the root: a minor or a major third.
    const int third = tr.minor ? 3 : 4;
    // Pad: the chord, softly, fading at each bar line so the loop point is smooth.
    const double inBar = beats / 4.0 - bar;
    // Rises over the first eighth of the bar and falls over the last, so the chord changes while
    // the pad is silent.
    const double padEnv = std::min(1.0, inBar * 8.0) * std::min(1.0, (1.0 - inBar) * 8.0);
    double pad = 0.0;
    for (int k : {0, third, 7, 12}) pad += std::sin(2 * kPi * NoteHz(root + k) * t);
    pad *= 0.05 * padEnv;
    // Bass on each beat.
    const double bassEnv = std::exp(-inBeat * 4.0) * std::min(1.0, inBeat * 200.0);
    // An octave below the root. The envelope has dropped to about 2 percent by the end of the
    // beat, which hides the jump in pitch at a new bar.
    const double bass = std::sin(2 * kPi * NoteHz(root - 12) * t) * 0.22 * bassEnv;
    // Melody in eighths.
    const int step = static_cast<int>(beats * 2.0);
    const int note = tr.melody[step % tr.melody.size()];
    double lead = 0.0;
    if (note) {
      const double hz = NoteHz(note);
      // The last fiftieth of each eighth fades to zero, so the next note can start at any phase
      // without a click.
      const double env = std::exp(-inEighth * 3.0) * std::min(1.0, inEighth * 100.0) * std::min(1.0, (1.0 - inEighth) * 50.0);
      lead = (std::sin(2 * kPi * hz * t) + 0.25 * std::sin(6 * kPi * hz * t)) * 0.12 * env;
    }
    // Drums: kick on 1 and 3, hat on eighths.
    const int beatIndex = static_cast<int>(beats) % 4;
    double drum = 0.0;
    // The phase counts from the start of the beat, so each kick begins at zero. The bracket falls
    // quickly from 3 to 1, which gives the hit its drop in pitch.
    if (beatIndex % 2 == 0) drum += std::sin(2 * kPi * 55.0 * inBeat * beat * (1.0 + 2.0 * std::exp(-inBeat * 30.0))) *
                                    std::exp(-inBeat * 12.0) * 0.35;
    drum += noise.Next() * std::exp(-inEighth * 40.0) * 0.04;
    drum *= tr.drums;
    // Everything ends silent at the loop point and starts from silence.
    const double edge = std::min(1.0, std::min(t, total - t) * 200.0);
    left[i] = static_cast<float>((pad + bass + lead * 0.8 + drum) * edge);
    right[i] = static_cast<float>((pad + bass + lead * 1.0 + drum * 0.9) * edge);
  }
}

}  // namespace

// Returns 2 for wrong usage, 1 if a file could not be written and 0 otherwise. A failed file is
// reported and the rest are still made.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds <output folder>\n");
    return 2;
  }
  const std::string dir = argv[1];
  int failures = 0;
  auto wav = [&](const char* name, const std::vector<float>& s) {
    if (!WriteWav(dir + "/" + name, s, kFxRate)) {
      std::fprintf(stderr, "make_sounds: %s/%s cannot be written\n", dir.c_str(), name);
      ++failures;
    }
  };

  wav("jump.wav", Sweep(0.18, 300, 700, 0.5, true));
  wav("land.wav", NoiseBurst(0.12, 0.08, 0.9, 30.0));
  wav("step1.wav", Mix(NoiseBurst(0.07, 0.06, 0.5, 45.0), Sweep(0.07, 140, 90, 0.15, false)));
  wav("step2.wav", Mix(NoiseBurst(0.07, 0.05, 0.5, 45.0), Sweep(0.07, 120, 80, 0.15, false)));
  wav("dash.wav", Mix(NoiseBurst(0.25, 0.3, 0.5, 10.0), Sweep(0.25, 900, 300, 0.2, false)));
  wav("hit.wav", Mix(NoiseBurst(0.15, 0.5, 0.7, 25.0), Sweep(0.15, 400, 120, 0.5, true)));
  wav("hurt.wav", Sweep(0.3, 500, 150, 0.55, true));
  wav("death.wav", Sweep(0.9, 600, 60, 0.55, true));
  wav("explosion.wav", NoiseBurst(1.2, 0.05, 1.4, 3.5));
  wav("laser.wav", Sweep(0.35, 1800, 400, 0.4, false));
  wav("laser_charge.wav", Sweep(0.8, 200, 1600, 0.35, false));
  // A ramp from -1 to 1, 180 times a second, under a half-sine swell that is silent at both ends.
  wav("saw.wav", Render(0.6, [](double t, double u) {
        return (std::fmod(t * 180.0, 1.0) * 2.0 - 1.0) * 0.25 * std::sin(kPi * u);
      }));
  wav("platform_break.wav", Mix(NoiseBurst(0.5, 0.15, 0.9, 7.0), Sweep(0.5, 220, 90, 0.3, true)));
  wav("platform_tick.wav", Sweep(0.06, 1200, 1000, 0.4, true));
  wav("pickup.wav", Chime({1046.5, 1318.5, 1568.0}, 0.07, 0.35));
  wav("door.wav", Mix(Sweep(0.5, 90, 70, 0.5, true), NoiseBurst(0.5, 0.05, 0.4, 4.0)));
  wav("menu_move.wav", Sweep(0.05, 880, 880, 0.3, true));
  wav("menu_select.wav", Chime({659.3, 987.8}, 0.06, 0.35));
  wav("announcer.wav", Chime({523.3, 659.3, 784.0, 1046.5}, 0.12, 0.3));
  // The inner sine swings the phase by 2 radians six times a second, which moves the pitch 12 Hz
  // either side of 110.
  wav("drone.wav", Render(1.0, [](double t, double u) {
        return std::sin(2 * kPi * 110.0 * t + 2.0 * std::sin(2 * kPi * 6.0 * t)) * 0.3 * std::sin(kPi * u);
      }));
  wav("text_blip.wav", Sweep(0.03, 1500, 1500, 0.2, true));

  // Each melody is 16 eighths, or two bars, and each chord row four bars. Keep the bar count a
  // multiple of four so that both patterns are complete at the loop point.
  const std::vector<Track> tracks = {
      {"bgm_normal.ogg", 112, 8, {57, 53, 48, 55}, true, {69, 0, 72, 0, 76, 74, 72, 0, 71, 0, 72, 74, 76, 0, 0, 0}, 1.0},
      {"bgm_menu.ogg", 84, 4, {48, 45, 41, 43}, false, {72, 0, 0, 76, 0, 0, 79, 0, 77, 0, 76, 0, 74, 0, 0, 0}, 0.4},
      {"bgm_timetrial.ogg", 150, 8, {52, 52, 48, 50}, true, {76, 76, 79, 76, 74, 72, 71, 72, 76, 0, 79, 0, 83, 81, 79, 0}, 1.2},
      {"bgm_boss1.ogg", 138, 8, {45, 46, 45, 44}, true, {69, 70, 69, 0, 69, 72, 70, 0, 69, 70, 69, 0, 67, 68, 69, 0}, 1.3},
      {"bgm_boss2.ogg", 144, 8, {50, 50, 53, 48}, true, {74, 0, 77, 0, 81, 0, 80, 79, 74, 0, 77, 0, 76, 0, 74, 0}, 1.3},
      {"bgm_boss3.ogg", 160, 8, {40, 43, 45, 38}, true, {64, 67, 71, 67, 64, 67, 72, 71, 64, 67, 71, 74, 72, 71, 67, 0}, 1.5},
      {"bgm_win.ogg", 120, 4, {48, 53, 55, 48}, false, {72, 76, 79, 84, 0, 79, 84, 0, 77, 81, 84, 0, 79, 0, 0, 0}, 0.8},
  };
  for (const Track& tr : tracks) {
    std::vector<float> l, r;
    RenderTrack(tr, l, r);
    if (!WriteOgg(dir + "/" + tr.name, l, r, kMusicRate, 0.1f)) {
      std::fprintf(stderr, "make_sounds: %s/%s cannot be written\n", dir.c_str(), tr.name);
      ++failures;
    }
  }
  return failures ? 1 : 0;
}
