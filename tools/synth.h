#pragma once
// A tiny additive synthesiser for the tone generator: every sound is a sum of
// sine partials with their own envelopes, or filtered noise. Band-limited by
// construction (partials above the Nyquist limit are skipped).
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace tools {

constexpr int kSampleRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<float>;

// Equal temperament, A4 = 440 Hz.
double midiFrequency(double midi);

// "C4", "F#3", "Fs3", "Bb4" -> MIDI number; nothing for anything else.
std::optional<int> parseNoteName(const std::string& text);

enum class Instrument { Piano, Bell, Marimba, Bass, Horn, Pluck };

// Instrument by its manifest name; nothing for an unknown one.
std::optional<Instrument> parseInstrument(const std::string& name);

// Adds one note at `start` seconds, held for `hold` seconds, then released.
// The release tail is written past the hold; `out` grows as needed.
void addNote(Samples& out, Instrument instrument, double start, double frequency, double hold, float velocity);

// Adds a sine whose frequency glides exponentially from f0 to f1 with an
// attack-decay envelope (the base of the pops, blips and whistles).
void addGlide(Samples& out, double start, double length, double f0, double f1, float amp, double attack,
              double harmonics = 0.0);

// Deterministic noise: the same clip sounds the same on every build.
class Noise {
 public:
  explicit Noise(uint32_t seed) : gen_(seed) {}
  float white() { return dist_(gen_); }
  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen_); }

 private:
  std::mt19937 gen_;
  std::uniform_real_distribution<float> dist_{-1.0f, 1.0f};
};

// RBJ biquad, updated per sample where a sweep needs it.
class Biquad {
 public:
  void bandpass(double centre, double q);
  void lowpass(double cutoff, double q);
  void highpass(double cutoff, double q);
  float process(float x);

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Adds filtered noise: `shape(t)` gives (amplitude, band centre in Hz) at t seconds.
template <typename Shape>
void addNoise(Samples& out, Noise& noise, double start, double length, double q, Shape shape);

// Scales to the given peak (0..1); a silent clip is left alone.
void normalise(Samples& samples, float peak);

// Cuts the inaudible end of a decaying sound (below -60 dB) behind a short fade.
void trimTail(Samples& samples);

// Writes `in` into `out` starting at `start` seconds, growing `out`.
void mixAt(Samples& out, const Samples& in, double start, float gain = 1.0f);

// Makes sure `out` holds at least `seconds` of sound.
void ensureLength(Samples& out, double seconds);

template <typename Shape>
void addNoise(Samples& out, Noise& noise, double start, double length, double q, Shape shape) {
  ensureLength(out, start + length);
  Biquad filter;
  const int first = static_cast<int>(start * kSampleRate);
  const int count = static_cast<int>(length * kSampleRate);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const auto [amp, centre] = shape(t);
    if (i % 16 == 0) filter.bandpass(centre, q);
    out[first + i] += static_cast<float>(amp) * filter.process(noise.white());
  }
}

}  // namespace tools
