/*
 * Shows and switches the playing child through the platform's children service, which is fetched
 * anew on each use and may be null. Pictures and taps both go through childIn, so a slot's animal
 * and the child it chooses agree as long as the current child stays the same. A successful choice
 * moves the data folder and reloads the hub.
 */
#include "app/child_chooser.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/services.h"

namespace app {

namespace {
constexpr const char* kHub = "MenuScene";

platform::Children* children() { return platform::services().children.get(); }
}  // namespace

void ChildChooser::start() {
  if (engine::SceneObject* p = panel.tryGet()) p->setActive(false);
  platform::Children* all = children();
  if (engine::Image* b = badge.tryGet()) b->object().setActive(all != nullptr);
  if (all) show(badge, all->current());
}

void ChildChooser::show(engine::Ref<engine::Image>& image, int child) {
  engine::Image* i = image.tryGet();
  platform::Children* all = children();
  if (!i || !all) return;
  i->sprite = runtime().assets().sprite(std::string(all->animal(child).sprite));
}

// Counts up from child 1 and leaves out the current one: of three children with 2 playing, slot 0
// is child 1, slot 1 is child 3 and slot 2 gives 0.
int ChildChooser::childIn(int slot) const {
  platform::Children* all = children();
  if (!all || slot < 0) return 0;
  int seen = 0;
  for (int child = 1; child <= platform::kMostChildren; ++child) {
    if (child == all->current()) continue;
    if (seen++ == slot) return child;
  }
  return 0;
}

void ChildChooser::Open() {
  if (!children()) return;
  // Filled again at each opening, because the child a slot stands for depends on who plays now.
  for (std::size_t s = 0; s < choices.size(); ++s) show(choices[s], childIn(static_cast<int>(s)));
  if (engine::SceneObject* p = panel.tryGet()) p->setActive(true);
}

void ChildChooser::Close() {
  if (engine::SceneObject* p = panel.tryGet()) p->setActive(false);
}

void ChildChooser::Choose(int slot) {
  platform::Children* all = children();
  // Looked up before choose changes the current child, after which the same slot could mean
  // another one.
  const int child = childIn(slot);
  if (!all || child == 0 || !all->choose(child)) return;
  engine::log("Child " + std::to_string(child) + " plays now (" + std::string(all->animal(child).word) + ")");
  // Comes after choose, so that currentFolder answers for the new child, and before the load, so
  // that the hub starts on that child's data.
  runtime().changeDataFolder(all->currentFolder());
  runtime().loadScene(kHub);
}

}  // namespace app
