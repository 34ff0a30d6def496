#pragma once
// Saves the room's arrangement: Save() writes the local positions of
// `Transforms` to "save.txt" in the data folder, Load() puts them back.
//
// The file is one JSON object, written compactly:
//   {"positions":[{"x":1.5,"y":-2.0,"z":0.0},...]}
// Save() goes through engine::replaceFileDurably (a fresh temporary that
// never follows a planted link, flushed to the disk and renamed over the old
// file), so a crash leaves either the previous arrangement or the new one.
// Load() of a missing file does nothing; of a file it cannot read or that
// does not have this layout it changes nothing and logs one line.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/scene/reflect.h"

namespace playhouse {

class NewSave : public engine::Component {
 public:
  struct SaveData {
    std::vector<engine::Vec3> positions;

    std::string toJson() const;
    // Throws std::invalid_argument naming what is wrong with the text.
    static SaveData fromJson(const std::string& text);
  };

  static void reflect(engine::ClassBuilder<NewSave>& c) {
    c.field("Transforms", &NewSave::Transforms).op("Save", &NewSave::Save).op("Load", &NewSave::Load);
  }

  // The objects whose arrangement is saved, in a fixed order.
  std::vector<engine::Ref<engine::SceneObject>> Transforms;

  void Save();
  void Load();

  std::filesystem::path savePath() const;

 private:
  bool collectPositions(SaveData& data) const;
};

}  // namespace playhouse
