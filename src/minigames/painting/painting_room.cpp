#include "minigames/painting/painting_room.h"


#include "engine/core/runtime.h"

namespace minigames {

std::string PaintingRoom::configurationProblem() const {
  if (!menu) return "key 'menu': the room's menu panel is missing";
  if (activities.empty()) return "key 'activities': needs at least one activity";
  if (activityVoices.size() != activities.size())
    return "key 'activityVoices': one voice for each of the " + std::to_string(activities.size()) + " activities";
  return "";
}

void PaintingRoom::start() { ShowMenu(); }

// An index of -1 matches no activity, so it hides them all and turns the menu on; index 1 of three
// leaves panel 1 alone active.
void PaintingRoom::show(int index) {
  open_ = index;
  if (engine::SceneObject* m = menu.tryGet()) m->setActive(index < 0);
  for (std::size_t i = 0; i < activities.size(); ++i)
    if (engine::SceneObject* a = activities[i].tryGet()) a->setActive(static_cast<int>(i) == index);
}

void PaintingRoom::say(const std::shared_ptr<engine::AudioClip>& clip) {
  engine::AudioSource* source = voice.tryGet();
  if (!source || !clip) return;
  source->clip = clip;
  source->play();
}

void PaintingRoom::Open(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= activities.size()) return;
  show(index);
  // Checked separately because a voice list shorter than `activities` would be read past its end;
  // the panel still opens, silently.
  if (static_cast<std::size_t>(index) < activityVoices.size()) say(activityVoices[static_cast<std::size_t>(index)]);
}

void PaintingRoom::ShowMenu() {
  show(-1);
  say(menuVoice);
}

void PaintingRoom::GoHome() { runtime().loadScene("MenuScene"); }

}  // namespace minigames
