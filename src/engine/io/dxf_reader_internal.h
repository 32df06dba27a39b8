// The DXF reader's own declarations, shared by its files: the entities as read, the blocks
// and tables they refer to, and the reader that walks the file.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/constants.h"
#include "engine/io/coordinate_range.h"
#include "engine/io/dxf_colours.h"
#include "engine/io/dxf_reader.h"
#include "engine/io/dxf_text.h"
#include "engine/io/dxf_tokenizer.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart::engine::io::dxf_read {

inline constexpr double kDegree = std::numbers::pi / 180.0;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;
inline constexpr std::size_t kMaxWarnings = 200;
inline constexpr int kMaxNesting = 64;

inline std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return out;
}

inline bool EqualsUpper(std::string_view s, std::string_view upper) {
  if (s.size() != upper.size()) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != upper[i]) return false;
  }
  return true;
}

inline std::string Line(std::int64_t line) { return std::to_string(line) + "行目"; }

inline constexpr char kPaperSpace[] = "ﾍﾟｰﾊﾟ空間の ";
inline constexpr char kBadCoordinates[] = "座標が正しくありません";
inline constexpr char kBadGeometry[] = "形状が正しくありません";
inline constexpr char kBadText[] = "文字の大きさか位置が正しくありません";

// A value from the file as a message shows it: trimmed, cut to a readable length, and with
// bytes beyond ASCII (of whatever code page) shown as "?".
inline std::string ShortValue(std::string_view value) {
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
    kInPlace,  // the block's texts are the words of the user's text with its "<>"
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
std::optional<std::string> JoinBinaryChunks(const std::vector<std::string_view>& chunks);

std::optional<std::uint64_t> ParseHandle(std::string_view s);

// A handle as files write it: hexadecimal, upper case.
std::string HandleText(std::uint64_t handle);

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

// Arcs and elliptic arcs are kept counter-clockwise (positive sweep), as DXF draws them.
EngineElement CounterClockwise(const EngineElement& e);

// An element of a block in its place. Arcs stay counter-clockwise; a mirrored text stays
// readable: it keeps its up direction and reads the other way from its anchor.
EngineElement Place(const EngineElement& e, const EngineMatrix& m);

// The map from an entity's OCS at `elevation` to the drawing plane: the arbitrary axis algorithm
// takes the OCS's x and y axes from the extrusion, and the world point is seen from above (its z
// dropped).
EngineMatrix OcsToPlane(const Extrusion& e, double elevation);

// An element drawn in an OCS, put on the drawing plane by `m` (OcsToPlane). An arc stays
// counter-clockwise; one whose plane stands upright is seen as the line it covers.
EngineElement OnPlane(const EngineElement& e, const EngineMatrix& m);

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
  // The block `name` that an INSERT or a DIMENSION (`kind`, read at `line`) draws from within the
  // blocks of `stack`; null, after naming why, when it is not defined, holds itself or lies too
  // deep. The insert is then left out, the dimension kept without what its block shows.
  Block* BlockToPlace(std::string_view name, std::int64_t line, std::string_view kind,
                      const std::vector<std::string_view>& stack);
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

inline double Reader::Number(const DxfPair& p) {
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

inline std::int64_t Reader::Integer(const DxfPair& p) {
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

}  // namespace zelvart::engine::io::dxf_read
