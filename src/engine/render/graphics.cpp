/*
 * Runs each frame's camera drawing and owns the temporary targets that image effects pass along.
 * renderCameras starts the device's frame and draws the cameras in depth order; endFrame must
 * follow, since it ages the pool and clears the globals and the active target. Drawing and target
 * creation go through device(), so a target has to be destroyed while the device that made it is
 * still the current one.
 */
#include "engine/render/graphics.h"

#include <algorithm>

#include "engine/render/camera.h"
#include "engine/core/log.h"
#include "engine/render/recording_render_device.h"
#include "engine/core/runtime.h"
#include "engine/render/shader.h"

namespace engine {

namespace {
// A pooled target nobody asked for in this many frames is freed.
constexpr int kIdleFramesKept = 2;
}  // namespace

Graphics::Graphics(Runtime& runtime) : runtime_(runtime), recording_(std::make_unique<RecordingRenderDevice>()) {}

Graphics::~Graphics() { dropPool(); }

RenderDevice& Graphics::device() const { return installed_ ? *installed_ : *recording_; }

void Graphics::setDevice(RenderDevice* device) {
  if (device == installed_) return;
  // Must come before the switch: dropPool destroys through device(), which still has to be the old
  // device. Every pointer to a pooled target is invalid afterwards.
  dropPool();
  installed_ = device;
}

bool Graphics::supportsImageEffects() const { return device().supportsImageEffects(); }

bool Graphics::supportsShader(const Shader& shader) const { return device().supportsProgram(shader.program()); }

// Reuse needs an exact match of size and depth. The returned pointer stays valid while the pool
// grows, because each image is held by its own unique_ptr and only the pointers move.
RenderImage* Graphics::getTemporary(int width, int height, int depthBits) {
  width = std::max(1, width);
  height = std::max(1, height);
  for (Pooled& p : pool_)
    if (!p.out && p.image->width() == width && p.image->height() == height && p.image->depthBits() == depthBits) {
      p.out = true;
      p.idleFrames = 0;
      return p.image.get();
    }
  Pooled p{std::make_unique<RenderImage>(width, height, depthBits), true, 0};
  device().createTarget(*p.image);
  pool_.push_back(std::move(p));
  return pool_.back().image.get();
}

// Reads the serial from the image, so the image must still exist; a holder unsure of that should
// keep the serial and use the other overload.
void Graphics::releaseTemporary(RenderImage* image) {
  if (image) releaseTemporary(image->serial());
}

// Only marks the target free for reuse; its contents and device storage stay until endFrame or
// dropPool. An unknown serial does nothing.
void Graphics::releaseTemporary(std::uint64_t serial) {
  for (Pooled& p : pool_)
    if (p.image->serial() == serial) p.out = false;
}

bool Graphics::lent(std::uint64_t serial) const {
  return std::any_of(pool_.begin(), pool_.end(), [&](const Pooled& p) { return p.out && p.image->serial() == serial; });
}

int Graphics::temporariesOut() const {
  return static_cast<int>(std::count_if(pool_.begin(), pool_.end(), [](const Pooled& p) { return p.out; }));
}

// Null both for a name never set and for one cleared at the end of a frame.
const RenderImage* Graphics::globalTexture(const std::string& name) const {
  auto it = globals_.find(name);
  return it == globals_.end() ? nullptr : it->second;
}

void Graphics::drawCamera(Camera& camera, RenderImage& target, const Shader* replacement, const std::string& tag) {
  device().drawCamera(camera, target, replacement, tag);
}

void Graphics::blit(const RenderImage* source, RenderImage& destination, const Material* material) {
  active_ = &destination;
  device().blit(source, destination, material, *this);
}

void Graphics::imageTakers(const Camera& camera, std::vector<Component*>& out) const {
  out.clear();
  for (auto& c : camera.object().components())
    if (c->alive() && c->isActiveAndEnabled() && (c->state().callbacks & Component::HasRenderImage))
      out.push_back(c.get());
}

void Graphics::renderCameras() {
  device().beginFrame();
  Camera::inDrawOrder(runtime_, drawOrder_);
  for (Camera* camera : drawOrder_) renderCamera(*camera);
}

void Graphics::renderCamera(Camera& camera) {
  for (auto& c : camera.object().components())
    if (c->alive() && c->isActiveAndEnabled()) runtime_.guard(*c, "on pre render", [&] { c->onPreRender(); });
  // A pre-render callback may have disabled the camera or its object, so this is checked again
  // before drawing.
  if (!camera.isActiveAndEnabled()) return;

  RenderImage screen = RenderImage::screenArea(camera.pixelRect());
  RenderImage& final = camera.targetTexture ? *camera.targetTexture : screen;
  // The list's storage is kept between frames; a camera drawn from inside
  // another's effect finds it taken and makes its own.
  std::vector<Component*> takers = std::move(keptTakers_);
  // Returns the list on every way out, including the early return below and an exception.
  struct GiveBack {
    std::vector<Component*>& from;
    std::vector<Component*>& to;
    ~GiveBack() { to = std::move(from); }
  } giveBack{takers, keptTakers_};
  imageTakers(camera, takers);
  if (takers.empty()) {
    drawCamera(camera, final);
    return;
  }
  // The chain of image effects: each hands its destination on as the next one's source.
  RenderImage* source = getTemporary(final.width(), final.height(), 0);
  drawCamera(camera, *source);
  // With effects A, B and C: A reads t1 and writes t2, B reads t2 and writes t1 again, C reads t1
  // and writes the final target. Each source is released only after its effect has run, so source
  // and destination never share a pooled target, and two targets can serve a chain of any length.
  for (std::size_t i = 0; i < takers.size(); ++i) {
    const bool last = i + 1 == takers.size();
    RenderImage* destination = last ? &final : getTemporary(final.width(), final.height(), 0);
    // Set before the callback so that a blit without an explicit destination inside the effect
    // lands in this step's target.
    active_ = destination;
    if (!runtime_.guard(*takers[i], "on render image", [&] { takers[i]->onRenderImage(*source, *destination); }))
      blit(source, *destination);  // a failed effect must not lose the picture
    // The source here is always a pooled target; the final one becomes the source only after the
    // last step, when the loop ends.
    releaseTemporary(source);
    source = destination;
  }
  active_ = nullptr;
}

void Graphics::endFrame() {
  for (Pooled& p : pool_) {
    if (p.out)
      log("graphics: a " + std::to_string(p.image->width()) + " x " + std::to_string(p.image->height()) +
          " render target was not released within the frame; freed");
    else
      ++p.idleFrames;
  }
  // The count restarts at 0 when a target is lent, so one last used in frame 10 reaches 1 there, 2
  // in frame 11 and is freed at 3, at the end of frame 12. Targets still out go at once, leaving
  // pointers to them dangling.
  std::erase_if(pool_, [&](Pooled& p) {
    if (!p.out && p.idleFrames <= kIdleFramesKept) return false;
    device().destroyTarget(*p.image);
    return true;
  });
  // Globals last a frame; the names stay (a handful), so setting them again
  // next frame allocates nothing.
  for (auto& global : globals_) global.second = nullptr;
  active_ = nullptr;
}

// Unlike endFrame, this also forgets the global names and frees lent targets without logging.
void Graphics::dropPool() {
  for (Pooled& p : pool_) device().destroyTarget(*p.image);
  pool_.clear();
  globals_.clear();
  active_ = nullptr;
}

}  // namespace engine
