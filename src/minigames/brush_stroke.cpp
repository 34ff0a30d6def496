#include "minigames/brush_stroke.h"

#include <limits>

namespace minigames {

namespace {

using Wide = std::int64_t;

constexpr double kFarPixel = 1 << 30;

int clipped(Wide v, int limit) { return static_cast<int>(std::clamp<Wide>(v, 0, limit)); }

// Widens [first, last] to hold [a, b].
void include(double a, double b, double& first, double& last) {
  if (a > b) return;
  first = std::min(first, a);
  last = std::max(last, b);
}

void discReach(PixelPoint c, double r, int y, double& first, double& last) {
  double dy = y - c.y;
  if (std::fabs(dy) > r) return;
  double half = std::sqrt(std::max(0.0, r * r - dy * dy));
  include(c.x - half, c.x + half, first, last);
}

// The x of row y where a linear function a*x + b lies in [lo, hi]; the whole
// line when a is 0 and b lies there, nothing when it does not.
bool linearRange(double a, double b, double lo, double hi, double& from, double& to) {
  if (a == 0) {
    from = -std::numeric_limits<double>::infinity();
    to = std::numeric_limits<double>::infinity();
    return b >= lo && b <= hi;
  }
  double p = (lo - b) / a, q = (hi - b) / a;
  from = std::min(p, q);
  to = std::max(p, q);
  return true;
}

}  // namespace

std::optional<PixelPoint> pixelUnder(engine::Vec2 point, engine::Rect bounds, int width, int height) {
  if (!(std::isfinite(bounds.width) && std::isfinite(bounds.height) && bounds.width > 0 && bounds.height > 0))
    return std::nullopt;
  auto axis = [](double p, double min, double size, int pixels) {
    double v = std::trunc((p - min) * (pixels / size));
    if (std::isnan(v)) v = 0;
    return static_cast<int>(std::clamp(v, -kFarPixel, kFarPixel));
  };
  return PixelPoint{axis(point.x, bounds.x, bounds.width, width), axis(point.y, bounds.y, bounds.height, height)};
}

bool showsWholeTexture(const engine::Sprite& s) {
  if (!s.texture) return true;
  return s.rect == engine::Rect{0, 0, static_cast<float>(s.texture->width()), static_cast<float>(s.texture->height())};
}

engine::PixelRect brushBox(const BrushStep& s, int width, int height) {
  if (s.radius < 0) return {};
  int x0 = clipped(Wide{std::min(s.from.x, s.to.x)} - s.radius, width);
  int y0 = clipped(Wide{std::min(s.from.y, s.to.y)} - s.radius, height);
  int x1 = clipped(Wide{std::max(s.from.x, s.to.x)} + s.radius, width);
  int y1 = clipped(Wide{std::max(s.from.y, s.to.y)} + s.radius, height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void brushRowReach(const BrushStep& s, int y, double& first, double& last) {
  first = std::numeric_limits<double>::infinity();
  last = -first;
  const double r = static_cast<double>(s.radius);
  discReach(s.from, r, y, first, last);
  discReach(s.to, r, y, first, last);
  const double dx = Wide{s.to.x} - s.from.x, dy = Wide{s.to.y} - s.from.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0) return;
  // The band between the end discs: perpendicular distance at most r and the
  // projection inside the segment, each a range of x along the row.
  const double len = std::sqrt(len2), ry = y - s.from.y;
  double a0, a1, b0, b1;
  if (!linearRange(dy / len, -ry * dx / len - s.from.x * dy / len, -r, r, a0, a1)) return;
  if (!linearRange(dx / len2, (ry * dy - s.from.x * dx) / len2, 0, 1, b0, b1)) return;
  include(std::max(a0, b0), std::min(a1, b1), first, last);
}

bool brushCovers(const BrushStep& s, Wide x, Wide y) {
  const Wide dxi = Wide{s.to.x} - s.from.x, dyi = Wide{s.to.y} - s.from.y;
  const double r2 = static_cast<double>(s.radius) * static_cast<double>(s.radius);
  if (dxi == 0 && dyi == 0) {
    // The disc about the point: the first frame of a stroke, or a finger held still.
    const double ex = static_cast<double>(x - s.to.x), ey = static_cast<double>(y - s.to.y);
    return ex * ex + ey * ey <= r2;
  }
  const double dx = static_cast<double>(dxi), dy = static_cast<double>(dyi);
  const double lx = static_cast<double>(x - s.from.x), ly = static_cast<double>(y - s.from.y);
  double t = (lx * dx + ly * dy) / (dx * dx + dy * dy);
  t = std::clamp(t, 0.0, 1.0);
  const double ex = lx - t * dx, ey = ly - t * dy;
  return ex * ex + ey * ey <= r2;
}

}  // namespace minigames
