#pragma once
// The child's saved paintings: PNG files in the data folder's "paintings"
// folder, newest first, a page of them at a time in the frames. With no
// painting saved, the empty note shows and the empty voice says so; else the
// paintings voice greets them. The pictures are decoded away from the
// frame; a file that is refused leaves its frame hidden, with one line.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/raw_image.h"
#include "engine/scene/reflect.h"

namespace engine {
class PendingPicture;
}

namespace daily {

class PaintingGallery : public engine::Component {
 public:
  static constexpr const char* kFolder = "paintings";
  static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;

  static void reflect(engine::ClassBuilder<PaintingGallery>& c) {
    using C = PaintingGallery;
    c.field("frames", &C::frames)
        .field("emptyNote", &C::emptyNote)
        .field("emptyVoice", &C::emptyVoice)
        .field("paintingsVoice", &C::paintingsVoice)
        .field("pageButtons", &C::pageButtons)
        .op("NextPage", &C::NextPage)
        .op("PreviousPage", &C::PreviousPage);
  }

  std::vector<engine::Ref<engine::RawImage>> frames;
  engine::Ref<engine::SceneObject> emptyNote;
  engine::Ref<engine::AudioSource> emptyVoice;
  engine::Ref<engine::AudioSource> paintingsVoice;
  // Shown only when there is more than one page.
  std::vector<engine::Ref<engine::SceneObject>> pageButtons;

  void start() override;
  void update() override;

  // Pages wrap around at either end.
  void NextPage();
  void PreviousPage();

  const std::vector<std::filesystem::path>& paintings() const { return files_; }
  int page() const { return page_; }

 private:
  void showPage();
  void placeDecoded();
  int pageCount() const;

  std::vector<std::filesystem::path> files_;
  int page_ = 0;
  std::vector<std::shared_ptr<const engine::PendingPicture>> pending_;  // by frame
};

// The PNG files of `folder`, newest first (by name among equals); none when
// the folder is missing.
std::vector<std::filesystem::path> listPaintings(const std::filesystem::path& folder);

}  // namespace daily
