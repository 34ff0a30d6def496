/*
 * Synthesises the sound effects by layering glides, notes and filtered noise into one sample
 * buffer. Each recipe starts from an empty buffer and adds its layers at start times in seconds,
 * so layers may overlap. The pitch factor multiplies frequencies and leaves the lengths alone;
 * some short noise bursts keep a fixed band. Callers reach the recipes through the table, by name
 * with findEffect, and pass in the Noise that the random ones draw from.
 */
#include "effects.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tools {
namespace {

// A soft bubble: a sine dropping fast in pitch.
Samples pop(double pitch, Noise& noise) {
  Samples s;
  addGlide(s, 0.0, 0.11, 950 * pitch, 260 * pitch, 0.9f, 0.002, 0.15);
  // The noise callback gets the time since the layer began and returns a level and a band
  // frequency. Here the level falls from 0.5 to 0 at 12 ms, so the 0.012 inside must match the
  // length passed before it.
  addNoise(s, noise, 0.0, 0.012, 1.5, [](double t) { return std::pair{0.5 * (1 - t / 0.012), 3000.0}; });
  return s;
}

Samples click(double pitch, Noise& noise) {
  Samples s;
  addGlide(s, 0.0, 0.03, 1900 * pitch, 1500 * pitch, 0.6f, 0.0005);
  addNoise(s, noise, 0.0, 0.008, 2.0, [](double t) { return std::pair{0.8 * (1 - t / 0.008), 4000.0}; });
  return s;
}

// Air rushing past: band-passed noise whose band rises through the sweep.
Samples swoosh(double pitch, Noise& noise) {
  Samples s;
  const double length = 0.45;
  addNoise(s, noise, 0.0, length, 1.2, [&](double t) {
    const double u = t / length;
    // The squared sine is zero at both ends, so the rush fades in and out while the band climbs
    // from 500 to 3100 Hz.
    return std::pair{2.5 * std::pow(std::sin(kPi * u), 2.0), pitch * (500 + 2600 * u * u)};
  });
  return s;
}

// A slide whistle going up.
Samples slide(double pitch, Noise&) {
  Samples s;
  const double length = 0.5;
  ensureLength(s, length);
  double phase = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    // Capped at 1, since a rounded-up buffer could push it past the end, and pow of a negative
    // base with exponent 0.6 is NaN.
    const double u = std::min(1.0, t / length);
    const double f = pitch * (420 + 520 * (1 - std::pow(1 - u, 2))) * (1 + 0.01 * std::sin(2 * kPi * 7 * t));
    // The phase is summed step by step because f keeps changing; sin(2 * kPi * f * t) would give
    // the wrong pitch.
    phase += 2 * kPi * f / kSampleRate;
    const double env = std::min(1.0, t / 0.03) * std::pow(1 - u, 0.6);
    s[i] = static_cast<float>(0.7 * env * (std::sin(phase) + 0.08 * std::sin(2 * phase)));
  }
  return s;
}

// A gentle "uh-oh": two soft falling notes, never a harsh buzzer.
Samples wrong(double pitch, Noise&) {
  Samples s;
  addNote(s, Instrument::Horn, 0.0, midiFrequency(67) * pitch, 0.16, 0.5f);
  addNote(s, Instrument::Horn, 0.22, midiFrequency(63) * pitch, 0.34, 0.5f);
  return s;
}

// Two short notes, G4 and C5, lead to a held C major chord at 0.26 s. Five bells, three semitones
// apart, climb over it.
Samples tada(double pitch, Noise&) {
  Samples s;
  addNote(s, Instrument::Horn, 0.0, midiFrequency(67) * pitch, 0.09, 0.6f);
  addNote(s, Instrument::Horn, 0.12, midiFrequency(72) * pitch, 0.10, 0.6f);
  for (int n : {72, 76, 79, 84}) addNote(s, Instrument::Horn, 0.26, midiFrequency(n) * pitch, 0.8, 0.45f);
  for (int k = 0; k < 5; ++k) addNote(s, Instrument::Bell, 0.3 + 0.07 * k, midiFrequency(84 + 3 * k) * pitch, 0.05, 0.2f);
  return s;
}

