/*
 * Fills a Registry with the engine's own component types, from colliders and cameras to UI widgets
 * and video. Each add<T> call builds a ClassInfo, lets T::reflect describe its fields and
 * operations, and stores it by name and by C++ type, so a registry finds none of these classes
 * before this function has run on it.
 */
#include "engine/scene/engine_components.h"

#include "engine/render/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/image.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/scene/reflect.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/render/sprite_display.h"
#include "engine/ui/text.h"
#include "engine/video/video_player.h"

namespace engine {

void registerEngineComponents(Registry& r) {
  // Registry::find compares these strings exactly, so after a rename, data that still uses the old
  // name no longer finds its class.
  r.add<BoxCollider>("BoxCollider");
  r.add<CircleCollider>("CircleCollider");
  r.add<RigidBody>("RigidBody");
  r.add<Camera>("Camera");
  r.add<SpriteDisplay>("SpriteDisplay");
  r.add<Canvas>("Canvas");
  r.add<RectTransform>("RectTransform");
  r.add<Image>("Image");
  r.add<RawImage>("RawImage");
  r.add<Text>("Text");
  r.add<Button>("Button");
  r.add<Slider>("Slider");
  r.add<Scrollbar>("Scrollbar");
  r.add<ScrollRect>("ScrollRect");
  r.add<RectMask>("RectMask");
  r.add<AudioSource>("AudioSource");
  r.add<Animator>("Animator");
  r.add<ParticleEffect>("ParticleEffect");
  r.add<VideoPlayer>("VideoPlayer");
}

}  // namespace engine
