// ASCII DXF reader: sections, tables, blocks, entities and groups; block references and
// polylines are exploded into engine elements.
#include "engine/io/dxf_reader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/constants.h"
#include "engine/font_table.h"
#include "engine/io/coordinate_range.h"
#include "engine/io/dxf_colours.h"
#include "engine/io/dxf_text.h"
#include "engine/io/dxf_tokenizer.h"
#include "engine/text_format.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kMaxWarnings = 200;
constexpr int kMaxNesting = 64;

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

bool EqualsUpper(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != upper[i]) return false;
  }
  return true;
}

std::string Line(std::int64_t line) { return std::to_string(line) + "行目"; }

constexpr char kPaperSpace[] = "ﾍﾟｰﾊﾟ空間の ";
constexpr char kBadCoordinates[] = "座標が正しくありません";
constexpr char kBadGeometry[] = "形状が正しくありません";
constexpr char kBadText[] = "文字の大きさか位置が正しくありません";

// A value from the file as a message shows it: trimmed, cut to a readable length, and with
// bytes beyond ASCII (of whatever code page) shown as "?".
std::string ShortValue(std::string_view value) {
  std::string out(TrimDxf(value).substr(0, 40));
  for (char& c : out) {
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  }
  return out;
}

// Colour and line type as written on an entity, before BYLAYER / BYBLOCK are taken.
struct Props {
  std::string_view layer = "0";
  int aci = 256;  // 256 = by layer, 0 = by block
  std::int32_t true_colour = -1;
  std::string_view line_type = "BYLAYER";
};

// How a dimension takes what its drawn block shows. The block is looked up when the dimension
// goes out, once every block is read, so it may stand anywhere in the file.
struct DrawnBlock {
  enum class Text {
    kOwn,      // the text is the file's own
    kWhole,    // the block's texts are the text, when it shows any
    kInPlace,  // the block's texts stand in for the "<>" of the user's text
  };
  std::string_view name;  // none when empty
  Vec2 at;                // where the block is drawn (group 12)
  Text text = Text::kOwn;
};

struct Shape {
  EngineElement element;
  Props props;
  std::int64_t line = 0;
  DrawnBlock drawn;  // a dimension's
};

struct Insert {
  std::string_view block;
  Vec2 position;
  double sx = 1.0, sy = 1.0, rotation = 0.0;
  std::int64_t columns = 1, rows = 1;
  double column_spacing = 0.0, row_spacing = 0.0;
  EngineMatrix ocs;  // from the insert's OCS to the drawing plane
  Props props;
  std::vector<Shape> attribs;
  std::int64_t line = 0;
};

// Entities of a block or of the drawing, in file order.
struct Container {
  std::vector<Shape> shapes;
  std::vector<Insert> inserts;
  struct Item {
    bool is_insert;
    std::uint32_t index;
    std::uint64_t handle;  // 0 when the entity has none
    std::int64_t line;
  };
  std::vector<Item> order;
  // Filled areas (SOLID): a dimension whose drawn block this is keeps them; an insert leaves
  // them out (they are counted with the kinds).
  std::vector<EngineDimensionSolid> solids;
  // Kinds left out by count, in a block: they count once an insert places the block.
  std::map<std::string, std::int64_t> unsupported;
  // Characters of the block's strings not read as written; they count as the kinds do.
  DxfUnreadCharacters unread;
};

struct Block {
  Vec2 base;
  Container content;
  bool inserted = false;  // an insert has placed it
  bool drawn = false;     // a dimension has taken it (or a block it inserts) as its drawn block
};

struct LayerDef {
  int index;          // into DxfDrawing::layers
  int colour = 1;     // engine colour of BYLAYER
  int line_type = 1;  // engine line type of BYLAYER
};

struct StyleDef {
  std::string font_name;
  double height = 0.0;
  double width = 1.0;
  int font = 0;  // font index, found when first used
};

struct GroupObject {
  std::string description;
  bool unnamed = false;
  std::uint64_t xdict = 0;  // its extension dictionary (0 none)
  std::vector<std::uint64_t> members;
  std::int64_t line = 0;
};

// The groups TEXT, ATTRIB and MTEXT have in common.
struct TextGroups {
  Vec2 first;                           // 10, 20: the insertion point
  Vec2 second;                          // 11, 21: TEXT's alignment point, MTEXT's x direction
  bool has_second = false;              // 11 or 21 was given
  double height = 0, rotation = 0;      // 40, 50 (degrees)
  std::string_view raw;                 // 1 (MTEXT: its last chunk)
  std::string_view style = "STANDARD";  // 7
};

// Binary chunks (code 310, hex) joined into their bytes; nullopt when one is not hex.
std::optional<std::string> JoinBinaryChunks(const std::vector<std::string_view>& chunks) {
  std::string bytes;
  std::size_t size = 0;
  for (std::string_view raw : chunks) size += raw.size() / 2;
  bytes.reserve(size);
  for (std::string_view raw : chunks) {
    const std::string_view chunk = TrimDxf(raw);
    if (chunk.size() % 2 != 0) return std::nullopt;
    for (std::size_t i = 0; i < chunk.size(); i += 2) {
      int v = 0;
      for (char c : chunk.substr(i, 2)) {
        const int d = (c >= '0' && c <= '9')   ? c - '0'
                      : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                               : -1;
        if (d < 0) return std::nullopt;
        v = v * 16 + d;
      }
      bytes += static_cast<char>(v);
    }
  }
  return bytes;
}

std::optional<std::uint64_t> ParseHandle(std::string_view s) {
  s = TrimDxf(s);
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  return v;
}

// A handle as files write it: hexadecimal, upper case.
std::string HandleText(std::uint64_t handle) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[handle & 0xF]);
    handle >>= 4;
  } while (handle != 0);
  return text;
}

// Arcs and elliptic arcs are kept counter-clockwise (positive sweep), as DXF draws them.
EngineElement CounterClockwise(const EngineElement& e) {
  if (e.Kind() == kKindArc && e.SweepAngle() < 0) {
    EngineElement out;
    out.Define(e.X(), e.Y(), e.Radius(), e.StartAngle() + e.SweepAngle(), -e.SweepAngle());
    return out;
  }
  if (e.Kind() == kKindEllipse && e.SweepAngle() < 0) {
    EngineElement out;
    out.Define(e.X(), e.Y(), e.ShapeParam1(), e.ShapeParam2(), e.ShapeParam3(),
               e.StartAngle() + e.SweepAngle(), -e.SweepAngle());
    return out;
  }
  return e;
}

// An element of a block in its place. Arcs stay counter-clockwise; a mirrored text stays
// readable: it keeps its up direction and reads the other way from its anchor.
EngineElement Place(const EngineElement& e, const EngineMatrix& m) {
  EngineElement out = CounterClockwise(e.Transformed(m));
  if (e.Kind() != kKindText || out.IsEmpty() || m.Determinant() >= 0) return out;
  EngineTextAttributes t = out.TextAttributes();
  const double a = e.TextAttributes().Angle();
  Vec2 up = m.ApplyLinear({-std::sin(a), std::cos(a)});
  t.SetAngle(std::atan2(up.y, up.x) - std::numbers::pi / 2);
  int h = TextFormatHAlign(t.Format());
  if (h == 0 || h == 2) {
    t.SetFormat(MakeTextFormat(2 - h, TextFormatVAlign(t.Format()), TextFormatFlag(t.Format())));
  }
  EngineElement text;
  text.Define(t, out.TextString(), out.FontIndex());
  return text;
}

// An entity's extrusion (groups 210, 220, 230): the normal of the plane its own coordinates
// (its OCS) lie in.
struct Extrusion {
  double x = 0.0, y = 0.0, z = 1.0;
  // The OCS is the world's own: its points need no mapping. An extrusion of no length or not
  // finite counts as (0, 0, 1).
  bool IsWorld() const { return (x == 0.0 && y == 0.0 && z > 0.0) || !Unit(); }
  // The extrusion of length 1; none for one of no length or not finite.
  std::optional<Extrusion> Unit() const {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0) || !std::isfinite(length)) return std::nullopt;
    return Extrusion{x / length, y / length, z / length};
  }
};

// The map from an entity's OCS at `elevation` to the drawing plane: the arbitrary axis algorithm
// takes the OCS's x and y axes from the extrusion, and the world point is seen from above (its z
// dropped).
EngineMatrix OcsToPlane(const Extrusion& e, double elevation) {
  const std::optional<Extrusion> n = e.Unit();
  if (!n) return EngineMatrix::Identity();
  const double nx = n->x, ny = n->y, nz = n->z;
  // Ax = W x N, with W the world's y axis for a normal near the z axis, else its z axis.
  double ax, ay, az;
  if (std::fabs(nx) < 1.0 / 64 && std::fabs(ny) < 1.0 / 64) {
    ax = nz, ay = 0.0, az = -nx;  // (0, 1, 0) x N
  } else {
    ax = -ny, ay = nx, az = 0.0;  // (0, 0, 1) x N
  }
  const double a = std::sqrt(ax * ax + ay * ay + az * az);
  ax /= a, ay /= a, az /= a;
  // Ay = N x Ax.
  const double bx = ny * az - nz * ay, by = nz * ax - nx * az;
  return EngineMatrix(ax, bx, elevation * nx, ay, by, elevation * ny);
}

// An element drawn in an OCS, put on the drawing plane by `m` (OcsToPlane). An arc stays
// counter-clockwise; one whose plane stands upright is seen as the line it covers.
EngineElement OnPlane(const EngineElement& e, const EngineMatrix& m) {
  EngineElement out = CounterClockwise(e.Transformed(m));
  if (!out.IsEmpty() || (e.Kind() != kKindArc && e.Kind() != kKindEllipse)) return out;
  std::vector<Vec2> points = e.Polyline();
  for (Vec2& p : points) p = m.Apply(p);
  if (points.size() < 2) return out;
  const Vec2 along = points.back() - points.front();
  const auto key = [&](Vec2 p) { return Norm(along) > 0 ? Dot(p, along) : p.x + p.y; };
  const auto [lo, hi] = std::minmax_element(points.begin(), points.end(),
                                            [&](Vec2 a, Vec2 b) { return key(a) < key(b); });
  out.Define(lo->x, lo->y, hi->x, hi->y);
  return out;
}

