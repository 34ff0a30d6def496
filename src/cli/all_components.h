#pragma once

namespace cli {

// Registers every component class of the program (the runtime's and every
// game folder's) in the global registry. Safe to call more than once.
void registerAllComponents();

}  // namespace cli
