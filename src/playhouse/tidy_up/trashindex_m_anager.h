#pragma once
// Counts the litter thrown into the bin; the count names the objects the
// next throw fades, shows and hides.
#include "engine/core/component.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class TrashindexMAnager : public engine::Component {
 public:
  static void reflect(engine::ClassBuilder<TrashindexMAnager>& c) {
    c.op("increaseNumber", &TrashindexMAnager::increaseNumber);
  }

  // Index of the item thrown last; -1 from the manager's start, so the first
  // thrown item has index 0.
  static inline int trashindex = -1;

  void start() override;
  // Adds one and logs "NumvertoLoad" followed by the new index.
  void increaseNumber();
};

}  // namespace playhouse