class Reader {
 public:
  Reader(std::string_view bytes, DxfDrawing& out, const DxfReadOptions& options,
         DxfReadReport& report)
      : tok_(bytes), bytes_(bytes), out_(out), options_(options), report_(report) {
    auto pairs = static_cast<std::int64_t>(std::count(bytes.begin(), bytes.end(), '\n') / 2);
    budget_ = std::min(options.max_elements,
                       std::max(options.min_elements, pairs * options.elements_per_pair));
  }

  bool Run();

 private:
  // ---- pairs ---------------------------------------------------------------------------------
  // Next pair; a malformed code line is reported, reading skips to the next code 0 and the
  // entity being read is dropped (bad_ set).
  bool Next(DxfPair& p);
  // Reads the pairs after a "0 TYPE" pair up to (not including) the next code 0.
  void CollectPairs();
  void Warn(std::string message);
  void SkipEntity(std::string_view type, std::int64_t line, std::string_view why);
  bool Drop(std::string_view type, bool in_block);
  double Number(const DxfPair& p);
  std::int64_t Integer(const DxfPair& p);
  std::string DecodeText(std::string_view raw) const {
    return DxfPlainText(DecodeDxfBytes(raw, codepage_));
  }
  // The bytes of a string the drawing keeps, decoded: what could not be read as written is lost
  // to a save and counted, for a block's string (`block` its content) once an insert places it.
  std::string DecodeKept(std::string_view raw, Container* block) {
    return DecodeDxfBytes(raw, codepage_, block != nullptr ? &block->unread : &unread_);
  }

  // ---- sections ------------------------------------------------------------------------------
  void ReadHeader();
  // How the file's strings are read, decided once from the header and the whole file's bytes
  // before the first section that holds strings.
  void DecideCodepage();
  // Counts what the file's strings lost in decoding, and says so, and the characters of layer
  // names a DXF save cannot write.
  void ReportUnreadCharacters();
  void ReadTables();
  void ReadBlocks();
  void ReadObjects();
  void SkipSection();
  // Reads entities into `into` until ENDSEC (top level) or ENDBLK (block).
  void ReadEntities(Container& into, bool in_block);
  bool SectionEnds(const DxfPair& p, bool in_block);

  // ---- entities ------------------------------------------------------------------------------
  // Common fields; returns false when the pair was not one of them.
  bool CommonField(const DxfPair& p, Props& props);
  // A group every text entity has, else a common field.
  void TextGroup(const DxfPair& p, TextGroups& t, Props& props);
  void ReadEntity(std::string_view type, std::int64_t line, Container& into, bool in_block);
  void AddShape(Container& into, EngineElement element, const Props& props, std::int64_t line,
                std::uint64_t handle, const DrawnBlock& drawn = {});
  void ReadLine(Container& into, std::int64_t line, bool in_block);
  void ReadPoint(Container& into, std::int64_t line, bool in_block);
  void ReadCircleOrArc(Container& into, std::int64_t line, bool arc, bool in_block);
  void ReadText(Container& into, std::int64_t line, bool attrib, bool in_block,
                std::vector<Shape>* attribs);
  void ReadMtext(Container& into, std::int64_t line, bool in_block);
  void ReadLwPolyline(Container& into, std::int64_t line, bool in_block);
  void ReadPolyline(Container& into, std::int64_t line, bool in_block);
  void ReadEllipse(Container& into, std::int64_t line, bool in_block);
  void ReadSpline(Container& into, std::int64_t line, bool in_block);
  void ReadDimension(Container& into, std::int64_t line, bool in_block);
  void ReadSolid(Container& into);
  void ReadInsert(Container& into, std::int64_t line, bool in_block);
  struct Vertex {
    Vec2 p;
    double bulge = 0.0;
  };
  // `ocs` maps the vertices to the drawing plane (none: they are world points).
  void AddPolyline(Container& into, const std::vector<Vertex>& vertices, bool closed,
                   const std::optional<EngineMatrix>& ocs, const Props& props, std::int64_t line,
                   std::uint64_t handle);
  // The map of the entity being read from its OCS at `elevation` (its group's value as written,
  // "" for none) to the drawing plane; none when its OCS is the world's. The elevation is read
  // only for a plane of its own; one that is no number in range counts as 0.
  std::optional<EngineMatrix> Ocs(std::string_view elevation) const {
    if (extrusion_.IsWorld()) return std::nullopt;
    const double z = ParseDxfDouble(elevation).value_or(0.0);
    return OcsToPlane(extrusion_, std::fabs(z) <= kMaxCoordinate ? z : 0.0);
  }
  EngineElement MakeText(Vec2 anchor, double height, double width, double angle, double oblique,
                         int h, int v, std::string text, std::string_view style);
  StyleDef* FindStyle(std::string_view name);
  bool Paper() const { return paper_; }

  // ---- output --------------------------------------------------------------------------------
  struct Resolved {
    std::string_view layer;
    int aci;
    std::int32_t true_colour;
    std::string_view line_type;
  };
  Resolved ResolveIn(const Props& props, const Resolved& parent) const;
  // Puts an element into the output, or, while a dimension's drawn block is being taken, into
  // that dimension's parts.
  void Emit(EngineElement element, const Resolved& r, std::int64_t line);
  // The dimension `s` placed by `m`, with the parts and texts its drawn block shows there.
  EngineElement WithDrawnBlock(const Shape& s, const EngineMatrix& m, const Resolved& self,
                               std::vector<std::string_view>& stack);
  // Puts a top-level shape or insert into the output now, noting its handle for the groups.
  void EmitTopLevel(const Container::Item& item, Container& c);
  void ExpandInsert(const Insert& insert, const EngineMatrix& outer, const Resolved& parent,
                    std::vector<std::string_view>& stack);
  void EmitContainer(const Container& c, const EngineMatrix& m, const Resolved& parent,
                     std::vector<std::string_view>& stack);
  const LayerDef& LayerFor(std::string_view raw_name);
  // The whole name a group carries in its extension dictionary (written when a plain DXF string
  // could not hold it); nullopt when it has none.
  std::optional<std::string> WholeGroupName(const GroupObject& group);
  void BuildGroups();
  // Says which handles more than one entity carries, where anything in the file refers to one
  // of them (a group's member, an owner or other link, an XDATA handle): the link reaches the
  // first. Handles nothing refers to are numbered anew by a save and need no word.
  void ReportDuplicateHandles();

  DxfTokenizer tok_;
  std::string_view bytes_;  // the whole file
  DxfDrawing& out_;
  const DxfReadOptions& options_;
  DxfReadReport& report_;

  std::vector<DxfPair> pairs_;
  bool bad_ = false;  // the entity being read is malformed
  std::int64_t bad_line_ = 0;
  std::string bad_why_;
  bool paper_ = false;        // the entity being read lies in paper space
  bool paper_block_ = false;  // the block being read is a paper-space layout's
  std::uint64_t handle_ = 0;  // handle of the entity being read (0 none)
  Extrusion extrusion_;       // of the entity being read

  bool codepage_decided_ = false;
  DxfTextReading reading_;
  DxfCodepage codepage_ = DxfCodepage::kGuess;  // reading_.codepage once decided
  DxfUnreadCharacters unread_;                  // of the strings kept outside blocks
  std::string_view dwgcodepage_;
  double text_size_ = 2.5;
  bool saw_section_ = false;
  bool saw_eof_ = false;
  bool truncated_expansion_ = false;
  std::int64_t budget_ = 0;      // elements this file may produce
  std::int64_t placements_ = 0;  // block copies placed
  int expanding_ = 0;            // inserts being expanded (elements now come from blocks)
  EngineDimensionData* drawing_ = nullptr;  // the dimension whose drawn block is being taken
  std::int64_t parts_ = 0;                  // parts of dimensions taken, counted in the budget

  std::unordered_map<std::string, LayerDef> layers_;  // by upper-case raw name
  std::string_view last_layer_name_;
  const LayerDef* last_layer_ = nullptr;
  std::unordered_map<std::string, StyleDef> styles_;
  std::unordered_map<std::string, Block> blocks_;
  Container top_;
  struct HandleRange {
    std::int32_t first, last;  // elements [first, last)
    std::int64_t line;         // of the entity
  };
  std::unordered_map<std::uint64_t, HandleRange> handle_ranges_;
  struct DuplicateHandle {
    std::uint64_t handle;
    std::int64_t line;  // of the later entity
  };
  std::vector<DuplicateHandle> duplicate_handles_;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::string, std::uint64_t>>> dicts_;
  std::uint64_t root_dict_ = 0;
  bool have_root_dict_ = false;
  std::unordered_map<std::uint64_t, GroupObject> group_objects_;
  // Binary chunks of the XRECORDs, by handle (views into the file text).
  std::unordered_map<std::uint64_t, std::vector<std::string_view>> xrecords_;
};

void Reader::Warn(std::string message) {
  if (report_.warnings.size() < kMaxWarnings) {
    report_.warnings.push_back(std::move(message));
  } else if (report_.warnings.size() == kMaxWarnings) {
    report_.warnings.push_back("以降の警告は省略しました");
  }
}

void Reader::SkipEntity(std::string_view type, std::int64_t line, std::string_view why) {
  ++report_.skipped_entities;
  Warn(Line(line) + ": " + std::string(type) + " を飛ばしました (" + std::string(why) + ")");
}

bool Reader::Next(DxfPair& p) {
  while (true) {
    if (tok_.Next(p)) return true;
    if (tok_.error().empty()) return false;
    bad_ = true;
    bad_line_ = tok_.error_line();
    bad_why_ = std::string(tok_.error());
    Warn(Line(tok_.error_line()) + ": " + std::string(tok_.error()) +
         " (次の図形から読み続けます)");
    if (!tok_.Resync()) return false;
  }
}

