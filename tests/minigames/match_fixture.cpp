#include "match_fixture.h"

#include <mutex>

#include "engine/reflect.h"
#include "minigames/minigames_components.h"

namespace minigames::test {

void registerOnce() {
  static std::once_flag once;
  std::call_once(once, [] { registerMinigamesComponents(engine::Registry::global()); });
}

std::shared_ptr<engine::AudioClip> makeClip(engine::Runtime& rt, const std::string& name, float length) {
  if (auto existing = rt.assets().clip(name)) return existing;
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->length = length;
  rt.assets().add(clip);
  return clip;
}

std::vector<std::string> MatchTest::played() const {
  std::vector<std::string> out;
  for (auto& p : const_cast<harness::Harness&>(h)->audio().plays()) out.push_back(p.clip);
  return out;
}

}  // namespace minigames::test
