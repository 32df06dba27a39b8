// DXF reader: the BLOCKS section, and a block's content placed where an insert or a
// dimension draws it.
#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

// Reads block definitions into blocks_, keyed by upper-case name, and later places their content
// where it is drawn. Placement is recursive: BlockToPlace looks a name up and refuses undefined,
// self-containing or too deeply nested blocks, and EmitContainer walks the stored items in file
// order, passing inserts on to ExpandInsert with the matrix, the parent's resolved attributes and
// the stack of names. Expansion stops as soon as truncated_expansion_ is set.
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
    // A malformed number in the block's header costs only the base point, which falls back to the
    // origin; the content is still read.
    block.base = bad_ ? Vec2{} : base;
    // A paper-space layout other than the active one keeps its entities in a block of its own
    // that nothing inserts.
    paper_block_ = Upper(TrimDxf(name)).starts_with("*PAPER_SPACE");
    // The content is read before the name is checked, so the entities of a nameless or repeated
    // block are consumed here and not taken for something else in the section.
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
        // A dimension is emitted even when its drawn block cannot be placed. The stack goes along
        // because that block is subject to the same nesting checks as an insert.
        Emit(WithDrawnBlock(s, m, r, stack), r, s.line);
      } else if (identity) {
        Emit(s.element, ResolveIn(s.props, parent), s.line);
      } else {
        Emit(Place(s.element, m), ResolveIn(s.props, parent), s.line);
      }
    }
  }
  // Filled areas are kept only while drawing_ is set; elsewhere they are dropped here and Run
  // counts them as left out.
  if (drawing_ == nullptr) return;
  for (const EngineDimensionSolid& solid : c.solids) {
    EngineDimensionSolid placed = solid;
    for (Vec2& p : placed.corners) p = m.Apply(p);
    // One corner that is not finite after the transform drops the whole solid.
    if (!std::all_of(placed.corners.begin(), placed.corners.end(),
                     [](Vec2 p) { return IsFinite(p); })) {
      continue;
    }
    drawing_->solids.push_back(placed);
  }
}

Block* Reader::BlockToPlace(std::string_view name, std::int64_t line, std::string_view kind,
                            const std::vector<std::string_view>& stack) {
  // An insert that cannot be placed is left out; a dimension is kept without its drawing.
  const bool insert = kind == "INSERT";
  const std::string outcome =
      std::string(kind) + (insert ? " を飛ばしました" : " を描けませんでした");
  const std::string key = Upper(name);
  auto it = blocks_.find(key);
  std::string why;
  // The self-reference test comes before the depth test, so a block that contains itself is
  // reported as such and not as nested too deeply. Names are compared in upper case, as the keys
  // are.
  if (it == blocks_.end()) {
    why = "定義のないﾌﾞﾛｯｸ \"" + DecodeText(name) + "\" の " + outcome;
  } else if (std::any_of(stack.begin(), stack.end(),
                         [&](std::string_view s) { return Upper(s) == key; })) {
    why = "ﾌﾞﾛｯｸ \"" + DecodeText(name) +
          "\" が自分自身を挿入しています (直接または他のﾌﾞﾛｯｸ経由)。その " + outcome;
  } else if (static_cast<int>(stack.size()) >= kMaxNesting) {
    why = "ﾌﾞﾛｯｸの入れ子が " + std::to_string(kMaxNesting) + " 段を超えたため、" + outcome;
  } else {
    return &it->second;
  }
  // Only a lost insert counts as a skipped entity, since a dimension stays in the drawing.
  if (insert) ++report_.skipped_entities;
  Warn(Line(line) + ": " + why);
  return nullptr;
}

}  // namespace zelvart::engine::io::dxf_read
