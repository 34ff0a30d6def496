/*
 * Fills a Registry with the engine's component classes, pairing each class, given as a template
 * argument, with a text name. It is one flat run of add calls, so a new component needs both its
 * header and a line here.
 */
#include "engine/engine_components.h"

#include "engine/animator.h"
#include "engine/audio_source.h"
#include "engine/button.h"
#include "engine/camera.h"
#include "engine/canvas.h"
#include "engine/collider.h"
#include "engine/rigid_body.h"
#include "engine/image.h"
#include "engine/particle_effect.h"
#include "engine/raw_image.h"
#include "engine/rect_mask.h"
#include "engine/rect_transform.h"
#include "engine/reflect.h"
#include "engine/scroll_rect.h"
#include "engine/scrollbar.h"
#include "engine/slider.h"
#include "engine/sprite_display.h"
#include "engine/text.h"
#include "engine/video_player.h"

namespace engine {

void registerEngineComponents(Registry& r) {
  // The string is independent of the C++ identifier: renaming a class leaves its scene name alone,
  // while editing the string changes the name scene files must use.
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
