// DXF reader: shapes go out into the drawing with their layer, colour and line type resolved,
// and top-level entities are noted by handle for the groups.
#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

// Settles one level of nesting: layer "0", colour 0 and line type BYBLOCK are taken from the
// parent. The parent must be resolved already, so that a value can pass down through several
// blocks.
Reader::Resolved Reader::ResolveIn(const Props& props, const Resolved& parent) const {
  Resolved r{props.layer, props.aci, props.true_colour, props.line_type};
  if (r.layer == "0") r.layer = parent.layer;
  // Index and true colour move as a pair; taking the index alone would lose a parent's true
  // colour.
  if (r.aci == 0) {
    r.aci = parent.aci;
    r.true_colour = parent.true_colour;
  }
  if (EqualsUpper(r.line_type, "BYBLOCK")) r.line_type = parent.line_type;
  return r;
}

// Finds a layer by its upper-case name, an empty name meaning "0". A layer the tables did not
// define is added on first use with colour 1 and line type 1, so an element always gets a valid
// index into out_.layers.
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
  // Points at the map's own entry, so that entry must not be erased while it is remembered.
  last_layer_ = &it->second;
  return it->second;
}

void Reader::Emit(EngineElement element, const Resolved& r, std::int64_t line) {
  // Dimension parts are not in out_.elements, so parts_ is added to hold both to one budget. The
  // warning is given once, though later elements are still turned away here.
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
  // A true colour goes before the index. An index of 256 or more, or a negative one, means the
  // layer's colour; 3, say, is looked up as itself.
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

// Emits one item and notes which elements came of it under its handle, for BuildGroups. A shape's
// element may be moved out, so an item can be emitted once.
void Reader::EmitTopLevel(const Container::Item& item, Container& c) {
  auto first = static_cast<std::int32_t>(out_.elements.size());
  // What BYBLOCK comes to outside any block: layer "0", colour 7, no true colour, a continuous
  // line.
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
    // Pieces from one source line that follow each other directly grow the range: {4, 5} and a
    // piece starting at 5 give {4, 6}. Otherwise the first range stays and the handle is noted as
    // a duplicate.
    if (range->second.line == item.line && range->second.last == first) {
      range->second.last = last;  // the next piece of the same polyline or MTEXT
    } else {
      duplicate_handles_.push_back({item.handle, item.line});
    }
  }
}

}  // namespace zelvart::engine::io::dxf_read
