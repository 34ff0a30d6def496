#pragma once
// Speaks many clips with festival's HTS voice in one festival process, so the
// voice and its lexicon load once per batch instead of once per clip.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

struct FestivalLine {
  std::string text;
  double rate = 1;  // speech rate: 1 is the voice's own pace, below 1 slower
  std::filesystem::path out;  // the RIFF wave festival writes
};

// The voice every spoken word and sentence is made with.
inline constexpr const char* kFestivalVoice = "voice_cmu_us_slt_arctic_hts";

// False for what only espeak-ng speaks: its phoneme notation "[[...]]", and
// made-up noises, words without a vowel ("grrrr") or with a letter three
// times over ("moooo"), which festival's lexicon spells out letter by letter.
bool festivalSpeaks(const std::string& text);

// True when festival runs and has the voice installed.
bool festivalAvailable(const std::filesystem::path& scratch);

// The Scheme script that speaks `lines`; a clip festival cannot speak is
// skipped (its file is not written) and the batch goes on.
std::string festivalScript(const std::vector<FestivalLine>& lines);

// Runs one festival process over `lines`, through a script file at `script`
// (removed afterwards). The clips it could not speak are simply missing.
void speakWithFestival(const std::vector<FestivalLine>& lines, const std::filesystem::path& script);

}  // namespace tools
