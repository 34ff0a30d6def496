/*
 * Turns button operations into counted visits. awake() loads the stored counters into the members,
 * and the counted button methods pass a table row to visit(), which updates member and store,
 * sends the event and then leaves for a scene or an address. HubVisit::table() ties preference
 * keys to members, while hubDestinationCountedAs() supplies the target for the same key. Camera
 * layers are handled apart from this, by a mask set in awake() and widened by a routine from
 * start().
 */
#include "app/manu_manager.h"

#include <array>

#include "app/hub_destinations.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace app {

// The counter of each counted hub operation. What a visit opens and how it is
// reported belong to the destination counted under the same key.
struct HubVisit {
  const char* key;
  // A pointer to member, so one loop or one visit() can reach whichever counter a row names.
  int ManuManager::*field;

  static const std::array<HubVisit, 13>& table();
};

namespace {

// Bit n stands for layer n: 1023 sets bits 0 to 9, and 2047 adds bit 10 (1024).
constexpr int kHiddenLayer10Mask = 1023;
constexpr int kAllLayersTo10Mask = 2047;
constexpr double kLayer10Delay = 3;
constexpr double kLoadDelay = 0.1;

// The values are positions in HubVisit::table(), so moving a row there changes which counter a
// button uses.
enum Row {
  kAirHockey, kBasketBall, kBowling, kFootball, kPaint, kDart, kCartoon, kMath, kPlayHouse,
  kInstagram, kYoutube, kContact, kStore
};

}  // namespace

// A static member of the befriended struct, because the counters it points at are private to
// ManuManager.
const std::array<HubVisit, 13>& HubVisit::table() {
  static const std::array<HubVisit, 13> rows{{
      {"airhockeycount", &ManuManager::airhockeycount},
      {"basketballcount", &ManuManager::basketballcount},
      {"bowlingcount", &ManuManager::bowlingcount},
      {"FootballCount", &ManuManager::footballcount},
      {"paintcount", &ManuManager::paintcount},
      {"dartcount", &ManuManager::dartcount},
      {"cartooncount", &ManuManager::cartooncount},
      {"mathcount", &ManuManager::mathcount},
      {"PlayHouse", &ManuManager::PlayHouse},
      {"instagram", &ManuManager::instagram},
      {"youtube", &ManuManager::youtube},
      {"android", &ManuManager::android},
      {"mail", &ManuManager::mail},
  }};
  return rows;
}

void ManuManager::reflect(engine::ClassBuilder<ManuManager>& c) {
  c.op("AirHockey", &ManuManager::AirHockey)
      .op("BasketBall", &ManuManager::BasketBall)
      .op("Bowling", &ManuManager::Bowling)
      .op("Football", &ManuManager::Football)
      .op("Paintinghome", &ManuManager::Paintinghome)
      .op("Dart", &ManuManager::Dart)
      .op("CartoonHome", &ManuManager::CartoonHome)
      .op("MathQuizgame", &ManuManager::MathQuizgame)
      .op("PlayGameHome", &ManuManager::PlayGameHome)
      .op("gallery", &ManuManager::gallery)
      .op("GotoInstagram", &ManuManager::GotoInstagram)
      .op("GotoYoutube", &ManuManager::GotoYoutube)
      .op("contactus", &ManuManager::contactus)
      .op("gotoandroid", &ManuManager::gotoandroid)
      .op("AnimationNumber", &ManuManager::AnimationNumber);
}

void ManuManager::awake() {
  auto& prefs = runtime().prefs();
  // visit() adds to the cached value and writes it back, so without this load a stored 4 would
  // become 1 instead of 5.
  for (const HubVisit& v : HubVisit::table()) this->*v.field = prefs.getInt(v.key);
  setCullingMask(kHiddenLayer10Mask);
}

void ManuManager::start() { startRoutine(cullingmaskenable()); }

engine::Routine ManuManager::cullingmaskenable() {
  co_await engine::wait(kLayer10Delay);
  setCullingMask(kAllLayersTo10Mask);
}

// Takes the name by value: the routine resumes after the caller has returned and needs its own
// copy.
engine::Routine ManuManager::LoadScene(std::string Scene) {
  co_await engine::wait(kLoadDelay);
  runtime().loadScene(Scene);
}

void ManuManager::setCullingMask(int mask) {
  engine::Camera* camera = runtime().mainCamera();
  if (!camera) {
    engine::log("ManuManager: no camera tagged \"MainCamera\" in the hub; tag the hub camera MainCamera");
    return;
  }
  camera->cullingMask = mask;
}

void ManuManager::visit(int row) {
  const HubVisit& v = HubVisit::table()[row];
  // The lookup comes before the increment, so a key without a destination throws with the count
  // untouched.
  const HubDestination& d = hubDestinationCountedAs(v.key);
  auto& prefs = runtime().prefs();
  int& count = this->*v.field;
  count += 1;
  prefs.setInt(v.key, count);
  platform::Services& s = platform::services();
  // With a stored 4, the count is now 5 and the event name ends in 5.
  s.analytics->customEvent(d.eventPrefix + std::to_string(prefs.getInt(v.key)));
  if (d.scene) {
    startRoutine(LoadScene(d.scene));
  } else {
    s.links->open(s.settings.*d.address);
  }
}

// Keys match exactly, including case: "FootballCount" is found, "footballcount" gives -1.
int ManuManager::cachedCount(const std::string& key) const {
  for (const HubVisit& v : HubVisit::table()) {
    if (key == v.key) return this->*v.field;
  }
  return -1;
}

void ManuManager::AirHockey() { visit(kAirHockey); }
void ManuManager::BasketBall() { visit(kBasketBall); }
void ManuManager::Bowling() { visit(kBowling); }
void ManuManager::Football() { visit(kFootball); }
void ManuManager::Paintinghome() { visit(kPaint); }
void ManuManager::Dart() { visit(kDart); }
void ManuManager::CartoonHome() { visit(kCartoon); }
void ManuManager::MathQuizgame() { visit(kMath); }
void ManuManager::PlayGameHome() { visit(kPlayHouse); }
void ManuManager::GotoInstagram() { visit(kInstagram); }
void ManuManager::GotoYoutube() { visit(kYoutube); }
void ManuManager::contactus() { visit(kContact); }
void ManuManager::gotoandroid() { visit(kStore); }

// Loads at once, with no count, event or delay.
void ManuManager::gallery() { runtime().loadScene("Gallery"); }

// A missing tagged object and one without an Animator end in the same log line.
void ManuManager::AnimationNumber(std::string parameter) {
  engine::SceneObject* target = runtime().findWithTag("Animator");
  engine::Animator* animator = target ? target->getComponent<engine::Animator>() : nullptr;
  if (!animator) {
    engine::log("ManuManager: AnimationNumber(\"" + parameter + "\") found no animator on an object tagged \"Animator\"");
    return;
  }
  animator->setTrigger(parameter);
}

}  // namespace app
