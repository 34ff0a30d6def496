/*
 * When outside links are off, awake() deactivates the listed companions that resolve, then its own
 * object.
 */
#include "app/outside_link_only.h"

#include "engine/core/scene_object.h"
#include "platform/services.h"

namespace app {

void OutsideLinkOnly::awake() {
  if (!platform::services().settings.outsideLinksOff) return;
  for (auto& o : alsoHide)
    if (auto* other = o.tryGet()) other->setActive(false);
  object().setActive(false);
}

}  // namespace app
