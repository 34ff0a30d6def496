#pragma once
// Activity panels of a menu that Animations has no operations for (square
// roots, games): each of the menu's buttons opens one panel by its index and
// the panel's back button closes it, with the same slides and folds as the
// other activity panels; the buttons come back at full width.
#include <string>

#include "engine/core/component.h"
#include "engine/scene/reflect.h"
#include "math/panel_moves.h"

namespace math {

class MathExtraPanels : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<MathExtraPanels>& c);

  Panel menu;
  ButtonList menuButtons;
  std::vector<Panel> panels;

  // An index outside `panels` is refused with a log line.
  void OpenPanel(int index);
  void ClosePanel(int index);

 private:
  const Panel* panelAt(int index) const;
};

}  // namespace math
