#pragma once
// A simple particle emitter. While it plays it emits `rate` particles a
// second (and `burstCount` at once at the start of each pass) at its
// object's world position, each flying in a random direction in the x-y
// plane at `startSpeed`, fading from `startColor` to transparent over its
// `lifetime`. Particles live in world space: moving or stopping the emitter
// leaves those already emitted where they fly. The desktop renderer draws
// them as small squares of `startSize` world units.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace engine {

struct Particle {
  Vec3 position;
  Vec3 velocity;  // world units per second
  Color color;  // the start colour, its alpha fading with age
  float startAlpha = 1;
  float size = 0;
  float age = 0;  // seconds since emitted
  float lifetime = 0;
};

class ParticleEffect : public Component {
 public:
  static void reflect(ClassBuilder<ParticleEffect>& c);

  bool playOnAwake = true;  // plays whenever the effect becomes enabled
  bool loop = true;
  float duration = 5;  // seconds of one pass
  bool emissionEnabled = true;
  float rate = 10;  // particles per second
  int burstCount = 0;
  float startSpeed = 5;
  float startSize = 1;
  float lifetime = 5;
  Color startColor;
  int maxParticles = 1000;

  // Starts a pass from its beginning (a running pass restarts).
  void play();
  // Stops emitting; particles already out live on.
  void stop();
  // Stops and removes every particle.
  void clear();
  bool isPlaying() const { return playing_; }
  // Playing, or particles still flying.
  bool isAlive() const { return playing_ || !particles_.empty(); }
  float playTime() const { return time_; }
  const std::vector<Particle>& particles() const { return particles_; }

  void onEnable() override;
  void update() override;

 private:
  void emit(int count);
  bool playing_ = false;
  float time_ = 0;
  float pending_ = 0;  // fraction of a particle owed by the rate
  std::vector<Particle> particles_;
};

}  // namespace engine
