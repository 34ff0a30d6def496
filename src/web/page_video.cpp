/*
 * Plays each VideoPlayer through an HTML video element and copies its pictures into the player's
 * texture. The elements live in a table on Module, and sessions_ maps each player to its element's
 * id, picture size and state. open() makes the pair, poll() reports when the size is known and
 * creates a missing texture, and showFrame() copies pixels from then on. A failure on either side
 * is sticky: the session stays Failed until the player is opened again.
 */
#include "web/page_video.h"

#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "platform/http.h"
#include "platform/services.h"

namespace web {
namespace {

// The largest picture copied each frame; a bigger video is scaled down to it.
constexpr int kMaxSide = 1280;

// `file` (a packed clip) or `address` (a checked network address), one of them empty.
EM_JS(void, videoOpen, (int id, const char* file, const char* address), {
  const all = Module.playnestVideos || (Module.playnestVideos = {});
  const v = document.createElement("video");
  const s = {video: v, failed: false, url: null, canvas: null};
  all[id] = s;
  v.playsInline = true;
  v.preload = "auto";
  v.crossOrigin = "anonymous";
  v.onerror = () => { s.failed = true; };
  const path = UTF8ToString(file);
  try {
    // A packed clip is read whole from emscripten's file system into a Blob, since the element can
    // load a URL but not a path in that file system. A failed read ends in the catch and reaches
    // poll() as -1 from videoReady.
    if (path) {
      s.url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: "video/webm"}));
      v.src = s.url;
    } else {
      v.src = UTF8ToString(address);
    }
  } catch (e) {
    s.failed = true;
  }
});

// 1 ready (width and height written), 0 opening, -1 failed.
EM_JS(int, videoReady, (int id, int* size, double* length), {
  const s = Module.playnestVideos[id];
  if (s.failed) return -1;
  if (s.video.readyState < 1) return 0;
  HEAP32[size >> 2] = s.video.videoWidth;
  HEAP32[(size >> 2) + 1] = s.video.videoHeight;
  HEAPF64[length >> 3] = isFinite(s.video.duration) ? s.video.duration : 0;
  return 1;
});

// The element's picture now, `width` x `height` RGBA rows from the top, into `to`; 0 when unreadable.
EM_JS(int, videoCopy, (int id, double time, int width, int height, unsigned char* to), {
  const s = Module.playnestVideos[id];
  const v = s.video;
  if (Math.abs(v.currentTime - time) > 0.5 && !v.seeking) v.currentTime = time;
  if (v.readyState < 2) return 0;
  if (!s.canvas) {
    // Made once, at the first copy, and reused; this relies on a session's width and height
    // staying the same after that.
    s.canvas = document.createElement("canvas");
    s.canvas.width = width;
    s.canvas.height = height;
    s.context = s.canvas.getContext("2d", {willReadFrequently: true});
  }
  try {
    s.context.drawImage(v, 0, 0, width, height);
    HEAPU8.set(s.context.getImageData(0, 0, width, height).data, to);
    return 1;
  } catch (e) {
    // getImageData throws when the server did not allow the page to read the pictures. That would
    // recur on every frame, so the session is marked failed.
    s.failed = true;
    return 0;
  }
});

// 0 running, 1 buffering, 2 ended, 3 failed.
EM_JS(int, videoProgress, (int id, double volume), {
  const s = Module.playnestVideos[id];
  if (s.failed || s.video.error) return 3;
  s.video.volume = volume;
  if (s.video.ended) return 2;
  return s.video.readyState < 3 ? 1 : 0;
});

EM_JS(void, videoRun, (int id, int running), {
  const v = Module.playnestVideos[id].video;
  if (!running) { v.pause(); return; }
  // A browser that still refuses sound plays the picture without it.
  v.play().catch(() => { v.muted = true; return v.play(); }).catch(() => {});
});

// Dropping src and calling load() makes the element let go of its media and stop downloading;
// pausing alone would not. An id without an entry is ignored, so the destructor may pass the ids
// of sessions that were refused before an element was made.
EM_JS(void, videoClose, (int id), {
  const all = Module.playnestVideos || {};
  const s = all[id];
  if (!s) return;
  s.video.pause();
  s.video.removeAttribute("src");
  s.video.load();
  if (s.url) URL.revokeObjectURL(s.url);
  delete all[id];
});

int nextId = 1;

}  // namespace

PageVideoDecoder::~PageVideoDecoder() {
  for (auto& [player, s] : sessions_) videoClose(s.id);
}

// Sessions are keyed by the player's address; null means the player has no session.
PageVideoDecoder::Session* PageVideoDecoder::find(const engine::VideoPlayer& player) {
  auto it = sessions_.find(&player);
  return it == sessions_.end() ? nullptr : &it->second;
}

