#pragma once
// A grown-up check in front of the hub's outside links (social pages, mail,
// store): Ask(operation) shows a panel with a sum to type on a keypad; only
// the right answer runs `operation` on the target component. A wrong answer
// asks a new sum; Cancel closes the panel. The sums need two-digit answers,
// so guessing on the keypad rarely gets through.
#include <random>
#include <string>

#include "engine/component.h"
#include "engine/reflect.h"
#include "engine/text.h"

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
  void Cancel();

  bool open() const { return !pending_.empty(); }
  int answer() const { return answer_; }

 private:
  engine::Component* targetOf(const std::string& operation) const;
  void newQuestion();
  void showEntry();
  void close();

  std::string pending_;
  std::string typed_;
  int answer_ = 0;
  std::minstd_rand draws_;
};

}  // namespace app
