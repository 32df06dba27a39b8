// Builds a sample drawing of gusset plates from its plain-text description (samples/src/*.txt,
// format in samples/README.md) and writes it as DXF and native drawing, with the plate list a
// tally of the drawing must find as JSON.
//
//   zelvart_samples DESCRIPTION.txt OUT_BASE   writes OUT_BASE.dxf, OUT_BASE.zrw, OUT_BASE.json
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/attributes.h"
#include "engine/constants.h"
#include "engine/document.h"
#include "engine/element.h"
#include "engine/io/drawing_files.h"
#include "engine/io/dxf_writer.h"
#include "engine/text_format.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace {

using zelvart::engine::Vec2;
constexpr double kPi = 3.14159265358979323846;

// Colour numbers of the figure categories as the program ships them.
constexpr int kOutlineColour = 3;
constexpr int kBoltHoleColour = 7;
constexpr int kCutoutColour = 6;
constexpr int kTextColour = 2;
constexpr int kNoteColour = 1;

struct Vertex {
  Vec2 p;
  double radius = 0;  // rounded corner of this radius; 0 = sharp
};

struct Loop {
  std::vector<Vertex> vertices;  // counter-clockwise after Normalise()
};

struct Hole {
  Vec2 centre;
  double diameter = 0;
};

struct Slot {
  Vec2 a, b;  // axis ends, a.y == b.y or a.x == b.x
  double width = 0;
};

struct Note {
  Vec2 at;
  std::string text;
  int colour = kNoteColour;
};

// A line inside a plate: an arrow's stroke, a bend line, a scribe line.
struct InnerLine {
  Vec2 a, b;
  int colour = kNoteColour;
};

// One plate type: its shape in its own coordinates and its texts.
struct PlateShape {
  Loop outline;
  std::vector<Hole> holes;
  std::vector<Slot> slots;
  std::vector<Loop> cutouts;
  std::vector<Note> notes;
  std::vector<InnerLine> lines;  // arrows, bend lines and their marks, scribe lines
  int colour = kNoteColour;      // of the notes and lines that follow ("colour N")
  std::vector<std::pair<std::string, std::string>> expected;  // "expect KEY VALUE..." lines
  std::string material;
  std::optional<Vec2> material_at;  // the material text's own place; none = under the name
  std::string thickness;            // as written, "PL-12"
  int count = 1;
  std::optional<Vec2> label;
  double text_height = 7;
  double disc = 0;  // diameter of a round plate (one full circle), 0 = the outline's corners
};

// One plate as drawn.
struct PlacedPlate {
  std::string name;  // "" = unnamed
  std::string type;  // the name of the plate whose shape it has
  PlateShape shape;
  Vec2 at;
  double turn_deg = 0;
  bool polyline = false;
  double gap = 0.02;
};

struct FreeText {
  Vec2 at;
  double height = 10;
  std::string text;
  int colour = kTextColour;
};

struct Description {
  std::vector<PlacedPlate> plates;
  std::vector<FreeText> texts;
  int text_colour = kTextColour;  // of the free texts that follow ("colour N")
};

// A drawn side: a line a -> b or an arc.
struct Side {
  bool arc = false;
  Vec2 a, b;
  Vec2 centre;
  double r = 0, start = 0, sweep = 0;  // radians; sweep < 0 runs clockwise
};

double SignedArea(const std::vector<Vertex>& v) {
  double s = 0;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Vec2 p = v[i].p;
    const Vec2 q = v[(i + 1) % v.size()].p;
    s += p.x * q.y - q.x * p.y;
  }
  return s / 2;
}

Vec2 Sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 Add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 Mul(Vec2 a, double k) { return {a.x * k, a.y * k}; }
double Len(Vec2 a) { return std::hypot(a.x, a.y); }
Vec2 Unit(Vec2 a) { return Mul(a, 1 / Len(a)); }

