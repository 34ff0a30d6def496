#pragma once
// Evens the loudness of spoken clips, so a word after a sentence, or a letter
// sound after a word, is neither a shout nor a whisper.
#include <vector>

namespace tools {

inline constexpr float kSpeechLoudness = 0.1f;  // RMS of the spoken parts, -20 dBFS
inline constexpr float kSpeechPeak = 0.89f;     // -1 dBFS: never clipped

// The RMS of the parts of `samples` that carry sound: 20 ms windows at least a
// tenth as loud as the loudest, so pauses inside a sentence do not count.
float spokenLoudness(const std::vector<float>& samples, int sampleRate);

// Scales `samples` to kSpeechLoudness, or less where the peak would pass
// kSpeechPeak. A silent clip stays silent.
void evenLoudness(std::vector<float>& samples, int sampleRate);

}  // namespace tools