// The success chime: a bright arpeggio of bells.
Samples chime(double pitch, Noise&) {
  Samples s;
  const int notes[] = {84, 88, 91, 96};
  for (int k = 0; k < 4; ++k) addNote(s, Instrument::Bell, 0.08 * k, midiFrequency(notes[k]) * pitch, 0.1, 0.6f);
  return s;
}

Samples drag(double pitch, Noise&) {
  Samples s;
  addGlide(s, 0.0, 0.09, 480 * pitch, 900 * pitch, 0.8f, 0.004, 0.2);
  return s;
}

Samples drop(double pitch, Noise& noise) {
  Samples s;
  addGlide(s, 0.0, 0.12, 700 * pitch, 280 * pitch, 0.8f, 0.002, 0.2);
  addGlide(s, 0.0, 0.10, 150 * pitch, 90 * pitch, 0.6f, 0.002);
  addNoise(s, noise, 0.0, 0.015, 1.0, [](double t) { return std::pair{0.3 * (1 - t / 0.015), 1500.0}; });
  return s;
}

// A puzzle piece seating itself: a wooden knock and a small sparkle.
Samples lock(double pitch, Noise& noise) {
  Samples s;
  addNote(s, Instrument::Marimba, 0.0, midiFrequency(69) * pitch, 0.05, 0.9f);
  addNoise(s, noise, 0.0, 0.01, 2.0, [](double t) { return std::pair{0.6 * (1 - t / 0.01), 2500.0}; });
  addNote(s, Instrument::Bell, 0.06, midiFrequency(93) * pitch, 0.05, 0.25f);
  return s;
}

// Thrown into a bin: a short whoosh, then a hollow metal clunk.
Samples trash(double pitch, Noise& noise) {
  Samples s;
  addNoise(s, noise, 0.0, 0.22, 1.2, [&](double t) {
    const double u = t / 0.22;
    return std::pair{1.8 * std::sin(kPi * u), pitch * (700 + 1800 * u)};
  });
  addGlide(s, 0.22, 0.18, 140 * pitch, 70 * pitch, 0.9f, 0.002);
  // The three partials are not whole multiples of one another (1130 / 420 is about 2.7), which
  // makes the knock sound like metal. They start at 0.22 s, as the whoosh ends.
  for (auto [f, a] : {std::pair{420.0, 0.35}, {1130.0, 0.2}, {1780.0, 0.12}})
    addNote(s, Instrument::Pluck, 0.22, f * pitch, 0.02, static_cast<float>(a));
  addNoise(s, noise, 0.22, 0.05, 0.8, [](double t) { return std::pair{1.2 * (1 - t / 0.05), 900.0}; });
  return s;
}

Samples balloon(double pitch, Noise& noise) {
  Samples s;
  addNoise(s, noise, 0.0, 0.09, 0.5, [&](double t) { return std::pair{2.5 * std::exp(-t / 0.018), 2200.0 * pitch}; });
  addGlide(s, 0.0, 0.12, 160 * pitch, 60 * pitch, 0.8f, 0.001);
  return s;
}

// Twinkles for magic moments: random high bells.
Samples sparkle(double pitch, Noise& noise) {
  Samples s;
  const int scale[] = {84, 86, 88, 91, 93, 96, 98, 100};
  for (int k = 0; k < 9; ++k) {
    // The cast cuts 0 to 7.99 down to an index of 0 to 7; a bound above 8 could read past the
    // scale. The notes are pentatonic, so they fit together in whatever order they come.
    const int note = scale[static_cast<int>(noise.uniform(0, 7.99))];
    addNote(s, Instrument::Bell, 0.055 * k, midiFrequency(note) * pitch, 0.03, 0.3f);
  }
  return s;
}

