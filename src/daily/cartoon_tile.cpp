/*
 * Resolves the cartoon's path to an address on awake, hands it to the player and deactivates the
 * object when the address is empty.
 */
#include "daily/cartoon_tile.h"

#include "platform/services.h"

namespace daily {

void CartoonTile::awake() {
  std::string address = platform::cartoonAddress(platform::services().settings, path);
  if (auto* p = player.tryGet()) {
    p->source = engine::VideoSource::Url;
    p->url = address;
  }
  if (address.empty()) object().setActive(false);
}

}  // namespace daily
