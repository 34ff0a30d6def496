#include "playhouse/numbers/numbers_man.h"

#include <string>

#include "engine/physics/collider.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "levels/answers.h"
#include "levels/family_levels.h"
#include "playhouse/list_access.h"
#include "playhouse/numbers/counting_stage.h"
#include "playhouse/pointer_world.h"
#include "playhouse/savehome_audio.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playhouse {

namespace {

// Gives nullptr after a log line when the catalogue is absent, so callers test the result and the
// game goes on without the sound.
playzone::SoundManagerPlayZone* playZoneSounds() {
  playzone::SoundManagerPlayZone* catalogue = playzone::SoundManagerPlayZone::instance.tryGet();
  if (!catalogue) engine::log("NumbersMan: no SoundManagerPlayZone catalogue in this scene; sound skipped");
  return catalogue;
}

}  // namespace

enum class StageLog { None, Index, IndexAndIs3 };

// One row ties a target's name to what its touch changes. The pointer to member lets a single loop
// raise a different flag for each row.
struct NumbersMan::Target {
  const char* name;
  bool NumbersMan::*flag;
  int stage;
  StageLog logs;
  int spokenValue;  // -1: no number is spoken
};

// The ninth target speaks its number like the others; its flag is not among
// those the release tests, so it still brings no drop and no next group.
const NumbersMan::Target NumbersMan::kTargets[9] = {
    {"Finding11", &NumbersMan::is1, 0, StageLog::Index, 0},
    {"Finding22", &NumbersMan::is2, 1, StageLog::Index, 1},
    {"Finding31", &NumbersMan::is3, 2, StageLog::IndexAndIs3, 2},
    {"Finding42", &NumbersMan::is4, 3, StageLog::Index, 3},
    {"Finding51", &NumbersMan::is5, 4, StageLog::None, 4},
    {"Finding63", &NumbersMan::is6, 5, StageLog::None, 5},
    {"Finding72", &NumbersMan::is7, 6, StageLog::None, 6},
    {"Finding81", &NumbersMan::is8, 7, StageLog::None, 7},
    {"Finding91", &NumbersMan::is9, 8, StageLog::None, 8},
};

bool NumbersMan::inPlayHouse() const { return runtime().activeSceneName() == "PlayRoomHome"; }

void NumbersMan::playDrag() {
  if (inPlayHouse()) {
    if (auto* s = houseSounds("NumbersMan")) s->Drag();
  } else if (auto* s = playZoneSounds()) {
    s->Drag();
  }
}

void NumbersMan::playCheer() {
  if (inPlayHouse()) {
    if (auto* s = houseSounds("NumbersMan")) s->KidsCheering();
  } else if (auto* s = playZoneSounds()) {
    s->KidsCheering();
  }
}

void NumbersMan::start() {
  DropObjectPos = DropObject->transform().position();
  levelled_ = stageAt(0) != nullptr;
}

void NumbersMan::onPointerPress() {
  ismoving = true;
  playDrag();
}

void NumbersMan::onPointerDrag() {
  // The depth of 10 is added to the camera's z, so a camera at z = -10 keeps the piece at z = 0.
  transform().setPosition(pointerWorldPoint(runtime(), 10));
  ismoving = true;
}

// A piece let go without a right touch stays where it was let go.
void NumbersMan::onPointerRelease() {
  countRelease(is1 || is2 || is3 || is4 || is5 || is6 || is7 || is8 || is9);
  if (is1 || is2 || is3 || is4 || is5 || is6 || is7 || is8) {
    transform().setPosition(DropObjectPos);
    startRoutine(NewNumber());
  }
  ismoving = false;
}

void NumbersMan::onTriggerEnter(engine::Collider& other) {
  const std::string& name = other.object().name();
  for (const Target& t : kTargets) {
    if (name != t.name) continue;
    this->*t.flag = true;
    i = t.stage;
    if (t.logs != StageLog::None) engine::log("i" + std::to_string(i));
    if (t.logs == StageLog::IndexAndIs3) engine::log(std::string("is3") + (is3 ? "True" : "False"));
    playCheer();
    if (t.spokenValue < 0) return;
    // A stage with levels speaks the count it shows (the voices start at one).
    CountingStage* stage = stageAt(t.stage);
    startRoutine(NumbersSaying(stage && stage->count() > 0 ? stage->count() - 1 : t.spokenValue));
    return;
  }
}

CountingStage* NumbersMan::stageAt(int stage) const {
  engine::SceneObject* group = entryOrNull(NumbersParent, stage);
  return group ? group->getComponent<CountingStage>() : nullptr;
}

// Only a game whose stages carry their levels plays rounds of the ladder.
void NumbersMan::countRelease(bool right) {
  if (roundCounted_ || !levelled_) return;
  if (!right) {
    CountingStage* shown = stageAt(round_.current());
    if (shown && shown->onAWrongCard(transform().position())) round_.letGoAstray();
    return;
  }
  if (round_.letGoRight(i)) {
    if (CountingStage* stage = stageAt(i)) levels::numberRightFirstTime(runtime().prefs(), stage->count());
  }
  if (round_.finished()) endRound();
}

void NumbersMan::endRound() {
  const std::optional<levels::Outcome> outcome = round_.outcome();
  if (!outcome) return;
  roundCounted_ = true;
  levels::endRound(*this, CountingStage::kLevelFamily, *outcome);
}

// Leaving the game unfinished after many releases astray is a missed round.
// The stages may be gone by now: whether they carry levels was noted at start.
void NumbersMan::onDestroy() {
  if (!roundCounted_ && levelled_) endRound();
}

engine::Routine NumbersMan::NumbersSaying(int value) {
  // The value was passed in by copy, so a touch during these 4 s does not change the number
  // spoken. The catalogue is looked up only after the wait.
  co_await engine::wait(4);
  if (auto* s = playZoneSounds()) s->NumbersSay(value);
}

// Reads the stage index afresh at each step: a later touch may have changed it.
engine::Routine NumbersMan::NewNumber() {
  co_await engine::wait(2);
  // For i = 2, group 2 goes to (-980, -980, 0), animator 3 gets the trigger "4", and group 3 shows
  // one second later. Triggers are numbered from 1 and lists from 0, hence i + 2 beside entry i +
  // 1.
  if (auto* group = entryOrLog(NumbersParent, i, "NumbersMan.NumbersParent")) {
    float away = 10.f * static_cast<float>(i) - 1000.f;
    group->transform().setPosition({away, away, 0});
  }
  if (auto* next = entryOrLog(numberanimators, i + 1, "NumbersMan.numberanimators"))
    next->setTrigger(std::to_string(i + 2));
  co_await engine::wait(1);
  if (auto* group = entryOrLog(NumbersParent, i + 1, "NumbersMan.NumbersParent")) group->setActive(true);
  is1 = is2 = is3 = is4 = is5 = is6 = is7 = is8 = is9 = is10 = false;
}

}  // namespace playhouse
