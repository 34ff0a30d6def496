/*
 * Measures how far a point lies from the edge of a layer's shape. The constructor prepares once
 * what the queries share: rotation, pivot, half extents and, for shapes made of vertices, a list
 * of them around the pivot. Each distance query then turns the point into the shape's unrotated
 * local frame, with y pointing down, and measures there. The field keeps a reference to the layer,
 * which must therefore outlive it.
 */
#include "sprite_shapes.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

constexpr float kPi = 3.14159265358979f;

float len(float x, float y) { return std::sqrt(x * x + y * y); }

// The box is centred on the origin and b is its half size. Outside, the positive excesses are the
// legs of a right triangle; inside, the less negative one belongs to the nearest side. With b =
// (10, 5), the point (13, 9) gives 5 and (8, 0) gives -2.
float boxDistance(Point p, Point b) {
  const float qx = std::abs(p.x) - b.x, qy = std::abs(p.y) - b.y;
  return len(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f);
}

// Exact distance to a simple polygon (any winding, convex or not).
float polygonDistance(Point p, const std::vector<Point>& v) {
  // Squared distances are compared, so one root at the end is enough. The list must not be empty,
  // as its first vertex seeds the minimum.
  float d = (p.x - v[0].x) * (p.x - v[0].x) + (p.y - v[0].y) * (p.y - v[0].y);
  float sign = 1;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
    const float wx = p.x - v[i].x, wy = p.y - v[i].y;
    const float t = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
    const float bx = wx - ex * t, by = wy - ey * t;
    d = std::min(d, bx * bx + by * by);
    // Finds the edges that a horizontal ray from p crosses; each crossing flips the sign, so an
    // odd count means inside. An edge includes its lower y but not its higher one, which keeps a
    // vertex on the ray from being counted twice.
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = ex * wy > ey * wx;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float segmentDistance(Point p, Point a, Point b) {
  const float ex = b.x - a.x, ey = b.y - a.y, wx = p.x - a.x, wy = p.y - a.y;
  const float ee = ex * ex + ey * ey;
  // A segment of zero length is treated as a single point instead of dividing by zero.
  const float t = ee > 0 ? std::clamp((wx * ex + wy * ey) / ee, 0.0f, 1.0f) : 0.0f;
  return len(wx - ex * t, wy - ey * t);
}

// An approximation good to well under a pixel near the edge, which is all
// anti-aliasing needs.
float ellipseDistance(Point p, Point r) {
  const float k0 = len(p.x / r.x, p.y / r.y);
  const float k1 = len(p.x / (r.x * r.x), p.y / (r.y * r.y));
  // k0 is 1 on the edge, and k1 scales the excess to pixels: with both radii 10, a point 12 from
  // the centre gives 1.2 * 0.2 / 0.12 = 2. At the centre k1 is 0, so the smaller radius stands in.
  return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
}

std::vector<Point> heartOutline(Point half) {
  std::vector<Point> v;
  for (int i = 0; i < 96; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 96;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    // The curve spans x -16..16 and y -17..12 (y up); centre it in the box.
    v.push_back({x / 16 * half.x, -(y + 2.5f) / 14.5f * half.y});
  }
  return v;
}

std::vector<Point> blobOutline(Point half, int seed) {
  std::vector<Point> v;
  const float s = static_cast<float>(seed), p1 = s * 1.7f, p2 = s * 2.9f, p3 = s * 0.6f;
  for (int i = 0; i < 120; ++i) {
    const float t = 2 * kPi * static_cast<float>(i) / 120;
    // The three waves add up to at most 0.14, so r stays within 0.72..1 and the blob fits its box.
    // Whole multiples of t make the curve close; the seed only shifts the phases.
    const float r = 0.86f + 0.07f * std::sin(3 * t + p1) + 0.05f * std::sin(5 * t + p2) + 0.02f * std::sin(2 * t + p3);
    v.push_back({std::cos(t) * r * half.x, std::sin(t) * r * half.y});
  }
  return v;
}

}  // namespace

ShapeField::ShapeField(const Layer& layer) : layer_(layer) {
  const float a = layer.rotate * kPi / 180;
  cosA_ = std::cos(a);
  sinA_ = std::sin(a);
  pivot_ = layer.at;
  half_ = {layer.size.x / 2, layer.size.y / 2};
  const float r = layer.radius;
  const Point h{std::max(1.0f, half_.x - r), std::max(1.0f, half_.y - r)};  // shrunk so rounding keeps the size
  switch (layer.kind) {
    case LayerKind::Polygon:
    case LayerKind::Line: {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const Point& p : layer.points) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x),
                                          y1 = std::max(y1, p.y);
      // The points are in sprite coordinates, so their own box sets the pivot in place of
      // layer.at: x from 10 to 30 gives pivot 20 and local values -10 and 10.
      pivot_ = {(x0 + x1) / 2, (y0 + y1) / 2};
      half_ = {(x1 - x0) / 2, (y1 - y0) / 2};
      for (const Point& p : layer.points) polygon_.push_back({p.x - pivot_.x, p.y - pivot_.y});
      break;
    }
    case LayerKind::Triangle:
      polygon_ = {{0, -h.y}, {h.x, h.y}, {-h.x, h.y}};
      break;
    case LayerKind::Diamond:
      polygon_ = {{0, -h.y}, {h.x, 0}, {0, h.y}, {-h.x, 0}};
      break;
    case LayerKind::Ngon:
      for (int i = 0; i < layer.sides; ++i) {
        const float t = -kPi / 2 + 2 * kPi * static_cast<float>(i) / static_cast<float>(layer.sides);
        polygon_.push_back({std::cos(t) * h.x, std::sin(t) * h.y});
      }
      break;
    case LayerKind::Star:
      for (int i = 0; i < 2 * layer.sides; ++i) {
        const float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(layer.sides);
        // Odd vertices are the notches: 5 sides make 10 vertices, 36 degrees apart, starting with
        // a tip at the top.
        const float k = i % 2 ? layer.inner : 1.0f;
        polygon_.push_back({std::cos(t) * h.x * k, std::sin(t) * h.y * k});
      }
      break;
    case LayerKind::Heart:
      // Uses the full half_ rather than h, because localDistance subtracts no radius for hearts
      // and blobs.
      polygon_ = heartOutline(half_);
      break;
    case LayerKind::Blob:
      polygon_ = blobOutline(half_, layer.seed);
      break;
    default:
      break;
  }
}