void Reader::CollectPairs() {
  pairs_.clear();
  DxfPair p;
  while (true) {
    if (!Next(p)) return;
    if (p.code == 0) {
      tok_.PushBack(p);
      return;
    }
    pairs_.push_back(p);
  }
}

double Reader::Number(const DxfPair& p) {
  std::optional<double> v = ParseDxfDouble(p.value);
  if (!v || std::fabs(*v) > kMaxCoordinate) {
    if (!bad_) {
      bad_ = true;
      bad_line_ = p.line;
      bad_why_ = "ｸﾞﾙｰﾌﾟ " + std::to_string(p.code) + " の値 \"" + ShortValue(p.value) + "\" " +
                 (v ? "が範囲外です" : "が数値ではありません");
    }
    return 0.0;
  }
  return *v;
}

std::int64_t Reader::Integer(const DxfPair& p) {
  std::optional<std::int64_t> v = ParseDxfInt(p.value);
  if (!v) {
    if (!bad_) {
      bad_ = true;
      bad_line_ = p.line;
      bad_why_ = "ｸﾞﾙｰﾌﾟ " + std::to_string(p.code) + " の値 \"" + ShortValue(p.value) +
                 "\" が整数ではありません";
    }
    return 0;
  }
  return *v;
}

bool Reader::Run() {
  // About one element per 100 bytes of DXF text.
  out_.elements.reserve(
      std::min<std::size_t>(tok_.size() / 100 + 16, static_cast<std::size_t>(budget_)));
  DxfPair p;
  while (Next(p)) {
    if (p.code == 999) continue;  // comment
    if (p.code != 0) continue;
    std::string_view word = TrimDxf(p.value);
    if (EqualsUpper(word, "EOF")) {
      saw_eof_ = true;
      break;
    }
    if (!EqualsUpper(word, "SECTION")) continue;
    saw_section_ = true;
    DxfPair name;
    if (!Next(name)) break;
    if (name.code != 2) {
      tok_.PushBack(name);
      continue;
    }
    std::string_view section = TrimDxf(name.value);
    if (EqualsUpper(section, "HEADER")) {
      ReadHeader();
      continue;
    }
    DecideCodepage();
    if (EqualsUpper(section, "TABLES")) {
      ReadTables();
    } else if (EqualsUpper(section, "BLOCKS")) {
      ReadBlocks();
    } else if (EqualsUpper(section, "ENTITIES")) {
      ReadEntities(top_, false);
    } else if (EqualsUpper(section, "OBJECTS")) {
      ReadObjects();
    } else {
      SkipSection();
    }
  }
  if (!saw_section_) {
    report_.error = "DXF ﾌｧｲﾙではありません!! (SECTION がありません)";
    return false;
  }
  if (!saw_eof_) Warn("ﾌｧｲﾙが途中で終わっています (EOF がありません)");

  // Inserts of blocks that were defined after them.
  for (const Container::Item& item : top_.order) {
    if (truncated_expansion_) break;
    EmitTopLevel(item, top_);
  }
  BuildGroups();
  ReportDuplicateHandles();
  // What a block leaves out is lost where the block is placed, and where a dimension takes it as
  // its drawn block, which keeps its filled areas; a block nothing takes (the arrowheads a
  // drawing carries for its dimension styles) loses nothing that shows.
  for (const auto& [name, block] : blocks_) {
    if (!block.inserted && !block.drawn) continue;
    for (const auto& [kind, count] : block.content.unsupported) {
      const std::int64_t lost =
          count - (!block.inserted && kind == "SOLID"
                       ? static_cast<std::int64_t>(block.content.solids.size())
                       : 0);
      if (lost > 0) report_.unsupported[kind] += lost;
    }
    unread_.invalid += block.content.unread.invalid;
    unread_.latin1 += block.content.unread.latin1;
  }
  ReportUnreadCharacters();
  for (const auto& [kind, count] : report_.unsupported) {
    bool paper = kind.rfind(kPaperSpace, 0) == 0;
    report_.left_out.push_back(kind + " " + std::to_string(count) + " 件を読み込みませんでした (" +
                               (paper ? "ﾓﾃﾞﾙ空間だけを読み込みます" : "対応していない図形です") +
                               ")");
  }
  return true;
}

bool Reader::SectionEnds(const DxfPair& p, bool in_block) {
  std::string_view word = TrimDxf(p.value);
  if (EqualsUpper(word, "ENDSEC")) return true;
  if (EqualsUpper(word, "SECTION") || EqualsUpper(word, "EOF")) {
    Warn(Line(p.line) + ": ENDSEC のないｾｸｼｮﾝがあります");
    tok_.PushBack(p);
    return true;
  }
  if (in_block && EqualsUpper(word, "ENDBLK")) return true;
  return false;
}

void Reader::SkipSection() {
  DxfPair p;
  while (Next(p)) {
    if (p.code == 0 && SectionEnds(p, false)) return;
  }
}

void Reader::ReadHeader() {
  DxfPair p;
  std::string_view variable;
  while (Next(p)) {
    if (p.code == 0) {
      if (SectionEnds(p, false)) return;
      continue;
    }
    if (p.code == 9) {
      variable = TrimDxf(p.value);
      continue;
    }
    if (variable == "$ACADVER" && p.code == 1) {
      out_.acadver = std::string(TrimDxf(p.value));
    } else if (variable == "$DWGCODEPAGE" && p.code == 3) {
      dwgcodepage_ = TrimDxf(p.value);
    } else if (variable == "$INSUNITS" && p.code == 70) {
      if (auto v = ParseDxfInt(p.value)) out_.insunits = static_cast<int>(*v);
    } else if (variable == "$TEXTSIZE" && p.code == 40) {
      if (auto v = ParseDxfDouble(p.value); v && *v > 0 && *v < kMaxCoordinate) text_size_ = *v;
    }
  }
}

void Reader::DecideCodepage() {
  if (codepage_decided_) return;
  codepage_decided_ = true;
  reading_ = CodepageFor(dwgcodepage_, out_.acadver, bytes_);
  codepage_ = reading_.codepage;
  const std::string declared = ShortValue(dwgcodepage_);
  switch (reading_.against) {
    case DxfTextReading::Against::kNone:
      break;
    case DxfTextReading::Against::kUtf8:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞは " + declared +
           " ですが、文字列がすべて UTF-8 のため UTF-8 として読み込みました");
      break;
    case DxfTextReading::Against::kCp932:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞは " + declared +
           " ですが、文字列がすべて CP932 の日本語のため CP932 として読み込みました");
      break;
    case DxfTextReading::Against::kUnreadable:
      Warn("ﾍｯﾀﾞｰの文字ｺｰﾄﾞ " + declared +
           " に対応していないため、文字列を CP932 か Latin-1 として読み込みました");
      break;
  }
}

void Reader::ReportUnreadCharacters() {
  // A page nothing here decodes was guessed at: what the guess read as Latin-1 is not what the
  // file holds either.
  const bool guessed = reading_.against == DxfTextReading::Against::kUnreadable;
  report_.unread_characters = unread_.invalid + (guessed ? unread_.latin1 : 0);
  for (const DxfLayerInfo& layer : out_.layers) {
    report_.unwritable_layer_characters += DxfTableNameLosses(layer.name);
  }
  if (unread_.invalid == 0) return;
  // Said first, beside the decision on the page, where the open warning box shows it.
  report_.warnings.insert(report_.warnings.begin(),
                          "文字列の " + std::to_string(unread_.invalid) + " 文字は文字ｺｰﾄﾞ " +
                              std::string(DxfCodepageName(codepage_)) + " で読めませんでした");
}

void Reader::ReadTables() {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, false)) return;
    std::string_view type = TrimDxf(p.value);
    std::int64_t line = p.line;
    bad_ = false;
    CollectPairs();
    if (EqualsUpper(type, "LAYER")) {
      std::string_view name;
      int aci = 7;
      std::int32_t true_colour = -1;
      std::string_view line_type = "CONTINUOUS";
      for (const DxfPair& q : pairs_) {
        switch (q.code) {
          case 2:
            name = q.value;
            break;
          case 62: {
            // A negative index marks a layer switched off: the colour is kept.
            const std::int64_t v = Integer(q);
            aci = v >= -256 && v <= 256 ? static_cast<int>(v < 0 ? -v : v) : 7;
            break;
          }
          case 420:
            true_colour = static_cast<std::int32_t>(Integer(q) & 0xFFFFFF);
            break;
          case 6:
            line_type = TrimDxf(q.value);
            break;
          default:
            break;
        }
      }
      if (bad_ || name.empty()) {
        SkipEntity("LAYER", line, bad_ ? bad_why_ : "名前がありません");
        continue;
      }
      std::string key = Upper(name);
      if (layers_.count(key)) continue;  // a duplicate entry: the first one holds
      DxfLayerInfo info;
      info.name = DxfPlainText(DecodeKept(name, nullptr));
      info.colour = true_colour >= 0 ? ColourFromTrueColour(true_colour) : ColourFromAci(aci);
      info.line_type = LineTypeFromName(line_type);
      LayerDef def{static_cast<int>(out_.layers.size()), info.colour, info.line_type};
      out_.layers.push_back(std::move(info));
      layers_.emplace(std::move(key), def);
    } else if (EqualsUpper(type, "STYLE")) {
      std::string_view name;
      StyleDef def;
      bool in_acad_xdata = false;
      for (const DxfPair& q : pairs_) {
        switch (q.code) {
          case 2:
            name = q.value;
            break;
          case 40:
            def.height = Number(q);
            break;
          case 41:
            def.width = Number(q);
            break;
          case 1001:
            in_acad_xdata = EqualsUpper(TrimDxf(q.value), "ACAD");
            break;
          case 1000:
            if (in_acad_xdata && def.font_name.empty()) def.font_name = DecodeText(q.value);
            break;
          default:
            break;
        }
      }
      if (bad_ || name.empty()) continue;
      if (def.font_name.empty()) def.font_name = DecodeText(name);
      styles_.emplace(Upper(name), std::move(def));
    }
  }
}