// The sides of a loop, counter-clockwise, rounded corners as arcs. Throws on a corner whose
// radius does not fit.
std::vector<Side> LoopSides(std::vector<Vertex> v) {
  if (SignedArea(v) < 0) std::reverse(v.begin(), v.end());
  const std::size_t n = v.size();
  std::vector<Vec2> in(n), out(n);  // where the side arriving at / leaving vertex i touches it
  std::vector<std::optional<Side>> arcs(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = v[i].p;
    in[i] = out[i] = p;
    if (v[i].radius <= 0) continue;
    const Vec2 d1 = Unit(Sub(v[(i + n - 1) % n].p, p));
    const Vec2 d2 = Unit(Sub(v[(i + 1) % n].p, p));
    const double half = std::acos(std::clamp(d1.x * d2.x + d1.y * d2.y, -1.0, 1.0)) / 2;
    const double r = v[i].radius;
    const double t = r / std::tan(half);
    in[i] = Add(p, Mul(d1, t));
    out[i] = Add(p, Mul(d2, t));
    const Vec2 c = Add(p, Mul(Unit(Add(d1, d2)), r / std::sin(half)));
    Side s;
    s.arc = true;
    s.centre = c;
    s.r = r;
    s.start = std::atan2(in[i].y - c.y, in[i].x - c.x);
    const double end = std::atan2(out[i].y - c.y, out[i].x - c.x);
    s.sweep = std::remainder(end - s.start, 2 * kPi);
    s.a = in[i];
    s.b = out[i];
    arcs[i] = s;
  }
  std::vector<Side> sides;
  for (std::size_t i = 0; i < n; ++i) {
    if (arcs[i]) sides.push_back(*arcs[i]);
    const std::size_t j = (i + 1) % n;
    if (Len(Sub(in[j], out[i])) < 1e-9) continue;
    Side s;
    s.a = out[i];
    s.b = in[j];
    sides.push_back(s);
  }
  return sides;
}

// The sides of a plate's outline: one full circle for a disc, else its loop.
std::vector<Side> OutlineSides(const PlateShape& s) {
  if (s.disc <= 0) return LoopSides(s.outline.vertices);
  const double r = s.disc / 2;
  Side circle;
  circle.arc = true;
  circle.centre = {r, r};
  circle.r = r;
  circle.sweep = 2 * kPi;
  circle.a = circle.b = {s.disc, r};
  return {circle};
}

std::vector<Side> SlotSides(const Slot& s) {
  const Vec2 d = Unit(Sub(s.b, s.a));
  const Vec2 left{-d.y, d.x};
  const double r = s.width / 2;
  const double angle = std::atan2(d.y, d.x);
  std::vector<Side> out(4);
  out[0].a = Sub(s.a, Mul(left, r));
  out[0].b = Sub(s.b, Mul(left, r));
  out[1] = Side{true, out[0].b, Add(s.b, Mul(left, r)), s.b, r, angle - kPi / 2, kPi};
  out[2].a = Add(s.b, Mul(left, r));
  out[2].b = Add(s.a, Mul(left, r));
  out[3] = Side{true, out[2].b, out[0].a, s.a, r, angle + kPi / 2, kPi};
  return out;
}

// ---- geometry answers ----

// Points of a side that bound it in every direction `dir` (ends, and the arc's extreme point
// along +-dir and its normal when the arc passes through it).
void ExtremePoints(const Side& s, std::vector<Vec2>& pts) {
  if (!s.arc) {
    pts.push_back(s.a);
    pts.push_back(s.b);
    return;
  }
  const double lo = std::min(s.start, s.start + s.sweep);
  const double hi = std::max(s.start, s.start + s.sweep);
  pts.push_back({s.centre.x + s.r * std::cos(s.start), s.centre.y + s.r * std::sin(s.start)});
  pts.push_back({s.centre.x + s.r * std::cos(s.start + s.sweep),
                 s.centre.y + s.r * std::sin(s.start + s.sweep)});
  // Every multiple of 1 degree inside the arc: fine enough for sizes rounded to whole mm.
  for (int k = -720; k <= 720; ++k) {
    const double a = k * kPi / 180;
    if (a > lo && a < hi)
      pts.push_back({s.centre.x + s.r * std::cos(a), s.centre.y + s.r * std::sin(a)});
  }
}

double LoopArea(const std::vector<Side>& sides) {
  // Shoelace over the lines plus the circular segments of the arcs.
  double s = 0;
  for (const Side& e : sides) {
    Vec2 a = e.a, b = e.b;
    if (e.arc) {
      a = {e.centre.x + e.r * std::cos(e.start), e.centre.y + e.r * std::sin(e.start)};
      b = {e.centre.x + e.r * std::cos(e.start + e.sweep),
           e.centre.y + e.r * std::sin(e.start + e.sweep)};
      s += e.r * e.r * (e.sweep - std::sin(e.sweep));
    }
    s += a.x * b.y - b.x * a.y;
  }
  return s / 2;
}

