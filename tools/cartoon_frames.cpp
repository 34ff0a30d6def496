/*
 * Holds the list of packaged cartoons and turns each one into pictures and sound. A frame depends
 * only on the spec, the frame index and the sprites handed in: the background goes down first,
 * then the cast members that had their turn, then the current one on top. Time is index /
 * kCartoonFps, and the cast shares the cartoon's length in equal turns. The soundtrack loops the
 * spec's song over the same length.
 */
#include "cartoon_frames.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

std::vector<std::string> named(const std::string& prefix, const std::vector<std::string>& keys) {
  std::vector<std::string> out;
  for (const auto& k : keys) out.push_back(prefix + k);
  return out;
}

Song song(double tempo, Instrument lead, const std::string& melody, const std::string& bass) {
  Song s;
  s.tempo = tempo;
  s.parts.push_back({lead, 0.8f, parseMelody(melody)});
  s.parts.push_back({Instrument::Bass, 0.5f, parseMelody(bass)});
  return s;
}

std::vector<CartoonSpec> makeCartoons() {
  std::vector<CartoonSpec> list;
  list.push_back({"cartoon_counting", 20, "bg_garden",
                  named("number_", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}),
                  song(120, Instrument::Marimba, "C4 E4 G4 E4 | C4 E4 G4:2 | D4 F4 A4 F4 | G4 F4 E4 D4 | C4:4",
                       "C3:2 G2:2 | C3:2 G2:2 | D3:2 A2:2 | G2:2 G2:2 | C3:4")});
  // 26 letters in 20.8 seconds gives each one 0.8 seconds, which is 12 frames at 15 a second.
  list.push_back({"cartoon_alphabet", 20.8, "bg_hub",
                  named("letter_", {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"}),
                  song(100, Instrument::Piano, "C4 C4 G4 G4 | A4 A4 G4:2 | F4 F4 E4 E4 | D4 D4 C4:2",
                       "C3:2 E3:2 | F3:2 C3:2 | F3:2 C3:2 | G2:2 C3:2")});
  list.push_back({"cartoon_animals", 20, "bg_garden",
                  named("animal_", {"cat", "dog", "cow", "pig", "duck", "lion", "frog", "elephant"}),
                  song(110, Instrument::Pluck, "G4 E4 E4 R | F4 D4 D4 R | C4 D4 E4 F4 | G4 G4 G4 R",
                       "C3:2 C3:2 | G2:2 G2:2 | C3:2 F2:2 | C3:2 C3:2")});
  // What the room shows while a network cartoon starts.
  list.push_back({"cartoon_loading", 2, "bg_night", {"spinner"},
                  song(120, Instrument::Bell, "C5 E5 G5 E5", "C3:4")});
  return list;
}

// Mixes by alpha / 255, with 127 added so the division rounds to nearest: dst 100, src 200, alpha
// 128 gives 38427 / 255 = 150. Alpha 0 keeps dst and alpha 255 gives src.
std::uint8_t blend(std::uint8_t dst, std::uint8_t src, unsigned alpha) {
  return static_cast<std::uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}

// Draws `img` scaled to w x h with its top left at (x, y), nearest pixel, over what is there.
void drawScaled(RgbaImage& out, const RgbaImage& img, int x, int y, int w, int h) {
  if (img.width <= 0 || img.height <= 0 || w <= 0 || h <= 0) return;
  // The bounds clip a sprite that hangs over the edge, such as one still hopping in from the
  // right.
  for (int py = std::max(0, y); py < std::min(out.height, y + h); ++py) {
    const int sy = (py - y) * img.height / h;
    for (int px = std::max(0, x); px < std::min(out.width, x + w); ++px) {
      const int sx = (px - x) * img.width / w;
      const std::uint8_t* s = &img.pixels[(static_cast<std::size_t>(sy) * img.width + sx) * 4];
      std::uint8_t* d = &out.pixels[(static_cast<std::size_t>(py) * out.width + px) * 4];
      for (int k = 0; k < 3; ++k) d[k] = blend(d[k], s[k], s[3]);
      d[3] = 255;
    }
  }
}

// Fits the sprite into a box of `size` pixels high (keeping its shape), centred at (cx, cy).
void drawCentred(RgbaImage& out, const RgbaImage& img, double cx, double cy, double size) {
  if (img.width <= 0 || img.height <= 0) return;
  const int h = static_cast<int>(size);
  const int w = static_cast<int>(size * img.width / img.height);
  drawScaled(out, img, static_cast<int>(cx - w / 2.0), static_cast<int>(cy - h / 2.0), w, h);
}

}  // namespace

// Built on the first call and kept for the whole run, so pointers from findCartoon stay valid.
const std::vector<CartoonSpec>& cartoons() {
  static const std::vector<CartoonSpec> list = makeCartoons();
  return list;
}

const CartoonSpec* findCartoon(const std::string& name) {
  for (const auto& c : cartoons())
    if (c.name == name) return &c;
  return nullptr;
}

RgbaImage drawCartoonFrame(const CartoonSpec& c, int index, const SpriteLookup& sprites) {
  RgbaImage out{kCartoonWidth, kCartoonHeight, std::vector<std::uint8_t>(kCartoonWidth * kCartoonHeight * 4, 255)};
  // An empty background image leaves the white that the canvas was filled with.
  drawScaled(out, sprites(c.background), 0, 0, out.width, out.height);
  const double t = static_cast<double>(index) / kCartoonFps;
  const double beat = c.seconds / static_cast<double>(c.cast.size());
  // The cap keeps the last member on stage should rounding or a late index give a turn past the
  // end. The cast must not be empty.
  const int current = std::min(static_cast<int>(t / beat), static_cast<int>(c.cast.size()) - 1);
  const double phase = (t - current * beat) / beat;  // 0..1 within this member's turn
  // The ones that had their turn wait in a row along the bottom.
  for (int k = 0; k < current; ++k)
    drawCentred(out, sprites(c.cast[k]), 20 + (k % 14) * 22.0, out.height - 18.0 - (k / 14) * 24.0, 20);
  // The current one hops in from the right, bounces in the middle and grows.
  const double x = phase < 0.25 ? out.width + 40 - (out.width / 2.0 + 40) * (phase / 0.25) : out.width / 2.0;
  // Three bounces of up to 18 pixels in a turn, since the sine runs through three half waves.
  const double hop = std::abs(std::sin(phase * 3 * 3.14159265358979)) * 18;
  // Grows from 70 to 90 pixels by the middle of the turn, then holds.
  const double size = 70 + 20 * std::min(1.0, phase * 2);
  drawCentred(out, sprites(c.cast[current]), x, out.height / 2.0 - 10 - hop, size);
  return out;
}

Samples cartoonSoundtrack(const CartoonSpec& c) {
  const Samples once = renderSong(c.song);
  const std::size_t total = static_cast<std::size_t>(c.seconds * kSampleRate);
  Samples out(total, 0.f);
  // An empty song leaves silence; the check also keeps the modulo from dividing by zero.
  if (!once.empty())
    for (std::size_t i = 0; i < total; ++i) out[i] = once[i % once.size()];
  normalise(out, 0.7f);
  return out;
}

}  // namespace tools