void PageVideoDecoder::open(engine::VideoPlayer& player) {
  // Opening again replaces the old session, so its element does not go on playing beside the new
  // one.
  close(player);
  Session s;
  s.id = nextId++;
  std::string file, address, why;
  if (player.source == engine::VideoSource::Url) {
    auto checked = platform::normaliseHttpAddress(player.url, &why);
    if (!checked) {
      engine::log("The cartoon '" + player.url + "' is refused: " + why);
      s.failed = true;
    } else if (!platform::services().network.reachable()) {
      s.failed = true;
    } else {
      address = *checked;
    }
  } else if (player.clip) {
    file = player.clip->file.string();
    // The rate turns frame numbers into seconds in showFrame(), so it must be above zero. A
    // network video keeps the session's default of 30.
    s.frameRate = player.clip->frameRate > 0 ? player.clip->frameRate : 30;
  } else {
    s.failed = true;
  }
  // A texture the player brings fixes the picture size, and the video is stretched to it;
  // otherwise poll() takes the size from the video.
  if (player.targetTexture) {
    s.width = player.targetTexture->width();
    s.height = player.targetTexture->height();
  }
  if (!s.failed) videoOpen(s.id, file.c_str(), address.c_str());
  sessions_[&player] = s;
}

engine::VideoDecoder::State PageVideoDecoder::poll(engine::VideoPlayer& player, engine::VideoInfo& info) {
  Session* s = find(player);
  if (!s || s->failed) return State::Failed;
  int size[2] = {0, 0};
  double length = 0;
  const int ready = videoReady(s->id, size, &length);
  if (ready < 0) {
    s->failed = true;
    return State::Failed;
  }
  if (ready == 0) return State::Opening;
  if (s->width <= 0 || s->height <= 0) {
    // Scales down only, keeping the proportions: 2560 x 1440 gives 0.5 and so 1280 x 720, while
    // 640 x 360 stays as it is. The 1 in the list avoids a division by zero when the video reports
    // 0 x 0, which becomes 1 x 1.
    const double scale = std::min(1.0, static_cast<double>(kMaxSide) / std::max({size[0], size[1], 1}));
    s->width = std::max(1, static_cast<int>(size[0] * scale));
    s->height = std::max(1, static_cast<int>(size[1] * scale));
  }
  info.length = length;
  info.frameRate = s->frameRate;
  info.width = s->width;
  info.height = s->height;
  if (!player.targetTexture)
    player.targetTexture = std::make_shared<engine::Texture>(player.object().name() + " video", s->width, s->height);
  return State::Ready;
}

void PageVideoDecoder::showFrame(engine::VideoPlayer& player, std::int64_t frame) {
  Session* s = find(player);
  engine::Texture* tex = player.targetTexture.get();
  if (!s || s->failed || frame == s->shown || !tex || tex->width() != s->width || tex->height() != s->height) return;
  const std::size_t row = static_cast<std::size_t>(s->width) * 4;
  rgba_.resize(row * static_cast<std::size_t>(s->height));
  // At 30 frames a second, frame 45 asks for 1.5 s. When no picture can be read yet, `shown` keeps
  // its old value and the same frame is tried again on the next call.
  if (!videoCopy(s->id, static_cast<double>(frame) / s->frameRate, s->width, s->height, rgba_.data())) return;
  s->shown = frame;
  // The texture's row 0 is the bottom one.
  auto* dst = reinterpret_cast<std::uint8_t*>(tex->pixels().data());
  for (int y = 0; y < s->height; ++y) std::memcpy(dst + (s->height - 1 - y) * row, rgba_.data() + y * row, row);
  tex->markChanged();
}

void PageVideoDecoder::close(engine::VideoPlayer& player) {
  auto it = sessions_.find(&player);
  if (it == sessions_.end()) return;
  if (!it->second.failed) videoClose(it->second.id);
  sessions_.erase(it);
}

engine::VideoDecoder::Progress PageVideoDecoder::progress(engine::VideoPlayer& player) {
  Session* s = find(player);
  if (!s || s->failed) return Progress::Failed;
  // The element's volume throws outside 0 to 1, so the player's value is clamped first.
  switch (videoProgress(s->id, engine::clampVolume(player.volume))) {
    case 0:
      return Progress::Running;
    case 1:
      return Progress::Buffering;
    case 2:
      return Progress::Ended;
    default:
      engine::log("The cartoon cannot be played in this browser");
      // Later calls return at the top, so the line above is logged once per session.
      s->failed = true;
      return Progress::Failed;
  }
}

void PageVideoDecoder::setRunning(engine::VideoPlayer& player, bool running) {
  Session* s = find(player);
  if (s && !s->failed) videoRun(s->id, running ? 1 : 0);
}

}  // namespace web