// The smallest rectangle over the directions of the outline's lines: {A, B}, A >= B.
std::pair<double, double> PlateSize(const std::vector<Side>& sides) {
  std::vector<Vec2> pts;
  std::vector<double> dirs;
  for (const Side& s : sides) {
    ExtremePoints(s, pts);
    if (!s.arc) dirs.push_back(std::atan2(s.b.y - s.a.y, s.b.x - s.a.x));
  }
  if (dirs.empty()) dirs.push_back(0);
  double best = 1e300;
  std::pair<double, double> size{0, 0};
  for (const double a : dirs) {
    const Vec2 u{std::cos(a), std::sin(a)};
    double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
    for (const Vec2 p : pts) {
      const double pu = p.x * u.x + p.y * u.y;
      const double pv = -p.x * u.y + p.y * u.x;
      u0 = std::min(u0, pu);
      u1 = std::max(u1, pu);
      v0 = std::min(v0, pv);
      v1 = std::max(v1, pv);
    }
    const double w = u1 - u0, h = v1 - v0;
    if (w * h < best - 1e-9) {
      best = w * h;
      size = {std::max(w, h), std::min(w, h)};
    }
  }
  return size;
}

// ---- the description ----

struct ParseError {
  int line;
  std::string why;
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

double Number(const std::string& s, int line) {
  const std::optional<double> v = zelvart::platform::ParseDouble(s);
  if (!v || !std::isfinite(*v)) throw ParseError{line, "\"" + s + "\" is not a number"};
  return *v;
}

// "x,y" or "x,y/rR".
Vertex ParseVertex(const std::string& s, int line) {
  Vertex v;
  std::string xy = s;
  if (const std::size_t slash = s.find("/r"); slash != std::string::npos) {
    v.radius = Number(s.substr(slash + 2), line);
    xy = s.substr(0, slash);
  }
  const std::size_t comma = xy.find(',');
  if (comma == std::string::npos) throw ParseError{line, "\"" + s + "\" is not x,y"};
  v.p = {Number(xy.substr(0, comma), line), Number(xy.substr(comma + 1), line)};
  return v;
}

// The rest of `line` after the first `n` words.
std::string RestAfter(const std::string& line, int n) {
  std::size_t i = 0;
  for (int k = 0; k < n; ++k) {
    i = line.find_first_not_of(" \t", i);
    i = line.find_first_of(" \t", i);
    if (i == std::string::npos) return "";
  }
  i = line.find_first_not_of(" \t", i);
  return i == std::string::npos ? "" : line.substr(i);
}

// Placement words after "at X Y": "turn DEG", "polyline", "gap G", "count N".
void ParsePlacement(const std::vector<std::string>& w, std::size_t from, PlacedPlate& p, int line) {
  for (std::size_t i = from; i < w.size(); ++i) {
    if (w[i] == "at" && i + 2 < w.size()) {
      p.at = {Number(w[i + 1], line), Number(w[i + 2], line)};
      i += 2;
    } else if (w[i] == "turn" && i + 1 < w.size()) {
      p.turn_deg = Number(w[++i], line);
    } else if (w[i] == "gap" && i + 1 < w.size()) {
      p.gap = Number(w[++i], line);
    } else if (w[i] == "count" && i + 1 < w.size()) {
      p.shape.count = static_cast<int>(Number(w[++i], line));
    } else if (w[i] == "polyline") {
      p.polyline = true;
    } else {
      throw ParseError{line, "unexpected \"" + w[i] + "\""};
    }
  }
}

Description ParseDescription(const std::string& text) {
  Description d;
  std::istringstream in(text);
  std::string raw;
  int line = 0;
  PlacedPlate* open = nullptr;
  while (std::getline(in, raw)) {
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const std::vector<std::string> w = Words(raw);
    if (w.empty() || w[0][0] == '#') continue;
    const std::string& verb = w[0];
    if (open == nullptr) {
      if (verb == "plate" && w.size() >= 2) {
        d.plates.push_back({});
        open = &d.plates.back();
        open->name = w[1] == "-" ? "" : w[1];
        open->type = w[1];
        ParsePlacement(w, 2, *open, line);
      } else if (verb == "copy" && w.size() >= 4 && w[2] == "of") {
        auto it = std::find_if(d.plates.begin(), d.plates.end(),
                               [&](const PlacedPlate& p) { return p.type == w[3]; });
        if (it == d.plates.end()) throw ParseError{line, "no plate \"" + w[3] + "\" before"};
        PlacedPlate p = *it;
        p.name = w[1] == "-" ? "" : w[1];
        p.turn_deg = 0;
        p.polyline = false;
        ParsePlacement(w, 4, p, line);
        if (p.shape.disc > 0 && p.polyline) throw ParseError{line, "a disc is no polyline"};
        d.plates.push_back(p);
      } else if (verb == "text" && w.size() >= 5) {
        d.texts.push_back({{Number(w[1], line), Number(w[2], line)},
                           Number(w[3], line),
                           RestAfter(raw, 4),
                           d.text_colour});
      } else if (verb == "colour" && w.size() == 2) {
        d.text_colour = static_cast<int>(Number(w[1], line));
      } else {
        throw ParseError{line, "expected plate, copy, text or colour"};
      }
      continue;
    }
    PlateShape& s = open->shape;
    const auto add_line = [&s](Vec2 a, Vec2 b) { s.lines.push_back({a, b, s.colour}); };
    if (verb == "end") {
      if (s.outline.vertices.size() < 3) throw ParseError{line, "the plate has no outline"};
      if (s.disc > 0 && open->polyline) throw ParseError{line, "a disc is no polyline"};
      open = nullptr;
    } else if (verb == "material" && (w.size() == 2 || (w.size() == 5 && w[2] == "at"))) {
      s.material = w[1];
      if (w.size() == 5) s.material_at = Vec2{Number(w[3], line), Number(w[4], line)};
    } else if (verb == "thickness" && w.size() == 2) {
      s.thickness = w[1];
    } else if (verb == "count" && w.size() == 2) {
      s.count = static_cast<int>(Number(w[1], line));
    } else if (verb == "outline" || verb == "cutout") {
      Loop loop;
      for (std::size_t i = 1; i < w.size(); ++i) loop.vertices.push_back(ParseVertex(w[i], line));
      if (loop.vertices.size() < 3) throw ParseError{line, "a loop needs 3 corners"};
      if (verb == "outline") {
        s.outline = loop;
        s.disc = 0;
      } else {
        s.cutouts.push_back(loop);
      }
    } else if (verb == "disc" && w.size() == 2) {
      // disc DIA: a round plate, its circle touching the axes; corners kept for the text place
      const double d = Number(w[1], line);
      if (!(d > 0)) throw ParseError{line, "a disc needs a diameter above 0"};
      s.disc = d;
      s.outline.vertices = {{{0, 0}}, {{d, 0}}, {{d, d}}, {{0, d}}};
    } else if (verb == "hole" && w.size() == 4) {
      s.holes.push_back({{Number(w[1], line), Number(w[2], line)}, Number(w[3], line)});
    } else if (verb == "holes" && w.size() == 8) {
      // holes X Y DIA NX NY PX PY: a grid of bolt holes
      const int nx = static_cast<int>(Number(w[4], line));
      const int ny = static_cast<int>(Number(w[5], line));
      for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < nx; ++i) {
          s.holes.push_back({{Number(w[1], line) + i * Number(w[6], line),
                              Number(w[2], line) + j * Number(w[7], line)},
                             Number(w[3], line)});
        }
      }
    } else if (verb == "slot" && w.size() == 6) {
      s.slots.push_back({{Number(w[1], line), Number(w[2], line)},
                         {Number(w[3], line), Number(w[4], line)},
                         Number(w[5], line)});
    } else if (verb == "note" && w.size() >= 4) {
      s.notes.push_back({{Number(w[1], line), Number(w[2], line)}, RestAfter(raw, 3), s.colour});
    } else if (verb == "colour" && w.size() == 2) {
      s.colour = static_cast<int>(Number(w[1], line));
    } else if (verb == "line" && w.size() == 3) {
      add_line(ParseVertex(w[1], line).p, ParseVertex(w[2], line).p);
    } else if (verb == "arrow" && (w.size() == 5 || w.size() == 6)) {
      // arrow X Y DEG LENGTH [BARBS]: the tip at X,Y, the shaft running back along DEG, barbs
      // 3 long at 30 degrees to it (two unless BARBS is 1)
      const Vec2 tip{Number(w[1], line), Number(w[2], line)};
      const double back = Number(w[3], line) * kPi / 180;
      auto from_tip = [&tip](double a, double length) {
        return Vec2{tip.x + length * std::cos(a), tip.y + length * std::sin(a)};
      };
      add_line(from_tip(back, Number(w[4], line)), tip);
      add_line(tip, from_tip(back + kPi / 6, 3));
      if (w.size() == 5 || Number(w[5], line) != 1) {
        add_line(tip, from_tip(back - kPi / 6, 3));
      }
    } else if (verb == "bend" && w.size() == 3) {
      // bend X,Y X,Y: a bend line with a cross mark of two 6-long strokes 15 from each end
      const Vec2 a = ParseVertex(w[1], line).p;
      const Vec2 b = ParseVertex(w[2], line).p;
      add_line(a, b);
      const Vec2 d = Unit(Sub(b, a));
      const Vec2 n{-d.y, d.x};
      for (const Vec2 c : {Add(a, Mul(d, 15)), Sub(b, Mul(d, 15))}) {
        add_line(Sub(c, Mul(Add(d, n), 2.2)), Add(c, Mul(Add(d, n), 2.2)));
        add_line(Sub(c, Mul(Sub(d, n), 2.2)), Add(c, Mul(Sub(d, n), 2.2)));
      }
    } else if (verb == "expect" && w.size() >= 3) {
      s.expected.push_back({w[1], RestAfter(raw, 2)});
    } else if (verb == "label" && w.size() == 3) {
      s.label = Vec2{Number(w[1], line), Number(w[2], line)};
    } else if (verb == "textheight" && w.size() == 2) {
      s.text_height = Number(w[1], line);
    } else {
      throw ParseError{line, "unknown plate line \"" + verb + "\""};
    }
  }
  if (open != nullptr) throw ParseError{line, "the last plate has no end"};
  return d;
}

