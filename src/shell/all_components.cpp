/*
 * Registers the program's component classes in the global registry in one guarded pass: engine,
 * app and services first, then whichever game folders the build enables, and last the shell's
 * ParentalGate.
 */
#include "shell/all_components.h"

#include <mutex>

#include "app/app_components.h"
#include "engine/engine_components.h"
#include "engine/reflect.h"
#include "services/services_components.h"
#include "shell/parental_gate.h"
#if PLAYNEST_HAS_PLAYZONE
#include "playzone/playzone_components.h"
#endif
#if PLAYNEST_HAS_PLAYHOUSE
#include "playhouse/playhouse_components.h"
#endif

namespace shell {

void registerAllComponents() {
  // Registering a class again would replace the description live components point at.
  static std::once_flag once;
  // Threads that call at the same time wait here until the first pass has finished.
  std::call_once(once, [] {
    engine::Registry& r = engine::Registry::global();
    engine::registerEngineComponents(r);
    app::registerAppComponents(r);
    services::registerServicesComponents(r);
#if PLAYNEST_HAS_PLAYZONE
    playzone::registerPlayzoneComponents(r);
#endif
#if PLAYNEST_HAS_PLAYHOUSE
    playhouse::registerPlayhouseComponents(r);
#endif
    r.add<ParentalGate>("ParentalGate");
  });
}

}  // namespace shell
