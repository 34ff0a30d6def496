#pragma once
// The four learning carousels (letter sounds, colours, shape words, animals)
// in one implementation; each class is a row of kCarouselRows (in
// card_carousel.cpp, one screen) plus its own static `position`. A carousel sits on the content object of a scroll view
// (its children are the cards), snaps the row to the nearest card when the
// finger lifts, speaks the card that ends up in view while its panel is
// open, and steps with next and previous.
#include <span>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/core/component.h"
#include "engine/render/particle_effect.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scrollbar.h"
#include "playzone/hub/events_manager.h"
#include "playzone/hub/sound_manager_play_zone.h"

namespace playzone {

struct CarouselRow {
  const char* className;
  int multiplier;                            // M: card spoken = round(scroll_pos * M), whatever the card count
  const int* flag;                           // MenuTweenManager's flag for the panel
  int activeValue;                           // the flag's value while the panel is open
  void (SoundManagerPlayZone::*speak)(int);  // speaks one card
  void (EventsManager::*coolDownOnNext)();   // nullptr: none
  void (EventsManager::*coolDownOnPrev)();   // nullptr: none
  int hideNextAt;                            // position at which next hides its button; -1: never
  bool stopsGeneralSource;                   // stops _generalSource before every card sound
  bool recoloursButton;                      // next and previous tint _myButton with the card's colour
  bool animalTaps;                           // presses on pictures tagged "Animal" play the call
};

// Every carousel's row, in registration order.
std::span<const CarouselRow> carouselRows();
// The row of a carousel class; a name without a row is a programming error and throws.
const CarouselRow& carouselRow(std::string_view className);

class CardCarousel : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> scrollbar;

  void start() override;
  void update() override;

  void next();
  void prev();

  int currentPosition() const { return position_; }
  float scrollPos() const { return scroll_pos; }
  const std::vector<float>& stops() const { return pos; }

 protected:
  CardCarousel(const CarouselRow& row, int& position) : row_(row), position_(position) {}

  engine::Scrollbar* bar();
  void speak(int card);
  void animalTap();
  void releaseSpeech();
  void startCoolDown(void (EventsManager::*coolDown)());
  void recolour();

  // Fields of all four, then those of some; each class reflects its own.
  engine::Ref<EventsManager> _events;
  engine::Ref<engine::SceneObject> prevButton;
  engine::Ref<engine::SceneObject> nextButton;
  float scroll_pos = 0;
  std::vector<float> pos;
  engine::Ref<engine::AudioSource> _generalSource;
  engine::Ref<engine::Button> _myButton;
  std::vector<engine::Color> _colors;
  engine::Ref<engine::ParticleEffect> _particle;
  engine::Ref<engine::Camera> cam;
  bool ishit = false;

 private:
  const CarouselRow& row_;
  int& position_;
  float d_ = 0;
  bool warnedNoBar_ = false;
};

}  // namespace playzone
