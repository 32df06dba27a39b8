// DXF reader: texts: TEXT, ATTRIB and MTEXT.
#include "engine/io/dxf_reader_internal.h"

#include "engine/font_table.h"
#include "engine/text_format.h"
#include "platform/text.h"

namespace zelvart::engine::io::dxf_read {

// Height and width are filled in turn from the text, its style and a default: height 0 with a
// style of 2.5 gives 2.5. Written as !(x > 0), the tests catch a NaN as well.
EngineElement Reader::MakeText(Vec2 anchor, double height, double width, double angle,
                               double oblique, int h, int v, std::string text,
                               std::string_view style) {
  StyleDef* st = FindStyle(style);
  if (!(height > 0)) height = (st && st->height > 0) ? st->height : text_size_;
  if (!(width > 0)) width = (st && st->width > 0) ? st->width : 1.0;
  int font = 1;
  if (st) {
    // A font of 0 means not yet added. The number is stored in the style, so later texts of that
    // style reuse it; a result that is not positive leaves font 1 in use.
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

// Takes the groups TEXT and MTEXT share and hands the rest to CommonField. The presence of a
// second point is noted apart, since (0, 0) is a valid point.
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

// Reads the collected pairs into one element, sets it on the drawing plane, and gives it to
// `attribs` when the caller passes a list, otherwise to the container.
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
        // The vertical alignment is code 73 in TEXT but 74 in ATTRIB, so an attribute's 73 must
        // not be taken for it.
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
  // h counts left, centre, right and v counts baseline, middle, top, each from 0.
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
  // Aligned and fit texts run from the first point to the second: (0, 0) to (10, 10) gives 45
  // degrees whatever the rotation says. Without two distinct points the rotation holds.
  if (h72 == 3 || h72 == 5) {
    if (has_p2 && Distance(p1, p2) > 0) angle = std::atan2(p2.y - p1.y, p2.x - p1.x);
  } else if (h72 != 4) {
    // 1 (bottom) is left at the baseline, as 0 is.
    if (v73 == 2) v = 1;
    if (v73 == 3) v = 2;
  }
  // With any other alignment set, the second point is the one the text is aligned to; if it is
  // missing the first has to serve.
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

// Strips the formatting and makes each line that is not blank a shape of its own. The shapes share
// one source line and handle, by which EmitTopLevel joins them into one range.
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
  // The code 3 chunks come first and the code 1 chunk last. Decoding waits for the whole, because
  // a character or an escape may be cut between two chunks.
  raw.append(last_chunk);
  std::int64_t unterminated = 0;
  std::vector<std::string> lines =
      MtextParagraphs(DecodeKept(raw, in_block ? &into : nullptr), &unterminated);
  if (unterminated > 0) {
    Warn(Line(line) +
         ": MTEXT の書式ｺｰﾄﾞが \";\" で終わっていないため、文字の一部を読み込めませんでした");
  }
  // MakeText would fill in the height too, but the line pitch below needs it now.
  if (!(height > 0)) {
    StyleDef* st = FindStyle(style);
    height = (st && st->height > 0) ? st->height : text_size_;
  }
  if (!(spacing > 0) || spacing > 10) spacing = 1.0;
  double angle = rotation * kDegree;
  // A direction vector that is not zero goes before the rotation, in whichever order they came.
  if (has_xdir && (xdir.x != 0 || xdir.y != 0)) angle = std::atan2(xdir.y, xdir.x);
  if (attach < 1 || attach > 9) attach = 1;
  // Attachment points count 1 to 9 along the rows: 6 gives column 5 % 3 = 2 (right) and row 5 / 3
  // = 1 (middle).
  int h = static_cast<int>((attach - 1) % 3);
  int row = static_cast<int>((attach - 1) / 3);  // 0 top, 1 middle, 2 bottom
  Vec2 up{-std::sin(angle), std::cos(angle)};
  // Height 3 at spacing 1 gives a pitch of 5.
  double pitch = height * 5.0 / 3.0 * spacing;
  std::size_t n = lines.size();
  // Three lines of height 3 make 3 + 2 * 5 = 13. MtextParagraphs returns at least one line, so n -
  // 1 does not wrap.
  double block = height + static_cast<double>(n - 1) * pitch;
  // The insertion point lies at the block's top, middle or bottom; for the middle row the 13 above
  // puts the top 6.5 higher.
  Vec2 top = ins + up * (row == 0 ? 0.0 : row == 1 ? block / 2.0 : block);
  for (std::size_t i = 0; i < n; ++i) {
    std::string text = platform::RTrim(lines[i]);
    // A blank line gives no element but keeps its place, as the anchors are counted by i.
    if (text.empty()) continue;
    Vec2 anchor = top - up * (static_cast<double>(i) * pitch);
    int v = 2;
    // A single line can use the text's own vertical alignment, top 2, middle 1, bottom 0, and
    // needs no block height.
    if (n == 1) {
      anchor = ins;
      v = 2 - row;
    }
    EngineElement e = MakeText(anchor, height, 0.0, angle, 0.0, h, v, std::move(text), style);
    if (e.IsEmpty()) return SkipEntity("MTEXT", line, kBadText);
    AddShape(into, std::move(e), props, line, handle_);
  }
}

}  // namespace zelvart::engine::io::dxf_read