StyleDef* Reader::FindStyle(std::string_view name) {
  auto it = styles_.find(Upper(TrimDxf(name)));
  if (it == styles_.end()) return nullptr;
  return &it->second;
}

void Reader::ReadBlocks() {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, false)) return;
    if (!EqualsUpper(TrimDxf(p.value), "BLOCK")) continue;
    bad_ = false;
    CollectPairs();
    std::string_view name;
    Vec2 base;
    for (const DxfPair& q : pairs_) {
      if (q.code == 2) name = q.value;
      if (q.code == 10) base.x = Number(q);
      if (q.code == 20) base.y = Number(q);
    }
    Block block;
    block.base = bad_ ? Vec2{} : base;
    // A paper-space layout other than the active one keeps its entities in a block of its own
    // that nothing inserts.
    paper_block_ = Upper(TrimDxf(name)).starts_with("*PAPER_SPACE");
    ReadEntities(block.content, true);
    paper_block_ = false;
    if (name.empty()) continue;
    std::string key = Upper(TrimDxf(name));
    if (blocks_.count(key)) {
      Warn(Line(p.line) + ": ﾌﾞﾛｯｸ \"" + DecodeText(name) +
           "\" が二重に定義されています (最初の定義を使います)");
      continue;
    }
    blocks_.emplace(std::move(key), std::move(block));
  }
}

void Reader::ReadObjects() {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, false)) return;
    std::string_view type = TrimDxf(p.value);
    bad_ = false;
    CollectPairs();
    std::optional<std::uint64_t> handle;
    for (const DxfPair& q : pairs_) {
      if (q.code == 5) {
        handle = ParseHandle(q.value);
        break;
      }
    }
    if (!handle) continue;
    if (EqualsUpper(type, "DICTIONARY")) {
      if (!have_root_dict_) {
        have_root_dict_ = true;
        root_dict_ = *handle;
      }
      auto& entries = dicts_[*handle];
      std::string_view key;
      for (const DxfPair& q : pairs_) {
        if (q.code == 3) key = q.value;
        if ((q.code == 350 || q.code == 360) && !key.empty()) {
          if (auto h = ParseHandle(q.value)) entries.emplace_back(std::string(key), *h);
          key = {};
        }
      }
    } else if (EqualsUpper(type, "GROUP")) {
      GroupObject group;
      group.line = p.line;
      bool in_xdict = false;
      for (const DxfPair& q : pairs_) {
        if (q.code == 300) group.description = DecodeText(q.value);
        if (q.code == 70) group.unnamed = ParseDxfInt(q.value).value_or(0) != 0;
        if (q.code == 340) {
          if (auto h = ParseHandle(q.value)) group.members.push_back(*h);
        }
        if (q.code == 102) in_xdict = EqualsUpper(TrimDxf(q.value), "{ACAD_XDICTIONARY");
        if (q.code == 360 && in_xdict) group.xdict = ParseHandle(q.value).value_or(0);
      }
      group_objects_.emplace(*handle, std::move(group));
    } else if (EqualsUpper(type, "XRECORD")) {
      std::vector<std::string_view> chunks;
      for (const DxfPair& q : pairs_) {
        if (q.code == 310) chunks.push_back(q.value);
      }
      if (!chunks.empty()) xrecords_.emplace(*handle, std::move(chunks));
    }
  }
}

void Reader::ReadEntities(Container& into, bool in_block) {
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    if (SectionEnds(p, in_block)) {
      if (in_block && EqualsUpper(TrimDxf(p.value), "ENDBLK")) {
        bad_ = false;
        CollectPairs();
      }
      return;
    }
    std::string_view type = TrimDxf(p.value);
    if (in_block && (EqualsUpper(type, "BLOCK"))) {
      Warn(Line(p.line) + ": ENDBLK のないﾌﾞﾛｯｸがあります");
      tok_.PushBack(p);
      return;
    }
    ReadEntity(type, p.line, into, in_block);
  }
}

bool Reader::CommonField(const DxfPair& p, Props& props) {
  switch (p.code) {
    case 8:
      props.layer = TrimDxf(p.value);
      return true;
    case 62: {
      // 0 by block, 1..255, 256 by layer (a negative index is taken as its positive one).
      const std::optional<std::int64_t> aci = ParseDxfInt(p.value);
      if (aci && *aci >= -256 && *aci <= 256) {
        props.aci = static_cast<int>(*aci < 0 ? -*aci : *aci);
      } else if (aci || ParseDxfDouble(p.value)) {
        props.aci = 256;
        Warn(Line(p.line) + ": 色番号 " + ShortValue(p.value) +
             " が範囲外のため、画層の色にしました");
      } else {
        Integer(p);  // not a number: the entity is malformed
      }
      return true;
    }
    case 420:
      props.true_colour = static_cast<std::int32_t>(Integer(p) & 0xFFFFFF);
      return true;
    case 6:
      props.line_type = TrimDxf(p.value);
      return true;
    case 67:
      paper_ = ParseDxfInt(p.value).value_or(0) == 1;
      return true;
    case 5: {
      auto h = ParseHandle(p.value);
      if (!h) {
        Warn(Line(p.line) + ": ﾊﾝﾄﾞﾙ \"" + ShortValue(p.value) +
             "\" が16進数ではないため無視しました");
      } else {
        handle_ = *h;
      }
      return true;
    }
    case 210:
    case 220:
    case 230: {
      // Only an extrusion written as numbers counts; the entity stays in the world's plane
      // otherwise.
      auto v = ParseDxfDouble(p.value);
      (p.code == 210   ? extrusion_.x
       : p.code == 220 ? extrusion_.y
                       : extrusion_.z) = v.value_or(p.code == 230 ? 1.0 : 0.0);
      return true;
    }
    default:
      return false;
  }
}

void Reader::ReadEntity(std::string_view type, std::int64_t line, Container& into, bool in_block) {
  bad_ = false;
  paper_ = false;
  handle_ = 0;
  extrusion_ = {};
  CollectPairs();
  // A viewport is a window of a layout onto the model, no drawing of its own.
  const bool viewport = EqualsUpper(type, "VIEWPORT");
  const bool carries_nothing = EqualsUpper(type, "ATTDEF") || EqualsUpper(type, "SEQEND") ||
                               EqualsUpper(type, "VERTEX") || EqualsUpper(type, "ATTRIB") ||
                               viewport;
  if (paper_block_) {
    // A polyline's vertices and an insert's attributes follow it as entities of their own.
    if (!carries_nothing) ++report_.unsupported[kPaperSpace + Upper(type)];
    return;
  }
  if (EqualsUpper(type, "LINE")) {
    ReadLine(into, line, in_block);
  } else if (EqualsUpper(type, "POINT")) {
    ReadPoint(into, line, in_block);
  } else if (EqualsUpper(type, "CIRCLE")) {
    ReadCircleOrArc(into, line, false, in_block);
  } else if (EqualsUpper(type, "ARC")) {
    ReadCircleOrArc(into, line, true, in_block);
  } else if (EqualsUpper(type, "TEXT")) {
    ReadText(into, line, false, in_block, nullptr);
  } else if (EqualsUpper(type, "ATTRIB")) {
    ReadText(into, line, true, in_block, nullptr);  // a stray attribute: a plain text
  } else if (EqualsUpper(type, "MTEXT")) {
    ReadMtext(into, line, in_block);
  } else if (EqualsUpper(type, "LWPOLYLINE")) {
    ReadLwPolyline(into, line, in_block);
  } else if (EqualsUpper(type, "POLYLINE")) {
    ReadPolyline(into, line, in_block);
  } else if (EqualsUpper(type, "ELLIPSE")) {
    ReadEllipse(into, line, in_block);
  } else if (EqualsUpper(type, "SPLINE")) {
    ReadSpline(into, line, in_block);
  } else if (EqualsUpper(type, "DIMENSION")) {
    ReadDimension(into, line, in_block);
  } else if (EqualsUpper(type, "INSERT")) {
    ReadInsert(into, line, in_block);
  } else if (in_block && EqualsUpper(type, "SOLID")) {
    ReadSolid(into);
  } else if (EqualsUpper(type, "ATTDEF") || EqualsUpper(type, "SEQEND") ||
             EqualsUpper(type, "VERTEX") || viewport) {
    // Attribute definitions are templates, not drawn; stray SEQEND / VERTEX carry nothing.
  } else if (!in_block && std::any_of(pairs_.begin(), pairs_.end(), [](const DxfPair& p) {
               return p.code == 67 && ParseDxfInt(p.value).value_or(0) == 1;
             })) {
    ++report_.unsupported[kPaperSpace + Upper(type)];
  } else {
    ++(in_block ? into.unsupported : report_.unsupported)[Upper(type)];
  }
}

void Reader::AddShape(Container& into, EngineElement element, const Props& props, std::int64_t line,
                      std::uint64_t handle, const DrawnBlock& drawn) {
  const Container::Item item{false, static_cast<std::uint32_t>(into.shapes.size()), handle, line};
  into.shapes.push_back(Shape{std::move(element), props, line, drawn});
  if (&into == &top_ && (drawn.name.empty() || blocks_.count(Upper(drawn.name)))) {
    // Top-level entities go out at once (no second copy of a large drawing); a dimension whose
    // drawn block is not read yet waits for the end of the file, as an insert does.
    EmitTopLevel(item, into);
    into.shapes.pop_back();
  } else {
    into.order.push_back(item);
  }
}

// True, after reporting it, when the entity just read is malformed or lies in paper space.
bool Reader::Drop(std::string_view type, bool in_block) {
  if (bad_) {
    SkipEntity(type, bad_line_, bad_why_);
    return true;
  }
  if (paper_ && !in_block) {
    ++report_.unsupported[kPaperSpace + std::string(type)];
    return true;
  }
  return false;
}

