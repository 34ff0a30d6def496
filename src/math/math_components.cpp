#include "math/math_components.h"

#include "engine/reflect.h"

namespace math {

void registerMathComponents(engine::Registry& r) { (void)r; }

}  // namespace math
