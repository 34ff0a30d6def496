/*
 * Connects the shared channels to scene objects for as long as the component is enabled. Enabling
 * subscribes five handlers and disabling removes them from the same Events object; the button
 * handlers start routines that all end up in coolDown(). The shape cool-down has no channel here
 * and is reached only by a direct call or operation.
 */
#include "playzone/hub/events_manager.h"

#include "engine/core/log.h"

namespace playzone {

namespace {
constexpr double kPhoneticsCoolDown = 3;
constexpr double kShapeCoolDown = 1.5;
constexpr double kColorCoolDown = 1.5;
}  // namespace

void EventsManager::onEnable() {
  if (!_events) {
    engine::log("EventsManager on '" + object().path() + "': no Events object in '_events', nothing subscribed");
    return;
  }
  subscribed_ = _events;
  Events& e = *_events;
  // These handler names are the ones onDisable() passes to unsubscribe, so the two lists must
  // change together.
  e._disableButton.subscribe(*this, "Buttondisable", [this] { Buttondisable(); });
  e._disableButtoncolors.subscribe(*this, "ButtondisableColor", [this] { ButtondisableColor(); });
  e._stopMusic.subscribe(*this, "StopMusic", [this] { StopMusic(); });
  e._countingUI.subscribe(*this, "CountingNumber", [this](std::string value) { CountingNumber(std::move(value)); });
  e._setactivefalseNumberAnimations.subscribe(*this, "SetActiveFalseNumbers", [this] { SetActiveFalseNumbers(); });
}

void EventsManager::onDisable() {
  if (!subscribed_) return;
  Events& e = *subscribed_;
  e._disableButton.unsubscribe(*this, "Buttondisable");
  e._disableButtoncolors.unsubscribe(*this, "ButtondisableColor");
  e._stopMusic.unsubscribe(*this, "StopMusic");
  e._countingUI.unsubscribe(*this, "CountingNumber");
  e._setactivefalseNumberAnimations.unsubscribe(*this, "SetActiveFalseNumbers");
  // Released last, because this may be the final reference to the object that e refers to.
  subscribed_.reset();
}

void EventsManager::Buttondisable() { startRoutine(disablebutton()); }
void EventsManager::ButtondisableForShape() { startRoutine(disablebuttonShape()); }
void EventsManager::ButtondisableColor() { startRoutine(disablebuttoncolor()); }

void EventsManager::StopMusic() { _audiosuorce->stop(); }

void EventsManager::CountingNumber(std::string value) { CountingNumberUI->text = std::move(value); }

void EventsManager::SetActiveTrueNumbers() { AnimationParent->setActive(true); }
void EventsManager::SetActiveFalseNumbers() { AnimationParent->setActive(false); }

// These three hand back coolDown()'s routine directly. It keeps a reference to the list across its
// wait, so the list must be a member, not a temporary.
engine::Routine EventsManager::disablebutton() { return coolDown(AlphabetPhoneticsNextPre, kPhoneticsCoolDown); }
engine::Routine EventsManager::disablebuttonShape() { return coolDown(ShapeWordsNextPre, kShapeCoolDown); }
engine::Routine EventsManager::disablebuttoncolor() { return coolDown(ColorsFlashCardsNextPre, kColorCoolDown); }

// Copies of a cool-down overlap; whichever ends first turns the buttons back on.
engine::Routine EventsManager::coolDown(const std::vector<engine::Ref<engine::Button>>& buttons, double seconds) {
  for (auto& b : buttons)
    if (auto* button = b.tryGet()) button->setEnabled(false);
  co_await engine::wait(seconds);
  // Looked up afresh, since a button can disappear during the wait. With 3 s cool-downs started at
  // 0 s and 2 s, the buttons come back at 3 s.
  for (auto& b : buttons)
    if (auto* button = b.tryGet()) button->setEnabled(true);
}

}  // namespace playzone
