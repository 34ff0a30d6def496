#pragma once
// A grown-up check in front of the hub's outside links (social pages, mail,
// store): Ask(operation) shows a panel with a sum to type on a keypad and
// confirm with OK (GateLock); only the right answer runs `operation` on the
// target component. A wrong answer asks a new sum, three close the keypad
// for a minute; Cancel closes the panel.
#include <string>

#include "app/gate_lock.h"

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace app {

class ParentalGate : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ParentalGate>& c) {
    c.field("panel", &ParentalGate::panel)
        .field("question", &ParentalGate::question)
        .field("entry", &ParentalGate::entry)
        .field("target", &ParentalGate::target)
        .field("targetComponent", &ParentalGate::targetComponent)
        .op("Ask", &ParentalGate::Ask)
        .op("Digit", &ParentalGate::Digit)
        .op("Confirm", &ParentalGate::Confirm)
        .op("Cancel", &ParentalGate::Cancel);
  }

  engine::Ref<engine::SceneObject> panel;
  engine::Ref<engine::Text> question;
  engine::Ref<engine::Text> entry;
  engine::Ref<engine::SceneObject> target;
  std::string targetComponent;

  void awake() override;

  void Ask(std::string operation);
  void Digit(int digit);
  void Confirm();
  void Cancel();

  bool open() const { return !pending_.empty(); }

 private:
  engine::Component* targetOf(const std::string& operation) const;
  void react(GateLock::Outcome outcome);
  void show();
  void close();
  double now() const;

  std::string pending_;
  GateLock lock_;
};

}  // namespace app
