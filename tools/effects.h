#pragma once
// The sound effects, one recipe per kind; the tone manifest picks a kind and
// may shift its pitch.
#include <string>
#include <vector>

#include "synth.h"

namespace tools {

struct EffectRecipe {
  const char* kind;
  Samples (*make)(double pitch, Noise& noise);
};

// Every effect kind the tone manifest may name.
const std::vector<EffectRecipe>& effectRecipes();

// The recipe of `kind`, or nullptr.
const EffectRecipe* findEffect(const std::string& kind);

}  // namespace tools
