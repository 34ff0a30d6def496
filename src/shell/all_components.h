#pragma once

namespace shell {

// Registers every component class of the program (runtime, game folders,
// shell) in the global registry. Safe to call more than once.
void registerAllComponents();

}  // namespace shell
