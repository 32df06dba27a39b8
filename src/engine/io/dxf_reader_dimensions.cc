// DXF reader: dimensions (DIMENSION), with what their drawn blocks show, and the filled areas
// (SOLID) of those blocks.
#include "engine/io/dxf_reader_internal.h"

#include "platform/text.h"

namespace zelvart::engine::io::dxf_read {

void Reader::ReadDimension(Container& into, std::int64_t line, bool in_block) {
  Props props;
  EngineDimensionData data;
  DrawnBlock drawn;
  std::string_view raw_text;
  std::string_view text_z, at_z;  // groups 31 and 32: the heights of the points in its plane
  std::optional<std::int64_t> kind;
  std::string_view kind_text;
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
      case 31:
        text_z = p.value;
        break;
      case 32:
        at_z = p.value;
        break;
      case 70:
        kind = Integer(p);
        kind_text = p.value;
        break;
      default:
        CommonField(p, props);
        break;
    }
  }
  if (Drop("DIMENSION", in_block)) return;
  // Kinds 0 to 6 with the flags 32, 64 and 128 (8 and 16 are kept as read); any other value is
  // no dimension this reader knows, read as an aligned one and said so.
  if (kind) {
    if (*kind >= 0 && *kind <= 255 && (*kind & 7) != 7) {
      data.type = static_cast<int>(*kind);
    } else {
      Warn(Line(line) + ": DIMENSION の種類 " + ShortValue(kind_text) +
           " が範囲外のため、平行寸法として読み込みました");
    }
  }
  // The defining points by their groups 10, 13, 14, 15 and 16.
  static constexpr int kPointGroups[5] = {0, 3, 4, 5, 6};
  std::size_t count = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    if (has_pt[kPointGroups[i]]) count = i + 1;
  }
  for (std::size_t i = 0; i < count; ++i) data.points.push_back(pts[kPointGroups[i]]);
  // The text's middle (11), the drawn block's place (12) and the directions (50, 53) lie in the
  // dimension's own plane; the defining points are world points.
  data.text_point = has_pt[1] ? pts[1] : pts[0];
  drawn.at = pts[2];
  if (!extrusion_.IsWorld()) {
    if (has_pt[1]) data.text_point = Ocs(text_z)->Apply(pts[1]);
    drawn.at = Ocs(at_z)->Apply(pts[2]);
    const EngineMatrix plane = *Ocs("");
    const auto direction = [&](double a) {
      const Vec2 along = plane.ApplyLinear({std::cos(a), std::sin(a)});
      return Norm(along) > 0 ? std::atan2(along.y, along.x) : a;
    };
    data.angle = direction(data.angle);
    if (data.text_angle != 0) data.text_angle = direction(data.text_angle);  // 0: none given
  }
  // The text: the user's own, or the measurement. The file's own text is kept as it stands
  // ("<> mm") to be written back; what the drawn block shows stands for it once the block is
  // found: the block draws the whole words, "<>" and what surrounds it.
  const std::string own = DecodeKept(raw_text, in_block ? &into : nullptr);
  std::string text = own;
  if (!text.empty() && text != "<>" && text != " ") {
    data.sub_kind = 2;
    if (text.find("<>") != std::string::npos) drawn.text = DrawnBlock::Text::kInPlace;
    std::vector<std::string> parts = MtextParagraphs(text);
    text = platform::Join(parts, " ");
    if (text != own || drawn.text == DrawnBlock::Text::kInPlace) data.own_text = own;
  } else if (text == " ") {
    data.sub_kind = 1;  // no text shown
    data.own_text = own;
    text.clear();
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

EngineElement Reader::WithDrawnBlock(const Shape& s, const EngineMatrix& m, const Resolved& self,
                                     std::vector<std::string_view>& stack) {
  EngineElement placed = m == EngineMatrix::Identity() ? s.element : Place(s.element, m);
  if (placed.IsEmpty()) return placed;
  // A dimension names the block it cannot draw; one inside a drawn block has nothing of its own
  // to show, though its block may still be a fault of the file (one that holds itself).
  Block* block =
      s.drawn.name.empty() ? nullptr : BlockToPlace(s.drawn.name, s.line, "DIMENSION", stack);
  if (drawing_ != nullptr) return placed;
  EngineDimensionData d = *placed.Dimension();
  if (block != nullptr) {
    block->drawn = true;
    // The block is drawn moved to the dimension's group-12 point, its base point not taken off,
    // as other programs draw it.
    drawing_ = &d;
    stack.push_back(s.drawn.name);
    ++expanding_;
    EmitContainer(block->content, m * EngineMatrix::Translation(s.drawn.at.x, s.drawn.at.y), self,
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
  } else if (std::size_t at = d.text.find("<>");
             s.drawn.text == DrawnBlock::Text::kInPlace && at != std::string::npos) {
    // The words the block draws are the text, where they are the user's around a value;
    // where it draws the value alone that takes the place of "<>", and where it draws no value
    // (its text still holds "<>"), the measurement the file gives does.
    const std::string before = d.text.substr(0, at), after = d.text.substr(at + 2);
    const bool value = !shown.empty() && shown.find("<>") == std::string::npos;
    if (value && shown.size() > before.size() + after.size() && shown.starts_with(before) &&
        shown.ends_with(after)) {
      d.text = shown;
    } else if (value) {
      d.text = before + shown + after;
    } else {
      d.text = before + (d.measurement != 0 ? platform::FormatNumber(d.measurement) : "") + after;
    }
  }
  if (shown_height > 0) d.text_height = shown_height;
  EngineElement out;
  if (!out.DefineDimension(std::move(d))) return placed;
  return out;
}

}  // namespace zelvart::engine::io::dxf_read