// ---- drawing ----

struct Place {
  Vec2 at;
  double turn = 0;  // radians
  Vec2 Apply(Vec2 p) const {
    return {at.x + p.x * std::cos(turn) - p.y * std::sin(turn),
            at.y + p.x * std::sin(turn) + p.y * std::cos(turn)};
  }
};

class Drawer {
 public:
  explicit Drawer(zelvart::engine::EngineDocument& doc) : doc_(doc) {}

  void Draw(const Side& s, const Place& pl, int colour, bool reversed) {
    zelvart::engine::EngineElement e;
    if (s.arc) {
      const Vec2 c = pl.Apply(s.centre);
      double start = s.start + pl.turn;
      double sweep = s.sweep;
      if (reversed) {
        start += sweep;
        sweep = -sweep;
      }
      e.Define(c.x, c.y, s.r, start, sweep);
    } else {
      Vec2 a = pl.Apply(s.a), b = pl.Apply(s.b);
      if (reversed) std::swap(a, b);
      e.Define(a.x, a.y, b.x, b.y);
    }
    Add(e, colour);
  }
  void Circle(Vec2 c, double r, const Place& pl, int colour) {
    const Vec2 p = pl.Apply(c);
    zelvart::engine::EngineElement e;
    e.Define(p.x, p.y, r, 0, 2 * kPi);
    Add(e, colour);
  }
  void Text(Vec2 at, const std::string& s, double height, double angle, int colour) {
    zelvart::engine::EngineTextAttributes t;
    t.SetX(at.x);
    t.SetY(at.y);
    t.SetHeight(height);
    t.SetAngle(angle);
    t.SetFormat(zelvart::engine::MakeTextFormat(0, 0, 0));
    t.SetLength(static_cast<int>(s.size()));
    zelvart::engine::EngineElement e;
    e.Define(t, s, 1);
    Add(e, colour);
  }