void Reader::ReadLine(Container& into, std::int64_t line, bool in_block) {
  Props props;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x1 = Number(p);
        break;
      case 20:
        y1 = Number(p);
        break;
      case 11:
        x2 = Number(p);
        break;
      case 21:
        y2 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("LINE", in_block)) return;
  EngineElement e;
  if (!e.Define(x1, y1, x2, y2)) return SkipEntity("LINE", line, kBadCoordinates);
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadPoint(Container& into, std::int64_t line, bool in_block) {
  Props props;
  double x = 0, y = 0;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x = Number(p);
        break;
      case 20:
        y = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("POINT", in_block)) return;
  EngineElement e;
  if (!e.Define(x, y)) return SkipEntity("POINT", line, kBadCoordinates);
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadCircleOrArc(Container& into, std::int64_t line, bool arc, bool in_block) {
  Props props;
  double x = 0, y = 0, r = 0, a0 = 0, a1 = 360;
  std::string_view z;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        x = Number(p);
        break;
      case 20:
        y = Number(p);
        break;
      case 30:
        z = p.value;
        break;
      case 40:
        r = Number(p);
        break;
      case 50:
        a0 = Number(p);
        break;
      case 51:
        a1 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  const char* name = arc ? "ARC" : "CIRCLE";
  if (Drop(name, in_block)) return;
  if (!(r > 0)) {
    return SkipEntity(name, line, "半径 " + platform::FormatNumber(r) + " が正ではありません");
  }
  double start = 0, sweep = kTwoPi;
  if (arc) {
    start = std::fmod(a0, 360.0) * kDegree;
    double sweep_deg = std::fmod(a1 - a0, 360.0);
    if (sweep_deg <= 0) sweep_deg += 360.0;
    sweep = sweep_deg * kDegree;
  }
  EngineElement e;
  if (!e.Define(x, y, r, start, sweep)) return SkipEntity(name, line, kBadGeometry);
  if (const std::optional<EngineMatrix> ocs = Ocs(z)) e = OnPlane(e, *ocs);
  AddShape(into, std::move(e), props, line, handle_);
}

EngineElement Reader::MakeText(Vec2 anchor, double height, double width, double angle,
                               double oblique, int h, int v, std::string text,
                               std::string_view style) {
  StyleDef* st = FindStyle(style);
  if (!(height > 0)) height = (st && st->height > 0) ? st->height : text_size_;
  if (!(width > 0)) width = (st && st->width > 0) ? st->width : 1.0;
  int font = 1;
  if (st) {
    if (st->font == 0) st->font = AddFont(st->font_name);
    if (st->font > 0) font = st->font;
  }
  EngineTextAttributes attrs;
  attrs.SetX(anchor.x);
  attrs.SetY(anchor.y);
  attrs.SetHeight(height);
  attrs.SetWidth(width);
  attrs.SetSpacing(1.0);
  attrs.SetSlant(oblique);
  attrs.SetAngle(angle);
  attrs.SetLength(static_cast<int>(platform::Len(text)));
  attrs.SetFormat(MakeTextFormat(h, v, 0));
  attrs.SetText(text);
  EngineElement e;
  e.Define(attrs, text, font);
  return e;
}

void Reader::TextGroup(const DxfPair& p, TextGroups& t, Props& props) {
  switch (p.code) {
    case 10:
      t.first.x = Number(p);
      break;
    case 20:
      t.first.y = Number(p);
      break;
    case 11:
      t.second.x = Number(p);
      t.has_second = true;
      break;
    case 21:
      t.second.y = Number(p);
      t.has_second = true;
      break;
    case 40:
      t.height = Number(p);
      break;
    case 50:
      t.rotation = Number(p);
      break;
    case 1:
      t.raw = p.value;
      break;
    case 7:
      t.style = TrimDxf(p.value);
      break;
    default:
      CommonField(p, props);
      break;
  }
}

void Reader::ReadText(Container& into, std::int64_t line, bool attrib, bool in_block,
                      std::vector<Shape>* attribs) {
  Props props;
  TextGroups t;
  // The shared groups by the names TEXT gives them.
  auto& [p1, p2, has_p2, height, rotation, raw, style] = t;
  double width = 0, oblique = 0;
  std::string_view elevation;
  std::int64_t h72 = 0, v73 = 0, flags = 0;
  for (const DxfPair& p : pairs_) {
    // An R2018 attribute may carry an embedded MTEXT after group 101; its groups would override
    // the attribute's own.
    if (p.code == 101) break;
    switch (p.code) {
      case 41:
        width = Number(p);
        break;
      case 51:
        oblique = Number(p);
        break;
      case 72:
        h72 = Integer(p);
        break;
      case 73:
        if (!attrib) v73 = Integer(p);
        break;
      case 74:
        if (attrib) v73 = Integer(p);
        break;
      case 30:
        elevation = p.value;
        break;
      case 70:
        if (attrib) flags = Integer(p);
        break;
      default:
        TextGroup(p, t, props);
        break;
    }
  }
  const char* name = attrib ? "ATTRIB" : "TEXT";
  // An insert's attribute goes with its insert, in paper space too.
  if (Drop(name, in_block || attribs != nullptr)) return;
  if (attrib && (flags & 1)) return;  // invisible attribute
  std::string text = DxfPlainText(DecodeKept(raw, in_block ? &into : nullptr));
  if (text.empty()) return;
  int h = 0, v = 0;
  Vec2 anchor = p1;
  double angle = rotation * kDegree;
  switch (h72) {
    case 1:
      h = 1;
      break;
    case 2:
      h = 2;
      break;
    case 4:
      h = 1;
      v = 1;
      break;  // "middle": centre of the text
    default:
      break;  // left, aligned and fit start at the first point
  }
  if (h72 == 3 || h72 == 5) {
    if (has_p2 && Distance(p1, p2) > 0) angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
  } else if (h72 != 4) {
    if (v73 == 2) v = 1;
    if (v73 == 3) v = 2;
  }
  if ((h72 != 0 || v73 != 0) && h72 != 3 && h72 != 5 && has_p2) anchor = p2;
  EngineElement e =
      MakeText(anchor, height, width, angle, oblique * kDegree, h, v, std::move(text), style);
  if (e.IsEmpty()) return SkipEntity(name, line, kBadText);
  if (const std::optional<EngineMatrix> ocs = Ocs(elevation)) {
    EngineElement placed = Place(e, *ocs);
    if (placed.IsEmpty()) return SkipEntity(name, line, kBadText);  // seen edge on
    e = std::move(placed);
  }
  if (attribs) {
    attribs->push_back({std::move(e), props, line, {}});
  } else {
    AddShape(into, std::move(e), props, line, handle_);
  }
}

void Reader::ReadMtext(Container& into, std::int64_t line, bool in_block) {
  Props props;
  TextGroups t;
  // The shared groups by the names MTEXT gives them.
  auto& [ins, xdir, has_xdir, height, rotation, last_chunk, style] = t;
  double spacing = 1.0;
  std::int64_t attach = 1;
  std::string raw;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 44:
        spacing = Number(p);
        break;
      case 71:
        attach = Integer(p);
        break;
      case 3:
        raw.append(p.value);
        break;
      default:
        TextGroup(p, t, props);
        break;
    }
  }
  if (Drop("MTEXT", in_block)) return;
  raw.append(last_chunk);
  std::int64_t unterminated = 0;
  std::vector<std::string> lines =
      MtextParagraphs(DecodeKept(raw, in_block ? &into : nullptr), &unterminated);
  if (unterminated > 0) {
    Warn(Line(line) +
         ": MTEXT の書式ｺｰﾄﾞが \";\" で終わっていないため、文字の一部を読み込めませんでした");
  }
  if (!(height > 0)) {
    StyleDef* st = FindStyle(style);
    height = (st && st->height > 0) ? st->height : text_size_;
  }
  if (!(spacing > 0) || spacing > 10) spacing = 1.0;
  double angle = rotation * kDegree;
  if (has_xdir && (xdir.x != 0 || xdir.y != 0)) angle = std::atan2(xdir.y, xdir.x);
  if (attach < 1 || attach > 9) attach = 1;
  int h = static_cast<int>((attach - 1) % 3);
  int row = static_cast<int>((attach - 1) / 3);  // 0 top, 1 middle, 2 bottom
  Vec2 up{-std::sin(angle), std::cos(angle)};
  double pitch = height * 5.0 / 3.0 * spacing;
  std::size_t n = lines.size();
  double block = height + static_cast<double>(n - 1) * pitch;
  Vec2 top = ins + up * (row == 0 ? 0.0 : row == 1 ? block / 2.0 : block);
  for (std::size_t i = 0; i < n; ++i) {
    std::string text = platform::RTrim(lines[i]);
    if (text.empty()) continue;
    Vec2 anchor = top - up * (static_cast<double>(i) * pitch);
    int v = 2;
    if (n == 1) {
      anchor = ins;
      v = 2 - row;
    }
    EngineElement e = MakeText(anchor, height, 0.0, angle, 0.0, h, v, std::move(text), style);
    if (e.IsEmpty()) return SkipEntity("MTEXT", line, kBadText);
    AddShape(into, std::move(e), props, line, handle_);
  }
}

