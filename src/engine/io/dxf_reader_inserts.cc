// DXF reader: block references (INSERT), their attributes and arrays, expanded into the
// elements of their blocks.
#include "engine/io/dxf_reader_internal.h"

namespace zelvart::engine::io::dxf_read {

// Takes its fields from pairs_, which already holds the INSERT's groups, then reads on through the
// ATTRIB entities behind it. The finished insert is queued in `into`, or at top level placed at
// once when its block is known.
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
  // ReadText and CollectPairs work on the same members for each attribute, so the insert's own
  // error, paper flag, plane and handle are taken out before the loop. Ocs depends on extrusion_,
  // which the loop resets.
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
      // An insert without SEQEND ends at the next entity, whose pair goes back to be read as
      // usual.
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
  // Refused only here, after the loop has consumed the attributes; an earlier return would leave
  // them in the stream as entities of their own.
  if (bad) return SkipEntity("INSERT", bad_line, why);
  if (paper && !in_block) {
    ++report_.unsupported[kPaperSpace + std::string("INSERT")];
    return;
  }
  if (ins.block.empty()) return SkipEntity("INSERT", line, "ﾌﾞﾛｯｸ名がありません");
  if (ins.sx == 0 || ins.sy == 0) return SkipEntity("INSERT", line, "尺度が 0 です");
  // A count of zero or less still gives one copy.
  if (ins.columns < 1) ins.columns = 1;
  if (ins.rows < 1) ins.rows = 1;
  into.order.push_back({true, static_cast<std::uint32_t>(into.inserts.size()), handle, line});
  into.inserts.push_back(std::move(ins));
  if (&into == &top_ && blocks_.count(Upper(into.inserts.back().block))) {
    // The block is known (BLOCKS come first in every writer's files): place it now. An insert
    // of a block defined later waits for the end of the file.
    EmitTopLevel(into.order.back(), into);
    // Removed only after the call, which works on references into both vectors. Taking both out
    // keeps the indexes in `order` matching `inserts`.
    into.order.pop_back();
    into.inserts.pop_back();
  }
}

void Reader::ExpandInsert(const Insert& ins, const EngineMatrix& outer, const Resolved& self,
                          std::vector<std::string_view>& stack) {
  ++expanding_;
  if (Block* found = BlockToPlace(ins.block, ins.line, "INSERT", stack)) {
    Block& block = *found;
    (drawing_ != nullptr ? block.drawn : block.inserted) = true;
    EngineMatrix place = EngineMatrix::Translation(ins.position.x, ins.position.y) *
                         EngineMatrix::Rotation(ins.rotation);
    // Factors apply from right to left. With base (1,0), scale 2, no rotation, position (10,5) and
    // column spacing 4, block point (3,0) in column 1 goes to (2,0), (4,0), (8,0) and then (18,5).
    // Spacing is thus rotated but not scaled.
    EngineMatrix shape = EngineMatrix::Scaling(ins.sx, ins.sy) *
                         EngineMatrix::Translation(-block.base.x, -block.base.y);
    // On the stack while its content goes out, so that BlockToPlace can tell a block that holds
    // itself.
    stack.push_back(ins.block);
    for (std::int64_t r = 0; r < ins.rows && !truncated_expansion_; ++r) {
      for (std::int64_t col = 0; col < ins.columns && !truncated_expansion_; ++col) {
        EngineMatrix cell = EngineMatrix::Translation(static_cast<double>(col) * ins.column_spacing,
                                                      static_cast<double>(r) * ins.row_spacing);
        EngineMatrix m = outer * ins.ocs * place * cell * shape;
        // Every placed copy counts as work, so arrays of empty blocks end too.
        if (++placements_ > 4 * budget_) {
          // Ends both loops here and those of the enclosing inserts.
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
  // Outside the array loops: attributes go out once, however many copies there are, and even when
  // the block was not found.
  for (const Shape& a : ins.attribs) {
    Resolved r = ResolveIn(a.props, self);
    Emit(identity ? a.element : Place(a.element, outer), r, a.line);
  }
  --expanding_;
}

}  // namespace zelvart::engine::io::dxf_read
