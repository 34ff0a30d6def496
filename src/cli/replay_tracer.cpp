/*
 * Turns what happens during a replay into JSON lines, all written through emit, which stamps them
 * with the runtime's time and frame. Audio, ad and review events arrive as callbacks; analytics
 * names, opened links, particle systems and buttons are instead polled in afterFrame and compared
 * with what earlier calls saw. The constructor hooks the tracer into the audio system and the
 * services and the destructor unhooks it, so the runtime, services and stream must outlive it.
 */
#include "cli/replay_tracer.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/render/particle_effect.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace cli {

using engine::Json;

namespace {
// Scaling by 1e4 keeps four places: 0.123456 becomes 1234.56, rounds to 1235 and returns 0.1235.
double rounded(double v) { return std::round(v * 1e4) / 1e4; }
}  // namespace

Json roundedJson(const Json& j) {
  // Only floats are rounded; integers, strings, booleans and null fall through to the last return
  // unchanged.
  if (j.is_number_float()) return rounded(j.get<double>());
  if (j.is_array()) {
    Json out = Json::array();
    for (auto& v : j) out.push_back(roundedJson(v));
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    for (auto& [k, v] : j.items()) out[k] = roundedJson(v);
    return out;
  }
  return j;
}

ReplayTracer::ReplayTracer(engine::Runtime& runtime, platform::TestServices& services, std::ostream& out,
                           const std::vector<std::string>& watch)
    : rt_(runtime), services_(services), out_(out), watch_(watch) {
  rt_.audio().addListener(this);
  services_.ads.setObserver([this](const platform::SimulatedAdNetwork::Observed& e) {
    if (e.event == "configured") {
      const platform::RequestConfiguration& c = services_.ads.requestConfiguration();
      Json line = {{"type", "ad"}, {"event", e.event}, {"testDevices", c.testDeviceIds}};
      // A tag that was never set is written as null, which keeps it distinct from an explicit
      // false.
      line["childDirected"] = c.tagForChildDirectedTreatment ? Json(*c.tagForChildDirectedTreatment) : Json();
      return emit(std::move(line));
    }
    Json line = {{"type", "ad"}, {"event", e.event}, {"format", platform::adFormatName(e.format)}, {"ad", e.id}};
    if (e.event == "request") line["unit"] = services_.ads.unitIdOf(e.id);
    // The meaning of detail depends on the event: an error text for "failed", the reward's type
    // for "rewarded".
    if (e.event == "failed") line["error"] = e.detail;
    if (e.event == "rewarded") line["reward"] = {{"type", e.detail}, {"amount", rounded(e.amount)}};
    emit(std::move(line));
  });
  services_.review.setObserver([this](const char* event, const char* detail) {
    Json line = {{"type", "review"}, {"event", event}};
    // An empty detail leaves the key out. The pointer is dereferenced, so it must not be null.
    if (*detail) line["result"] = detail;
    emit(std::move(line));
  });
}

ReplayTracer::~ReplayTracer() {
  rt_.audio().removeListener(this);
  // Both observers capture this, so they are replaced with empty ones before the tracer goes away.
  services_.ads.setObserver({});
  services_.review.setObserver({});
}

void ReplayTracer::emit(Json line) {
  Json head = {{"t", rounded(rt_.time().time)}, {"frame", rt_.time().frameCount}};
  // A "t" or "frame" key in the line would replace the stamp. Only the time is rounded here;
  // callers round their own floats.
  head.update(line);
  out_ << head.dump() << "\n";
}

bool ReplayTracer::watching(const char* kind) const {
  return std::find(watch_.begin(), watch_.end(), kind) != watch_.end();
}

void ReplayTracer::played(const engine::AudioPlay& p) {
  emit({{"type", "audio"}, {"source", p.source}, {"clip", p.clip}, {"oneShot", p.oneShot},
        {"volume", rounded(p.volume)}});
}

void ReplayTracer::voiceStarted(const engine::Voice& voice, float volume, float, bool) {
  // This check also silences voiceStopped, which finds no entry for a voice that was not recorded.
  // Lines from played do not depend on it.
  if (!watching("audio")) return;
  engine::AudioSource* source = voice.source.tryGet();
  // Path and clip name are copied now because the source may no longer exist when the voice stops.
  voices_[voice.id] = {source ? source->object().path() : std::string(), voice.clip ? voice.clip->name : std::string(),
                       voice.oneShot, volume};
}

void ReplayTracer::voiceVolumeChanged(std::uint64_t voiceId, float volume) {
  // Keeps the latest volume, so a voice started at 1 and faded to 0.2 is reported as stopping at
  // 0.2.
  if (auto it = voices_.find(voiceId); it != voices_.end()) it->second.volume = volume;
}

void ReplayTracer::voiceStopped(std::uint64_t voiceId) {
  auto it = voices_.find(voiceId);
  if (it == voices_.end()) return;
  // Copied first, since erasing the entry invalidates the iterator.
  Heard h = it->second;
  voices_.erase(it);
  emit({{"type", "audioStop"}, {"source", h.source}, {"clip", h.clip}, {"oneShot", h.oneShot},
        {"volume", rounded(h.volume)}});
}

void ReplayTracer::afterFrame() {
  auto& events = services_.analytics.events();
  // The counters persist between calls, so an entry is written once. This relies on both lists
  // only growing.
  for (; analyticsSeen_ < events.size(); ++analyticsSeen_)
    emit({{"type", "analytics"}, {"name", events[analyticsSeen_]}});
  auto& links = services_.links.opened();
  for (; linksSeen_ < links.size(); ++linksSeen_) emit({{"type", "link"}, {"address", links[linksSeen_]}});
  if (watching("particles")) watchParticles();
  if (watching("buttons")) watchButtons();
}

// A system seen for the first time counts as stopped before, so one that
// plays on awake is reported starting.
void ReplayTracer::watchParticles() {
  for (auto* p : rt_.findComponents<engine::ParticleEffect>()) {
    bool playing = p->isPlaying();
    // try_emplace stores false only for a new serial, so a system first seen idle produces no
    // line. State is sampled per call: a stop and restart between two calls goes unreported.
    auto [it, fresh] = particlesPlaying_.try_emplace(p->state().serial, false);
    if (it->second == playing) continue;
    it->second = playing;
    emit({{"type", "particles"}, {"object", p->object().path()}, {"playing", playing}});
  }
}

// A button seen for the first time is as its scene made it; only changes are reported.
void ReplayTracer::watchButtons() {
  for (auto* b : rt_.findComponents<engine::Button>()) {
    // The current value is stored at first sight; fresh then skips the line.
    auto [it, fresh] = buttonsInteractable_.try_emplace(b->state().serial, b->interactable);
    if (fresh || it->second == b->interactable) continue;
    it->second = b->interactable;
    emit({{"type", "button"}, {"object", b->object().path()}, {"interactable", b->interactable}});
  }
}

}  // namespace cli
