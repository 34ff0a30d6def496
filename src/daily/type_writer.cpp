/*
 * Takes the text out of the object's own UI text at start and feeds it back prefix by prefix,
 * mirrored in a second text.
 */
#include "daily/type_writer.h"

#include "daily/typing.h"

namespace daily {

void TypeWriter::start() {
  engine::Text* own = getComponent<engine::Text>();
  // Copied before the clear below, since the routine types from FullText and the UI text is about
  // to be emptied.
  FullText = own ? own->text : std::string();
  if (own) own->text.clear();
  startRoutine(TypeWriterFX());
}

engine::Routine TypeWriter::TypeWriterFX() {
  engine::Text* own = getComponent<engine::Text>();
  // Not a coroutine itself: it passes on typeText's routine, which holds its own copy of the text.
  return typeText(FullText, own && own->richText, speed, [this](const std::string& prefix) {
    CurrentText = prefix;
    if (engine::Text* fx = FXtxt.tryGet()) fx->text = CurrentText;
    if (engine::Text* text = getComponent<engine::Text>()) text->text = CurrentText;
  });
}

}  // namespace daily