 private:
  void Add(const zelvart::engine::EngineElement& e, int colour) {
    doc_.AddElement(e, zelvart::engine::MakeAttributes(0, colour, 1, 1, 0));
  }
  zelvart::engine::EngineDocument& doc_;
};

// A line side with its ends moved along it: `u0` at the start, `u1` at the end (positive =
// longer).
Side Stretched(Side s, double u0, double u1) {
  if (s.arc) return s;
  const Vec2 d = Unit(Sub(s.b, s.a));
  s.a = Sub(s.a, Mul(d, u0));
  s.b = Add(s.b, Mul(d, u1));
  return s;
}

// An LWPOLYLINE entity for a closed loop of sides (counter-clockwise, in drawing coordinates).
std::string PolylineEntity(const std::vector<Side>& sides, const Place& pl, std::uint64_t handle,
                           const std::string& owner, int colour) {
  std::ostringstream o;
  o.precision(15);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(handle));
  o << "  0\nLWPOLYLINE\n  5\n"
    << hex << "\n330\n"
    << owner << "\n100\nAcDbEntity\n  8\n0\n 62\n"
    << colour << "\n100\nAcDbPolyline\n 90\n"
    << sides.size() << "\n 70\n1\n";
  for (const Side& s : sides) {
    const Vec2 p = pl.Apply(
        s.arc ? Vec2{s.centre.x + s.r * std::cos(s.start), s.centre.y + s.r * std::sin(s.start)}
              : s.a);
    o << " 10\n" << p.x << "\n 20\n" << p.y << "\n";
    if (s.arc) o << " 42\n" << std::tan(s.sweep / 4) << "\n";
  }
  return o.str();
}

