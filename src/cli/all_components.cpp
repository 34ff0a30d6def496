/*
 * Fills the global registry with the component classes of the engine and the game folders, at most
 * once per process. runCheck, for one, calls it before building its Runtime, so that scene files
 * can name these classes.
 */
#include "cli/all_components.h"

#include <mutex>

#include "app/app_components.h"
#include "daily/daily_components.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "math/math_components.h"
#include "minigames/minigames_components.h"
#include "playhouse/playhouse_components.h"
#include "playzone/playzone_components.h"
#include "services/services_components.h"
#include "sports/sports_components.h"

namespace cli {

void registerAllComponents() {
  // Registering a class again would replace the description live components point at.
  static std::once_flag once;
  // Concurrent callers wait here until the first has finished. If a registration throws, the flag
  // stays unset and the next call runs the whole list again.
  std::call_once(once, [] {
    engine::Registry& r = engine::Registry::global();
    engine::registerEngineComponents(r);
    app::registerAppComponents(r);
    services::registerServicesComponents(r);
    playzone::registerPlayzoneComponents(r);
    playhouse::registerPlayhouseComponents(r);
    minigames::registerMinigamesComponents(r);
    sports::registerSportsComponents(r);
    math::registerMathComponents(r);
    daily::registerDailyComponents(r);
  });
}

}  // namespace cli
