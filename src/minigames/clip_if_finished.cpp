/*
 * A press loads the clip's length into the countdown, which loses each frame's time until it
 * reaches zero and drops the playing flag.
 */
#include "minigames/clip_if_finished.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"

namespace minigames {

void ClipIfFinished::start() { audioSource = getComponent<engine::AudioSource>(); }

void ClipIfFinished::update() {
  // restart() runs before the subtraction, so the frame of the press already counts against the
  // new length; a failed restart leaves a running countdown going.
  bool pressed = runtime().input().wentDown() && restart();
  if (pressed || check) wait -= runtime().time().deltaTime;
  if (wait <= 0) {
    engine::log("sound is end");
    check = false;
  }
}

bool ClipIfFinished::restart() {
  engine::AudioSource* source = audioSource.tryGet();
  if (!source || !sound) {
    engine::log("ClipIfFinished on '" + object().path() + "': " +
                (source ? "no clip in 'sound'" : "no audio source") + "; the press plays nothing");
    return false;
  }
  source->clip = sound;
  source->pitch = 1;
  source->play();
  wait = sound->length;
  check = true;
  return true;
}

}  // namespace minigames
