// ASCII DXF reader: sections, tables, blocks, entities and groups; block references and
// polylines are exploded into engine elements. This file walks the sections and hands each
// entity to the reader of its kind.
#include "engine/io/dxf_reader.h"

#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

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

}  // namespace zelvart::engine::io::dxf_read

namespace zelvart::engine::io {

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
  dxf_read::Reader reader(bytes, out, options, report);
  report.ok = reader.Run();
  return report;
}

}  // namespace zelvart::engine::io