void Reader::AddPolyline(Container& into, const std::vector<Vertex>& vertices, bool closed,
                         const std::optional<EngineMatrix>& ocs, const Props& props,
                         std::int64_t line, std::uint64_t handle) {
  std::size_t n = vertices.size();
  if (n < 2) return;
  std::size_t segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const Vertex& a = vertices[i];
    const Vertex& b = vertices[(i + 1) % n];
    if (a.p == b.p) continue;
    EngineElement e;
    double bulge = a.bulge;
    if (std::fabs(bulge) < 1e-12 || !std::isfinite(bulge) || std::fabs(bulge) > 1e6) {
      e.Define(a.p.x, a.p.y, b.p.x, b.p.y);
    } else {
      // Bulge = tan(included angle / 4); positive runs counter-clockwise from a to b.
      double theta = 4.0 * std::atan(bulge);
      Vec2 chord = b.p - a.p;
      double c = Norm(chord);
      Vec2 left{-chord.y / c, chord.x / c};
      Vec2 mid = (a.p + b.p) * 0.5;
      Vec2 centre = mid + left * (c / 2.0 * (1.0 - bulge * bulge) / (2.0 * bulge));
      double r = Distance(centre, a.p);
      double start = std::atan2(a.p.y - centre.y, a.p.x - centre.x);
      if (theta < 0) {
        start = std::atan2(b.p.y - centre.y, b.p.x - centre.x);
        theta = -theta;
      }
      if (!e.Define(centre.x, centre.y, r, start, theta)) {
        e.Define(a.p.x, a.p.y, b.p.x, b.p.y);
      }
    }
    if (ocs) e = OnPlane(e, *ocs);
    if (e.IsEmpty()) continue;
    AddShape(into, std::move(e), props, line, handle);
  }
}

void Reader::ReadLwPolyline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  std::vector<Vertex> vertices;
  std::int64_t flags = 0;
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        vertices.push_back({{Number(p), 0.0}, 0.0});
        break;
      case 38:
        elevation = p.value;
        break;
      case 20:
        if (!vertices.empty()) vertices.back().p.y = Number(p);
        break;
      case 42:
        if (!vertices.empty()) vertices.back().bulge = Number(p);
        break;
      case 70:
        flags = Integer(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("LWPOLYLINE", in_block)) return;
  AddPolyline(into, vertices, (flags & 1) != 0, Ocs(elevation), props, line, handle_);
}

void Reader::ReadPolyline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  std::int64_t flags = 0;
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    if (p.code == 70) {
      flags = Integer(p);
    } else if (p.code == 30) {
      elevation = p.value;
    } else {
      CommonField(p, props);
    }
  }
  bool bad = bad_;
  std::string why = bad_why_;
  std::int64_t bad_line = bad_line_;
  bool paper = paper_;
  // A 2D polyline's vertices lie in its OCS at its elevation; a 3D polyline's are world points.
  const std::optional<EngineMatrix> ocs = flags & 8 ? std::nullopt : Ocs(elevation);
  std::uint64_t handle = handle_;
  // The vertices follow as VERTEX entities up to SEQEND.
  std::vector<Vertex> vertices;
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    std::string_view type = TrimDxf(p.value);
    bool vertex = EqualsUpper(type, "VERTEX");
    if (!vertex && !EqualsUpper(type, "SEQEND")) {
      tok_.PushBack(p);
      break;
    }
    bad_ = false;
    CollectPairs();
    if (!vertex) break;
    Vertex v;
    std::int64_t vflags = 0;
    for (const DxfPair& q : pairs_) {
      if (q.code == 10) v.p.x = Number(q);
      if (q.code == 20) v.p.y = Number(q);
      if (q.code == 42) v.bulge = Number(q);
      if (q.code == 70) vflags = Integer(q);
    }
    if (bad_) {
      if (!bad) {
        bad = true;
        why = bad_why_;
        bad_line = bad_line_;
      }
      continue;
    }
    if (vflags & 16) continue;                     // spline frame control point, not on the curve
    if (vflags & 128 && !(vflags & 64)) continue;  // polyface face record
    vertices.push_back(v);
  }
  if (bad) return SkipEntity("POLYLINE", bad_line, why);
  if (paper && !in_block) {
    ++report_.unsupported[kPaperSpace + std::string("POLYLINE")];
    return;
  }
  if (flags & (16 | 64)) {
    ++report_.unsupported["POLYLINE (ﾒｯｼｭ)"];
    return;
  }
  AddPolyline(into, vertices, (flags & 1) != 0, ocs, props, line, handle);
}

void Reader::ReadEllipse(Container& into, std::int64_t line, bool in_block) {
  Props props;
  Vec2 centre, major;
  std::string_view major_z;  // read for a plane of its own only
  double ratio = 1.0, t0 = 0.0, t1 = kTwoPi;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 10:
        centre.x = Number(p);
        break;
      case 20:
        centre.y = Number(p);
        break;
      case 11:
        major.x = Number(p);
        break;
      case 21:
        major.y = Number(p);
        break;
      case 31:
        major_z = p.value;
        break;
      case 40:
        ratio = Number(p);
        break;
      case 41:
        t0 = Number(p);
        break;
      case 42:
        t1 = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("ELLIPSE", in_block)) return;
  const bool world = extrusion_.IsWorld();
  const double z = world ? 0.0 : ParseDxfDouble(major_z).value_or(0.0);
  double a = world ? Norm(major) : std::hypot(major.x, major.y, z);
  if (!(a > 0) || !(ratio > 0)) return SkipEntity("ELLIPSE", line, "軸の長さが 0 です");
  double sweep = std::fmod(t1 - t0, kTwoPi);
  if (sweep <= 1e-12) sweep += kTwoPi;
  double start = std::fmod(t0, kTwoPi);
  EngineElement e;
  if (world) {
    if (!e.Define(centre.x, centre.y, a, a * ratio, std::atan2(major.y, major.x), start, sweep)) {
      return SkipEntity("ELLIPSE", line, kBadGeometry);
    }
  } else {
    // The centre and the major axis are world points; the minor axis is the extrusion times the
    // major axis, so a tilted plane (or the mirror of (0, 0, -1)) turns the curve: the unit
    // circle's arc of the same parameters, mapped onto both axes as seen from above.
    const Extrusion n = *extrusion_.Unit();
    const Vec2 minor{(n.y * z - n.z * major.y) * ratio, (n.z * major.x - n.x * z) * ratio};
    EngineElement unit;
    if (unit.Define(0, 0, 1, start, sweep)) {
      e = OnPlane(unit, EngineMatrix(major.x, minor.x, centre.x, major.y, minor.y, centre.y));
    }
    if (e.IsEmpty()) return SkipEntity("ELLIPSE", line, kBadGeometry);
  }
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadSpline(Container& into, std::int64_t line, bool in_block) {
  Props props;
  EngineSplineData data;
  Vec2 start_tangent, end_tangent;  // zero: none given
  std::int64_t flags = 0, degree = 3;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 70:
        flags = Integer(p);
        break;
      case 71:
        degree = Integer(p);
        break;
      case 40:
        data.knots.push_back(Number(p));
        break;
      case 41:
        data.weights.push_back(Number(p));
        break;
      case 10:
        data.control_points.push_back({Number(p), 0.0});
        break;
      case 20:
        if (!data.control_points.empty()) data.control_points.back().y = Number(p);
        break;
      case 11:
        data.fit_points.push_back({Number(p), 0.0});
        break;
      case 21:
        if (!data.fit_points.empty()) data.fit_points.back().y = Number(p);
        break;
      case 12:
        start_tangent.x = Number(p);
        break;
      case 22:
        start_tangent.y = Number(p);
        break;
      case 13:
        end_tangent.x = Number(p);
        break;
      case 23:
        end_tangent.y = Number(p);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("SPLINE", in_block)) return;
  if (degree < 1 || degree > 25) return SkipEntity("SPLINE", line, "次数が範囲外です");
  data.degree = static_cast<int>(degree);
  data.closed = (flags & 1) != 0;
  // A curve given by its fit points alone is the cubic through them (the stored degree does
  // not count), with the file's end tangents where it has them.
  if (data.control_points.size() < 2 && !data.fit_points.empty()) {
    data.control_points.clear();
    if (!InterpolateFitPoints(data, start_tangent, end_tangent)) {
      return SkipEntity("SPLINE", line, "通過点が 2 点に足りないか、曲線になりません");
    }
  }
  EngineElement e;
  if (!e.DefineSpline(std::move(data))) {
    return SkipEntity("SPLINE", line, "制御点、ﾉｯﾄ、重みの数が合いません");
  }
  AddShape(into, std::move(e), props, line, handle_);
}

void Reader::ReadDimension(Container& into, std::int64_t line, bool in_block) {
  Props props;
  EngineDimensionData data;
  DrawnBlock drawn;
  std::string_view raw_text;
  bool has_measurement = false;
  Vec2 pts[7];
  bool has_pt[7] = {};
  for (const DxfPair& p : pairs_) {
    int c = p.code;
    if ((c >= 10 && c <= 16) || (c >= 20 && c <= 26)) {
      int k = c % 10;
      (c < 20 ? pts[k].x : pts[k].y) = Number(p);
      has_pt[k] = true;
      continue;
    }
    switch (c) {
      case 2:
        drawn.name = TrimDxf(p.value);
        break;
      case 1:
        raw_text = p.value;
        break;
      case 40:
        data.leader_length = Number(p);
        break;
      case 42:
        data.measurement = Number(p);
        has_measurement = true;
        break;
      case 50:
        data.angle = Number(p) * kDegree;
        break;
      case 53:
        data.text_angle = Number(p) * kDegree;
        break;
      case 70:
        data.type = static_cast<int>(Integer(p) & 0xFF);
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("DIMENSION", in_block)) return;
  // The defining points by their groups 10, 13, 14, 15 and 16.
  static constexpr int kPointGroups[5] = {0, 3, 4, 5, 6};
  std::size_t count = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    if (has_pt[kPointGroups[i]]) count = i + 1;
  }
  for (std::size_t i = 0; i < count; ++i) data.points.push_back(pts[kPointGroups[i]]);
  data.text_point = has_pt[1] ? pts[1] : pts[0];
  drawn.at = pts[2];
  // The text: the user's own, or the measurement; what the drawn block shows takes the place of
  // the measurement once the block is found.
  std::string text = DecodeKept(raw_text, in_block ? &into : nullptr);
  if (!text.empty() && text != "<>" && text != " ") {
    data.sub_kind = 2;
    std::size_t at = text.find("<>");
    if (at != std::string::npos) {
      if (has_measurement) {
        text.replace(at, 2, platform::FormatNumber(data.measurement));
      } else {
        drawn.text = DrawnBlock::Text::kInPlace;
      }
    }
    std::vector<std::string> parts = MtextParagraphs(text);
    text = platform::Join(parts, " ");
  } else {
    data.sub_kind = 1;
    text = has_measurement ? platform::FormatNumber(data.measurement) : std::string();
    drawn.text = DrawnBlock::Text::kWhole;
  }
  data.text = text;
  data.text_height = text_size_;
  EngineElement e;
  if (!e.DefineDimension(std::move(data)))
    return SkipEntity("DIMENSION", line, "ﾃﾞｰﾀが正しくありません");
  AddShape(into, std::move(e), props, line, handle_, drawn);
}

