/*
 * Lists the paintings once at start and shows them page by page. showPage() hides the frames,
 * reads the files of the current page and queues their decoding in pending_; placeDecoded(), run
 * at once and then on every update, fills a frame when its slot is done. Slot i of pending_
 * belongs to frame i, and turning the page replaces all slots, so results of an earlier page are
 * dropped.
 */
#include "daily/painting_gallery.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/storage/picture_worker.h"
#include "engine/core/runtime.h"
#include "platform/content.h"

namespace daily {
namespace {

// Judges by the extension alone, in any letter case, so "A.PNG" counts. The lambda takes unsigned
// char because tolower is undefined for most negative values.
bool isPng(const std::filesystem::path& p) {
  std::string ext = p.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".png";
}

}  // namespace

std::vector<std::filesystem::path> listPaintings(const std::filesystem::path& folder) {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
  std::error_code ec;
  // A link would show files from outside the data folder: neither the folder nor a file in it is followed.
  if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec))) {
    engine::log("PaintingGallery: the folder '" + folder.string() + "' is a link, which is never followed");
    return {};
  }
  // If the folder cannot be opened, the error_code overload yields an end iterator, so the body
  // never runs and the list is empty.
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    std::error_code fileError;
    if (entry.symlink_status(fileError).type() != std::filesystem::file_type::regular || !isPng(entry.path())) continue;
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
  // Never below 1, because the page turns take a remainder by this count.
  if (frames.empty() || files_.empty()) return 1;
  // Rounds up: 7 files in 3 frames give (7 + 3 - 1) / 3 = 3 pages.
  return static_cast<int>((files_.size() + frames.size() - 1) / frames.size());
}

void PaintingGallery::NextPage() {
  page_ = (page_ + 1) % pageCount();
  showPage();
}

void PaintingGallery::PreviousPage() {
  // Adding pageCount() first keeps the sum from going negative: from page 0 of 3, (0 + 3 - 1) % 3
  // = 2.
  page_ = (page_ + pageCount() - 1) % pageCount();
  showPage();
}

void PaintingGallery::showPage() {
  for (auto& button : pageButtons) {
    if (engine::SceneObject* b = button.tryGet()) b->setActive(pageCount() > 1);
  }
  pending_.assign(frames.size(), nullptr);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    engine::RawImage* frame = frames[i].tryGet();
    if (!frame) continue;
    // With 3 frames, page 2 covers indexes 6 to 8; with 7 files its last two frames stay hidden.
    std::size_t index = static_cast<std::size_t>(page_) * frames.size() + i;
    frame->texture = nullptr;
    frame->object().setActive(false);
    if (index >= files_.size()) continue;
    const std::filesystem::path& file = files_[index];
    auto bytes = platform::readUpTo(file, kMaxFileBytes);
    if (!bytes || bytes->size() > kMaxFileBytes) {
      engine::log("PaintingGallery: painting '" + engine::escapedForLog(file.filename().string()) + "' cannot be shown");
      continue;
    }
    pending_[i] = runtime().assets().decodeLater(std::move(*bytes), file.filename().string());
  }
  placeDecoded();
}

void PaintingGallery::update() { placeDecoded(); }

// A page's paintings are decoded away from the frame; each takes its frame
// when it is ready, and one turned from its page never does.
void PaintingGallery::placeDecoded() {
  for (std::size_t i = 0; i < pending_.size() && i < frames.size(); ++i) {
    if (!pending_[i] || !pending_[i]->done()) continue;
    // Moving the result out empties the slot, so each result is handled once and a refusal is
    // logged once.
    std::shared_ptr<const engine::PendingPicture> done = std::move(pending_[i]);
    engine::RawImage* frame = frames[i].tryGet();
    if (!done->texture())
      engine::log("PaintingGallery: painting '" + engine::escapedForLog(done->name()) + "' cannot be shown (" +
                  engine::escapedForLog(done->refusal(), 400) + ")");
    if (!frame) continue;
    frame->texture = done->texture();
    frame->object().setActive(done->texture() != nullptr);
  }
}

}  // namespace daily
