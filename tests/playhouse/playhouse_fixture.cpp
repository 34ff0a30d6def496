/*
 * Gives the play-house tests a common starting state and the objects they build scenes from.
 * Component classes are registered once for the process, while the statics are reset before and
 * after each test, because they outlive the scene that changed them. The builders add a camera,
 * clips and a sound catalogue to a runtime; clips are found again by name, which is how tests
 * recognise what was played.
 */
#include "playhouse_fixture.h"

#include <cmath>
#include <mutex>
#include <sstream>

#include "app/app_components.h"
#include "app/play_again.h"
#include "playhouse/numbers/numbers_man.h"
#include "playhouse/numbers/numbers_manager.h"
#include "playhouse/picture_puzzle/drag_boxes.h"
#include "playhouse/picture_puzzle/puzzle_manager.h"
#include "playhouse/room/move_objects_manager.h"
#include "playhouse/shapes/shapes_manager.h"
#include "playhouse/shapes/shapes_question_manager.h"
#include "playhouse/tidy_up/follow_particle.h"
#include "playhouse/tidy_up/trashindex_m_anager.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playhouse::test {

// A new static in a play-house component has to be added here as well, or its value leaks from one
// test into the next.
void resetPlayhouseStatics() {
  SavehomeAudio::instance = nullptr;
  playzone::SoundManagerPlayZone::instance = nullptr;
  ShapesManager::ismoving = false;
  ShapesQuestionManager::is1 = ShapesQuestionManager1::is2 = ShapesQuestionManager2::is3 = false;
  ShapesQuestionManager3::is4 = ShapesQuestionManager4::is5 = ShapesQuestionManager5::is6 = false;
  ShapesQuestionManager6::is7 = ShapesQuestionManager7::is8 = ShapesQuestionManager8::is9 = false;
  ShapesQuestionManager9::is10 = ShapesQuestionManager10::is11 = ShapesQuestionManager11::is12 = false;
  NumbersMan::ismoving = false;
  NumbersManager::ismoving = false;
  PuzzleManager::numbertoload = 0;
  // The one counter here that starts at -1 rather than 0.
  TrashindexMAnager::trashindex = -1;
  followParticle::iscorrect = false;
  MoveObjectsManager::hitsprite = false;
  app::PlayAgain::pendingStation = 0;
}

void registerOnce() {
  // call_once makes later callers return at once, and a caller on another thread wait until the
  // registration is finished.
  static std::once_flag once;
  std::call_once(once, [] {
    engine::Registry& r = engine::Registry::global();
    registerPlayhouseComponents(r);
    playzone::registerPlayzoneComponents(r);
    app::registerAppComponents(r);
  });
}

// A name that is already known returns the existing clip with its own length, and `length` is
// ignored: after makeClip(rt, "music", 30), a call with 0.5 still gives the 30-second clip.
std::shared_ptr<engine::AudioClip> makeClip(engine::Runtime& rt, const std::string& name, float length) {
  if (auto existing = rt.assets().clip(name)) return existing;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->length = length;
  rt.assets().add(clip);
  return clip;
}

engine::Camera& addMainCamera(engine::Runtime& rt) {
  auto& o = rt.createObject("Main Camera");
  o.setTag("MainCamera");
  o.transform().setPosition({0, 0, -10});
  return o.addComponent<engine::Camera>();
}

harness::HarnessConfig seeded(std::uint64_t seed) {
  harness::HarnessConfig config;
  config.seed = seed;
  return config;
}

SavehomeAudio& addHouseCatalogue(engine::Runtime& rt, const std::string& name) {
  auto& o = rt.createObject(name);
  o.addComponent<engine::AudioSource>();
  auto& c = o.addComponent<SavehomeAudio>();
  auto clip = [&](const std::string& n) { return makeClip(rt, n); };
  // Numbers the clips from 0, so a count of 12 gives ShapeSaying0 to ShapeSaying11, and 12 is the
  // first index outside the list.
  auto list = [&](const std::string& n, int count) {
    std::vector<SavehomeAudio::Clip> out;
    for (int i = 0; i < count; ++i) out.push_back(clip(n + std::to_string(i)));
    return out;
  };
  c.kidsCheering = clip("kidsCheering");
  c.NumbersSaying = list("NumbersSaying", 10);
  c.ShapeSaying = list("ShapeSaying", 12);
  c.AlphabetSaying = list("AlphabetSaying", 26);
  c.drag = clip("drag");
  c.drop = clip("drop");
  c.winGmae = clip("winGmae");
  c.loseGame = clip("loseGame");
  c.findLetterAlphabet = list("findLetterAlphabet", 26);
  c.BalloonPop = clip("BalloonPop");
  c.pianoKeys = list("pianoKeys", 8);
  c.dropforpuzzle = clip("dropforpuzzle");
  c.PuzzlePass = clip("PuzzlePass");
  c.trashThrowN = clip("trashThrowN");
  return c;
}

// In the order of playing, with a clip listed once for each time it was played.
std::vector<std::string> PlayhouseTest::played() {
  std::vector<std::string> out;
  for (const auto& p : h->audio().plays()) out.push_back(p.clip);
  return out;
}

std::string show(engine::Vec3 v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}

// The limit itself counts as near. A NaN in either vector makes the result false, since
// comparisons with NaN fail.
bool near(engine::Vec3 a, engine::Vec3 b, float eps) {
  return std::abs(a.x - b.x) <= eps && std::abs(a.y - b.y) <= eps && std::abs(a.z - b.z) <= eps;
}

}  // namespace playhouse::test
