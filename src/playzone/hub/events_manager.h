#pragma once
// The Play Zone's event hub: subscribes its handlers to the shared Events
// channels while enabled, gives the carousels their button cool-downs, stops
// the music, writes the counting text and shows or hides the number
// animations.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "playzone/hub/events.h"

namespace playzone {

class EventsManager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<EventsManager>& c) {
    using E = EventsManager;
    c.field("_events", &E::_events)
        .field("AlphabetPhoneticsNextPre", &E::AlphabetPhoneticsNextPre)
        .field("ShapeWordsNextPre", &E::ShapeWordsNextPre)
        .field("ColorsFlashCardsNextPre", &E::ColorsFlashCardsNextPre)
        .field("_audiosuorce", &E::_audiosuorce)
        .field("CountingNumberUI", &E::CountingNumberUI)
        .field("AnimationParent", &E::AnimationParent)
        .op("Buttondisable", &E::Buttondisable)
        .op("ButtondisableForShape", &E::ButtondisableForShape)
        .op("ButtondisableColor", &E::ButtondisableColor)
        .op("StopMusic", &E::StopMusic)
        .op("CountingNumber", &E::CountingNumber)
        .op("SetActiveTrueNumbers", &E::SetActiveTrueNumbers)
        .op("SetActiveFalseNumbers", &E::SetActiveFalseNumbers)
        .op("disablebutton", &E::disablebutton)
        .op("disablebuttonShape", &E::disablebuttonShape)
        .op("disablebuttoncolor", &E::disablebuttoncolor);
  }

  std::shared_ptr<Events> _events;

  void onEnable() override;
  void onDisable() override;

  void Buttondisable();
  void ButtondisableForShape();
  void ButtondisableColor();
  void StopMusic();
  void CountingNumber(std::string value);
  void SetActiveTrueNumbers();
  void SetActiveFalseNumbers();

  // Cool-downs: both buttons of a pair off, then on again after 3 s (phonetics)
  // or 1.5 s (shape words, colour cards).
  engine::Routine disablebutton();
  engine::Routine disablebuttonShape();
  engine::Routine disablebuttoncolor();

  engine::AudioSource* musicSource() const { return _audiosuorce.tryGet(); }

 private:
  engine::Routine coolDown(const std::vector<engine::Ref<engine::Button>>& buttons, double seconds);

  std::vector<engine::Ref<engine::Button>> AlphabetPhoneticsNextPre;
  std::vector<engine::Ref<engine::Button>> ShapeWordsNextPre;
  std::vector<engine::Ref<engine::Button>> ColorsFlashCardsNextPre;
  engine::Ref<engine::AudioSource> _audiosuorce;
  engine::Ref<engine::Text> CountingNumberUI;
  engine::Ref<engine::SceneObject> AnimationParent;
  // The object subscribed to, so disable leaves nothing behind even if the field changed.
  std::shared_ptr<Events> subscribed_;
};

}  // namespace playzone
