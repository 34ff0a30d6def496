/*
 * Turns strings into white line textures and text components into layouts, and keeps both in
 * caches stamped with a frame counter. laidOut gives a component's layout with the bytes of its
 * lines, and line gives the texture for such bytes; both stamp the entry they use. endFrame
 * advances the counter and drops entries left unstamped too long, so pointers and references
 * handed out must not be kept past it.
 */
#include "sdl/text_drawer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/ui/text.h"

namespace sdl {

namespace {
// Must stay ascending: the first size that fits is taken, and the last is the cap.
constexpr std::array kSizes{8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64, 72, 80, 96, 112, 128, 160, 200, 256};
constexpr unsigned kKeepFrames = 120;

// A wanted 21 gives 24, to be scaled down; 300 gives 256, to be scaled up.
int renderedSizeFor(float pixelSize) {
  for (int s : kSizes)
    if (static_cast<float>(s) >= pixelSize) return s;
  return kSizes.back();
}
}  // namespace

TextDrawer::TextDrawer(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {
  if (!TTF_WasInit()) TTF_Init();
}

TextDrawer::~TextDrawer() {
  // The renderer must still exist here, because its textures are destroyed.
  for (auto& [key, c] : lines_) SDL_DestroyTexture(c.line.texture);
  for (auto& [size, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::filesystem::path TextDrawer::defaultFontFile() {
  if (const char* f = std::getenv("PLAYNEST_FONT"); f && *f) return f;
  return PLAYNEST_FONT_FILE;
}

TTF_Font* TextDrawer::font(int size) {
  // A failed opening stays as a null entry, so each size is tried once.
  auto [it, fresh] = fonts_.try_emplace(size, nullptr);
  if (fresh) {
    it->second = TTF_OpenFont(fontFile_.c_str(), size);
    if (!it->second && !warned_) {
      warned_ = true;
      engine::log("No font at '" + fontFile_.string() + "' (" + TTF_GetError() +
                  "): texts are not drawn; install fonts-dejavu-core or set PLAYNEST_FONT");
    }
  }
  return it->second;
}

const TextDrawer::Line* TextDrawer::line(const std::string& utf8, float pixelSize) {
  // Written as a negation so that NaN is turned away too.
  if (utf8.empty() || !(pixelSize >= 1)) return nullptr;
  const int size = renderedSizeFor(pixelSize);
  if (auto it = lines_.find(std::pair<int, std::string_view>(size, utf8)); it != lines_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.line;
  }
  TTF_Font* f = font(size);
  if (!f) return nullptr;
  SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!s) return nullptr;
  Cached c;
  c.line.texture = SDL_CreateTextureFromSurface(renderer_, s);
  c.line.width = s->w;
  c.line.height = s->h;
  c.line.renderedSize = size;
  c.lastUsed = frame_;
  SDL_FreeSurface(s);
  if (!c.line.texture) return nullptr;
  SDL_SetTextureBlendMode(c.line.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(c.line.texture, SDL_ScaleModeLinear);
  // Map nodes do not move, so the pointer survives later insertions.
  return &lines_.emplace(LineKey(size, utf8), c).first->second.line;
}

void TextDrawer::endFrame() {
  ++frame_;
  for (auto it = lines_.begin(); it != lines_.end();) {
    // A line last used in frame 10 goes when the counter reaches 131. Unsigned subtraction keeps
    // the age right when the counter wraps.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(texts_, [&](const auto& kept) { return frame_ - kept.second.lastUsed > kKeepFrames; });
}

void TextDrawer::layOut(Laid& into, float fontSize, engine::Vec2 size, engine::TextAlignment alignment) {
  into.layout = engine::layoutText(into.plain, fontSize, size, alignment);
  into.lineBytes.clear();
  into.lineHasLink.clear();
  for (const engine::TextLine& ln : into.layout.lines) {
    into.lineBytes.push_back(into.plain.substr(ln.firstByte, ln.byteCount));
    into.lineHasLink.push_back(std::any_of(into.links.begin(), into.links.end(), [&](const engine::TextLink& l) {
      // Half-open ranges overlap: a link over glyphs 3 to 7 touches a line starting at 5, one
      // ending at 5 does not.
      return l.begin < ln.firstGlyph + ln.glyphCount && l.end > ln.firstGlyph;
    }));
  }
}

const TextDrawer::Laid& TextDrawer::laidOut(const engine::Text& text, engine::Vec2 size) {
  KeptText& kept = texts_[&text];
  kept.lastUsed = frame_;
  if (kept.life == text.lifeToken() && kept.source == text.text && kept.richText == text.richText &&
      kept.fontSize == text.fontSize && kept.alignment == text.alignment && kept.size == size)
    return kept.laid;
  kept.life = text.lifeToken();
  kept.source = text.text;
  kept.richText = text.richText;
  kept.fontSize = text.fontSize;
  kept.alignment = text.alignment;
  kept.size = size;
  kept.laid.plain = text.plainText();
  kept.laid.links = text.links();
  layOut(kept.laid, static_cast<float>(text.fontSize), size, text.alignment);
  return kept.laid;
}

}  // namespace sdl
