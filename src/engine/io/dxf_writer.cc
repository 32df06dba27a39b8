// ASCII DXF writer: header, tables, blocks, entities and the group objects of a drawing.
#include "engine/io/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <set>
#include <vector>

#include "engine/dimension_parts.h"
#include "engine/font_table.h"
#include "engine/io/dxf_colours.h"
#include "engine/io/dxf_text.h"
#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Longest string value written (DXF R2000 strings hold 255 bytes).
constexpr std::size_t kMaxDxfString = 255;

class DxfOut {
 public:
  explicit DxfOut(std::string& s) : s_(s) {}
  void Code(int code) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, code);
    // Group codes right-aligned in three columns, as common writers do.
    for (std::ptrdiff_t pad = 3 - (r.ptr - buf); pad > 0; --pad) s_ += ' ';
    s_.append(buf, r.ptr);
    s_ += '\n';
  }
  void Str(int code, std::string_view v) {
    Code(code);
    s_.append(v);
    s_ += '\n';
  }
  void Int(int code, std::int64_t v) {
    Code(code);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s_.append(buf, r.ptr);
    s_ += '\n';
  }
  void Num(int code, double v) {
    Code(code);
    if (v == 0 || !std::isfinite(v)) v = 0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s_.append(buf, r.ptr);
    // Integral values get a ".0" so readers that want a decimal point find one.
    bool has_point = false;
    for (const char* p = buf; p != r.ptr; ++p) {
      if (*p == '.' || *p == 'e' || *p == 'E') has_point = true;
    }
    if (!has_point) s_ += ".0";
    s_ += '\n';
  }
  void Hex(int code, std::uint64_t h) {
    Code(code);
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, h, 16);
    for (char* p = buf; p != r.ptr; ++p) {
      if (*p >= 'a' && *p <= 'f') *p = static_cast<char>(*p - 32);
    }
    s_.append(buf, r.ptr);
    s_ += '\n';
  }
  // Bytes as binary chunks: lines of at most 127 bytes in upper-case hex.
  void Binary(int code, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (std::size_t at = 0; at < bytes.size(); at += 127) {
      Code(code);
      for (char c : bytes.substr(at, 127)) {
        const auto u = static_cast<unsigned char>(c);
        s_ += kHex[u >> 4];
        s_ += kHex[u & 0xF];
      }
      s_ += '\n';
    }
  }
  void Point(int code, Vec2 p) {
    Num(code, p.x);
    Num(code + 10, p.y);
    Num(code + 20, 0.0);
  }

 private:
  std::string& s_;
};

// A name usable as a DXF table entry name: no < > / \ " : ; ? * | = ` nor control characters.
bool IsValidDxfName(std::string_view name) {
  if (name.empty() || name.size() > kMaxDxfString) return false;
  if (name.front() == ' ' || name.back() == ' ') return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20) return false;
    if (std::string_view("<>/\\\":;?*|=`").find(c) != std::string_view::npos) return false;
  }
  return true;
}

std::string UpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

// Table entry names of a drawing's layers or fonts: encoded, valid and unique.
class NameSet {
 public:
  std::string Make(std::string_view utf8, std::string_view fallback) {
    std::string name = EncodeDxfTableName(utf8);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty() || name.size() > kMaxDxfString) name = std::string(fallback);
    std::string unique = name;
    for (int n = 2; used_.count(UpperAscii(unique)); ++n) unique = name + "_" + std::to_string(n);
    used_.insert(UpperAscii(unique));
    return unique;
  }

 private:
  std::set<std::string> used_;
};

// The description of an unnamed group: its name as a DXF string, or, when that is too long,
// the name up to its first "$" or second "," (cut to a DXF string at a character boundary).
std::string GroupDescription(std::string_view name) {
  std::string encoded = EncodeDxfCp932(name);
  if (encoded.size() <= kMaxDxfString) return encoded;
  std::size_t end = name.find('$');
  const std::size_t comma = name.find(',');
  if (comma != std::string_view::npos) end = std::min(end, name.find(',', comma + 1));
  encoded.clear();
  std::string one;
  for (char32_t cp : platform::ToCodePoints(name.substr(0, end))) {
    one.clear();
    platform::AppendUtf8(one, cp);
    const std::string bytes = EncodeDxfCp932(one);
    if (encoded.size() + bytes.size() > kMaxDxfString) break;
    encoded += bytes;
  }
  return encoded;
}

