// The voice generator's own rules: which clips festival speaks, the script it
// is given, and the one loudness every clip is brought to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "festival_batch.h"
#include "harness/harness.h"
#include "loudness.h"
#include "wav_file.h"

namespace {

// One noise word anywhere sends the whole text to espeak, as in "Look, a bee! bzzzz". Some true
// cases sit close to the rule: "A" is too short to be a noise, and "baa" has its vowel only twice.
// "hissss" has a vowel and fails on its run of s alone.
TEST(VoiceRouting, FestivalSpeaksWordsAndEspeakTheLetterSoundsAndNoises) {
  struct Case {
    const char* text;
    bool festival;
  };
  const Case cases[] = {
      {"Drag the ball to the number of ducks", true},
      {"A", true},
      {"Well done!", true},
      {"baa baa", true},
      {"ooh ooh ah ah", true},
      {"twenty-one", true},
      {"[[b'V]]", false},
      {"[['a]]", false},
      {"grrrr", false},
      {"hmmmm", false},
      {"bzzzz", false},
      {"moooo", false},
      {"hissss", false},
      {"Look, a bee! bzzzz", false},
  };
  for (const Case& c : cases) EXPECT_EQ(tools::festivalSpeaks(c.text), c.festival) << c.text;
}

TEST(VoiceRouting, TheScriptQuotesEveryTextAndSaysALoneLetterByItsName) {
  // The first clip carries quotes and a backslash to exercise the escaping, the second is a lone
  // letter. The paths are only text here: no speech program is run.
  const std::string script = tools::festivalScript({
      {"Say \"hi\" \\ now", 0.75, "/out/quote.raw.tmp"},
      {"A", 1.0, "/out/letter.raw.tmp"},
  });

  EXPECT_NE(script.find("(voice_cmu_us_slt_arctic_hts)"), std::string::npos) << script;
  EXPECT_NE(script.find(R"((Utterance Text "Say \"hi\" \\ now"))"), std::string::npos) << script;
  EXPECT_NE(script.find("(Utterance Words ((a ((pos nn)))))"), std::string::npos) << script;
  EXPECT_NE(script.find("\"-r\" 0.750"), std::string::npos) << script;
  EXPECT_NE(script.find("\"/out/letter.raw.tmp\""), std::string::npos) << script;
  EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 4) << "the voice, its parameters and one line a clip";
}

// A 220 Hz sine. Its RMS is amplitude / sqrt(2), so tone(0.9f, 1) measures about 0.64 and
// tone(0.02f, 1) about 0.014, on either side of the 0.1 target.
std::vector<float> tone(float amplitude, float seconds, int rate = 22050) {
  std::vector<float> s(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = amplitude * std::sin(2 * 3.14159265f * 220 * static_cast<float>(i) / static_cast<float>(rate));
  return s;
}

// Plain RMS over the whole clip, pauses included, unlike spokenLoudness; the clip must not be
// empty.
float rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += static_cast<double>(v) * v;
  return static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

float peak(const std::vector<float>& s) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  return p;
}

TEST(Loudness, QuietAndLoudClipsComeOutEquallyLoudAndNeverClipped) {
  std::vector<float> quiet = tone(0.02f, 1), loud = tone(0.9f, 1);
  // The click allows a gain of only 0.89 / 0.8, about 1.11, though the quiet tone around it asks
  // for far more, so the peak ends on the limit.
  std::vector<float> spiky = tone(0.01f, 1);
  spiky[1000] = 0.8f;  // a click far above the rest
  std::vector<float> silent(22050, 0.f);

  tools::evenLoudness(quiet, 22050);
  tools::evenLoudness(loud, 22050);
  tools::evenLoudness(spiky, 22050);
  tools::evenLoudness(silent, 22050);

  EXPECT_NEAR(rms(quiet), tools::kSpeechLoudness, 0.002f);
  EXPECT_NEAR(rms(loud), tools::kSpeechLoudness, 0.002f);
  EXPECT_LE(peak(spiky), tools::kSpeechPeak + 1e-6f) << "the peak limits the gain";
  EXPECT_NEAR(peak(spiky), tools::kSpeechPeak, 1e-4f);
  EXPECT_EQ(peak(silent), 0.f);
}

// A plain RMS would fail here: half of the two-second sentence is silence, which pulls 0.21 down
// to 0.15.
TEST(Loudness, PausesInsideASentenceDoNotCount) {
  std::vector<float> word = tone(0.3f, 0.5f), sentence = word;
  sentence.insert(sentence.end(), 22050, 0.f);  // a second of pause
  sentence.insert(sentence.end(), word.begin(), word.end());

  EXPECT_NEAR(tools::spokenLoudness(sentence, 22050), tools::spokenLoudness(word, 22050), 0.003f);
}

TEST(Loudness, AClipReadBackIsTheClipWritten) {
  const auto file = harness::makeTempFolder("playnest-voices") / "clip.wav";
  const std::vector<float> written = tone(0.5f, 0.2f);

  tools::writeWav(file, written, 22050);
  tools::WavSamples read;
  const bool ok = tools::readWav(file, read);

  ASSERT_TRUE(ok);
  EXPECT_EQ(read.sampleRate, 22050);
  ASSERT_EQ(read.samples.size(), written.size());
  // Every 97th sample is enough to show a shift or a scale error, and the tolerance leaves room
  // for rounding in the file.
  for (std::size_t i = 0; i < written.size(); i += 97) EXPECT_NEAR(read.samples[i], written[i], 1.f / 16000) << i;
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
