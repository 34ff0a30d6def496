#pragma once
// The packaged cartoons as pictures and music: every frame is drawn from the
// generated sprites by a pure function of the cartoon and the frame index, so
// the encoder and the tests that check decoded frames draw the same picture.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "song.h"

namespace tools {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top to bottom, 4 bytes a pixel
};

// A sprite by its name; an empty image when there is none (then nothing is drawn).
using SpriteLookup = std::function<const RgbaImage&(const std::string& name)>;

struct CartoonSpec {
  std::string name;  // the clip's asset name
  double seconds;
  std::string background;
  std::vector<std::string> cast;  // the sprites that step forward one after another
  Song song;
};

constexpr int kCartoonWidth = 320;
constexpr int kCartoonHeight = 180;
constexpr int kCartoonFps = 15;

// The counting song, the alphabet song, the animal parade and the loading animation.
const std::vector<CartoonSpec>& cartoons();
const CartoonSpec* findCartoon(const std::string& name);

inline int frameCount(const CartoonSpec& c) { return static_cast<int>(c.seconds * kCartoonFps + 0.5); }

// Frame `index` (from 0) of cartoon `c`, kCartoonWidth x kCartoonHeight.
RgbaImage drawCartoonFrame(const CartoonSpec& c, int index, const SpriteLookup& sprites);

// The soundtrack: the song, repeated to the cartoon's length, at kSampleRate.
Samples cartoonSoundtrack(const CartoonSpec& c);

}  // namespace tools