// Puts `entities` at the end of the DXF text's ENTITIES section and raises $HANDSEED above
// `next_handle`. The owner of the model space is read from the first entity.
bool SpliceEntities(std::string& dxf, const std::string& entities, std::uint64_t next_handle) {
  const std::size_t section = dxf.find("\nENTITIES\n");
  if (section == std::string::npos) return false;
  const std::size_t endsec = dxf.find("\nENDSEC\n", section);
  if (endsec == std::string::npos) return false;
  std::size_t line_start = dxf.rfind('\n', endsec - 1);
  dxf.insert(line_start + 1, entities);
  const std::size_t seed = dxf.find("$HANDSEED\n");
  if (seed == std::string::npos) return false;
  const std::size_t value = dxf.find('\n', dxf.find('\n', seed) + 1) + 1;
  const std::size_t value_end = dxf.find('\n', value);
  char hex[32];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(next_handle));
  dxf.replace(value, value_end - value, hex);
  return true;
}

// The model-space owner handle and the highest handle of the DXF text.
bool ScanHandles(const std::string& dxf, std::string& owner, std::uint64_t& highest) {
  std::istringstream in(dxf);
  std::string code, value;
  bool in_entities = false;
  highest = 0;
  while (std::getline(in, code) && std::getline(in, value)) {
    const std::string c = Words(code).empty() ? "" : Words(code)[0];
    if (c == "2" && value == "ENTITIES") in_entities = true;
    if (c == "5" || c == "105") {
      highest = std::max<std::uint64_t>(highest, std::stoull(value, nullptr, 16));
    }
    if (in_entities && c == "330" && owner.empty()) owner = value;
  }
  return !owner.empty();
}

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

std::string Fmt(double v) { return zelvart::platform::FormatNumber(v); }

// The thickness number of "PL-12", "PL9", "t=6".
double ThicknessNumber(const std::string& s) {
  const std::size_t i = s.find_first_of("0123456789");
  return i == std::string::npos ? 0 : std::atof(s.c_str() + i);
}

