/*
 * Measures a clip's loudness over its sounding 20 ms windows only, then scales the whole clip by
 * one gain taken from that and its peak.
 */
#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tools {

float spokenLoudness(const std::vector<float>& samples, int sampleRate) {
  // At least 1, or a rate below 50 would leave the loop below standing still; 22050 gives 441
  // samples.
  const std::size_t window = static_cast<std::size_t>(std::max(1, sampleRate / 50));
  std::vector<double> power;
  for (std::size_t at = 0; at < samples.size(); at += window) {
    const std::size_t end = std::min(samples.size(), at + window);
    double sum = 0;
    for (std::size_t i = at; i < end; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    power.push_back(sum / static_cast<double>(end - at));
  }
  if (power.empty()) return 0;
  const double gate = *std::max_element(power.begin(), power.end()) * 0.01;  // a tenth in amplitude
  double sum = 0;
  std::size_t counted = 0;
  // p > 0 matters for a silent clip, whose gate is 0.
  for (double p : power)
    if (p > 0 && p >= gate) {
      sum += p;
      ++counted;
    }
  return counted ? static_cast<float>(std::sqrt(sum / static_cast<double>(counted))) : 0.f;
}

void evenLoudness(std::vector<float>& samples, int sampleRate) {
  const float loudness = spokenLoudness(samples, sampleRate);
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  if (loudness <= 0 || peak <= 0) return;
  // A sine of amplitude 0.02 measures 0.014 and gets a gain of about 7, well under the 44.5 its
  // peak allows.
  const float gain = std::min(kSpeechLoudness / loudness, kSpeechPeak / peak);
  for (float& s : samples) s *= gain;
}

}  // namespace tools