// Fixed handles of the tables and the containers.
constexpr std::uint64_t kVportTable = 1, kLtypeTable = 2, kLayerTable = 3, kStyleTable = 4,
                        kViewTable = 5, kUcsTable = 6, kAppidTable = 7, kDimstyleTable = 8,
                        kBlockRecordTable = 9, kModelRecord = 0x0A, kPaperRecord = 0x0B,
                        kRootDict = 0x0C, kGroupDict = 0x0D, kModelBegin = 0x0E, kModelEnd = 0x0F,
                        kPaperBegin = 0x10, kPaperEnd = 0x11, kAppidAcad = 0x12,
                        kDimstyleStandard = 0x13, kVportActive = 0x14;

// BLOCK or ENDBLK of the block `record`, on layer 0.
void BlockMark(DxfOut& o, std::string_view type, std::uint64_t handle, std::uint64_t record,
               std::string_view subclass) {
  o.Str(0, type);
  o.Hex(5, handle);
  o.Hex(330, record);
  o.Str(100, "AcDbEntity");
  o.Str(8, "0");
  o.Str(100, subclass);
}

// The head of a block definition at the origin.
void BlockBegin(DxfOut& o, std::string_view name, std::uint64_t handle, std::uint64_t record,
                int flags) {
  BlockMark(o, "BLOCK", handle, record, "AcDbBlockBegin");
  o.Str(2, name);
  o.Int(70, flags);
  o.Point(10, {0, 0});
  o.Str(3, name);
  o.Str(1, "");
}

void BlockEnd(DxfOut& o, std::uint64_t handle, std::uint64_t record) {
  BlockMark(o, "ENDBLK", handle, record, "AcDbBlockEnd");
}

class Writer {
 public:
  explicit Writer(const EngineDocument& doc) : doc_(doc) {}
  std::string Run();

 private:
  std::uint64_t NewHandle() { return next_handle_++; }
  void TableHead(DxfOut& o, std::string_view name, std::uint64_t handle, int count);
  void EntryHead(DxfOut& o, std::string_view type, std::uint64_t handle, std::uint64_t owner,
                 std::string_view subclass);
  void EntityHead(DxfOut& o, std::string_view type, std::uint64_t handle, std::uint64_t owner,
                  const std::string& layer, int colour, int line_type);
  // `block`: the drawn block of a dimension.
  void WriteElement(DxfOut& o, const EngineElement& e, const EngineAttributes& a,
                    std::uint64_t handle, std::uint64_t owner, std::string_view block = {});
  std::string StyleFor(int font);
  // The DXF name of layer `index` (layer 0 for an index the drawing does not have).
  const std::string& LayerName(int index) const {
    return index >= 1 && index <= static_cast<int>(layer_names_.size())
               ? layer_names_[static_cast<std::size_t>(index) - 1]
               : layer_names_[0];
  }

  struct DimBlock {
    std::string name;
    std::uint64_t record, begin, end;
    std::vector<std::uint64_t> entity_handles;
    const EngineElement* element;
    EngineAttributes attrs;
  };
  struct Item {
    std::int32_t id;
    std::uint64_t handle;
    std::size_t dim_block;  // its index in dim_blocks_ (a dimension's), else kNoBlock
  };
  static constexpr std::size_t kNoBlock = SIZE_MAX;
  struct Group {
    std::string name;
    std::vector<std::uint64_t> members;
    std::uint64_t handle = 0;
    std::string key;  // entry in the group dictionary: its DXF name, or "*An" when unnamed
    // A name no plain DXF string keeps exactly travels in an XRECORD of the group's extension
    // dictionary (handles 0 when the GROUP carries it).
    std::uint64_t xdict = 0, xrecord = 0;
  };

  // What the sections need, gathered before the first is written.
  void CollectElements();
  void NameGroups();
  void NumberTableEntries();
  // The sections, in file order.
  void WriteHeader(DxfOut& o);
  void WriteTables(DxfOut& o);
  void WriteLineTypes(DxfOut& o);
  void WriteStyles(DxfOut& o);
  void WriteBlocks(DxfOut& o);
  void WriteDimensionBlock(DxfOut& o, const DimBlock& b);
  void WriteEntities(DxfOut& o);
  void WriteObjects(DxfOut& o);

