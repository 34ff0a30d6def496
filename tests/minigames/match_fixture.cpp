/*
 * Registers the components behind a once flag, because each MatchTest constructor asks for it, and
 * lists the clip names from the harness's record of plays.
 */
#include "match_fixture.h"

#include <mutex>

#include "engine/scene/reflect.h"
#include "minigames/minigames_components.h"

namespace minigames::test {

void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] { registerMinigamesComponents(engine::Registry::global()); });
}

std::vector<std::string> MatchTest::played() const {
  std::vector<std::string> out;
  for (auto& p : const_cast<harness::Harness&>(h)->audio().plays()) out.push_back(p.clip);
  return out;
}

}  // namespace minigames::test