int Run(const std::string& description_path, const std::string& out_base) {
  std::string error;
  const std::optional<std::string> text = zelvart::platform::ReadFile(description_path, &error);
  if (!text) {
    std::cerr << "zelvart_samples: " << error << "\n";
    return 1;
  }
  Description d;
  try {
    d = ParseDescription(*text);
  } catch (const ParseError& e) {
    std::cerr << description_path << ":" << e.line << ": " << e.why << "\n";
    return 1;
  }

  zelvart::engine::EngineDocument doc(out_base + ".zrw");
  Drawer drawer(doc);
  std::mt19937 rng(7);  // fixed: the same description gives the same drawing
  std::vector<std::pair<std::vector<Side>, Place>> polylines;
  struct Answer {
    std::string name, type, material, thickness_label;
    double thickness = 0;
    int count = 0, holes = 0;
    double size_a = 0, size_b = 0, area = 0;
    bool polyline = false;
    std::vector<std::pair<std::string, std::string>> expected;
  };
  std::vector<Answer> answers;

  for (const PlacedPlate& p : d.plates) {
    const PlateShape& s = p.shape;
    const Place pl{p.at, p.turn_deg * kPi / 180};
    const std::vector<Side> outline = OutlineSides(s);
    struct Piece {
      Side side;
      int colour;
    };
    std::vector<Piece> pieces;
    if (p.polyline) {
      polylines.push_back({outline, pl});
    } else {
      // Loose sides with small joint gaps: each end of a line stops short of or overshoots its
      // joint by up to `gap`.
      std::uniform_real_distribution<double> off(-p.gap, p.gap);
      for (const Side& side : outline) {
        pieces.push_back({Stretched(side, off(rng), off(rng)), kOutlineColour});
      }
    }
    for (const Loop& c : s.cutouts) {
      for (const Side& side : LoopSides(c.vertices)) pieces.push_back({side, kCutoutColour});
    }
    for (const Slot& sl : s.slots) {
      for (const Side& side : SlotSides(sl)) pieces.push_back({side, kCutoutColour});
    }
    std::shuffle(pieces.begin(), pieces.end(), rng);
    for (const Piece& piece : pieces) {
      drawer.Draw(piece.side, pl, piece.colour, std::bernoulli_distribution(0.3)(rng));
    }
    for (const Hole& h : s.holes) drawer.Circle(h.centre, h.diameter / 2, pl, kBoltHoleColour);

    // Texts: the part name, material, thickness and count, one under the other.
    double minx = 1e300, miny = 1e300, maxx = -1e300, maxy = -1e300;
    for (const Vertex& v : s.outline.vertices) {
      minx = std::min(minx, v.p.x);
      miny = std::min(miny, v.p.y);
      maxx = std::max(maxx, v.p.x);
      maxy = std::max(maxy, v.p.y);
    }
    const Vec2 label = s.label.value_or(
        Vec2{minx + 0.12 * (maxx - minx), miny + 0.5 * (maxy - miny) + 1.5 * s.text_height});
    const double step = 1.6 * s.text_height;
    std::vector<std::string> lines;
    if (!p.name.empty()) lines.push_back(p.name);
    if (!s.material_at) lines.push_back(s.material);
    lines.push_back(s.thickness);
    lines.push_back(std::to_string(s.count) + "枚");
    for (std::size_t i = 0; i < lines.size(); ++i) {
      drawer.Text(pl.Apply({label.x, label.y - step * static_cast<double>(i)}), lines[i],
                  s.text_height, pl.turn, kTextColour);
    }
    if (s.material_at) {
      drawer.Text(pl.Apply(*s.material_at), s.material, s.text_height, pl.turn, kTextColour);
    }
    for (const Note& n : s.notes) {
      drawer.Text(pl.Apply(n.at), n.text, s.text_height * 0.8, pl.turn, n.colour);
    }
    for (const InnerLine& l : s.lines)
      drawer.Draw(Side{false, l.a, l.b, {}, 0, 0, 0}, pl, l.colour, false);

    Answer a;
    a.name = p.name;
    a.type = p.type;
    a.material = s.material;
    a.thickness_label = s.thickness;
    a.thickness = ThicknessNumber(s.thickness);
    a.count = s.count;
    a.holes = static_cast<int>(s.holes.size() + s.slots.size() + s.cutouts.size());
    std::tie(a.size_a, a.size_b) = PlateSize(outline);
    a.area = LoopArea(outline);
    a.polyline = p.polyline;
    a.expected = s.expected;
    answers.push_back(a);
  }
  for (const FreeText& t : d.texts) drawer.Text(t.at, t.text, t.height, 0, t.colour);

  // The native drawing holds what opening the DXF gives: the polylines as lines and arcs.
  zelvart::engine::EngineDocument native = doc;
  Drawer native_drawer(native);
  for (const auto& [sides, pl] : polylines) {
    for (const Side& side : sides) native_drawer.Draw(side, pl, kOutlineColour, false);
  }
  std::string dxf = zelvart::engine::io::WriteDxf(doc);
  if (!polylines.empty()) {
    std::string owner;
    std::uint64_t handle = 0;
    if (!ScanHandles(dxf, owner, handle)) {
      std::cerr << "zelvart_samples: no model space in the DXF text\n";
      return 1;
    }
    std::string entities;
    for (const auto& [sides, pl] : polylines)
      entities += PolylineEntity(sides, pl, ++handle, owner, kOutlineColour);
    if (!SpliceEntities(dxf, entities, handle + 1)) {
      std::cerr << "zelvart_samples: cannot place the polylines\n";
      return 1;
    }
  }
  if (!zelvart::platform::WriteFileKeepingOldBytes(out_base + ".dxf", dxf, &error)) {
    std::cerr << "zelvart_samples: " << error << "\n";
    return 1;
  }
  const zelvart::engine::io::SaveDrawingResult saved =
      zelvart::engine::io::SaveDrawing(native, out_base + ".zrw");
  if (!saved.ok) {
    std::cerr << "zelvart_samples: " << saved.error << "\n";
    return 1;
  }

  // Expected parts-list rows, with 同形状のｶﾞｾｯﾄを部品名で分ける ticked (the panel's design value):
  // plates of one shape and one part name form a row; a plate of the same shape under another
  // name has a row of its own, and an unnamed plate is in no row. Materials are in half width,
  // as the list shows them.
  std::vector<std::vector<std::size_t>> rows;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    if (answers[i].name.empty()) continue;
    auto row = std::find_if(rows.begin(), rows.end(), [&](const std::vector<std::size_t>& r) {
      return answers[r[0]].name == answers[i].name && answers[r[0]].type == answers[i].type;
    });
    if (row == rows.end()) {
      rows.push_back({i});
    } else {
      row->push_back(i);
    }
  }
  std::ostringstream j;
  j << "{\n  \"drawing\": " << JsonString(zelvart::platform::FileName(out_base) + ".dxf")
    << ",\n  \"plates\": [";
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const Answer& a = answers[i];
    j << (i ? ",\n    " : "\n    ") << "{\"plate\": " << i << ", \"name\": " << JsonString(a.name)
      << ", \"shape\": " << JsonString(a.type) << ", \"material\": " << JsonString(a.material)
      << ", \"thickness\": " << Fmt(a.thickness)
      << ", \"thickness_label\": " << JsonString(a.thickness_label) << ", \"count\": " << a.count
      << ", \"holes\": " << a.holes << ", \"size_a\": " << Fmt(std::round(a.size_a * 10) / 10)
      << ", \"size_b\": " << Fmt(std::round(a.size_b * 10) / 10)
      << ", \"area\": " << Fmt(std::round(a.area * 10) / 10)
      << ", \"polyline\": " << (a.polyline ? "true" : "false");
    // What the shape classification must give the plate, as its description says.
    if (!a.expected.empty()) {
      j << ", \"sketch\": {";
      for (std::size_t k = 0; k < a.expected.size(); ++k) {
        j << (k ? ", " : "") << JsonString(a.expected[k].first) << ": "
          << JsonString(a.expected[k].second);
      }
      j << "}";
    }
    j << "}";
  }
  j << "\n  ],\n  \"rows\": [";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const Answer& a = answers[rows[k][0]];
    int pieces = 0;
    std::string members;
    for (const std::size_t m : rows[k]) {
      pieces += answers[m].count;
      members += (members.empty() ? "" : ", ") + std::to_string(m);
    }
    j << (k ? ",\n    " : "\n    ") << "{\"name\": " << JsonString(a.name)
      << ", \"material\": " << JsonString(zelvart::platform::ToHalfWidth(a.material))
      << ", \"thickness_label\": " << JsonString(a.thickness_label)
      << ", \"size_a\": " << Fmt(std::round(a.size_a))
      << ", \"size_b\": " << Fmt(std::round(a.size_b)) << ", \"pieces\": " << pieces
      << ", \"plates\": [" << members << "]}";
  }
  j << "\n  ]\n}\n";
  if (!zelvart::platform::WriteFileKeepingOldBytes(out_base + ".json", j.str(), &error)) {
    std::cerr << "zelvart_samples: " << error << "\n";
    return 1;
  }
  std::cout << zelvart::platform::FileName(out_base) << ": " << answers.size() << " plates, "
            << rows.size() << " parts-list rows, " << polylines.size() << " as polylines\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelvart_samples DESCRIPTION.txt OUT_BASE\n";
    return 64;
  }
  return Run(argv[1], argv[2]);
}
