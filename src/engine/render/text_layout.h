#pragma once
// The text layout model shared by hit tests and drawing, so a tap on a link
// lands where the link is drawn. Glyphs have one average width,
// kGlyphWidth * fontSize, lines are kLineHeight * fontSize apart; text wraps
// at spaces when a word would cross the rectangle's width (a word longer
// than a line is cut), and at "\n". Positions are in the rectangle's local
// units with the origin at its bottom-left corner.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {

inline constexpr float kGlyphWidth = 0.55f;
inline constexpr float kLineHeight = 1.2f;

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A link's id and the glyphs it covers: [begin, end) in glyph (code point)
// indices of the plain text.
struct TextLink {
  std::string id;
  std::size_t begin = 0, end = 0;
};

// Rich text with its tags taken out. <link="ID">...</link> becomes a link;
// <b>, <i>, <color=...> and <size=...> and their closing tags are dropped
// (drawn plain); anything else that looks like a tag stays as text.
struct RichText {
  std::string plain;  // UTF-8
  std::vector<TextLink> links;
};
RichText parseRichText(const std::string& text);

struct TextLine {
  std::size_t firstGlyph = 0;  // index into the plain text's code points
  std::size_t glyphCount = 0;
  std::size_t firstByte = 0;   // the same range in UTF-8 bytes, for drawing
  std::size_t byteCount = 0;
  Rect box;                    // where the line's glyphs sit
};

struct TextLayout {
  float glyphWidth = 0;
  float lineHeight = 0;
  std::vector<TextLine> lines;
  // The glyph (code point index) whose cell contains the point, if any.
  std::optional<std::size_t> glyphAt(Vec2 local) const;
};

TextLayout layoutText(const std::string& plainUtf8, float fontSize, Vec2 rectSize, TextAlignment alignment);

}  // namespace engine
