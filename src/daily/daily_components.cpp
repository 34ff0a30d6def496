#include "daily/daily_components.h"

#include "engine/reflect.h"

namespace daily {

void registerDailyComponents(engine::Registry& r) { (void)r; }

}  // namespace daily
