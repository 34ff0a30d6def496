#pragma once
// The hub's corner picture of the child who plays now. A tap on it shows the
// other children's animals; a tap on one of them makes that child the one who
// plays and opens the hub again with that child's counts, room and paintings.
// No gate: children share a tablet and nothing of another child changes.
// Without the children of a data folder (a bare test runtime) the picture
// stays hidden.
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/scene/reflect.h"

namespace app {

class ChildChooser : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<ChildChooser>& c) {
    c.field("badge", &ChildChooser::badge)
        .field("panel", &ChildChooser::panel)
        .field("choices", &ChildChooser::choices)
        .op("Open", &ChildChooser::Open)
        .op("Close", &ChildChooser::Close)
        .op("Choose", &ChildChooser::Choose);
  }

  // The current child's animal.
  engine::Ref<engine::Image> badge;
  // Shown with the others' animals; hidden until Open.
  engine::Ref<engine::SceneObject> panel;
  // One picture per other child, in order of the children's numbers.
  std::vector<engine::Ref<engine::Image>> choices;

  void start() override;

  void Open();
  void Close();
  // The `slot`-th of the other children becomes the one who plays.
  void Choose(int slot);

  // The child whose animal the slot shows; 0 for a slot outside the list.
  int childIn(int slot) const;

 private:
  void show(engine::Ref<engine::Image>& image, int child);
};

}  // namespace app