  const EngineDocument& doc_;
  std::uint64_t next_handle_ = 0x20;
  std::vector<std::string> layer_names_;  // by layer index - 1
  std::map<int, std::string> styles_;     // font index -> style name
  NameSet style_names_;
  std::vector<DimBlock> dim_blocks_;
  std::vector<Item> items_;  // the elements with their handles
  std::vector<Group> groups_;
  std::vector<std::uint64_t> style_handles_, layer_handles_, ltype_handles_;
};

void Writer::TableHead(DxfOut& o, std::string_view name, std::uint64_t handle, int count) {
  o.Str(0, "TABLE");
  o.Str(2, name);
  o.Hex(5, handle);
  o.Str(330, "0");
  o.Str(100, "AcDbSymbolTable");
  o.Int(70, count);
}

void Writer::EntryHead(DxfOut& o, std::string_view type, std::uint64_t handle, std::uint64_t owner,
                       std::string_view subclass) {
  o.Str(0, type);
  o.Hex(type == "DIMSTYLE" ? 105 : 5, handle);
  o.Hex(330, owner);
  o.Str(100, "AcDbSymbolTableRecord");
  o.Str(100, subclass);
}

void Writer::EntityHead(DxfOut& o, std::string_view type, std::uint64_t handle, std::uint64_t owner,
                        const std::string& layer, int colour, int line_type) {
  o.Str(0, type);
  o.Hex(5, handle);
  o.Hex(330, owner);
  o.Str(100, "AcDbEntity");
  o.Str(8, layer);
  if (line_type != 1) o.Str(6, LineTypeName(line_type));
  o.Int(62, AciForColour(colour));
  std::int32_t tc = TrueColourForColour(colour);
  if (tc >= 0) o.Int(420, tc);
}

std::string Writer::StyleFor(int font) {
  auto it = styles_.find(font);
  if (it != styles_.end()) return it->second;
  std::string name = font == 1 ? style_names_.Make("Standard", "Standard")
                               : style_names_.Make(SharedFontTable().FontName(font),
                                                   "FONT" + std::to_string(font));
  styles_.emplace(font, name);
  return name;
}

