/*
 * Opens and closes activity panels by index, leaving the movement to the shared panel functions.
 * Both operations go through panelAt(), so a bad index ends in a log line and moves nothing.
 */
#include "math/math_extra_panels.h"

#include "engine/core/log.h"

namespace math {

void MathExtraPanels::reflect(engine::ClassBuilder<MathExtraPanels>& c) {
  c.field("menu", &MathExtraPanels::menu)
      .field("menuButtons", &MathExtraPanels::menuButtons)
      .field("panels", &MathExtraPanels::panels)
      .op("OpenPanel", &MathExtraPanels::OpenPanel)
      .op("ClosePanel", &MathExtraPanels::ClosePanel)
      .check([](const MathExtraPanels& p) { return listLengthProblem("menuButtons", p.menuButtons, kA6At1.length); });
}

// The pointer leads into `panels` itself, so it must not be kept across a change to that vector.
const Panel* MathExtraPanels::panelAt(int index) const {
  if (index >= 0 && static_cast<std::size_t>(index) < panels.size()) return &panels[static_cast<std::size_t>(index)];
  engine::log("MathExtraPanels on '" + object().path() + "': no panel " + std::to_string(index) + " (has " +
              std::to_string(panels.size()) + ")");
  return nullptr;
}

void MathExtraPanels::OpenPanel(int index) {
  // reflect() checks menuButtons with this same length; change both together.
  if (const Panel* p = panelAt(index)) openActivityPanel(*p, menu, menuButtons, kA6At1.length);
}

void MathExtraPanels::ClosePanel(int index) {
  if (const Panel* p = panelAt(index)) closeActivityPanel(*p, menu, menuButtons, kA6At1);
}

}  // namespace math
