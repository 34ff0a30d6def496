#include "daily/painting_gallery.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "platform/content.h"

namespace daily {
namespace {

bool isPng(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

}  // namespace

std::vector<std::filesystem::path> listPaintings(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code fileError;
    if (!entry.is_regular_file(fileError) || !isPng(entry.path())) continue;
    found.emplace_back(entry.last_write_time(fileError), entry.path());
  }
  std::sort(found.begin(), found.end(),
            [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
  std::vector<std::filesystem::path> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

void PaintingGallery::start() {
  files_ = listPaintings(runtime().config().dataFolder / kFolder);
  if (engine::SceneObject* note = emptyNote.tryGet()) note->setActive(files_.empty());
  if (engine::AudioSource* voice = (files_.empty() ? emptyVoice : paintingsVoice).tryGet()) voice->play();
  showPage();
}

int PaintingGallery::pageCount() const {
  if (frames.empty() || files_.empty()) return 1;
  return static_cast<int>((files_.size() + frames.size() - 1) / frames.size());
}

void PaintingGallery::NextPage() {
  page_ = (page_ + 1) % pageCount();
  showPage();
}

void PaintingGallery::PreviousPage() {
  page_ = (page_ + pageCount() - 1) % pageCount();
  showPage();
}

void PaintingGallery::showPage() {
  for (auto& button : pageButtons) {
    if (engine::SceneObject* b = button.tryGet()) b->setActive(pageCount() > 1);
  }
  for (std::size_t i = 0; i < frames.size(); ++i) {
    engine::RawImage* frame = frames[i].tryGet();
    if (!frame) continue;
    std::size_t index = static_cast<std::size_t>(page_) * frames.size() + i;
    std::shared_ptr<engine::Texture> picture;
    if (index < files_.size()) {
      const std::filesystem::path& file = files_[index];
      auto bytes = platform::readUpTo(file, kMaxFileBytes);
      if (bytes && bytes->size() <= kMaxFileBytes)
        picture = runtime().assets().decodeImage(*bytes, file.filename().string());
      if (!picture) engine::log("PaintingGallery: painting '" + file.filename().string() + "' cannot be shown");
    }
    frame->texture = picture;
    frame->object().setActive(picture != nullptr);
  }
}

}  // namespace daily
