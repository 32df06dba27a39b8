// Writer and reader of the native ".zrw" drawing format.
#include "engine/io/native_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/dimension_parts.h"
#include "engine/font_table.h"
#include "engine/io/coordinate_range.h"
#include "platform/text.h"

namespace zelvart::engine::io {

namespace {

// Turns a drawing into text with one record per line, and back. WriteNative walks the document and
// writes through Out, defining a font or group stack on a line of its own before the element that
// names it. Reading goes through NativeReader::Run, which checks the header, then gives each line
// to Record as a Fields cursor. Element records wait in pending_ until the lines are over;
// AddElements then adds them by ascending id, when the layer and group tables are complete. Fields
// carry no names, so the writing and reading code must agree on their order.
constexpr std::string_view kMagic = "ZRW ";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// Used for a wrong first line and, with a suffix, for a version number that cannot be read.
constexpr char kNotNative[] = "このﾌﾟﾛｸﾞﾗﾑの図面ﾌｧｲﾙ(.zrw)ではありません!!";

// ---- writing
// -------------------------------------------------------------------------------------

class Out {
 public:
  // Keeps a reference, so the string must outlive this object. A record is a chain of field calls
  // closed by End().
  explicit Out(std::string& s) : s_(s) {}
  Out& Word(std::string_view w) {
    Sep();
    s_.append(w);
    return *this;
  }
  Out& Int(std::int64_t v) {
    Sep();
    // The longest 64-bit value has 20 characters with its sign. to_chars writes no terminator, so
    // the text is appended up to r.ptr.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    s_.append(buf, r.ptr);
    return *this;
  }
  Out& Num(double v) {
    Sep();
    if (v == 0) v = 0;  // no "-0"
    // The shortest exact form of a double needs at most 24 characters, as in
    // -2.2250738585072014e-308.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
    s_.append(buf, r.ptr);
    return *this;
  }
  Out& Pt(Vec2 p) { return Num(p.x).Num(p.y); }
  // Quotes let spaces and empty strings survive the split at spaces, and the escapes keep a record
  // on one line: a raw newline would end it for the reader.
  Out& Str(std::string_view v) {
    Sep();
    s_ += '"';
    for (char c : v) {
      switch (c) {
        case '"':
          s_ += "\\\"";
          break;
        case '\\':
          s_ += "\\\\";
          break;
        case '\n':
          s_ += "\\n";
          break;
        case '\r':
          s_ += "\\r";
          break;
        case '\t':
          s_ += "\\t";
          break;
        default:
          // char may be signed; without the cast the bytes of multi-byte UTF-8 characters would
          // count as below 0x20 and be escaped, and the reader refuses escapes from 0x80 up.
          if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            static const char kHex[] = "0123456789abcdef";
            // Two digits, high half first: byte 0x1B becomes \x1b.
            s_ += "\\x";
            s_ += kHex[(static_cast<unsigned char>(c) >> 4) & 0xF];
            s_ += kHex[static_cast<unsigned char>(c) & 0xF];
          } else {
            s_ += c;
          }
      }
    }
    s_ += '"';
    return *this;
  }
  // Resets first_ so that the next record starts without a space; a leading letter or keyword must
  // be the first thing on its line.
  void End() {
    s_ += '\n';
    first_ = true;
  }

