/*
 * Adds sounds to a sample buffer at given start times and finishes the clip. Notes are sums of
 * decaying partials chosen per instrument, and glides follow a single moving phase; both grow the
 * buffer first and then add to what it holds, so sounds may overlap and come in any order. Start
 * times become indices and must not be negative. trimTail compares against an absolute level, so
 * it belongs after normalise.
 */
#include "synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

namespace tools {
namespace {

// This is 9922.5 Hz, somewhat below the real limit of 11025 Hz, so a partial just under it stays
// clear of the limit even when the horn's vibrato raises it by 0.6 percent.
constexpr double kNyquistGuard = 0.45 * kSampleRate;

struct Partial {
  double ratio;   // of the fundamental
  double amp;
  double decay;   // seconds to fall to 1/e; 0 = sustained while held
};

// Attack ramp, per-partial decay, and an exponential release after the hold.
void addPartials(Samples& out, double start, double f, double hold, double release, double attack, float velocity,
                 const std::vector<Partial>& partials, double vibratoDepth = 0.0) {
  // Six release constants bring the level down to e^-6, about 0.0025, so the cut at the end is
  // hardly heard. A hold of 1 s with a release of 0.12 s writes 1.72 s.
  const double length = hold + release * 6.0;
  ensureLength(out, start + length);
  const int first = static_cast<int>(start * kSampleRate);
  const int count = static_cast<int>(length * kSampleRate);
  for (const Partial& p : partials) {
    const double freq = f * p.ratio;
    if (freq >= kNyquistGuard) continue;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      double env = p.decay > 0 ? std::exp(-t / p.decay) : 1.0;
      if (t < attack) env *= t / attack;
      if (t > hold) env *= std::exp(-(t - hold) / release);
      // Vibrato fades in, as a singer or horn player would start it.
      const double vib = vibratoDepth > 0 ? 1.0 + vibratoDepth * std::min(1.0, t / 0.3) * std::sin(2 * kPi * 5.5 * t)
                                          : 1.0;
      // The phase is summed step by step because vibrato changes the frequency; multiplying a
      // varying frequency by t would distort the pitch more and more as t grows.
      phase += 2 * kPi * freq * vib / kSampleRate;
      out[first + i] += static_cast<float>(velocity * p.amp * env * std::sin(phase));
    }
  }
}

std::vector<Partial> pianoPartials(double f) {
  // Low notes ring longer; higher partials die sooner; a little inharmonicity
  // and a second, slightly detuned string give the beating of a real piano.
  const double base = 1.6 * std::sqrt(261.6 / f);
  std::vector<Partial> partials;
  for (int n = 1; n <= 12; ++n) {
    // The stretch grows with n: the 12th partial sits at 12.34 times the fundamental.
    const double ratio = n * std::sqrt(1.0 + 0.0004 * n * n);
    const double amp = std::pow(1.0 / n, 1.2) * (n == 1 ? 1.0 : 0.8);
    const double decay = base / (1.0 + 0.5 * (n - 1));
    partials.push_back({ratio, amp * 0.75, decay});
    if (n <= 3) partials.push_back({ratio * 1.0006, amp * 0.25, decay * 1.8});
  }
  return partials;
}

}  // namespace

double midiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

