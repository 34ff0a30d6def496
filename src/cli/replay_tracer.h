#pragma once
// The trace of a replay: one JSON line per event the program met (docs/
// replay.md lists the types). Kinds a script did not ask for stay silent,
// so a trace changes only when a script asks for more.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_system.h"

namespace engine {
class Runtime;
}
namespace platform {
struct TestServices;
}

namespace cli {

// Numbers rounded to 4 places, inside lists and objects too, so traces do
// not depend on the last bits of a float.
nlohmann::json roundedJson(const nlohmann::json& j);

class ReplayTracer : public engine::AudioListener {
 public:
  // Listens to the runtime's audio and to the services' ad network and
  // review flow until destroyed; `watch` holds the kinds asked for.
  ReplayTracer(engine::Runtime& runtime, platform::TestServices& services, std::ostream& out,
               const std::vector<std::string>& watch);
  ~ReplayTracer() override;
  ReplayTracer(const ReplayTracer&) = delete;
  ReplayTracer& operator=(const ReplayTracer&) = delete;

  // Writes `line` with the frame's time and number in front.
  void emit(nlohmann::json line);
  // After every frame and call: what the platform recorded, and the watched
  // particle systems and buttons that changed.
  void afterFrame();

  void played(const engine::AudioPlay& play) override;
  void voiceStarted(const engine::Voice& voice, float volume, float pitch, bool loop) override;
  void voiceVolumeChanged(std::uint64_t voiceId, float volume) override;
  void voiceStopped(std::uint64_t voiceId) override;

 private:
  struct Heard {
    std::string source;
    std::string clip;
    bool oneShot = false;
    float volume = 0;
  };
  bool watching(const char* kind) const;
  void watchParticles();
  void watchButtons();

  engine::Runtime& rt_;
  platform::TestServices& services_;
  std::ostream& out_;
  std::vector<std::string> watch_;
  std::size_t analyticsSeen_ = 0, linksSeen_ = 0;
  std::map<std::uint64_t, Heard> voices_;
  std::map<std::uint64_t, bool> particlesPlaying_;  // by component serial
  std::map<std::uint64_t, bool> buttonsInteractable_;
};

}  // namespace cli
