/*
 * Registers the math components, each under the name of its class.
 */
#include "math/math_components.h"

#include "engine/scene/reflect.h"
#include "math/animations.h"
#include "math/math_extra_panels.h"
#include "math/math_learn.h"
#include "math/math_match.h"
#include "math/math_match_card.h"
#include "math/math_round.h"
#include "math/math_voice.h"
#include "math/round_picture.h"

namespace math {

// MathActivity has no entry of its own: its fields are registered through reflectActivity(), which
// the derived activities call in their reflect().
void registerMathComponents(engine::Registry& r) {
  r.add<Animations>("Animations");
  r.add<MathExtraPanels>("MathExtraPanels");
  r.add<MathVoice>("MathVoice");
  r.add<MathRound>("MathRound");
  r.add<MathLearn>("MathLearn");
  r.add<MathMatch>("MathMatch");
  r.add<MathMatchCard>("MathMatchCard");
  r.add<RoundPicture>("RoundPicture");
}

}  // namespace math