std::optional<int> parseNoteName(const std::string& text) {
  static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (text.size() < 2) return std::nullopt;
  auto step = steps.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
  if (step == steps.end()) return std::nullopt;
  int semitone = step->second;
  std::size_t i = 1;
  if (text[i] == '#' || text[i] == 's') { ++semitone; ++i; }
  else if (text[i] == 'b') { --semitone; ++i; }
  // Exactly one digit must be left, so a bare "C#", "C10" and "C-1" all give nothing.
  if (i + 1 != text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  const int octave = text[i] - '0';
  // "F#3" gives 12 * 4 + 6 = 54. The octave goes with the letter, so "Cb4" is 59, one below C4.
  return 12 * (octave + 1) + semitone;
}

std::optional<Instrument> parseInstrument(const std::string& name) {
  static const std::map<std::string, Instrument> names{{"piano", Instrument::Piano},     {"bell", Instrument::Bell},
                                                       {"marimba", Instrument::Marimba}, {"bass", Instrument::Bass},
                                                       {"horn", Instrument::Horn},       {"pluck", Instrument::Pluck}};
  auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

void addNote(Samples& out, Instrument instrument, double start, double f, double hold, float velocity) {
  switch (instrument) {
    case Instrument::Piano:
      addPartials(out, start, f, hold, 0.12, 0.004, velocity, pianoPartials(f));
      break;
    case Instrument::Bell:  // glockenspiel bar modes
      // The added 1.2 s delays the release, so a bell struck briefly still rings out.
      addPartials(out, start, f, hold + 1.2, 0.3, 0.002, velocity,
                  {{1.0, 1.0, 1.1}, {2.76, 0.35, 0.45}, {5.40, 0.15, 0.2}, {8.93, 0.08, 0.1}});
      break;
    case Instrument::Marimba:  // tuned wooden bar: fundamental, 4th and 10th modes
      addPartials(out, start, f, hold, 0.08, 0.002, velocity, {{1.0, 1.0, 0.45}, {3.9, 0.3, 0.08}, {9.9, 0.1, 0.02}});
      break;
    case Instrument::Bass:
      addPartials(out, start, f, hold, 0.06, 0.01, velocity, {{1.0, 1.0, 1.2}, {2.0, 0.35, 0.6}, {3.0, 0.1, 0.3}});
      break;
    case Instrument::Horn: {
      std::vector<Partial> saw;
      // A decay of 0 keeps the horn level while held; the partials of the other instruments fade
      // on their own.
      for (int n = 1; n <= 10; ++n) saw.push_back({double(n), 0.9 / std::pow(n, 1.3), 0.0});
      addPartials(out, start, f, hold, 0.07, 0.03, velocity, saw, 0.006);
      break;
    }
    case Instrument::Pluck:
      addPartials(out, start, f, hold, 0.05, 0.002, velocity,
                  {{1.0, 1.0, 0.5}, {2.0, 0.5, 0.25}, {3.0, 0.3, 0.15}, {4.0, 0.15, 0.1}});
      break;
  }
}

void addGlide(Samples& out, double start, double length, double f0, double f1, float amp, double attack,
              double harmonics) {
  ensureLength(out, start + length);
  const int first = static_cast<int>(start * kSampleRate);
  const int count = static_cast<int>(length * kSampleRate);
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    // Equal times give equal ratios: a glide from 200 to 800 Hz passes 400 Hz halfway. Both
    // frequencies must be positive.
    const double f = f0 * std::pow(f1 / f0, u);
    phase += 2 * kPi * f / kSampleRate;
    double env = t < attack ? t / attack : 1.0;
    // Falls to about zero at the end, so the sound stops without a click. u stays below 1 in this
    // loop, which keeps the base of the power positive.
    env *= std::pow(1.0 - u, 1.5);
    const double wave = std::sin(phase) + harmonics * std::sin(2 * phase) + harmonics * 0.5 * std::sin(3 * phase);
    out[first + i] += static_cast<float>(amp * env * wave);
  }
}

// Dividing by a0 here spares process that step for each sample. The history is left alone, so a
// filter can be retuned in the middle of a sound, as addNoise does every 16 samples.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::bandpass(double centre, double q) {
  // The clamp keeps w strictly between 0 and pi, so alpha is positive for a positive q and the
  // filter stays stable.
  const double w = 2 * kPi * std::clamp(centre, 20.0, kNyquistGuard) / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
}

void Biquad::lowpass(double cutoff, double q) {
  const double w = 2 * kPi * std::clamp(cutoff, 20.0, kNyquistGuard) / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double cutoff, double q) {
  const double w = 2 * kPi * std::clamp(cutoff, 20.0, kNyquistGuard) / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

float Biquad::process(float x) {
  const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  // The older values move first; in the other order the new sample would fill both slots.
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return static_cast<float>(y);
}

void normalise(Samples& samples, float peak) {
  float top = 0;
  for (float s : samples) top = std::max(top, std::abs(s));
  // Avoids dividing by zero and blowing up near silence. Otherwise quiet clips are raised just as
  // loud ones are lowered: a top of 0.5 with peak 0.9 scales by 1.8.
  if (top < 1e-6f) return;
  for (float& s : samples) s *= peak / top;
}

void trimTail(Samples& samples) {
  const float threshold = 0.001f;
  std::size_t end = samples.size();
  while (end > 0 && std::abs(samples[end - 1]) < threshold) --end;
  // This is 220 samples, about 10 ms. They are kept past the last audible sample where the clip
  // has them, so the fade falls on the quiet part; a clip that ends loud is faded over its own
  // last samples. The very last sample becomes 0.
  const std::size_t fade = kSampleRate / 100;
  end = std::min(samples.size(), end + fade);
  samples.resize(end);
  for (std::size_t i = 0; i < std::min(fade, end); ++i) samples[end - 1 - i] *= static_cast<float>(i) / fade;
}

void mixAt(Samples& out, const Samples& in, double start, float gain) {
  const std::size_t first = static_cast<std::size_t>(start * kSampleRate);
  if (out.size() < first + in.size()) out.resize(first + in.size(), 0.0f);
  for (std::size_t i = 0; i < in.size(); ++i) out[first + i] += gain * in[i];
}

void ensureLength(Samples& out, double seconds) {
  // Rounding up and adding one sample leaves room for callers that truncate start and length
  // separately: 1 s gives 22051 samples. A longer buffer is never cut.
  const std::size_t n = static_cast<std::size_t>(std::ceil(seconds * kSampleRate)) + 1;
  if (out.size() < n) out.resize(n, 0.0f);
}

}  // namespace tools
