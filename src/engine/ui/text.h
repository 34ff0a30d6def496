#pragma once
// A UI text in its element's rectangle, laid out by layoutText (text_layout.h).
// With richText on, <link="ID">...</link> marks a tappable link.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/enum_field.h"
#include "engine/ui/graphic.h"
#include "engine/render/text_layout.h"

namespace engine {

class Camera;

template <>
struct EnumNames<TextAlignment> {
  static constexpr bool defined = true;
  static constexpr const char* typeName = "text alignment";
  static constexpr std::array<const char*, 9> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};
};

class Text : public Graphic {
 public:
  static void reflect(ClassBuilder<Text>& c) {
    reflectGraphic(c);
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("richText", &Text::richText);
  }

  std::string text;
  int fontSize = 14;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool richText = true;

  // The text as shown: tags removed when richText is on.
  std::string plainText() const;
  std::vector<TextLink> links() const;
  // Layout in the element's local rectangle (origin at its bottom-left corner).
  TextLayout layout() const;
  // The id of the link drawn under a screen point, if any. With a camera the
  // point goes through it to the world first (a canvas shown by a camera);
  // without, the text is taken to sit on an overlay canvas.
  std::optional<std::string> linkAt(Vec2 screen, const Camera* camera = nullptr) const;

 private:
  RichText parsed() const;
};

}  // namespace engine