// A filled area of a block: a dimension's arrowhead where the block is its drawn block; an insert
// leaves it out, so it counts with the kinds left out.
void Reader::ReadSolid(Container& into) {
  ++into.unsupported["SOLID"];
  Props props;
  Vec2 corners[4];
  bool has[4] = {};
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    const int c = p.code;
    if ((c >= 10 && c <= 13) || (c >= 20 && c <= 23)) {
      const int k = c % 10;
      (c < 20 ? corners[k].x : corners[k].y) = Number(p);
      has[k] = true;
    } else if (c == 30) {
      elevation = p.value;
    } else {
      CommonField(p, props);
    }
  }
  if (bad_) return;
  if (!has[3]) corners[3] = corners[2];  // a triangle
  // The corners lie in the SOLID's own plane, at the height of its first corner.
  if (const std::optional<EngineMatrix> ocs = Ocs(elevation)) {
    for (Vec2& c : corners) c = ocs->Apply(c);
  }
  // The file's corners go 1, 2, 4, 3 round the area.
  into.solids.push_back({{corners[0], corners[1], corners[3], corners[2]}});
}

void Reader::ReadInsert(Container& into, std::int64_t line, bool in_block) {
  Insert ins;
  ins.line = line;
  std::string_view elevation;
  for (const DxfPair& p : pairs_) {
    switch (p.code) {
      case 2:
        ins.block = TrimDxf(p.value);
        break;
      case 10:
        ins.position.x = Number(p);
        break;
      case 20:
        ins.position.y = Number(p);
        break;
      case 30:
        elevation = p.value;
        break;
      case 41:
        ins.sx = Number(p);
        break;
      case 42:
        ins.sy = Number(p);
        break;
      case 50:
        ins.rotation = Number(p) * kDegree;
        break;
      case 70:
        ins.columns = Integer(p);
        break;
      case 71:
        ins.rows = Integer(p);
        break;
      case 44:
        ins.column_spacing = Number(p);
        break;
      case 45:
        ins.row_spacing = Number(p);
        break;
      default:
        CommonField(p, ins.props);
        break;
    }
  }
  bool bad = bad_;
  std::string why = bad_why_;
  std::int64_t bad_line = bad_line_;
  bool paper = paper_;
  ins.ocs = Ocs(elevation).value_or(EngineMatrix::Identity());
  std::uint64_t handle = handle_;
  // Attributes follow as ATTRIB entities up to SEQEND.
  DxfPair p;
  while (Next(p)) {
    if (p.code != 0) continue;
    std::string_view type = TrimDxf(p.value);
    bool attrib = EqualsUpper(type, "ATTRIB");
    if (!attrib && !EqualsUpper(type, "SEQEND")) {
      tok_.PushBack(p);
      break;
    }
    bad_ = false;
    paper_ = false;
    extrusion_ = {};
    CollectPairs();
    if (!attrib) break;
    ReadText(into, p.line, true, in_block, &ins.attribs);
  }
  if (bad) return SkipEntity("INSERT", bad_line, why);
  if (paper && !in_block) {
    ++report_.unsupported[kPaperSpace + std::string("INSERT")];
    return;
  }
  if (ins.block.empty()) return SkipEntity("INSERT", line, "ﾌﾞﾛｯｸ名がありません");
  if (ins.sx == 0 || ins.sy == 0) return SkipEntity("INSERT", line, "尺度が 0 です");
  if (ins.columns < 1) ins.columns = 1;
  if (ins.rows < 1) ins.rows = 1;
  into.order.push_back({true, static_cast<std::uint32_t>(into.inserts.size()), handle, line});
  into.inserts.push_back(std::move(ins));
  if (&into == &top_ && blocks_.count(Upper(into.inserts.back().block))) {
    // The block is known (BLOCKS come first in every writer's files): place it now. An insert
    // of a block defined later waits for the end of the file.
    EmitTopLevel(into.order.back(), into);
    into.order.pop_back();
    into.inserts.pop_back();
  }
}

// ---- output ------------------------------------------------------------------------------------

Reader::Resolved Reader::ResolveIn(const Props& props, const Resolved& parent) const {
  Resolved r{props.layer, props.aci, props.true_colour, props.line_type};
  if (r.layer == "0") r.layer = parent.layer;
  if (r.aci == 0) {
    r.aci = parent.aci;
    r.true_colour = parent.true_colour;
  }
  if (EqualsUpper(r.line_type, "BYBLOCK")) r.line_type = parent.line_type;
  return r;
}

const LayerDef& Reader::LayerFor(std::string_view raw_name) {
  if (raw_name.empty()) raw_name = "0";
  // Consecutive elements mostly share their layer: one remembered lookup saves the hashing.
  if (last_layer_ && raw_name == last_layer_name_) return *last_layer_;
  std::string key = Upper(raw_name);
  auto it = layers_.find(key);
  if (it == layers_.end()) {
    DxfLayerInfo info;
    info.name = DxfPlainText(DecodeKept(raw_name, nullptr));
    LayerDef def{static_cast<int>(out_.layers.size()), 1, 1};
    out_.layers.push_back(std::move(info));
    it = layers_.emplace(std::move(key), def).first;
  }
  last_layer_name_ = raw_name;
  last_layer_ = &it->second;
  return it->second;
}

void Reader::Emit(EngineElement element, const Resolved& r, std::int64_t line) {
  if (static_cast<std::int64_t>(out_.elements.size()) + parts_ >= budget_) {
    if (!truncated_expansion_) {
      truncated_expansion_ = true;
      Warn(expanding_ > 0 ? "ﾌﾞﾛｯｸの展開で要素が " + std::to_string(budget_) +
                                " 個を超えたため、残りの図面を読み込みませんでした"
                          : "図面の要素が上限の " + std::to_string(budget_) +
                                " 個を超えたため、残りの図面を読み込みませんでした");
    }
    return;
  }
  if (element.IsEmpty() || !IsWithinCoordinateRange(element)) {
    ++report_.skipped_entities;
    Warn(Line(line) + ": ﾌﾞﾛｯｸを配置した座標が範囲外のため、要素を飛ばしました");
    return;
  }
  if (drawing_ != nullptr) {
    // A part of the dimension's drawing, in the dimension's colour; a dimension inside a drawn
    // block has nothing of its own to show.
    if (element.Kind() == kKindDimension) return;
    ++parts_;
    drawing_->parts.push_back(std::move(element));
    return;
  }
  const LayerDef& layer = LayerFor(r.layer);
  DxfElement& out = out_.elements.emplace_back();
  out.layer = layer.index;
  if (r.true_colour >= 0) {
    out.colour = ColourFromTrueColour(r.true_colour);
  } else if (r.aci >= 256 || r.aci < 0) {
    out.colour = layer.colour;
  } else {
    out.colour = ColourFromAci(r.aci);
  }
  if (r.line_type.empty() || EqualsUpper(r.line_type, "BYLAYER")) {
    out.line_type = layer.line_type;
  } else if (EqualsUpper(r.line_type, "CONTINUOUS")) {
    out.line_type = 1;
  } else {
    out.line_type = LineTypeFromName(r.line_type);
  }
  out.element = std::move(element);
}

void Reader::EmitTopLevel(const Container::Item& item, Container& c) {
  auto first = static_cast<std::int32_t>(out_.elements.size());
  static const Resolved kRoot{"0", 7, -1, "CONTINUOUS"};
  if (item.is_insert) {
    const Insert& ins = c.inserts[item.index];
    std::vector<std::string_view> stack;
    ExpandInsert(ins, EngineMatrix::Identity(), ResolveIn(ins.props, kRoot), stack);
  } else {
    Shape& s = c.shapes[item.index];
    const Resolved r = ResolveIn(s.props, kRoot);
    if (s.element.Kind() == kKindDimension) {
      std::vector<std::string_view> stack;
      Emit(WithDrawnBlock(s, EngineMatrix::Identity(), r, stack), r, s.line);
    } else {
      Emit(std::move(s.element), r, s.line);
    }
  }
  if (item.handle == 0) return;
  auto last = static_cast<std::int32_t>(out_.elements.size());
  auto [range, added] = handle_ranges_.emplace(item.handle, HandleRange{first, last, item.line});
  if (!added) {
    if (range->second.line == item.line && range->second.last == first) {
      range->second.last = last;  // the next piece of the same polyline or MTEXT
    } else {
      duplicate_handles_.push_back({item.handle, item.line});
    }
  }
}

void Reader::EmitContainer(const Container& c, const EngineMatrix& m, const Resolved& parent,
                           std::vector<std::string_view>& stack) {
  bool identity = m == EngineMatrix::Identity();
  for (const Container::Item& item : c.order) {
    if (truncated_expansion_) return;
    if (item.is_insert) {
      const Insert& ins = c.inserts[item.index];
      ExpandInsert(ins, m, ResolveIn(ins.props, parent), stack);
    } else {
      const Shape& s = c.shapes[item.index];
      if (s.element.Kind() == kKindDimension) {
        const Resolved r = ResolveIn(s.props, parent);
        Emit(WithDrawnBlock(s, m, r, stack), r, s.line);
      } else if (identity) {
        Emit(s.element, ResolveIn(s.props, parent), s.line);
      } else {
        Emit(Place(s.element, m), ResolveIn(s.props, parent), s.line);
      }
    }
  }
  if (drawing_ == nullptr) return;
  for (const EngineDimensionSolid& solid : c.solids) {
    EngineDimensionSolid placed = solid;
    for (Vec2& p : placed.corners) p = m.Apply(p);
    if (!std::all_of(placed.corners.begin(), placed.corners.end(),
                     [](Vec2 p) { return IsFinite(p); })) {
      continue;
    }
    drawing_->solids.push_back(placed);
  }
}

