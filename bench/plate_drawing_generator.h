// Generates drawings of many cut plates for benchmarks and tests: rectangles, chamfered and
// filleted plates and L shapes with bolt holes, slot cut-outs and texts, each plate turned and
// placed on a grid, its sides drawn in random directions and order with small joint gaps
// (ends stopping short of or overshooting their joint by up to 0.04). With known answers, plate
// types repeat (turned, mirrored, unnamed, sharing a name, texts in half or full width), and the
// expected plate list and part groups come with the drawing, in memory and as JSON. With sketch
// notes, every other new type of rectangle or chamfered plate carries the note "ｽｹｯﾁ" (drawn as a
// catalogue sketch by the sketch sheets). With a number of types, the plates repeat that many
// types, each plate under a name of its own (thousands of plates of one size, named apart).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../tests/tally/drawing_builder.h"
#include "engine/io/dxf_writer.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart::tally_testing {

// What the tally must find for one generated plate.
struct ExpectedPlate {
  std::string name;      // part name as written; "" for an unnamed plate
  std::string material;  // half width
  double thickness = 0;
  int count = 0;
  int holes = 0;  // bolt holes and the slot
  double size_a = 0;
  double size_b = 0;
  int group = -1;  // index into expected_groups; -1 in none
  bool mirrored = false;
};

// The plates lie in square grid cells, plate i in cell (i % columns, i / columns).
inline constexpr double kGeneratorCell = 800;

struct GeneratedDrawing {
  engine::EngineDocument doc;
  std::vector<std::int32_t> ids;  // every element, in drawing order
  int plates = 0;
  int holes = 0;  // bolt-hole circles
  int slots = 0;  // cut-out loops
  int columns = 1;
  int sketch_plates = 0;  // plates carrying the sketch note
  std::vector<ExpectedPlate> expected;
  // Part groups in plate numbers: representative first (the first named plate of its type),
  // then the others ascending; groups in ascending order of their representatives.
  std::vector<std::vector<int>> expected_groups;
  int Records() const { return plates + holes + slots; }
  // The plate whose cell holds p; -1 outside the grid.
  int PlateAt(Vec2 p) const {
    const int col = static_cast<int>(std::floor(p.x / kGeneratorCell));
    const int row = static_cast<int>(std::floor(p.y / kGeneratorCell));
    const int i = row * columns + col;
    return col < 0 || col >= columns || row < 0 || i >= plates ? -1 : i;
  }
};