// One child's "yaaay": a voiced glide whose harmonics are shaped by the
// formants of the vowels of the word, moving from "y" through "a" to "i".
void addYay(Samples& out, double start, double length, double f0, double vibRate, float amp) {
  // Must come first: the loop adds into `out` by index, mixing with the voices already there.
  ensureLength(out, start + length);
  const int first = static_cast<int>(start * kSampleRate);
  const int count = static_cast<int>(length * kSampleRate);
  std::vector<double> phases(24, 0.0);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double u = t / length;
    // The pitch rises by 35 percent in the first fifth and drops to 110 percent over the last 30
    // percent: 300 Hz goes to 405, then 330.
    const double contour = 1.0 + 0.35 * std::min(1.0, u / 0.2) - 0.25 * std::max(0.0, (u - 0.7) / 0.3);
    const double f = f0 * contour * (1.0 + 0.025 * std::sin(2 * kPi * vibRate * t));
    const double vowel = std::min(1.0, u / 0.12);
    const double glide = std::max(0.0, (u - 0.75) / 0.25);
    // The first formant goes 320, 1020, 520 Hz and the second 2400, 1800, 2500. They do not follow
    // f0, so high and low voices say the same vowels.
    const double f1 = 320 + 700 * vowel - 500 * glide;
    const double f2 = 2400 - 600 * vowel + 700 * glide;
    const double env = std::min(1.0, u / 0.05) * std::pow(1.0 - u, 0.7);
    double sample = 0;
    for (int n = 1; n <= 24; ++n) {
      const double h = n * f;
      // Harmonics near half the sample rate are left out, as above it they would fold back as
      // false tones.
      if (h >= 0.45 * kSampleRate) break;
      phases[n - 1] += 2 * kPi * h / kSampleRate;
      const double formant = 1.0 / (1 + std::pow((h - f1) / 180, 2)) + 0.6 / (1 + std::pow((h - f2) / 220, 2)) +
                             0.2 / (1 + std::pow((h - 3200) / 300, 2));
      sample += formant * std::sin(phases[n - 1]) / std::sqrt(n);
    }
    out[first + i] += static_cast<float>(amp * env * sample);
  }
}

void addClap(Samples& out, Noise& noise, double start, float amp) {
  addNoise(out, noise, start, 0.03, 1.0, [&](double t) { return std::pair{amp * std::exp(-t / 0.006), 1300.0}; });
}

// Children cheering: a few voices shouting "yay" at once, over clapping.
Samples cheer(double pitch, Noise& noise) {
  Samples s;
  for (int v = 0; v < 8; ++v)
    addYay(s, noise.uniform(0.0, 0.2), noise.uniform(1.1, 1.6), pitch * noise.uniform(280, 430), noise.uniform(5, 7),
           0.25f);
  // Claps come 30 to 90 ms apart and fade, down to a floor of a fifth that is reached near 1.7 s.
  for (double t = 0.25; t < 1.9; t += noise.uniform(0.03, 0.09))
    addClap(s, noise, t, static_cast<float>(noise.uniform(0.5, 1.2) * std::max(0.2, 1.0 - (t - 0.25) / 1.8)));
  addNoise(s, noise, 0.05, 1.6, 0.7, [](double t) { return std::pair{0.15 * std::sin(kPi * t / 1.6), 1400.0}; });
  return s;
}

Samples lose(double pitch, Noise&) {
  Samples s;
  const int notes[] = {67, 66, 65};
  // Steps down by semitones, 0.3 s each, so the long last note at 0.9 s follows in time.
  for (int k = 0; k < 3; ++k) addNote(s, Instrument::Horn, 0.3 * k, midiFrequency(notes[k]) * pitch, 0.22, 0.5f);
  addNote(s, Instrument::Horn, 0.9, midiFrequency(64) * pitch, 0.7, 0.5f);
  return s;
}

}  // namespace

const std::vector<EffectRecipe>& effectRecipes() {
  static const std::vector<EffectRecipe> recipes{
      {"pop", pop},       {"click", click},     {"swoosh", swoosh}, {"slide", slide}, {"wrong", wrong},
      {"tada", tada},     {"chime", chime},     {"drag", drag},     {"drop", drop},   {"lock", lock},
      {"trash", trash},   {"balloon", balloon}, {"sparkle", sparkle}, {"cheer", cheer}, {"lose", lose},
  };
  return recipes;
}

const EffectRecipe* findEffect(const std::string& kind) {
  for (const auto& r : effectRecipes())
    if (kind == r.kind) return &r;
  return nullptr;
}

}  // namespace tools
