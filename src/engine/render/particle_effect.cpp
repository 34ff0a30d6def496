/*
 * Simulates the particles frame by frame: play resets the pass clock and emits the opening burst,
 * and update ages, moves and removes live particles before it advances the clock and emits by
 * rate. Bursts and rate emission both go through emit, which holds the maxParticles limit. Live
 * particles keep flying after stop, since only the emission half of update depends on playing_.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/time/random.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace engine {

void ParticleEffect::reflect(ClassBuilder<ParticleEffect>& c) {
  c.field("playOnAwake", &ParticleEffect::playOnAwake)
      .field("loop", &ParticleEffect::loop)
      .field("duration", &ParticleEffect::duration)
      .field("emissionEnabled", &ParticleEffect::emissionEnabled)
      .field("rate", &ParticleEffect::rate)
      .field("burstCount", &ParticleEffect::burstCount)
      .field("startSpeed", &ParticleEffect::startSpeed)
      .field("startSize", &ParticleEffect::startSize)
      .field("lifetime", &ParticleEffect::lifetime)
      .field("startColor", &ParticleEffect::startColor)
      .field("maxParticles", &ParticleEffect::maxParticles)
      .op("play", &ParticleEffect::play)
      .op("stop", &ParticleEffect::stop)
      .op("clear", &ParticleEffect::clear);
}

void ParticleEffect::play() {
  playing_ = true;
  time_ = 0;
  pending_ = 0;
  if (emissionEnabled) emit(burstCount);
}

void ParticleEffect::stop() { playing_ = false; }

void ParticleEffect::clear() {
  playing_ = false;
  particles_.clear();
}

void ParticleEffect::onEnable() {
  if (playOnAwake) play();
}

void ParticleEffect::emit(int count) {
  // Lowering maxParticles below the live count gives zero room, not a negative count; nothing
  // already flying is removed.
  const int room = std::max(0, maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  Random& random = runtime().random();
  const Vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    const float angle = random.range(0.f, 6.2831853f);
    Particle p;
    p.position = origin;
    p.velocity = Vec3{std::cos(angle), std::sin(angle), 0} * startSpeed;
    p.color = startColor;
    p.startAlpha = startColor.a;
    p.size = startSize;
    p.lifetime = std::max(0.f, lifetime);
    particles_.push_back(p);
  }
}

void ParticleEffect::update() {
  const float dt = runtime().time().deltaTime;
  for (auto& p : particles_) {
    p.age += dt;
    p.position = p.position + p.velocity * dt;
    const float left = p.lifetime > 0 ? 1.f - p.age / p.lifetime : 0.f;
    p.color.a = p.startAlpha * std::clamp(left, 0.f, 1.f);
  }
  // Runs before emission, so a new particle stays at age zero until the next update, even one with
  // a lifetime of 0.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!playing_) return;

  time_ += dt;
  // The overshoot carries into the next pass: with duration 5, a clock at 5.25 becomes 0.25.
  if (time_ >= duration) {
    if (!loop) {
      playing_ = false;
      return;
    }
    // A new pass starts; its burst comes with it.
    time_ = duration > 0 ? std::fmod(time_, duration) : 0.f;
    if (emissionEnabled) emit(burstCount);
  }
  if (!emissionEnabled) {
    pending_ = 0;
    return;
  }
  // Carrying the fraction keeps the rate independent of frame length: rate 10 with dt 0.25 owes
  // 2.5, emits 2 and keeps 0.5, so the next frame emits 3.
  pending_ += std::max(0.f, rate) * dt;
  const int whole = static_cast<int>(pending_);
  pending_ -= static_cast<float>(whole);
  emit(whole);
}

}  // namespace engine