Point ShapeField::toLocal(Point p) const {
  const float dx = p.x - pivot_.x, dy = p.y - pivot_.y;
  // Undoes the rotation: at 90 degrees a point right of the pivot, (1, 0), maps to (0, -1), the
  // shape's top, so positive angles turn it clockwise on screen.
  return {dx * cosA_ + dy * sinA_, -dx * sinA_ + dy * cosA_};
}

float ShapeField::distance(Point p) const { return localDistance(toLocal(p)); }

float ShapeField::localDistance(Point q) const {
  const Layer& l = layer_;
  switch (l.kind) {
    case LayerKind::Circle:
      return len(q.x, q.y) - std::min(half_.x, half_.y);
    case LayerKind::Ellipse:
      return ellipseDistance(q, half_);
    case LayerKind::Rect:
      return boxDistance(q, half_);
    case LayerKind::RoundRect: {
      // The cap keeps the inner box from going negative: radius 30 on half extents 40 and 20
      // becomes 20, which gives a capsule.
      const float r = std::min({l.radius, half_.x, half_.y});
      return boxDistance(q, {half_.x - r, half_.y - r}) - r;
    }
    case LayerKind::Triangle:
    case LayerKind::Diamond:
    case LayerKind::Ngon:
    case LayerKind::Star:
    case LayerKind::Polygon:
      return polygonDistance(q, polygon_) - l.radius;
    case LayerKind::Heart:
    case LayerKind::Blob:
      return polygonDistance(q, polygon_);
    case LayerKind::Crescent: {
      // A disc with a bite taken out of its right side.
      const float r = std::min(half_.x, half_.y);
      const float outer = len(q.x, q.y) - r;
      const float bite = len(q.x - r * l.inner, q.y + r * 0.12f) - r * 0.82f;
      // Inside means within the disc and outside the bite, hence the larger of the two with the
      // bite's sign turned.
      return std::max(outer, -bite);
    }
    case LayerKind::Cross: {
      const float r = l.radius;
      const float bar = std::min(half_.x, half_.y) * l.inner;
      const float a = boxDistance(q, {half_.x - r, bar - r}) - r;
      const float b = boxDistance(q, {bar - r, half_.y - r}) - r;
      return std::min(a, b);
    }
    case LayerKind::Line: {
      float d = 1e9f;
      for (std::size_t i = 1; i < polygon_.size(); ++i) d = std::min(d, segmentDistance(q, polygon_[i - 1], polygon_[i]));
      return d - l.thickness / 2;
    }
    case LayerKind::Arc: {
      // Angles grow clockwise on screen because y points down.
      const float a = std::atan2(q.y, q.x) * 180 / kPi;
      const float from = std::min(l.from, l.to), to = std::max(l.from, l.to);
      // Measures the angle onward from the start, wrapped to 0..360. For an arc from 170 to 190, a
      // point at -175 gives -345, then 15, which is within the span of 20.
      float rel = std::fmod(a - from, 360.0f);
      if (rel < 0) rel += 360;
      if (rel <= to - from) return std::abs(len(q.x, q.y) - l.radius) - l.thickness / 2;
      // Beyond the span the nearer end point counts, which gives the arc round caps.
      auto end = [&](float deg) {
        const float t = deg * kPi / 180;
        return len(q.x - std::cos(t) * l.radius, q.y - std::sin(t) * l.radius);
      };
      return std::min(end(from), end(to)) - l.thickness / 2;
    }
    case LayerKind::Text:
    case LayerKind::Sprite:
      break;
  }
  return 1e9f;
}

void ShapeField::bounds(float& x0, float& y0, float& x1, float& y1) const {
  // A circle around the pivot holds the box at any rotation: half extents 30 and 40 reach 50. The
  // padding below makes room for outline, blur, stroke and rounding.
  float reach = len(half_.x, half_.y);
  if (layer_.kind == LayerKind::Arc) reach = layer_.radius;
  reach += layer_.width / 2 + layer_.blur + layer_.thickness / 2 + layer_.radius + 2;
  x0 = pivot_.x - reach;
  y0 = pivot_.y - reach;
  x1 = pivot_.x + reach;
  y1 = pivot_.y + reach;
}

float ShapeField::gradientAt(Point p) const {
  const Point q = toLocal(p);
  // Uses local y, so the gradient turns with the shape. A flat shape with no extent gets 0 instead
  // of a division by zero.
  const float extent = layer_.kind == LayerKind::Arc ? layer_.radius : half_.y;
  return extent > 0 ? std::clamp((q.y + extent) / (2 * extent), 0.0f, 1.0f) : 0.0f;
}

}  // namespace tools
