/*
 * Turns a list of words into clips and plays them in order from a coroutine. say() gathers the
 * clips first, then calls Hush() and starts speak(), whose handle stays in sentence_; sayClip()
 * and Say() both go through it. Hush() and speaking() work on that same handle, so one sentence at
 * most is current. Words and clips that cannot be found are dropped before playing starts, so
 * speak() receives no null clip.
 */
#include "math/math_voice.h"

#include <charconv>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/time/random.h"
#include "engine/core/runtime.h"

namespace math {

namespace {

struct Word {
  const char* word;
  Clip MathVoice::*clip;
};
// Keys must match the strings Problem::words() returns letter for letter. Member pointers let one
// constant table serve every MathVoice, each with its own clips.
constexpr Word kWords[] = {{"plus", &MathVoice::plus},       {"minus", &MathVoice::minus},
                           {"times", &MathVoice::times},     {"divided by", &MathVoice::dividedBy},
                           {"equals", &MathVoice::equals},   {"what", &MathVoice::what},
                           {"root of", &MathVoice::rootOf},  {"which is more", &MathVoice::whichIsMore},
                           {"or", &MathVoice::orWord},       {"what comes next", &MathVoice::whatComesNext},
                           {"how many", &MathVoice::howMany}};

}  // namespace

void MathVoice::reflect(engine::ClassBuilder<MathVoice>& c) {
  c.field("numbers", &MathVoice::numbers)
      .field("plus", &MathVoice::plus)
      .field("minus", &MathVoice::minus)
      .field("times", &MathVoice::times)
      .field("dividedBy", &MathVoice::dividedBy)
      .field("equals", &MathVoice::equals)
      .field("what", &MathVoice::what)
      .field("rootOf", &MathVoice::rootOf)
      .field("whichIsMore", &MathVoice::whichIsMore)
      .field("or", &MathVoice::orWord)
      .field("whatComesNext", &MathVoice::whatComesNext)
      .field("howMany", &MathVoice::howMany)
      .field("praise", &MathVoice::praise)
      .field("tryAgain", &MathVoice::tryAgain)
      .field("gap", &MathVoice::gap)
      .op("Hush", &MathVoice::Hush)
      .op("Say", &MathVoice::Say);
}

Clip MathVoice::clipFor(const std::string& word) const {
  int n = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), n);
  // The whole word has to be digits: "12" picks numbers[12], while "4x" stops early and falls
  // through to the table. A negative number or one past the end of the list gives null, which
  // say() logs.
  if (ec == std::errc() && end == word.data() + word.size())
    return n >= 0 && static_cast<std::size_t>(n) < numbers.size() ? numbers[n] : nullptr;
  for (const Word& w : kWords)
    if (word == w.word) return this->*w.clip;
  return nullptr;
}

void MathVoice::say(const std::vector<std::string>& words, const std::vector<Clip>& after,
                    const std::vector<Clip>& before) {
  std::vector<Clip> clips;
  for (const auto& c : before)
    if (c) clips.push_back(c);
  for (const auto& w : words) {
    if (Clip c = clipFor(w)) {
      clips.push_back(std::move(c));
    } else {
      engine::log("MathVoice on '" + object().path() + "': no voice for '" + w + "'");
    }
  }
  for (const auto& c : after)
    if (c) clips.push_back(c);
  // Stop the old routine before starting the new one; otherwise both would set clips on the same
  // AudioSource. This happens even when no clip was found, so a null passed to sayClip() still
  // silences the current sentence.
  Hush();
  sentence_ = startRoutine(speak(std::move(clips)));
}

void MathVoice::sayClip(const Clip& clip) { say({}, {clip}); }

void MathVoice::Say(std::string clipName) {
  if (Clip c = runtime().assets().clip(clipName)) {
    sayClip(c);
  } else {
    engine::log("MathVoice on '" + object().path() + "': no clip named '" + clipName + "'");
  }
}

Clip MathVoice::somePraise() {
  if (praise.empty()) return nullptr;
  // The upper bound is the last index, so three clips draw from 0 to 2; the empty check above
  // keeps it from becoming -1.
  return praise[runtime().random().range(0, static_cast<int>(praise.size()) - 1)];
}

void MathVoice::Hush() {
  // Stopping the routine only prevents the following clips; the one already playing has to be
  // stopped on the source.
  if (sentence_) stopRoutine(sentence_);
  sentence_ = {};
  if (auto* source = getComponent<engine::AudioSource>()) source->stop();
}

// sentence_ keeps its handle after speak() runs to its end, so a set handle alone does not mean
// speech.
bool MathVoice::speaking() const { return sentence_ && routineRunning(sentence_); }

// Takes the clips by value so the coroutine owns them across its waits, after say() has returned.
engine::Routine MathVoice::speak(std::vector<Clip> clips) {
  auto* source = getComponent<engine::AudioSource>();
  if (!source) {
    engine::log("MathVoice on '" + object().path() + "': needs an AudioSource on its object");
    co_return;
  }
  for (const Clip& c : clips) {
    source->clip = c;
    source->play();
    // With the default gap a clip of 0.5 s holds back the next one for 0.56 s.
    co_await engine::wait(c->length + gap);
  }
}

}  // namespace math
