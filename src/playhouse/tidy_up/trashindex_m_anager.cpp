/*
 * Counts in a static shared by all instances, which start sets back to -1.
 */
#include "playhouse/tidy_up/trashindex_m_anager.h"

#include <string>

#include "engine/core/log.h"

namespace playhouse {

void TrashindexMAnager::start() { trashindex = -1; }

void TrashindexMAnager::increaseNumber() {
  ++trashindex;
  engine::log("NumvertoLoad" + std::to_string(trashindex));
}

}  // namespace playhouse