void Writer::WriteElement(DxfOut& o, const EngineElement& e, const EngineAttributes& a,
                          std::uint64_t handle, std::uint64_t owner, std::string_view block) {
  const std::string& layer = LayerName(a.Layer());
  int colour = a.Colour();
  int line_type = a.LineType();
  switch (e.Kind()) {
    case kKindPoint:
      EntityHead(o, "POINT", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbPoint");
      o.Point(10, {e.X(), e.Y()});
      break;
    case kKindLine:
      EntityHead(o, "LINE", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbLine");
      o.Point(10, {e.StartX(), e.StartY()});
      o.Point(11, {e.EndX(), e.EndY()});
      break;
    case kKindArc: {
      double sweep = e.SweepAngle();
      double start = e.StartAngle();
      bool full = std::fabs(sweep) >= kTwoPi - 1e-12;
      EntityHead(o, full ? "CIRCLE" : "ARC", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbCircle");
      o.Point(10, {e.X(), e.Y()});
      o.Num(40, e.Radius());
      if (!full) {
        if (sweep < 0) {
          start += sweep;
          sweep = -sweep;
        }
        o.Str(100, "AcDbArc");
        o.Num(50, start * kRadToDeg);
        o.Num(51, (start + sweep) * kRadToDeg);
      }
      break;
    }
    case kKindEllipse: {
      double a_axis = e.ShapeParam1(), b_axis = e.ShapeParam2(), rot = e.ShapeParam3();
      double start = e.StartAngle(), sweep = e.SweepAngle();
      if (sweep < 0) {
        start += sweep;
        sweep = -sweep;
      }
      // DXF wants the major axis and a ratio <= 1: a taller ellipse turns a quarter and its
      // parameters shift by a quarter turn back.
      if (b_axis > a_axis) {
        std::swap(a_axis, b_axis);
        rot += std::numbers::pi / 2;
        start -= std::numbers::pi / 2;
      }
      EntityHead(o, "ELLIPSE", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbEllipse");
      o.Point(10, {e.X(), e.Y()});
      o.Point(11, {a_axis * std::cos(rot), a_axis * std::sin(rot)});
      o.Num(40, b_axis / a_axis);
      o.Num(41, start);
      o.Num(42, start + std::min(sweep, kTwoPi));
      break;
    }
    case kKindSpline: {
      const EngineSplineData& s = *e.Spline();
      EntityHead(o, "SPLINE", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbSpline");
      o.Num(210, 0.0);
      o.Num(220, 0.0);
      o.Num(230, 1.0);
      std::size_t n = s.control_points.size();
      int degree = s.degree;
      std::vector<double> knots = s.knots;
      if (n > 0 && knots.size() != n + static_cast<std::size_t>(degree) + 1) {
        // A clamped uniform knot vector for the control points.
        if (static_cast<std::size_t>(degree) >= n) degree = static_cast<int>(n) - 1;
        if (degree < 1) degree = 1;
        knots.clear();
        std::size_t spans = n - static_cast<std::size_t>(degree);
        for (int i = 0; i <= degree; ++i) knots.push_back(0.0);
        for (std::size_t i = 1; i < spans; ++i) knots.push_back(static_cast<double>(i) / spans);
        for (int i = 0; i <= degree; ++i) knots.push_back(1.0);
      }
      bool rational = !s.weights.empty() && s.weights.size() == n;
      int flags = 8 | (s.closed ? 1 : 0) | (rational ? 4 : 0);
      o.Int(70, flags);
      o.Int(71, degree);
      o.Int(72, static_cast<std::int64_t>(n > 0 ? knots.size() : 0));
      o.Int(73, static_cast<std::int64_t>(n));
      o.Int(74, static_cast<std::int64_t>(s.fit_points.size()));
      o.Num(42, 1e-10);
      o.Num(43, 1e-10);
      if (!s.fit_points.empty()) o.Num(44, 1e-10);
      if (!s.fit_points.empty() && n >= 2) {
        // The curve's own end directions: a program that fits the curve through the fit points
        // again gets this one.
        const Vec2 start = s.control_points[1] - s.control_points[0];
        const Vec2 end = s.control_points[n - 1] - s.control_points[n - 2];
        if (Norm(start) > 0 && Norm(end) > 0) {
          o.Point(12, start / Norm(start));
          o.Point(13, end / Norm(end));
        }
      }
      if (n > 0) {
        for (double k : knots) o.Num(40, k);
        if (rational) {
          for (double w : s.weights) o.Num(41, w);
        }
        for (Vec2 p : s.control_points) o.Point(10, p);
      }
      for (Vec2 p : s.fit_points) o.Point(11, p);
      break;
    }
    case kKindText: {
      const EngineTextAttributes& t = e.TextAttributes();
      int h = TextFormatHAlign(t.Format());
      int v = TextFormatVAlign(t.Format());
      if (h < 0 || h > 2) h = 0;
      if (v < 0 || v > 2) v = 0;
      static constexpr int kVertical[3] = {0, 2, 3};  // bottom -> baseline, middle, top
      EntityHead(o, "TEXT", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbText");
      o.Point(10, {t.X(), t.Y()});
      o.Num(40, t.Height() > 0 ? t.Height() : 1e-6);
      o.Str(1, EncodeDxfCp932(e.TextString()));
      if (t.Angle() != 0) o.Num(50, t.Angle() * kRadToDeg);
      if (t.Width() != 1.0 && t.Width() > 0) o.Num(41, t.Width());
      if (t.Slant() != 0) o.Num(51, t.Slant() * kRadToDeg);
      o.Str(7, StyleFor(e.FontIndex()));
      if (h != 0) o.Int(72, h);
      if (h != 0 || v != 0) o.Point(11, {t.X(), t.Y()});
      o.Str(100, "AcDbText");
      if (v != 0) o.Int(73, kVertical[v]);
      break;
    }
    case kKindDimension: {
      const EngineDimensionData& d = *e.Dimension();
      // Its kind as read (a kind no file has is written as an aligned one), with the points
      // that kind has.
      int kind = d.type & 7;
      const int type = kind == 7 ? (d.type & ~7) | 1 : d.type;
      if (kind == 7) kind = 1;
      const Vec2 def = d.points.empty() ? d.text_point : d.points[0];
      auto point = [&](std::size_t i) { return i < d.points.size() ? d.points[i] : def; };
      EntityHead(o, "DIMENSION", handle, owner, layer, colour, line_type);
      o.Str(100, "AcDbDimension");
      if (!block.empty()) o.Str(2, block);
      o.Point(10, def);
      o.Point(11, d.text_point);
      o.Int(70, type);
      // Its own text as read ("<> mm" keeps its "<>": the drawn block shows the words).
      const std::string& own = !d.own_text.empty() ? d.own_text
                               : d.sub_kind == 2   ? d.text
                                                   : std::string();
      o.Str(1, EncodeDxfCp932(own));
      o.Str(3, "Standard");
      if (d.measurement != 0) o.Num(42, d.measurement);
      if (d.text_angle != 0) o.Num(53, d.text_angle * kRadToDeg);
      switch (kind) {
        case 0:
        case 1:
          o.Str(100, "AcDbAlignedDimension");
          o.Point(13, point(1));
          o.Point(14, point(2));
          if (kind == 0) {
            o.Num(50, d.angle * kRadToDeg);
            o.Str(100, "AcDbRotatedDimension");
          }
          break;
        case 2:
        case 5:
          o.Str(100, kind == 2 ? "AcDb2LineAngularDimension" : "AcDb3PointAngularDimension");
          o.Point(13, point(1));
          o.Point(14, point(2));
          o.Point(15, point(3));
          if (kind == 2) o.Point(16, point(4));
          break;
        case 3:
        case 4:
          o.Str(100, kind == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
          o.Point(15, point(3));
          o.Num(40, d.leader_length);
          break;
        default:
          o.Str(100, "AcDbOrdinateDimension");
          o.Point(13, point(1));
          o.Point(14, point(2));
          break;
      }
      break;
    }
    default:
      break;
  }
}

std::string Writer::Run() {
  CollectElements();
  NameGroups();
  NumberTableEntries();

  std::string text;
  text.reserve(items_.size() * 160 + 8192);
  DxfOut o(text);
  WriteHeader(o);
  WriteTables(o);
  WriteBlocks(o);
  WriteEntities(o);
  WriteObjects(o);
  o.Str(0, "EOF");
  return text;
}

// Layer and style names, the elements with their handles (a dimension gets a block of its own)
// and the groups with their members.
void Writer::CollectElements() {
  NameSet layer_names;
  layer_names.Make("0", "0");  // layer 0 always exists
  layer_names_.push_back("0");
  for (int l = 2; l <= doc_.LayerCount(); ++l) {
    layer_names_.push_back(layer_names.Make(doc_.GetLayerName(l), "LAYER" + std::to_string(l)));
  }
  StyleFor(1);

  items_.reserve(static_cast<std::size_t>(doc_.LiveElementCount()));
  std::map<std::vector<std::string>, std::size_t> group_index;  // path (outermost first)
  for (std::int32_t id = doc_.FirstElementId(); id != 0; id = doc_.NextElementId(id)) {
    const EngineElement* e = doc_.PeekElement(id);
    if (!e || e->IsEmpty()) continue;
    std::uint64_t handle = NewHandle();
    items_.push_back({id, handle, e->Kind() == kKindDimension ? dim_blocks_.size() : kNoBlock});
    if (e->Kind() == kKindText) StyleFor(e->FontIndex());
    if (e->Kind() == kKindDimension) {
      DimBlock b;
      b.name = "*D" + std::to_string(dim_blocks_.size() + 1);
      b.record = NewHandle();
      b.begin = NewHandle();
      b.end = NewHandle();
      b.element = e;
      b.attrs = doc_.GetAttributes(id).value_or(EngineAttributes());
      const EngineDimensionData& d = *e->Dimension();
      ForEachDimensionPart(d, DimensionPartVisitor{[&](const EngineElement& part) {
                                                     b.entity_handles.push_back(NewHandle());
                                                     if (part.Kind() == kKindText)
                                                       StyleFor(part.FontIndex());
                                                   },
                                                   [&](const EngineDimensionSolid&) {
                                                     b.entity_handles.push_back(NewHandle());
                                                   }});
      b.entity_handles.push_back(NewHandle());  // the text of one drawn without its block
      dim_blocks_.push_back(std::move(b));
    }
    std::vector<std::string> names = doc_.GetElementGroupNames(id);  // innermost first
    std::vector<std::string> path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      path.push_back(*it);
      auto [slot, added] = group_index.emplace(path, groups_.size());
      if (added) groups_.emplace_back().name = *it;
      groups_[slot->second].members.push_back(handle);
    }
  }
}

// Group names: a valid, unique DXF name is the group's name; any other is an unnamed group's
// description, cut to its first field when too long for a DXF string (the cut never reads as
// an output item: a print area without sizes, a CSV table without rows).
void Writer::NameGroups() {
  std::set<std::string> used_keys;
  int anonymous = 0;
  for (Group& g : groups_) {
    g.handle = NewHandle();
    std::string encoded = EncodeDxfCp932(g.name);
    if (IsValidDxfName(encoded) && used_keys.insert(UpperAscii(encoded)).second) {
      g.key = std::move(encoded);
    } else {
      g.key = "*A" + std::to_string(++anonymous);
    }
    if (!DxfStringKeepsName(g.name)) {
      g.xdict = NewHandle();
      g.xrecord = NewHandle();
    }
  }
}

// Handles of the style, layer and line type entries.
void Writer::NumberTableEntries() {
  for (std::size_t i = 0; i < styles_.size(); ++i) style_handles_.push_back(NewHandle());
  for (std::size_t i = 0; i < layer_names_.size(); ++i) layer_handles_.push_back(NewHandle());
  for (int i = 0; i < 2 + 8; ++i) ltype_handles_.push_back(NewHandle());
}

// HEADER (version, code page, units, handle seed) and an empty CLASSES section.
void Writer::WriteHeader(DxfOut& o) {
  o.Str(0, "SECTION");
  o.Str(2, "HEADER");
  o.Str(9, "$ACADVER");
  o.Str(1, "AC1018");
  o.Str(9, "$DWGCODEPAGE");
  o.Str(3, "ANSI_932");
  o.Str(9, "$INSUNITS");
  int insunits = 4;  // millimetres
  if (auto it = doc_.Info().find("INSUNITS"); it != doc_.Info().end()) {
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), insunits);
  }
  o.Int(70, insunits);
  o.Str(9, "$HANDSEED");
  o.Hex(5, next_handle_ + 1);
  o.Str(0, "ENDSEC");

  o.Str(0, "SECTION");
  o.Str(2, "CLASSES");
  o.Str(0, "ENDSEC");
}

void Writer::WriteTables(DxfOut& o) {
  o.Str(0, "SECTION");
  o.Str(2, "TABLES");
  TableHead(o, "VPORT", kVportTable, 1);
  EntryHead(o, "VPORT", kVportActive, kVportTable, "AcDbViewportTableRecord");
  o.Str(2, "*ACTIVE");
  o.Int(70, 0);
  o.Str(0, "ENDTAB");

  WriteLineTypes(o);

  TableHead(o, "LAYER", kLayerTable, static_cast<int>(layer_names_.size()));
  for (std::size_t i = 0; i < layer_names_.size(); ++i) {
    EntryHead(o, "LAYER", layer_handles_[i], kLayerTable, "AcDbLayerTableRecord");
    o.Str(2, layer_names_[i]);
    o.Int(70, 0);
    o.Int(62, 7);
    o.Str(6, "CONTINUOUS");
  }
  o.Str(0, "ENDTAB");

  WriteStyles(o);

  TableHead(o, "VIEW", kViewTable, 0);
  o.Str(0, "ENDTAB");
  TableHead(o, "UCS", kUcsTable, 0);
  o.Str(0, "ENDTAB");

  TableHead(o, "APPID", kAppidTable, 1);
  EntryHead(o, "APPID", kAppidAcad, kAppidTable, "AcDbRegAppTableRecord");
  o.Str(2, "ACAD");
  o.Int(70, 0);
  o.Str(0, "ENDTAB");

  TableHead(o, "DIMSTYLE", kDimstyleTable, 1);
  o.Str(100, "AcDbDimStyleTable");
  EntryHead(o, "DIMSTYLE", kDimstyleStandard, kDimstyleTable, "AcDbDimStyleTableRecord");
  o.Str(2, "Standard");
  o.Int(70, 0);
  o.Str(0, "ENDTAB");

  TableHead(o, "BLOCK_RECORD", kBlockRecordTable, 2 + static_cast<int>(dim_blocks_.size()));
  EntryHead(o, "BLOCK_RECORD", kModelRecord, kBlockRecordTable, "AcDbBlockTableRecord");
  o.Str(2, "*Model_Space");
  EntryHead(o, "BLOCK_RECORD", kPaperRecord, kBlockRecordTable, "AcDbBlockTableRecord");
  o.Str(2, "*Paper_Space");
  for (const DimBlock& b : dim_blocks_) {
    EntryHead(o, "BLOCK_RECORD", b.record, kBlockRecordTable, "AcDbBlockTableRecord");
    o.Str(2, b.name);
  }
  o.Str(0, "ENDTAB");
  o.Str(0, "ENDSEC");
}

// The fixed ByBlock and ByLayer entries and the engine's eight line types.
void Writer::WriteLineTypes(DxfOut& o) {
  TableHead(o, "LTYPE", kLtypeTable, 2 + 8);
  const char* kFixed[2] = {"ByBlock", "ByLayer"};
  for (int i = 0; i < 2; ++i) {
    EntryHead(o, "LTYPE", ltype_handles_[static_cast<std::size_t>(i)], kLtypeTable,
              "AcDbLinetypeTableRecord");
    o.Str(2, kFixed[i]);
    o.Int(70, 0);
    o.Str(3, "");
    o.Int(72, 65);
    o.Int(73, 0);
    o.Num(40, 0.0);
  }
  int k = 2;
  for (int lt = 1; lt <= 8; ++lt) {
    std::string_view name = LineTypeName(lt);
    EntryHead(o, "LTYPE", ltype_handles_[static_cast<std::size_t>(k++)], kLtypeTable,
              "AcDbLinetypeTableRecord");
    o.Str(2, name);
    o.Int(70, 0);
    o.Str(3, "");
    o.Int(72, 65);
    double pattern[6];
    int n = LineTypePattern(lt, pattern);
    o.Int(73, n);
    double total = 0;
    for (int i = 0; i < n; ++i) total += std::fabs(pattern[i]);
    o.Num(40, total);
    for (int i = 0; i < n; ++i) {
      o.Num(49, pattern[i]);
      o.Int(74, 0);
    }
  }
  o.Str(0, "ENDTAB");
}

// One style for each font the drawing's texts use.
void Writer::WriteStyles(DxfOut& o) {
  TableHead(o, "STYLE", kStyleTable, static_cast<int>(styles_.size()));
  std::size_t i = 0;
  for (const auto& [font, name] : styles_) {
    EntryHead(o, "STYLE", style_handles_[i++], kStyleTable, "AcDbTextStyleTableRecord");
    o.Str(2, name);
    // An "@" font is its face written downwards: the style's vertical flag.
    const std::string engine_font = SharedFontTable().FontName(font);
    o.Int(70, !engine_font.empty() && engine_font.front() == '@' ? 4 : 0);
    o.Num(40, 0.0);
    o.Num(41, 1.0);
    o.Num(50, 0.0);
    o.Int(71, 0);
    o.Num(42, 2.5);
    o.Str(3, "txt");
    o.Str(4, "");
    // The engine's font name, for readers that know it (this program reads it back).
    std::string font_name = EncodeDxfCp932(engine_font);
    if (font_name.size() <= kMaxDxfString) {
      o.Str(1001, "ACAD");
      o.Str(1000, font_name);
    }
  }
  o.Str(0, "ENDTAB");
}

// The model and paper space blocks, then an anonymous block for each dimension.
void Writer::WriteBlocks(DxfOut& o) {
  o.Str(0, "SECTION");
  o.Str(2, "BLOCKS");
  BlockBegin(o, "*Model_Space", kModelBegin, kModelRecord, 0);
  BlockEnd(o, kModelEnd, kModelRecord);
  BlockBegin(o, "*Paper_Space", kPaperBegin, kPaperRecord, 0);
  BlockEnd(o, kPaperEnd, kPaperRecord);
  for (const DimBlock& b : dim_blocks_) {
    BlockBegin(o, b.name, b.begin, b.record, 1);  // anonymous
    WriteDimensionBlock(o, b);
    BlockEnd(o, b.end, b.record);
  }
  o.Str(0, "ENDSEC");
}

// What a dimension shows, in its block: its parts, its filled areas and the text of one drawn
// without a block.
void Writer::WriteDimensionBlock(DxfOut& o, const DimBlock& b) {
  const EngineDimensionData& d = *b.element->Dimension();
  std::size_t k = 0;
  const std::string& layer = LayerName(b.attrs.Layer());
  ForEachDimensionPart(
      d,
      DimensionPartVisitor{[&](const EngineElement& part) {
                             WriteElement(o, part, b.attrs, b.entity_handles[k++], b.record);
                           },
                           [&](const EngineDimensionSolid& solid) {
                             EntityHead(o, "SOLID", b.entity_handles[k++], b.record, layer,
                                        b.attrs.Colour(), b.attrs.LineType());
                             o.Str(100, "AcDbTrace");
                             // Round the area as 1, 2, 4, 3.
                             o.Point(10, solid.corners[0]);
                             o.Point(11, solid.corners[1]);
                             o.Point(12, solid.corners[3]);
                             o.Point(13, solid.corners[2]);
                           }},
      DimensionLabelPart::kGiven);
}

void Writer::WriteEntities(DxfOut& o) {
  o.Str(0, "SECTION");
  o.Str(2, "ENTITIES");
  for (const Item& item : items_) {
    const EngineElement* e = doc_.PeekElement(item.id);
    std::optional<EngineAttributes> a = doc_.GetAttributes(item.id);
    if (!e || !a) continue;
    WriteElement(o, *e, *a, item.handle, kModelRecord,
                 item.dim_block == kNoBlock ? std::string_view()
                                            : std::string_view(dim_blocks_[item.dim_block].name));
  }
  o.Str(0, "ENDSEC");
}

// The root dictionary, the groups and the names they cannot carry.
void Writer::WriteObjects(DxfOut& o) {
  o.Str(0, "SECTION");
  o.Str(2, "OBJECTS");
  o.Str(0, "DICTIONARY");
  o.Hex(5, kRootDict);
  o.Str(330, "0");
  o.Str(100, "AcDbDictionary");
  o.Int(281, 1);
  o.Str(3, "ACAD_GROUP");
  o.Hex(350, kGroupDict);
  o.Str(0, "DICTIONARY");
  o.Hex(5, kGroupDict);
  o.Hex(330, kRootDict);
  o.Str(100, "AcDbDictionary");
  o.Int(281, 1);
  for (const Group& g : groups_) {
    o.Str(3, g.key);
    o.Hex(350, g.handle);
  }
  for (const Group& g : groups_) {
    const bool unnamed = g.key[0] == '*';
    o.Str(0, "GROUP");
    o.Hex(5, g.handle);
    if (g.xdict != 0) {
      o.Str(102, "{ACAD_XDICTIONARY");
      o.Hex(360, g.xdict);
      o.Str(102, "}");
    }
    o.Hex(330, kGroupDict);
    o.Str(100, "AcDbGroup");
    o.Str(300, unnamed ? GroupDescription(g.name) : std::string());
    o.Int(70, unnamed ? 1 : 0);
    o.Int(71, 1);
    for (std::uint64_t h : g.members) o.Hex(340, h);
  }
  for (const Group& g : groups_) {
    if (g.xdict == 0) continue;
    o.Str(0, "DICTIONARY");
    o.Hex(5, g.xdict);
    o.Hex(330, g.handle);
    o.Str(100, "AcDbDictionary");
    o.Int(280, 1);
    o.Int(281, 1);
    o.Str(3, kDxfGroupNameKey);
    o.Hex(360, g.xrecord);
    o.Str(0, "XRECORD");
    o.Hex(5, g.xrecord);
    o.Str(102, "{ACAD_REACTORS");
    o.Hex(330, g.xdict);
    o.Str(102, "}");
    o.Hex(330, g.xdict);
    o.Str(100, "AcDbXrecord");
    o.Int(280, 1);
    o.Binary(310, g.name);
  }
  o.Str(0, "ENDSEC");
}

}  // namespace

std::string WriteDxf(const EngineDocument& doc) { return Writer(doc).Run(); }

}  // namespace zelvart::engine::io
