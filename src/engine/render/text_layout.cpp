/*
 * Strips rich text to plain text with link ranges, wraps and aligns plain text into line boxes,
 * and finds the glyph under a point. Link ranges, line ranges and glyphAt's result are all code
 * point indices, so a hit can be compared directly with a link's begin and end. That holds only
 * when the layout was made from the same plain text the links came with.
 */
#include "engine/render/text_layout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Byte offset of every code point, plus the end offset.
std::vector<std::size_t> codePointOffsets(const std::string& s) {
  // UTF-8 continuation bytes have the top bits 10 and start no code point. For "aé", three bytes,
  // the result is 0, 1, 3; the final entry lets any glyph range be turned into bytes by
  // subtracting two offsets.
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
  out.push_back(s.size());
  return out;
}

std::size_t glyphCount(const std::string& s) { return codePointOffsets(s).size() - 1; }

bool startsWith(const std::string& s, std::size_t at, const char* prefix) { return s.compare(at, std::strlen(prefix), prefix) == 0; }

// Length of a dropped style tag at `at` ("<b>", "</color>", "<size=20>"), or 0.
std::size_t styleTagLength(const std::string& s, std::size_t at) {
  static const char* const exact[] = {"<b>", "</b>", "<i>", "</i>", "</color>", "</size>"};
  for (const char* t : exact)
    if (startsWith(s, at, t)) return std::strlen(t);
  for (const char* open : {"<color=", "<size="})
    if (startsWith(s, at, open)) {
      // Without a closing '>' the tag has no length, so it stays as text.
      auto close = s.find('>', at);
      if (close != std::string::npos) return close - at + 1;
    }
  return 0;
}

}  // namespace

RichText parseRichText(const std::string& text) {
  RichText out;
  std::optional<TextLink> open;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      if (startsWith(text, i, "<link=\"")) {
        auto idEnd = text.find('"', i + 7);
        // The id must be followed at once by a quote and '>'; otherwise the '<' falls through and
        // is kept as text.
        if (idEnd != std::string::npos && idEnd + 1 < text.size() && text[idEnd + 1] == '>') {
          open = TextLink{text.substr(i + 7, idEnd - i - 7), glyphCount(out.plain), 0};
          i = idEnd + 2;
          continue;
        }
      }
      if (startsWith(text, i, "</link>")) {
        // A closing tag with no open link is dropped without adding one.
        if (open) {
          open->end = glyphCount(out.plain);
          out.links.push_back(std::move(*open));
          open.reset();
        }
        i += 7;
        continue;
      }
      if (std::size_t n = styleTagLength(text, i)) {
        i += n;
        continue;
      }
    }
    out.plain += text[i++];
  }
  // An unclosed link runs to the end of the text.
  if (open) {
    open->end = glyphCount(out.plain);
    out.links.push_back(std::move(*open));
  }
  return out;
}

TextLayout layoutText(const std::string& plain, float fontSize, Vec2 rectSize, TextAlignment alignment) {
  TextLayout layout;
  layout.glyphWidth = kGlyphWidth * fontSize;
  layout.lineHeight = kLineHeight * fontSize;
  if (plain.empty() || fontSize <= 0) return layout;

  auto offsets = codePointOffsets(plain);
  std::size_t n = offsets.size() - 1;
  auto glyph = [&](std::size_t g) { return plain[offsets[g]]; };  // first byte is enough for ' ' and '\n'
  // The small addition keeps a width that fits exactly from losing a glyph to float rounding. At
  // least one glyph per line guarantees that the loop advances in a very narrow rectangle.
  std::size_t perLine = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(rectSize.x / layout.glyphWidth + 1e-4f)));

  std::vector<std::pair<std::size_t, std::size_t>> ranges;  // first glyph, count
  std::size_t start = 0;
  for (;;) {
    std::size_t end = start;
    while (end < n && glyph(end) != '\n' && end - start < perLine) ++end;
    // A newline ends its line and is not counted in it, so text ending in a newline gets an empty
    // last line.
    if (end == n || glyph(end) == '\n') {
      ranges.emplace_back(start, end - start);
      if (end == n) break;
      start = end + 1;
      continue;
    }
    // The line is full: break at the space that ends it or at its last
    // space; a word longer than a line is cut.
    std::size_t count = end - start, next = end;
    // For "one two" at 5 glyphs per line, glyph 5 is inside "two"; the search backs up to glyph 4,
    // so this line keeps 3 glyphs and the next starts at 4.
    if (glyph(end) == ' ') {
      next = end + 1;
    } else {
      std::size_t space = end;
      while (space > start && glyph(space - 1) != ' ') --space;
      if (space > start) {
        count = space - 1 - start;
        next = space;
      }
    }
    while (count > 0 && glyph(start + count - 1) == ' ') --count;
    while (next < n && glyph(next) == ' ') ++next;
    ranges.emplace_back(start, count);
    if (next >= n) break;
    start = next;
  }

  // Relies on the enum's order, three columns to a row: MiddleRight is 5, giving column 2 and row
  // 1.
  int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
  float total = static_cast<float>(ranges.size()) * layout.lineHeight;
  // The y axis points up, so lines are placed downward from top. In a height of 100, two lines of
  // 24 start from 100, 74 or 48.
  float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + total) / 2 : total;
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    auto [first, count] = ranges[i];
    float width = static_cast<float>(count) * layout.glyphWidth;
    float x = col == 0 ? 0 : col == 1 ? (rectSize.x - width) / 2 : rectSize.x - width;
    float y = top - static_cast<float>(i + 1) * layout.lineHeight;
    layout.lines.push_back({first, count, offsets[first], offsets[first + count] - offsets[first], {x, y, width, layout.lineHeight}});
  }
  return layout;
}

std::optional<std::size_t> TextLayout::glyphAt(Vec2 p) const {
  for (const TextLine& line : lines) {
    if (!line.box.contains(p) || line.glyphCount == 0) continue;
    auto col = static_cast<std::size_t>((p.x - line.box.x) / glyphWidth);
    // The clamp keeps a point at the right edge on the line's last glyph.
    return line.firstGlyph + std::min(col, line.glyphCount - 1);
  }
  return std::nullopt;
}

}  // namespace engine