struct GeneratorOptions {
  bool known_answers = false;
  bool sketch_notes = false;
  // Without known answers: more than 0 makes only the first `types` plates new types, and plate
  // i a copy of type i % types (turned, each with a name of its own).
  int types = 0;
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

inline std::string JsonString(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace generator_internal

// The expected plate list and groups as JSON: {"plates": [{"plate", "name", "material",
// "thickness", "count", "holes", "size_a", "size_b", "group", "mirrored"}...], "groups":
// [[...]...]}.
inline std::string ExpectedPlatesJson(const GeneratedDrawing& g) {
  using generator_internal::JsonString;
  std::string out = "{\n  \"plates\": [";
  for (std::size_t i = 0; i < g.expected.size(); ++i) {
    const ExpectedPlate& e = g.expected[i];
    out += i ? ",\n    " : "\n    ";
    out += "{\"plate\": " + std::to_string(i) + ", \"name\": " + JsonString(e.name) +
           ", \"material\": " + JsonString(e.material) +
           ", \"thickness\": " + platform::FormatNumber(e.thickness) +
           ", \"count\": " + std::to_string(e.count) + ", \"holes\": " + std::to_string(e.holes) +
           ", \"size_a\": " + platform::FormatNumber(e.size_a) +
           ", \"size_b\": " + platform::FormatNumber(e.size_b) +
           ", \"group\": " + std::to_string(e.group) +
           ", \"mirrored\": " + (e.mirrored ? "true" : "false") + "}";
  }
  out += "\n  ],\n  \"groups\": [";
  for (std::size_t k = 0; k < g.expected_groups.size(); ++k) {
    out += k ? ", [" : "[";
    for (std::size_t m = 0; m < g.expected_groups[k].size(); ++m) {
      if (m) out += ", ";
      out += std::to_string(g.expected_groups[k][m]);
    }
    out += "]";
  }
  return out + "]\n}\n";
}

// Writes the drawing as DXF to `dxf_path` and its expected plate list beside it (the same name
// with ".json"); false with `error` set when a file could not be written.
inline bool WriteGeneratedDrawing(const GeneratedDrawing& g, const std::string& dxf_path,
                                  std::string* error = nullptr) {
  const std::size_t dot = dxf_path.rfind('.');
  const std::string json_path =
      (dot == std::string::npos ? dxf_path : dxf_path.substr(0, dot)) + ".json";
  return platform::WriteFileKeepingOldBytes(dxf_path, engine::io::WriteDxf(g.doc), error) &&
         platform::WriteFileKeepingOldBytes(json_path, ExpectedPlatesJson(g), error);
}

namespace generator_internal {

// One kind of plate: its outline, holes and slot, thickness and material.
struct PlateType {
  double w = 0, h = 0, size = 0, hole_r = 0;
  int kind = 0, holes = 0;
  bool slot = false;
  int thickness = 6;
  bool sketch = false;  // carries the sketch note
  std::string material;
  int first = -1;  // first plate of the type (named, not mirrored)
};

}  // namespace generator_internal

// `plates` plates on a grid of square cells; the same seed gives the same drawing.
inline GeneratedDrawing GeneratePlateDrawing(int plates, std::uint32_t seed = 1,
                                             GeneratorOptions options = {}) {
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

  g.columns = columns;
  std::vector<PlateType> types;
  struct Copy {
    int type;
    bool mirrored;
    bool named;
  };
  std::vector<Copy> copies;

  for (int i = 0; i < plates; ++i) {
    // The plate's type: a new one, or (known answers) a copy of an earlier one.
    Copy copy{static_cast<int>(types.size()), false, true};
    bool shared_name = false;
    if (options.known_answers && !types.empty() && chance(0.45)) {
      copy.type = static_cast<int>(rng() % types.size());
      copy.mirrored = chance(0.25);
      copy.named = copy.mirrored || !chance(0.25);
      shared_name = copy.named && !copy.mirrored && chance(0.2);
    } else if (!options.known_answers && options.types > 0 &&
               static_cast<int>(types.size()) >= options.types) {
      copy.type = i % options.types;
    } else {
      PlateType t;
      t.w = uniform(150, 600);
      t.h = uniform(100, 400);
      t.kind = static_cast<int>(rng() % 4);
      t.size = t.kind == 2 ? uniform(0.03, 0.1) * std::min(t.w, t.h)
                           : uniform(0.05, 0.15) * std::min(t.w, t.h);
      t.slot = chance(0.5);
      // Known answers: at least one hole, so that a mirror image never has the same shape.
      t.holes = static_cast<int>(rng() % 5);
      if (options.known_answers && t.holes == 0) t.holes = 1;
      t.hole_r = std::min(uniform(8, 13), 0.08 * t.h);
      t.thickness = 6 + 3 * (i % 5);
      t.material = options.known_answers && i % 3 == 2 ? "SM490A" : "SS400";
      t.first = i;
      // Decided without the random numbers, so that the drawing is otherwise the same.
      t.sketch = options.sketch_notes && t.kind <= 1 && types.size() % 2 == 0;
      types.push_back(t);
    }
    copies.push_back(copy);
    const PlateType& t = types[static_cast<std::size_t>(copy.type)];
    const double w = t.w;
    const double h = t.h;
    // Turned about the plate's middle, placed in its grid cell.
    Placement p;
    p.angle_deg = chance(0.5) ? 90.0 * static_cast<double>(rng() % 4) : uniform(0, 360);
    p.mirror = copy.mirrored;
    const double turn = p.Turn();
    const double my = p.mirror ? -h / 2 : h / 2;
    const Vec2 cell{(i % columns) * kGeneratorCell + kGeneratorCell / 2,
                    (i / columns) * kGeneratorCell + kGeneratorCell / 2};
    p.offset = {cell.x - (w / 2 * std::cos(turn) - my * std::sin(turn)),
                cell.y - (w / 2 * std::sin(turn) + my * std::cos(turn))};
    b.SetPlacement(p);

    // Outline and slot sides, each end off its joint by up to 0.04, in random order.
    struct Piece {
      Side side;
      int colour;
    };
    std::vector<Piece> pieces;
    for (const Side& s : Outline(t.kind, w, h, t.size)) {
      pieces.push_back({Perturbed(s, uniform(-0.04, 0.04), uniform(-0.04, 0.04)), kOutline});
    }
    const double hole_y = 0.25 * h;
    if (t.slot) {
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

    for (int k = 0; k < t.holes; ++k) {
      b.Circle({(0.12 + 0.09 * k) * w, hole_y}, t.hole_r, kBoltHole, uniform(0, 360));
    }
    g.holes += t.holes;

    ExpectedPlate e;
    e.name = !copy.named   ? ""
             : shared_name ? g.expected[static_cast<std::size_t>(t.first)].name
                           : "G" + std::to_string(i + 1);
    e.material = t.material;
    e.mirrored = copy.mirrored;
    e.thickness = t.thickness;
    e.count = 1 + i % 4;
    e.holes = t.holes + (t.slot ? 1 : 0);
    e.size_a = std::max(w, h);
    e.size_b = std::min(w, h);
    // Known answers: some plates carry their texts in full width.
    auto form = [&](const std::string& text, bool full) {
      return full ? platform::ToFullWidth(text) : text;
    };
    const bool full = options.known_answers && chance(0.3);
    if (!e.name.empty()) b.Text({0.1 * w, 0.55 * h}, form(e.name, full));
    b.Text({0.1 * w, 0.45 * h}, form(t.material, full));
    b.Text({0.3 * w, 0.45 * h}, form("PL" + std::to_string(t.thickness), full));
    b.Text({0.45 * w, 0.45 * h}, form(std::to_string(e.count), full) + "枚");
    if (t.sketch) {
      b.Text({0.55 * w, 0.7 * h}, "ｽｹｯﾁ");
      ++g.sketch_plates;
    }
    if (full && !e.name.empty()) e.name = platform::ToFullWidth(e.name);
    g.expected.push_back(e);
  }

  // Plates of one type and one side up form a group under the first named plate.
  std::vector<std::vector<int>> members(types.size() * 2);
  for (int i = 0; i < plates; ++i) {
    const Copy& c = copies[static_cast<std::size_t>(i)];
    members[static_cast<std::size_t>(c.type * 2 + (c.mirrored ? 1 : 0))].push_back(i);
  }
  std::vector<std::vector<int>> groups;
  for (const std::vector<int>& m : members) {
    auto rep = std::find_if(m.begin(), m.end(), [&](int i) {
      return !g.expected[static_cast<std::size_t>(i)].name.empty();
    });
    if (rep == m.end()) continue;
    std::vector<int> row{*rep};
    for (const int i : m) {
      if (i != *rep) row.push_back(i);
    }
    groups.push_back(row);
  }
  std::sort(groups.begin(), groups.end(),
            [](const std::vector<int>& a, const std::vector<int>& b) { return a[0] < b[0]; });
  for (std::size_t k = 0; k < groups.size(); ++k) {
    for (const int i : groups[k])
      g.expected[static_cast<std::size_t>(i)].group = static_cast<int>(k);
  }
  g.expected_groups = std::move(groups);
  g.ids = b.ids();
  return g;
}

}  // namespace zelvart::tally_testing