EngineElement Reader::WithDrawnBlock(const Shape& s, const EngineMatrix& m, const Resolved& self,
                                     std::vector<std::string_view>& stack) {
  EngineElement placed = m == EngineMatrix::Identity() ? s.element : Place(s.element, m);
  if (placed.IsEmpty() || drawing_ != nullptr) return placed;
  EngineDimensionData d = *placed.Dimension();
  const std::string key = Upper(s.drawn.name);
  auto it = s.drawn.name.empty() ? blocks_.end() : blocks_.find(key);
  if (it != blocks_.end() && std::none_of(stack.begin(), stack.end(),
                                          [&](std::string_view n) { return Upper(n) == key; })) {
    Block& block = it->second;
    block.drawn = true;
    // The block is drawn moved to the dimension's group-12 point, its base point not taken off,
    // as other programs draw it.
    drawing_ = &d;
    stack.push_back(s.drawn.name);
    ++expanding_;
    EmitContainer(block.content, m * EngineMatrix::Translation(s.drawn.at.x, s.drawn.at.y), self,
                  stack);
    --expanding_;
    stack.pop_back();
    drawing_ = nullptr;
  }
  // The texts it shows stand in for the measurement.
  std::string shown;
  double shown_height = 0.0;
  for (const EngineElement& part : d.parts) {
    if (part.Kind() != kKindText) continue;
    if (!shown.empty()) shown += ' ';
    shown += part.TextString();
    shown_height = part.TextAttributes().Height();
  }
  if (s.drawn.text == DrawnBlock::Text::kWhole && !shown.empty()) {
    d.text = shown;
  } else if (s.drawn.text == DrawnBlock::Text::kInPlace) {
    if (std::size_t at = d.text.find("<>"); at != std::string::npos) d.text.replace(at, 2, shown);
  }
  if (shown_height > 0) d.text_height = shown_height;
  EngineElement out;
  if (!out.DefineDimension(std::move(d))) return placed;
  return out;
}

void Reader::ExpandInsert(const Insert& ins, const EngineMatrix& outer, const Resolved& self,
                          std::vector<std::string_view>& stack) {
  ++expanding_;
  std::string key = Upper(ins.block);
  auto it = blocks_.find(key);
  if (it == blocks_.end()) {
    ++report_.skipped_entities;
    Warn(Line(ins.line) + ": 定義のないﾌﾞﾛｯｸ \"" + DecodeText(ins.block) +
         "\" の INSERT を飛ばしました");
  } else if (std::find_if(stack.begin(), stack.end(),
                          [&](std::string_view s) { return Upper(s) == key; }) != stack.end()) {
    ++report_.skipped_entities;
    Warn(Line(ins.line) + ": ﾌﾞﾛｯｸ \"" + DecodeText(ins.block) +
         "\" が自分自身を挿入しています (直接または他のﾌﾞﾛｯｸ経由)。その INSERT を飛ばしました");
  } else if (static_cast<int>(stack.size()) >= kMaxNesting) {
    ++report_.skipped_entities;
    Warn(Line(ins.line) + ": ﾌﾞﾛｯｸの入れ子が " + std::to_string(kMaxNesting) +
         " 段を超えたため、INSERT を飛ばしました");
  } else {
    Block& block = it->second;
    (drawing_ != nullptr ? block.drawn : block.inserted) = true;
    EngineMatrix place = EngineMatrix::Translation(ins.position.x, ins.position.y) *
                         EngineMatrix::Rotation(ins.rotation);
    EngineMatrix shape = EngineMatrix::Scaling(ins.sx, ins.sy) *
                         EngineMatrix::Translation(-block.base.x, -block.base.y);
    stack.push_back(ins.block);
    for (std::int64_t r = 0; r < ins.rows && !truncated_expansion_; ++r) {
      for (std::int64_t col = 0; col < ins.columns && !truncated_expansion_; ++col) {
        EngineMatrix cell = EngineMatrix::Translation(static_cast<double>(col) * ins.column_spacing,
                                                      static_cast<double>(r) * ins.row_spacing);
        EngineMatrix m = outer * ins.ocs * place * cell * shape;
        // Every placed copy counts as work, so arrays of empty blocks end too.
        if (++placements_ > 4 * budget_) {
          truncated_expansion_ = true;
          Warn(Line(ins.line) + ": ﾌﾞﾛｯｸの配列が大きすぎるため、残りの図面を読み込みませんでした");
          break;
        }
        if (!m.IsFinite()) continue;
        EmitContainer(block.content, m, self, stack);
      }
    }
    stack.pop_back();
  }
  // The attributes are already placed in the coordinates of the insert's parent.
  bool identity = outer == EngineMatrix::Identity();
  for (const Shape& a : ins.attribs) {
    Resolved r = ResolveIn(a.props, self);
    Emit(identity ? a.element : Place(a.element, outer), r, a.line);
  }
  --expanding_;
}

void Reader::ReportDuplicateHandles() {
  if (duplicate_handles_.empty()) return;
  std::unordered_set<std::uint64_t> duplicated;
  for (const DuplicateHandle& d : duplicate_handles_) duplicated.insert(d.handle);
  // The links by handle: arbitrary, soft and hard pointers and owners (320-369), hard pointers
  // (390-399, 480-481) and XDATA handles (1005), wherever they stand.
  std::unordered_set<std::uint64_t> referred;
  DxfTokenizer tok(bytes_);
  DxfPair p;
  while (true) {
    if (!tok.Next(p)) {
      if (tok.error().empty() || !tok.Resync()) break;
      continue;
    }
    const bool link = (p.code >= 320 && p.code <= 369) || (p.code >= 390 && p.code <= 399) ||
                      p.code == 480 || p.code == 481 || p.code == 1005;
    if (!link) continue;
    if (const std::optional<std::uint64_t> h = ParseHandle(p.value); h && duplicated.count(*h)) {
      referred.insert(*h);
    }
  }
  for (const DuplicateHandle& d : duplicate_handles_) {
    if (!referred.count(d.handle)) continue;
    Warn(Line(d.line) + ": ﾊﾝﾄﾞﾙ " + HandleText(d.handle) +
         " が二重に使われています (ｸﾞﾙｰﾌﾟは最初のものを使います)");
  }
}

std::optional<std::string> Reader::WholeGroupName(const GroupObject& group) {
  if (group.xdict == 0) return std::nullopt;
  auto dict = dicts_.find(group.xdict);
  if (dict == dicts_.end()) return std::nullopt;
  for (const auto& [key, handle] : dict->second) {
    if (!EqualsUpper(TrimDxf(key), kDxfGroupNameKey)) continue;
    auto record = xrecords_.find(handle);
    if (record == xrecords_.end()) break;
    std::optional<std::string> name = JoinBinaryChunks(record->second);
    if (name && !name->empty() && platform::IsValidUtf8(*name)) return name;
    Warn(Line(group.line) + ": ｸﾞﾙｰﾌﾟ名のﾃﾞｰﾀが壊れているため、GROUP の名前を使いました");
    break;
  }
  return std::nullopt;
}

void Reader::BuildGroups() {
  if (!have_root_dict_) return;
  auto root = dicts_.find(root_dict_);
  if (root == dicts_.end()) return;
  std::uint64_t group_dict = 0;
  for (const auto& [name, handle] : root->second) {
    if (name == "ACAD_GROUP") group_dict = handle;
  }
  auto gd = dicts_.find(group_dict);
  if (gd == dicts_.end()) return;
  std::int64_t memberships = 0;  // bounded: a few groups naming one huge insert many times
  for (const auto& [key, handle] : gd->second) {
    auto g = group_objects_.find(handle);
    if (g == group_objects_.end()) continue;
    DxfGroup group;
    bool anonymous = !key.empty() && key[0] == '*';
    group.name = (anonymous || g->second.unnamed) ? g->second.description
                                                  : DxfPlainText(DecodeKept(key, nullptr));
    if (std::optional<std::string> whole = WholeGroupName(g->second))
      group.name = std::move(*whole);
    if (group.name.empty()) continue;
    std::unordered_set<std::uint64_t> seen;
    for (std::uint64_t member : g->second.members) {
      auto range = handle_ranges_.find(member);
      if (range == handle_ranges_.end() || !seen.insert(member).second) continue;
      std::int64_t size = range->second.last - range->second.first;
      if (memberships + size > 4 * budget_) {
        Warn("ｸﾞﾙｰﾌﾟの要素が " + std::to_string(4 * budget_) +
             " を超えたため、残りのｸﾞﾙｰﾌﾟを読み込みませんでした");
        return;
      }
      memberships += size;
      for (std::int32_t i = range->second.first; i < range->second.last; ++i) {
        group.members.push_back(i);
      }
    }
    if (!group.members.empty()) out_.groups.push_back(std::move(group));
  }
}

}  // namespace

DxfReadReport ParseDxf(std::string_view bytes, DxfDrawing& out, const DxfReadOptions& options) {
  DxfReadReport report;
  if (TrimDxf(bytes).empty()) {
    report.error = "ﾌｧｲﾙが空です!!";
    return report;
  }
  if (bytes.substr(0, 18) == "AutoCAD Binary DXF") {
    report.error = "ﾊﾞｲﾅﾘ DXF には対応していません!! ASCII DXF で保存してください";
    return report;
  }
  Reader reader(bytes, out, options, report);
  report.ok = reader.Run();
  return report;
}

}  // namespace zelvart::engine::io