 private:
  // Puts exactly one space between fields. Fields::Start drops exactly one, so a second space
  // would read as an empty word.
  void Sep() {
    if (!first_) s_ += ' ';
    first_ = false;
  }
  std::string& s_;
  bool first_ = true;
};

// The letters of the element records, by kind 1 to 7.
constexpr std::string_view kElementLetters = "PLAESTD";

// Needs a kind from 1 to 7: 1 gives "P" and 7 gives "D", while 0 would wrap to a huge position and
// make substr throw.
std::string_view LetterOf(int kind) {
  return kElementLetters.substr(static_cast<std::size_t>(kind) - 1, 1);
}

// The fields of an element after its group stack (a dimension's parts each with their letter);
// `font_number` gives the file number of a text's font, which the caller has written before.
template <typename FontNumber>
void WriteFields(Out& o, const EngineElement& e, int version, FontNumber& font_number) {
  // Each case must write what the matching case of ElementFields reads, in the same order; a field
  // added on one side alone shifts all that follow it.
  switch (e.Kind()) {
    case kKindPoint:
      o.Num(e.X()).Num(e.Y());
      break;
    case kKindLine:
      o.Num(e.StartX()).Num(e.StartY()).Num(e.EndX()).Num(e.EndY());
      break;
    case kKindArc:
      o.Num(e.X()).Num(e.Y()).Num(e.Radius()).Num(e.StartAngle()).Num(e.SweepAngle());
      break;
    case kKindEllipse:
      o.Num(e.X()).Num(e.Y()).Num(e.ShapeParam1()).Num(e.ShapeParam2());
      o.Num(e.ShapeParam3()).Num(e.StartAngle()).Num(e.SweepAngle());
      break;
    case kKindSpline: {
      const EngineSplineData& s = *e.Spline();
      o.Int(s.degree).Int(s.closed ? 1 : 0);
      // Each of the four lists follows its own length, so an empty one is a lone 0 and the next
      // fields still line up.
      o.Int(static_cast<std::int64_t>(s.control_points.size()));
      for (Vec2 p : s.control_points) o.Pt(p);
      o.Int(static_cast<std::int64_t>(s.knots.size()));
      for (double k : s.knots) o.Num(k);
      o.Int(static_cast<std::int64_t>(s.weights.size()));
      for (double w : s.weights) o.Num(w);
      o.Int(static_cast<std::int64_t>(s.fit_points.size()));
      for (Vec2 p : s.fit_points) o.Pt(p);
      break;
    }
    case kKindText: {
      const EngineTextAttributes& t = e.TextAttributes();
      o.Num(t.X()).Num(t.Y()).Num(t.Height()).Num(t.Width()).Num(t.Spacing()).Num(t.Slant());
      // The font lookup runs in the middle of a record. A font not yet numbered would have its own
      // record written into this line, which is why WriteNative asks for the fonts beforehand.
      o.Num(t.Angle()).Int(t.Length()).Int(t.Format()).Int(font_number(e.FontIndex()));
      o.Str(e.TextString());
      break;
    }
    case kKindDimension: {
      const EngineDimensionData& d = *e.Dimension();
      // No version test is needed for these fields: a drawing with a dimension is written as
      // version 2 or higher.
      o.Int(d.sub_kind).Int(d.type).Pt(d.text_point).Num(d.text_height).Num(d.text_angle);
      o.Str(d.text).Num(d.angle).Num(d.leader_length).Num(d.measurement);
      // At version 2 each dimension's own text is empty, so nothing is lost by leaving it out. At
      // version 3 each dimension writes the field, if only as "".
      if (version >= 3) o.Str(d.own_text);
      o.Int(static_cast<std::int64_t>(d.points.size()));
      for (Vec2 p : d.points) o.Pt(p);
      o.Int(static_cast<std::int64_t>(d.parts.size()));
      // A part is only its letter and fields, with no id, layer or other attributes. The reader
      // refuses a dimension as a part.
      for (const EngineElement& part : d.parts) {
        o.Word(LetterOf(part.Kind()));
        WriteFields(o, part, version, font_number);
      }
      o.Int(static_cast<std::int64_t>(d.solids.size()));
      for (const EngineDimensionSolid& solid : d.solids) {
        // Corners are written without a count; the reader fills as many as a new solid has.
        for (Vec2 p : solid.corners) o.Pt(p);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

// The order of records matters to the reader: layer groups come before the layers that name them,
// and fonts before the elements that use them. Group stacks and layers are looked up only after
// the last line.
std::string WriteNative(const EngineDocument& doc) {
  std::string text;
  // Only a starting capacity, about 64 bytes an element: 1,000 live elements reserve 65,024. A
  // longer text still grows as needed.
  text.reserve(static_cast<std::size_t>(doc.LiveElementCount()) * 64 + 1024);
  Out o(text);
  // The lowest version that holds the drawing, so that older programs open what they can read.
  int version = 1;
  // The walk ends at id 0, or as soon as version 3 is needed, since nothing can raise it further.
  for (std::int32_t id = doc.FirstElementId(); id != 0 && version < 3; id = doc.NextElementId(id)) {
    const EngineElement* e = doc.PeekElement(id);
    if (e == nullptr || e->Kind() != kKindDimension) continue;
    // Only version 3 keeps a dimension's own text ("<> mm").
    version = std::max(version, e->Dimension()->own_text.empty() ? 2 : 3);
  }
  // Gives, for example, "ZRW 2"; its first four characters, space included, are the kMagic the
  // reader looks for.
  o.Word("ZRW").Int(version).End();
  for (const auto& [key, value] : doc.Info()) o.Word("info").Str(key).Str(value).End();
  // Written in ascending order because the reader takes a group other than 1 only when its number
  // is one past those it has.
  for (int g = 1; g <= doc.LayerGroupCount(); ++g) {
    EngineLayerGroup lg = doc.GetLayerGroup(g);
    o.Word("layergroup").Int(g).Str(lg.Name()).Num(lg.ScaleX()).Num(lg.ScaleY());
    o.Num(lg.OriginX()).Num(lg.OriginY()).End();
  }
  for (int l = 1; l <= doc.LayerCount(); ++l) {
    o.Word("layer").Int(l).Int(doc.LayerGroupOf(l)).Str(doc.GetLayerName(l)).End();
  }
  o.Word("current").Int(doc.CurrentLayer()).Int(doc.CurrentLayerGroup()).End();

  // Fonts and group stacks are numbered in the order they first appear.
  std::map<int, int> fonts;  // engine font index -> file number
  // Returns the file number of a font and writes its record at first sight: indexes 5, 2, 5 give
  // 1, 2, 1 and two records. A call that may meet a new font must fall between records.
  auto font_number = [&](int index) {
    auto it = fonts.find(index);
    if (it != fonts.end()) return it->second;
    int n = static_cast<int>(fonts.size()) + 1;
    fonts.emplace(index, n);
    o.Word("font").Int(n).Str(SharedFontTable().FontName(index)).End();
    return n;
  };
  std::map<std::vector<std::string>, int> stacks;
  auto stack_number = [&](std::int32_t id) {
    std::vector<std::string> names = doc.GetElementGroupNames(id);  // innermost first
    // Stack 0 means no groups; it has no record and the reader does nothing for it.
    if (names.empty()) return 0;
    auto it = stacks.find(names);
    if (it != stacks.end()) return it->second;
    int n = static_cast<int>(stacks.size()) + 1;
    o.Word("groups").Int(n);
    // Outermost name first in the file; the reader reverses the list again. The names are moved
    // into the map only after this loop has used them.
    for (auto name = names.rbegin(); name != names.rend(); ++name) o.Str(*name);
    o.End();
    stacks.emplace(std::move(names), n);
    return n;
  };

  // This count includes dead ids. Ids deleted after the last live element leave no record, so it
  // is the only trace of them.
  o.Word("count").Int(doc.ElementCount()).End();
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const EngineElement* e = doc.PeekElement(id);
    std::optional<EngineAttributes> a = doc.GetAttributes(id);
    if (!e || !a) continue;
    // Keeps LetterOf within its range. An id passed over here becomes a gap, which the reader
    // treats like a deleted id.
    if (e->Kind() < 1 || e->Kind() > 7) continue;
    // The fonts and the group stack are written before the record that uses them.
    int attr_font = font_number(a->FontIndex());
    // Called only to get the font record written; the number is asked for again inside
    // WriteFields.
    if (e->Kind() == kKindText) font_number(e->FontIndex());
    if (const EngineDimensionData* d = e->Dimension()) {
      // Text parts of a dimension have fonts of their own. Solids name no font, hence the empty
      // second handler.
      ForEachDimensionPart(*d, DimensionPartVisitor{[&](const EngineElement& part) {
                                                      if (part.Kind() == kKindText) {
                                                        font_number(part.FontIndex());
                                                      }
                                                    },
                                                    [](const EngineDimensionSolid&) {}});
    }
    // Must come before the element's letter, as it may write a "groups" record of its own.
    int stack = stack_number(id);
    // A line from (0,0) to (100,50) may read "L 12 3 7 1 1 0 0 0 100 50": id 12, layer 3, colour
    // 7, line type 1, font 1, no stack, then the two ends.
    o.Word(LetterOf(e->Kind())).Int(id).Int(a->Layer()).Int(a->Colour()).Int(a->LineType());
    o.Int(attr_font).Int(stack);
    WriteFields(o, *e, version, font_number);
    o.End();
  }
  // Lets the reader tell a complete file from one cut short.
  o.Word("end").End();
  return text;
}

// ---- reading
// -------------------------------------------------------------------------------------

namespace {

// Fields of one record line.
class Fields {
 public:
  // A cursor over the caller's text: rest_ is what is still unread, and nothing is copied. A
  // failed read does not restore the position, so the caller gives up the record.
  explicit Fields(std::string_view line) : rest_(line) {}

  bool Word(std::string_view& out) {
    if (!Start()) return false;
    std::size_t end = rest_.find(' ');
    if (end == std::string_view::npos) end = rest_.size();
    out = rest_.substr(0, end);
    rest_.remove_prefix(end);
    // Empty when two spaces follow each other, since Start drops only one of them.
    return !out.empty();
  }
  bool Int(std::int64_t& out) {
    std::string_view w;
    if (!Word(w)) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // The whole word must be the number: "12x" stops early and fails, and a value beyond 64 bits
    // sets r.ec.
    return r.ec == std::errc() && r.ptr == w.data() + w.size();
  }
  bool Int(int& out) {
    std::int64_t v = 0;
    // Reads through the 64-bit overload and checks the range before narrowing; on failure `out`
    // keeps its former value.
    if (!Int(v) || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool Num(double& out) {
    std::string_view w;
    if (!Word(w)) return false;
    auto r = std::from_chars(w.data(), w.data() + w.size(), out);
    // from_chars also accepts "inf" and "nan", which must not reach the geometry.
    return r.ec == std::errc() && r.ptr == w.data() + w.size() && std::isfinite(out);
  }
  bool Pt(Vec2& p) { return Num(p.x) && Num(p.y); }
  // Count of following items; refuses counts the rest of the line cannot hold.
  bool Count(std::size_t& n, std::size_t min_chars_each) {
    std::int64_t v = 0;
    if (!Int(v) || v < 0) return false;
    if (static_cast<std::uint64_t>(v) * min_chars_each > rest_.size()) return false;
    n = static_cast<std::size_t>(v);
    return true;
  }
  // Reads a quoted string and undoes the escapes of Out::Str. It fails on a missing closing quote,
  // an unknown escape or a broken \x pair; `out` may then hold part of the text.
  bool Str(std::string& out) {
    out.clear();
    if (!Start() || rest_[0] != '"') return false;
    std::size_t i = 1;
    while (i < rest_.size()) {
      char c = rest_[i];
      if (c == '"') {
        // The cursor moves only here, past the closing quote; the space after it is left for the
        // next Start.
        rest_.remove_prefix(i + 1);
        return true;
      }
      if (c != '\\') {
        out += c;
        ++i;
        continue;
      }
      if (i + 1 >= rest_.size()) return false;
      char k = rest_[i + 1];
      switch (k) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'x': {
          // \xHH occupies i to i + 3, so all four positions must exist.
          if (i + 3 >= rest_.size()) return false;
          int v = 0;
          for (int k2 = 2; k2 <= 3; ++k2) {
            char h = rest_[i + k2];
            int d = (h >= '0' && h <= '9')   ? h - '0'
                    : (h >= 'a' && h <= 'f') ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F') ? h - 'A' + 10
                                             : -1;
            if (d < 0) return false;
            // For "1b" v goes from 1 to 1 * 16 + 11 = 27.
            v = v * 16 + d;
          }
          if (v >= 0x80) return false;  // escapes carry control characters only (text stays UTF-8)
          out += static_cast<char>(v);
          // With the common step of 2 below, this passes the four characters of \xHH.
          i += 2;
          break;
        }
        default:
          return false;
      }
      i += 2;
    }
    return false;
  }
  // A trailing space counts as unread text, so an element line that ends in one is refused.
  bool AtEnd() const { return rest_.empty(); }

 private:
  // Drops one separator, if there is one, and reports whether anything is left. The first field of
  // a line has none before it.
  bool Start() {
    if (rest_.empty()) return false;
    if (rest_[0] == ' ') rest_.remove_prefix(1);
    return !rest_.empty();
  }
  std::string_view rest_;
};

class NativeReader {
 public:
  NativeReader(std::string_view bytes, EngineDocument& doc, NativeReadReport& report)
      : bytes_(bytes), doc_(doc), report_(report) {}

  bool Run();

 private:
  // An element record read on its own; it joins the drawing once every record is read, so a
  // record out of order or ahead of its layer costs nothing but itself.
  struct Pending {
    std::int64_t id = 0;
    // Kept for warnings: line_ has moved to the last line read by the time AddElements runs.
    std::int64_t line = 0;
    // Translated through layer_map_ only in AddElements, so the layer's record may follow the
    // element's.
    int layer = 0;  // file layer index
    EngineAttributes attributes;
    std::int64_t stack = 0;
    EngineElement element;
    bool duplicate = false;  // a record before it has the same id
  };

  bool Record(std::string_view kind, Fields& f);
  bool Element(int kind, Fields& f);
  // The fields of an element of `kind` after its group stack; false when they cannot be read
  // or make no element.
  bool ElementFields(int kind, Fields& f, EngineElement& e);
  bool DimensionFields(Fields& f, EngineElement& e);
  // An unknown number falls back to font 1. The lookup happens while the element is read, so a
  // font record counts only for the elements after it.
  int FontOf(std::int64_t file_number) const {
    auto it = fonts_.find(file_number);
    return it == fonts_.end() ? 1 : it->second;
  }
  void AddElements();
  void Warn(std::int64_t line, std::string_view what) {
    // Caps the list, not the count: report_.skipped goes on rising after the 200th warning.
    if (report_.warnings.size() < 200) {
      report_.warnings.push_back(std::to_string(line) + "行目: " + std::string(what));
    }
  }
  // False only when an element could not be added. A gap judged too large also returns true, and
  // the element then takes the next free id.
  bool PadTo(std::int32_t id, std::int64_t line);

  std::string_view bytes_;
  EngineDocument& doc_;
  NativeReadReport& report_;
  std::map<std::int64_t, int> fonts_;                        // file number -> engine font index
  std::map<std::int64_t, std::vector<std::string>> stacks_;  // innermost first
  std::map<int, int> layer_map_;  // file layer index -> document layer index
  std::vector<Pending> pending_;
  // Stays -1 without a "count" record, so Run then adds no ids at the end.
  std::int64_t count_ = -1;
  std::int64_t version_ = 0;
  std::int64_t line_ = 0;
  // These defaults stand when the file has no "current" record.
  int current_layer_ = 1;
  int current_group_ = 1;
  // The most ids padding may reach: 1,000 newlines give 8 * 1000 + 100000 = 108,000, so id 108,001
  // is still padded up to and 108,002 is not.
  std::int64_t pad_limit_ = 0;
  // Makes the warning about renumbering appear once.
  bool renumbered_ = false;
};

// Adds and at once deletes elements until `id` is the next one to be handed out. With 3 ids in the
// document and id 6 wanted, 4 and 5 become dead.
bool NativeReader::PadTo(std::int32_t id, std::int64_t line) {
  // Ids the file leaves out were deleted in the saved drawing: they stay dead here too. A gap
  // far beyond what the file could have produced is damage: the ids are then renumbered rather
  // than filled with millions of dead slots.
  if (id - 1 > pad_limit_) {
    if (!renumbered_) {
      renumbered_ = true;
      Warn(line,
           "要素番号 " + std::to_string(id) + " が大きすぎるため、以降の番号を振り直しました");
    }
    return true;
  }
  EngineElement dummy;
  dummy.Define(0.0, 0.0);
  while (doc_.ElementCount() < id - 1) {
    std::int32_t dead = doc_.AddElement(dummy, EngineAttributes(1, 1, 1, 1));
    // AddElement returns 0 on failure; without this exit a count that no longer grows would keep
    // the loop running.
    if (dead == 0) return false;
    doc_.DeleteElement(dead);
  }
  return true;
}

void NativeReader::AddElements() {
  // Ascending ids as written; a record whose id is out of order still finds its place. A second
  // record with an id already taken comes after all others, with the next free id, so it takes
  // no id another record holds.
  std::stable_sort(pending_.begin(), pending_.end(),
                   [](const Pending& a, const Pending& b) { return a.id < b.id; });
  // Comparing neighbours finds duplicates only because the list is sorted. The stable sort keeps
  // file order among equal ids, so the first record in the file keeps the id.
  for (std::size_t i = 1; i < pending_.size(); ++i) {
    pending_[i].duplicate = pending_[i].id == pending_[i - 1].id;
  }
  // Ids 4, 4, 7 become 4, 7, 4: the second 4 then gets 8 instead of pushing 7 from its place.
  std::stable_partition(pending_.begin(), pending_.end(),
                        [](const Pending& p) { return !p.duplicate; });
  // operator[] starts a new entry as false, so each undefined layer is warned about once, not once
  // an element.
  std::map<int, bool> missing_layers;
  for (Pending& p : pending_) {
    // An id not above ElementCount, as can happen after renumbering, needs no padding and simply
    // gets the next free id.
    if (p.duplicate) {
      Warn(p.line,
           "要素番号 " + std::to_string(p.id) + " が重複しているため、新しい番号を付けました");
    } else if (p.id > doc_.ElementCount() && !PadTo(static_cast<std::int32_t>(p.id), p.line)) {
      ++report_.skipped;
      Warn(p.line, "要素を追加できないため飛ばしました");
      continue;
    }
    auto lm = layer_map_.find(p.layer);
    int layer = 1;
    if (lm != layer_map_.end()) {
      layer = lm->second;
    } else if (!missing_layers[p.layer]) {
      missing_layers[p.layer] = true;
      Warn(p.line, "画層 " + std::to_string(p.layer) +
                       " の定義がないため、その要素を画層 \"0\" に置きました");
    }
    // Replaces the placeholder layer 1 that Element put into the attributes.
    p.attributes.SetLayer(layer);
    std::int32_t new_id = doc_.AddElement(p.element, p.attributes);
    if (new_id == 0) {
      ++report_.skipped;
      Warn(p.line, "要素を追加できないため飛ばしました");
      continue;
    }
    if (p.stack != 0) {
      auto st = stacks_.find(p.stack);
      // A stack number with no "groups" record leaves the element ungrouped, without a warning.
      if (st != stacks_.end()) doc_.SetElementGroupNames(new_id, st->second);
    }
  }
  pending_.clear();
}

// Every return of false comes before the document is touched. From the first record on, damage
// only adds warnings and the result is true.
bool NativeReader::Run() {
  if (bytes_.substr(0, kUtf8Bom.size()) == kUtf8Bom) bytes_.remove_prefix(kUtf8Bom.size());
  if (bytes_.empty()) {
    report_.error = "ﾌｧｲﾙが空です!!";
    return false;
  }
  std::size_t eol = bytes_.find('\n');
  std::string_view first = bytes_.substr(0, eol);
  // Accepts files whose lines end in CR LF.
  if (!first.empty() && first.back() == '\r') first.remove_suffix(1);
  if (first.substr(0, kMagic.size()) != kMagic) {
    report_.error = kNotNative;
    return false;
  }
  std::int64_t& version = version_;
  // Only the number after the magic is read; for "ZRW 3" the cursor starts at "3".
  Fields head(first.substr(kMagic.size()));
  if (!head.Int(version) || version < 1) {
    report_.error = std::string(kNotNative) + " (版数が読めません)";
    return false;
  }
  if (version > kNativeFormatVersion) {
    report_.error = "新しい版のﾌﾟﾛｸﾞﾗﾑで保存された図面です!! (形式 " + std::to_string(version) +
                    "、この版で読めるのは形式 " + std::to_string(kNativeFormatVersion) +
                    " までです)";
    return false;
  }
  // Checked after the header, so that a foreign or newer file gets its own message rather than
  // this one.
  if (!platform::IsValidUtf8(bytes_)) {
    report_.error = "図面ﾌｧｲﾙが壊れています!! (UTF-8 の文字列ではありません)";
    return false;
  }
  // Saved drawings hold far fewer dead ids than this; anything beyond is damage.
  pad_limit_ =
      8 * static_cast<std::int64_t>(std::count(bytes_.begin(), bytes_.end(), '\n')) + 100000;
  bool ended = false;
  std::size_t pos = eol == std::string_view::npos ? bytes_.size() : eol + 1;
  line_ = 1;
  while (pos < bytes_.size()) {
    std::size_t next = bytes_.find('\n', pos);
    // A last line without a newline is still read; pos then passes the end and the loop stops.
    if (next == std::string_view::npos) next = bytes_.size();
    std::string_view line = bytes_.substr(pos, next - pos);
    pos = next + 1;
    ++line_;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    Fields f(line);
    std::string_view kind;
    // The result can be ignored: `kind` stays empty on failure, and Record refuses an empty kind.
    f.Word(kind);
    if (kind == "end") {
      // Whatever follows "end" is not read.
      ended = true;
      break;
    }
    if (!Record(kind, f)) {
      ++report_.skipped;
      Warn(line_, "読めない \"" + platform::Left(kind, 40) + "\" の行を飛ばしました");
    }
  }
  if (!ended) Warn(line_, "ﾌｧｲﾙが途中で終わっています (\"end\" がありません)");
  AddElements();
  // Restores ids deleted after the last live one: with count 10 and last id 8, PadTo(11) adds 9
  // and 10 as dead.
  if (count_ > doc_.ElementCount() && count_ <= INT32_MAX) {
    PadTo(static_cast<std::int32_t>(count_) + 1, line_);
  }
  // Chosen after the layer and group records have been applied, so that the numbers can refer to
  // them.
  doc_.SetCurrentLayer(current_layer_);
  doc_.SelectLayerGroup(current_group_);
  // Loading uses the ordinary editing calls. Without these two lines the load could be undone, and
  // a drawing just opened would count as changed.
  doc_.ClearUndoHistory();
  doc_.SetModified(false);
  return true;
}

// Applies one record. False makes Run count the line as skipped and warn, which is also what
// happens to an unknown keyword.
bool NativeReader::Record(std::string_view kind, Fields& f) {
  if (kind.size() == 1) {
    std::size_t k = kElementLetters.find(kind[0]);
    if (k == std::string_view::npos) return false;
    // The position in kElementLetters plus one is the kind: "A" at 2 gives 3.
    return Element(static_cast<int>(k) + 1, f);
  }
  if (kind == "info") {
    std::string key, value;
    if (!f.Str(key) || !f.Str(value)) return false;
    doc_.SetInfo(key, std::move(value));
    return true;
  }
  if (kind == "layergroup") {
    int index = 0;
    std::string name;
    double sx, sy, ox, oy;
    if (!f.Int(index) || !f.Str(name) || !f.Num(sx) || !f.Num(sy) || !f.Num(ox) || !f.Num(oy)) {
      return false;
    }
    // Group 1 is updated in place. Others must follow without a gap: with 2 groups, 3 is accepted
    // and 4 refused, because layers name groups by these numbers.
    if (index != 1 && index != doc_.LayerGroupCount() + 1) return false;
    if (index != 1 && doc_.AddLayerGroup(name) != index) return false;
    EngineLayerGroup g = doc_.GetLayerGroup(index);
    g.SetName(name);
    g.SetScaleX(sx);
    g.SetScaleY(sy);
    g.SetOriginX(ox);
    g.SetOriginY(oy);
    return doc_.UpdateLayerGroup(g);
  }
  if (kind == "layer") {
    int index = 0, group = 0;
    std::string name;
    if (!f.Int(index) || !f.Int(group) || !f.Str(name)) return false;
    // File layer 1 is the layer the document already has. Others are added, and layer_map_ records
    // the number each one got, which may differ from the file's.
    int mine = index == 1 ? 1 : doc_.AddLayer(name);
    if (mine == 0) return false;
    layer_map_[index] = mine;
    // A group that does not exist leaves the layer in its present group; the record still counts
    // as read.
    if (group >= 1 && group <= doc_.LayerGroupCount()) doc_.SetLayerGroupOf(mine, group);
    return true;
  }
  if (kind == "current") {
    return f.Int(current_layer_) && f.Int(current_group_);
  }
  if (kind == "font") {
    std::int64_t n = 0;
    std::string name;
    if (!f.Int(n) || !f.Str(name)) return false;
    int index = AddFont(name);
    // Engine indexes come from the shared font table and need not match file numbers, hence the
    // map. A font that cannot be added becomes font 1.
    fonts_[n] = index > 0 ? index : 1;
    return true;
  }
  if (kind == "groups") {
    std::int64_t n = 0;
    if (!f.Int(n)) return false;
    std::vector<std::string> names;
    std::string name;
    // The number of names is not written; they run to the end of the line.
    while (!f.AtEnd()) {
      if (!f.Str(name)) return false;
      names.push_back(name);
    }
    std::reverse(names.begin(), names.end());
    stacks_[n] = std::move(names);
    return true;
  }
  if (kind == "count") {
    return f.Int(count_) && count_ >= 0;
  }
  return false;
}

// Reads the fields common to all kinds, then those of the shape, and queues the element. The
// document is not changed here.
bool NativeReader::Element(int kind, Fields& f) {
  std::int64_t id = 0, stack = 0, font = 0;
  int layer = 0, colour = 0, line_type = 0;
  if (!f.Int(id) || !f.Int(layer) || !f.Int(colour) || !f.Int(line_type) || !f.Int(font) ||
      !f.Int(stack)) {
    return false;
  }
  // AddElements narrows ids to 32 bits and relies on this range.
  if (id < 1 || id > INT32_MAX) return false;
  EngineElement e;
  const bool ok = ElementFields(kind, f, e);
  // Unread text means the line was not laid out as expected, so the element is refused rather than
  // kept half understood.
  if (!ok || !f.AtEnd()) return false;
  if (!IsWithinCoordinateRange(e)) {
    ++report_.skipped;
    Warn(line_, "座標が範囲外の要素を飛ばしました");
    // True because the record is already counted and warned about; false would make Run do both
    // again.
    return true;
  }
  // The initialisers follow the order of Pending's members. Layer 1 is a placeholder, while the
  // font is settled now.
  pending_.push_back(Pending{id, line_, layer, EngineAttributes(1, colour, line_type, FontOf(font)),
                             stack, std::move(e), false});
  return true;
}

// The && chains read the fields in file order and reach Define only when all were read, so no
// unset number is used. Define itself can still refuse the shape.
bool NativeReader::ElementFields(int kind, Fields& f, EngineElement& e) {
  switch (kind) {
    case kKindPoint: {
      double x, y;
      return f.Num(x) && f.Num(y) && e.Define(x, y);
    }
    case kKindLine: {
      double x1, y1, x2, y2;
      return f.Num(x1) && f.Num(y1) && f.Num(x2) && f.Num(y2) && e.Define(x1, y1, x2, y2);
    }
    case kKindArc: {
      double x, y, r, a0, sw;
      return f.Num(x) && f.Num(y) && f.Num(r) && f.Num(a0) && f.Num(sw) &&
             e.Define(x, y, r, a0, sw);
    }
    case kKindEllipse: {
      double x, y, a, b, rot, a0, sw;
      return f.Num(x) && f.Num(y) && f.Num(a) && f.Num(b) && f.Num(rot) && f.Num(a0) && f.Num(sw) &&
             e.Define(x, y, a, b, rot, a0, sw);
    }
    case kKindSpline: {
      EngineSplineData s;
      std::int64_t closed = 0;
      std::size_t n = 0;
      if (!f.Int(s.degree) || !f.Int(closed)) return false;
      s.closed = closed != 0;
      // The second argument is the least text an item needs: four characters for a point (" 0 0"),
      // two for a number (" 0").
      if (!f.Count(n, 4)) return false;
      s.control_points.resize(n);
      for (Vec2& p : s.control_points) {
        if (!f.Pt(p)) return false;
      }
      if (!f.Count(n, 2)) return false;
      s.knots.resize(n);
      for (double& k : s.knots) {
        if (!f.Num(k)) return false;
      }
      if (!f.Count(n, 2)) return false;
      s.weights.resize(n);
      for (double& w : s.weights) {
        if (!f.Num(w)) return false;
      }
      if (!f.Count(n, 4)) return false;
      s.fit_points.resize(n);
      for (Vec2& p : s.fit_points) {
        if (!f.Pt(p)) return false;
      }
      return e.DefineSpline(std::move(s));
    }
    case kKindText: {
      double x, y, h, w, sp, sl, ang;
      int length = 0, format = 0;
      std::int64_t text_font = 0;
      std::string text;
      if (!f.Num(x) || !f.Num(y) || !f.Num(h) || !f.Num(w) || !f.Num(sp) || !f.Num(sl) ||
          !f.Num(ang) || !f.Int(length) || !f.Int(format) || !f.Int(text_font) || !f.Str(text)) {
        return false;
      }
      EngineTextAttributes t;
      t.SetX(x);
      t.SetY(y);
      t.SetHeight(h);
      t.SetWidth(w);
      t.SetSpacing(sp);
      t.SetSlant(sl);
      t.SetAngle(ang);
      t.SetLength(length);
      t.SetFormat(format);
      // The text's own font number, separate from the one in the element's attributes.
      return e.Define(t, text, FontOf(text_font));
    }
    case kKindDimension:
      return DimensionFields(f, e);
    default:
      return false;
  }
}

// Reads the layouts of all three versions. Fields an older version lacks keep the defaults of
// EngineDimensionData.
bool NativeReader::DimensionFields(Fields& f, EngineElement& e) {
  EngineDimensionData d;
  std::size_t n = 0;
  if (!f.Int(d.sub_kind)) return false;
  if (version_ >= 2 && !f.Int(d.type)) return false;
  if (!f.Pt(d.text_point) || !f.Num(d.text_height) || !f.Num(d.text_angle) || !f.Str(d.text)) {
    return false;
  }
  if (version_ >= 2 && (!f.Num(d.angle) || !f.Num(d.leader_length) || !f.Num(d.measurement))) {
    return false;
  }
  if (version_ >= 3 && !f.Str(d.own_text)) return false;
  if (!f.Count(n, 4)) return false;
  d.points.resize(n);
  for (Vec2& p : d.points) {
    if (!f.Pt(p)) return false;
  }
  if (version_ < 2) {
    // Version 1 kept the drawn lines alone, as pairs of ends.
    if (!f.Count(n, 4)) return false;
    // n counts ends, not lines: 4 ends make 2 lines.
    for (std::size_t i = 0; i < n; i += 2) {
      Vec2 a, b;
      if (!f.Pt(a)) return false;
      // With 3 ends the third is still read, though it makes no line; left unread, it would make
      // Element refuse the record for leftover text.
      if (i + 1 == n) break;  // a last end without its pair
      if (!f.Pt(b)) return false;
      EngineElement line;
      if (!line.Define(a.x, a.y, b.x, b.y)) return false;
      d.parts.push_back(std::move(line));
    }
    return e.DefineDimension(std::move(d));
  }
  // A part takes at least a space and its letter, hence 2.
  if (!f.Count(n, 2)) return false;
  d.parts.resize(n);
  for (EngineElement& part : d.parts) {
    std::string_view letter;
    if (!f.Word(letter) || letter.size() != 1) return false;
    const std::size_t k = kElementLetters.find(letter[0]);
    // Refusing a dimension inside a dimension keeps the recursion through ElementFields to one
    // level.
    if (k == std::string_view::npos || static_cast<int>(k) + 1 == kKindDimension) return false;
    if (!ElementFields(static_cast<int>(k) + 1, f, part)) return false;
  }
  // 16 characters are four points of at least four each.
  if (!f.Count(n, 16)) return false;
  d.solids.resize(n);
  for (EngineDimensionSolid& solid : d.solids) {
    for (Vec2& p : solid.corners) {
      if (!f.Pt(p)) return false;
    }
  }
  return e.DefineDimension(std::move(d));
}

}  // namespace

// The reader holds references to `doc` and `report` and a view of `bytes`, all of which last
// through Run.
NativeReadReport ReadNative(std::string_view bytes, EngineDocument& doc) {
  NativeReadReport report;
  NativeReader reader(bytes, doc, report);
  report.ok = reader.Run();
  return report;
}

}  // namespace zelvart::engine::io
