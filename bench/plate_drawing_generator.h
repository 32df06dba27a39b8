// Generates drawings of many cut plates for benchmarks and tests: rectangles, chamfered and
// filleted plates and L shapes with bolt holes, slot cut-outs and texts, each plate turned and
// placed on a grid, its sides drawn in random directions and order with small joint gaps
// (ends stopping short of or overshooting their joint by up to 0.04).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "../tests/tally/drawing_builder.h"

namespace zelvart::tally_testing {

struct GeneratedDrawing {
  engine::EngineDocument doc;
  std::vector<std::int32_t> ids;  // every element, in drawing order
  int plates = 0;
  int holes = 0;  // bolt-hole circles
  int slots = 0;  // cut-out loops
  int Records() const { return plates + holes + slots; }
};

namespace generator_internal {

// One side of a shape in its own coordinates: a line a -> b, or an arc (angles in degrees).
struct Side {
  bool arc = false;
  Vec2 a, b;
  Vec2 centre;
  double r = 0, start = 0, sweep = 0;
};

inline Side LineSide(Vec2 a, Vec2 b) { return Side{false, a, b, {}, 0, 0, 0}; }
inline Side ArcSide(Vec2 c, double r, double start, double sweep) {
  return Side{true, {}, {}, c, r, start, sweep};
}

// Moves the side's start by `u0` and its end by `u1` along the side (positive = longer).
inline Side Perturbed(Side s, double u0, double u1) {
  if (s.arc) {
    const double deg_per_unit = 180.0 / (engine::kPi * s.r);
    s.start -= u0 * deg_per_unit;
    s.sweep += (u0 + u1) * deg_per_unit;
    return s;
  }
  const double len = std::hypot(s.b.x - s.a.x, s.b.y - s.a.y);
  const Vec2 d{(s.b.x - s.a.x) / len, (s.b.y - s.a.y) / len};
  s.a = {s.a.x - d.x * u0, s.a.y - d.y * u0};
  s.b = {s.b.x + d.x * u1, s.b.y + d.y * u1};
  return s;
}

inline void Draw(DrawingBuilder& b, const Side& s, bool reversed, int colour) {
  if (s.arc) {
    if (reversed) {
      b.Arc(s.centre, s.r, s.start + s.sweep, -s.sweep, colour);
    } else {
      b.Arc(s.centre, s.r, s.start, s.sweep, colour);
    }
  } else if (reversed) {
    b.Line(s.b, s.a, colour);
  } else {
    b.Line(s.a, s.b, colour);
  }
}

// The outline of a w x h plate of shape `kind` (0 rectangle, 1 chamfers, 2 fillets, 3 L shape),
// counter-clockwise.
inline std::vector<Side> Outline(int kind, double w, double h, double size) {
  switch (kind) {
    case 1:  // chamfers at the bottom-right and top-left corners
      return {LineSide({0, 0}, {w - size, 0}),    LineSide({w - size, 0}, {w, size}),
              LineSide({w, size}, {w, h}),        LineSide({w, h}, {size, h}),
              LineSide({size, h}, {0, h - size}), LineSide({0, h - size}, {0, 0})};
    case 2:  // fillets of radius `size` at every corner
      return {LineSide({size, 0}, {w - size, 0}), ArcSide({w - size, size}, size, 270, 90),
              LineSide({w, size}, {w, h - size}), ArcSide({w - size, h - size}, size, 0, 90),
              LineSide({w - size, h}, {size, h}), ArcSide({size, h - size}, size, 90, 90),
              LineSide({0, h - size}, {0, size}), ArcSide({size, size}, size, 180, 90)};
    case 3:  // an L: the top-right quarter cut away
      return {LineSide({0, 0}, {w, 0}),
              LineSide({w, 0}, {w, 0.6 * h}),
              LineSide({w, 0.6 * h}, {0.6 * w, 0.6 * h}),
              LineSide({0.6 * w, 0.6 * h}, {0.6 * w, h}),
              LineSide({0.6 * w, h}, {0, h}),
              LineSide({0, h}, {0, 0})};
    default:
      return {LineSide({0, 0}, {w, 0}), LineSide({w, 0}, {w, h}), LineSide({w, h}, {0, h}),
              LineSide({0, h}, {0, 0})};
  }
}

}  // namespace generator_internal

// `plates` plates on a grid of 800 x 600 cells; the same seed gives the same drawing.
inline GeneratedDrawing GeneratePlateDrawing(int plates, std::uint32_t seed = 1) {
  using namespace generator_internal;
  GeneratedDrawing g;
  g.plates = plates;
  DrawingBuilder b(g.doc);
  std::mt19937 rng(seed);
  auto uniform = [&rng](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(rng);
  };
  auto chance = [&rng](double p) { return std::bernoulli_distribution(p)(rng); };
  const int columns = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(plates))));

  for (int i = 0; i < plates; ++i) {
    const double w = uniform(150, 600);
    const double h = uniform(100, 400);
    const int kind = static_cast<int>(rng() % 4);
    const double size =
        kind == 2 ? uniform(0.03, 0.1) * std::min(w, h) : uniform(0.05, 0.15) * std::min(w, h);
    // Turned about the plate's middle, placed in its grid cell.
    Placement p;
    p.angle_deg = chance(0.5) ? 90.0 * static_cast<double>(rng() % 4) : uniform(0, 360);
    p.mirror = false;
    const double turn = p.Turn();
    const Vec2 cell{(i % columns) * 800.0 + 400, (i / columns) * 600.0 + 300};
    p.offset = {cell.x - (w / 2 * std::cos(turn) - h / 2 * std::sin(turn)),
                cell.y - (w / 2 * std::sin(turn) + h / 2 * std::cos(turn))};
    b.SetPlacement(p);

    // Outline and slot sides, each end off its joint by up to 0.04, in random order.
    struct Piece {
      Side side;
      int colour;
    };
    std::vector<Piece> pieces;
    for (const Side& s : Outline(kind, w, h, size)) {
      pieces.push_back({Perturbed(s, uniform(-0.04, 0.04), uniform(-0.04, 0.04)), kOutline});
    }
    const double hole_y = 0.25 * h;
    if (chance(0.5)) {
      const double r = std::min(10.0, 0.08 * h);
      const Vec2 a{0.6 * w, hole_y};
      const Vec2 e{0.85 * w, hole_y};
      const std::vector<Side> slot = {
          LineSide({a.x, a.y - r}, {e.x, e.y - r}), ArcSide(e, r, -90, 180),
          LineSide({e.x, e.y + r}, {a.x, a.y + r}), ArcSide(a, r, 90, 180)};
      for (const Side& s : slot) {
        pieces.push_back({Perturbed(s, uniform(-0.04, 0.04), uniform(-0.04, 0.04)), kCutout});
      }
      ++g.slots;
    }
    std::shuffle(pieces.begin(), pieces.end(), rng);
    for (const Piece& piece : pieces) Draw(b, piece.side, chance(0.3), piece.colour);

    const int holes = static_cast<int>(rng() % 5);
    const double r = std::min(uniform(8, 13), 0.08 * h);
    for (int k = 0; k < holes; ++k) {
      b.Circle({(0.12 + 0.09 * k) * w, hole_y}, r, kBoltHole, uniform(0, 360));
    }
    g.holes += holes;
    b.Text({0.1 * w, 0.55 * h}, "G" + std::to_string(i + 1));
    b.Text({0.1 * w, 0.45 * h}, "SS400");
    b.Text({0.3 * w, 0.45 * h}, "PL" + std::to_string(6 + 3 * (i % 5)));
    b.Text({0.45 * w, 0.45 * h}, std::to_string(1 + i % 4) + "枚");
  }
  g.ids = b.ids();
  return g;
}

}  // namespace zelvart::tally_testing
