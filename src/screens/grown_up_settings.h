#pragma once
// What a grown-up sets for the child, kept in "settings.json" of the data
// folder in the preference store's format (so a crash never leaves it
// half-written): the three volumes and mute, full screen, a play-time limit,
// calm mode and colour help. Flags on the command line change a value for
// one run without writing it (the desktop's withFlags).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/preferences.h"

namespace screens {

enum class SoundKind { Voices, Music, Effects };

// Tones named music_ or song_ are music, fx_ and piano_ are effects; every
// other clip is a voice.
SoundKind soundKindOf(const std::string& clipName);

struct GrownUpValues {
  int voicesPercent = 100;
  int musicPercent = 100;
  int effectsPercent = 100;
  bool mute = false;
  bool fullScreen = false;
  int playMinutes = 0;  // 0: no limit
  // No shakes or decorative motion, and music and effects softer.
  bool calm = false;
  // A small pattern on each colour of the colour games and the paint box.
  bool colourHelp = false;

  // Music and effects in calm mode, of their own level.
  static constexpr float kCalmSoftening = 0.5f;

  // The volume factor of a kind, mute and calm mode included.
  float factor(SoundKind kind) const;
};

class GrownUpSettings {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr int kMaxPlayMinutes = 240;

  explicit GrownUpSettings(const std::filesystem::path& dataFolder);

  // The stored values, before flags.
  const GrownUpValues& stored() const { return stored_; }
  // Stores a changed set (each value clamped to its range).
  void store(GrownUpValues values);

 private:
  engine::Preferences prefs_;
  GrownUpValues stored_;
};

}  // namespace screens
