#include "app/outside_link_only.h"

#include "engine/core/scene_object.h"
#include "platform/services.h"

namespace app {

void OutsideLinkOnly::awake() {
  if (platform::services().settings.outsideLinksOff) object().setActive(false);
}

}  // namespace app
