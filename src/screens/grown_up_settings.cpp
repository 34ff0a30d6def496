#include "screens/grown_up_settings.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"

namespace screens {

namespace {

struct IntKey {
  const char* key;
  int GrownUpValues::*member;
  int low, high;
};
struct BoolKey {
  const char* key;
  bool GrownUpValues::*member;
};

constexpr std::array kIntKeys{
    IntKey{"voicesPercent", &GrownUpValues::voicesPercent, 0, 100},
    IntKey{"musicPercent", &GrownUpValues::musicPercent, 0, 100},
    IntKey{"effectsPercent", &GrownUpValues::effectsPercent, 0, 100},
    IntKey{"playMinutes", &GrownUpValues::playMinutes, 0, GrownUpSettings::kMaxPlayMinutes},
};
constexpr std::array kBoolKeys{
    BoolKey{"mute", &GrownUpValues::mute},
    BoolKey{"fullScreen", &GrownUpValues::fullScreen},
    BoolKey{"calm", &GrownUpValues::calm},
    BoolKey{"colourHelp", &GrownUpValues::colourHelp},
};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

SoundKind soundKindOf(const std::string& name) {
  if (startsWith(name, "music_") || startsWith(name, "song_")) return SoundKind::Music;
  if (startsWith(name, "fx_") || startsWith(name, "piano_")) return SoundKind::Effects;
  return SoundKind::Voices;
}

float GrownUpValues::factor(SoundKind kind) const {
  if (mute) return 0;
  const int percent = kind == SoundKind::Music ? musicPercent : kind == SoundKind::Effects ? effectsPercent : voicesPercent;
  const float level = static_cast<float>(std::clamp(percent, 0, 100)) / 100.f;
  // The voices say what to do, so calm mode leaves them as they are.
  return calm && kind != SoundKind::Voices ? level * kCalmSoftening : level;
}

// One value a grown-up did not set (a hand-edited file) never takes the others with it: a
// play-time limit that went back to none would fail open.
GrownUpSettings::GrownUpSettings(const std::filesystem::path& dataFolder)
    : prefs_(dataFolder / kFileName, engine::BadValue::IsRefusedAlone) {
  // A key never written keeps its default; a stored value out of range is brought back into it.
  for (const auto& k : kIntKeys) {
    if (!prefs_.hasKey(k.key)) continue;
    const int value = prefs_.getInt(k.key);
    stored_.*k.member = std::clamp(value, k.low, k.high);
    if (stored_.*k.member != value)
      engine::log("settings: " + std::string(k.key) + " of " + std::to_string(value) + " is outside " +
                  std::to_string(k.low) + " to " + std::to_string(k.high) + "; it reads as " +
                  std::to_string(stored_.*k.member));
  }
  for (const auto& k : kBoolKeys)
    if (prefs_.hasKey(k.key)) stored_.*k.member = prefs_.getInt(k.key) != 0;
}

void GrownUpSettings::store(GrownUpValues v) {
  for (const auto& k : kIntKeys) {
    v.*k.member = std::clamp(v.*k.member, k.low, k.high);
    if (!prefs_.hasKey(k.key) || prefs_.getInt(k.key) != v.*k.member) prefs_.setInt(k.key, v.*k.member);
  }
  for (const auto& k : kBoolKeys) {
    const int value = v.*k.member ? 1 : 0;
    if (!prefs_.hasKey(k.key) || prefs_.getInt(k.key) != value) prefs_.setInt(k.key, value);
  }
  stored_ = v;
}

}  // namespace screens
