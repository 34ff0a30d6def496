#pragma once
// The painting room's own menu: one panel per activity (`activities`, in
// the order of `activityVoices`), of which Open(i) shows the one and hides
// the others and `menu`, then says what to do there; ShowMenu() comes back
// to the menu and says its own line. GoHome() loads the hub, "MenuScene".
#include <memory>
#include <string>
#include <vector>

#include "engine/storage/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace minigames {

class PaintingRoom : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<PaintingRoom>& c) {
    c.field("menu", &PaintingRoom::menu)
        .field("activities", &PaintingRoom::activities)
        .field("voice", &PaintingRoom::voice)
        .field("menuVoice", &PaintingRoom::menuVoice)
        .field("activityVoices", &PaintingRoom::activityVoices)
        .op("Open", &PaintingRoom::Open)
        .op("ShowMenu", &PaintingRoom::ShowMenu)
        .op("GoHome", &PaintingRoom::GoHome)
        .check([](const PaintingRoom& self) { return self.configurationProblem(); });
  }

  engine::Ref<engine::SceneObject> menu;
  std::vector<engine::Ref<engine::SceneObject>> activities;
  engine::Ref<engine::AudioSource> voice;
  std::shared_ptr<engine::AudioClip> menuVoice;
  std::vector<std::shared_ptr<engine::AudioClip>> activityVoices;

  void start() override;

  // An index outside `activities` is refused without effect.
  void Open(int index);
  void ShowMenu();
  void GoHome();

  // What the scene configured that cannot work ("" when nothing).
  std::string configurationProblem() const;

  // The activity on show; -1 on the menu.
  int openActivity() const { return open_; }

 private:
  void show(int index);
  void say(const std::shared_ptr<engine::AudioClip>& clip);
  int open_ = -1;
};

}  // namespace minigames
