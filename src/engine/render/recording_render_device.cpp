/*
 * Turns device calls into plain records appended in call order, and draws nothing. Images and
 * materials are noted by serial and settings are copied by value, so a record stays readable after
 * the objects change or are gone. Records pile up until clear is called.
 */
#include "engine/render/recording_render_device.h"

#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_image.h"
#include "engine/core/scene_object.h"
#include "engine/render/shader.h"

namespace engine {

void RecordingRenderDevice::createTarget(RenderImage&) { ++targetsCreated; }

void RecordingRenderDevice::destroyTarget(RenderImage&) { ++targetsDestroyed; }

void RecordingRenderDevice::drawCamera(Camera& camera, RenderImage& target, const Shader* replacement,
                                       const std::string& tag) {
  cameraDraws.push_back({camera.object().name(), target.serial(), target.isScreen(), target.width(), target.height(),
                         replacement ? replacement->name() : "", tag, camera.viewport, camera.backgroundColor,
                         camera.cullingMask, camera.orthographicSize, camera.depth,
                         camera.transform().position()});
}

void RecordingRenderDevice::blit(const RenderImage* source, RenderImage& destination, const Material* material,
                                 const Graphics& graphics) {
  RecordedBlit b;
  // Image serials start at 1, so 0 can't be confused with a real source.
  b.source = source ? source->serial() : 0;
  if (source) {
    b.sourceWidth = source->width();
    b.sourceHeight = source->height();
  }
  b.destination = destination.serial();
  b.toScreen = destination.isScreen();
  b.width = destination.width();
  b.height = destination.height();
  if (material) {
    const Shader& s = material->shader();
    b.program = s.program();
    b.material = material->serial();
    // Only textures the material has set get an entry, while both floats below are always entered,
    // with -1 standing for unset.
    for (const char* name : {"_BlurTex", "_BlurRamp", "_MainTex"})
      if (const RenderImage* t = material->texture(name)) b.textures[name] = t->serial();
    for (const char* name : {"_Outter", "_Mode"}) b.floats[name] = material->getFloat(name, -1);
    if (const auto* taps = material->offsets("_Taps")) b.taps = *taps;
    // The global's size becomes the source size, so a pass given no source still records the
    // dimensions of what it samples.
    if (!s.reads().empty())
      if (const RenderImage* g = graphics.globalTexture(s.reads())) {
        b.globalInput = g->serial();
        b.sourceWidth = g->width();
        b.sourceHeight = g->height();
      }
  }
  blits.push_back(std::move(b));
}

void RecordingRenderer::render(Runtime& runtime) { runtime.graphics().renderCameras(); }

void RecordingRenderDevice::clear() {
  cameraDraws.clear();
  blits.clear();
  // The support settings, imageEffects and unsupported, are left as they were.
  targetsCreated = targetsDestroyed = 0;
}

}  // namespace engine
