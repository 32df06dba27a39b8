// The curve split command.
#include "commands/curve_split_command.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/runtime/protocol.h"
#include "host/drawing_wrappers.h"
#include "host/element_geometry.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "platform/numbers.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// The one waiting state of cmdCurveBunkai_Proc. Start arms the prompt and moves here, a typed N or
// an ignored pick stays here, and a pick that passes the kind test goes back to start.
constexpr std::int16_t kPickStep = 10;
// Ties three places together: the D100 in the prompt string, the event code a typed value arrives
// with, and the field number given to GetPromptValue. They have to change together.
constexpr std::int16_t kCountField = 100;

// Writes the current N into the field, so calling it again after a refused entry puts the last
// valid N back in front of the user.
void Prompt(engine::EngineApp& engine) {
  engine.SetPrompt("要素( 自由曲線, 楕円 )を指示\r\n{S20/255D100 ` 分割数 N = `" +
                   std::to_string(Globals().CurveDivisionCount) + "}");
  engine.SetInputMode(engine::kModePickOrPoint, nullptr, engine::kFilterAnyElement, 1);
}

// The typed N, or nothing for a value that is no whole number from 1 to the limit once a
// fraction is rounded half to even.
std::optional<std::int32_t> TypedCount(const std::string& text) {
  const std::optional<double> value = platform::ParseDouble(text);
  if (!value) return std::nullopt;
  // Rounds before the range test: 0.5 becomes 0 and is refused, 1.5 and 2.5 both become 2.
  const double n = platform::RoundHalfEven(*value);
  // Written as a negated "in range" test so that a NaN is refused too. It also keeps the cast
  // below within what an int32 can hold.
  if (!(n >= 1 && n <= kMaxCurvePieces)) return std::nullopt;
  return static_cast<std::int32_t>(n);
}

// Exact comparison without tolerance: only pieces whose ends are identical are dropped, however
// short the others are.
bool SamePoint(engine::Vec2 a, engine::Vec2 b) { return a.x == b.x && a.y == b.y; }

// Adds the pieces; every id added, or nothing (the pieces added so far are deleted again) when
// one was refused.
bool AddPieces(engine::EngineDocument& doc, const std::vector<CurvePiece>& pieces, int line_type,
               int colour) {
  std::vector<std::int32_t> added;
  for (const CurvePiece& p : pieces) {
    std::int32_t id = 0;
    // DrawArc gives an optional id and DrawLine a plain one. An empty optional is turned into 0,
    // so the single test below catches a refusal of either.
    if (p.is_arc) {
      id = DrawArc(p.centre.x, p.centre.y, p.radius, p.start, p.sweep, line_type, colour,
                   DrawGate::kDrawingEdit)
               .value_or(0);
    } else {
      id = DrawLine(p.from.x, p.from.y, p.to.x, p.to.y, line_type, colour, DrawGate::kDrawingEdit);
    }
    if (id == 0) {
      for (std::int32_t done : added) doc.DeleteElement(done, true);
      return false;
    }
    added.push_back(id);
  }
  // An empty list of pieces counts as failure, which keeps the caller from deleting a curve that
  // nothing would replace.
  return !added.empty();
}

}  // namespace

std::vector<CurvePiece> SplitCurve(const engine::EngineElement& curve, std::int32_t n) {
  std::vector<CurvePiece> pieces;
  if (n < 1) return pieces;
  if (curve.Kind() == engine::kKindSpline) {
    engine::Vec2 from = curve.Evaluate(0.0);
    for (std::int32_t k = 1; k <= n; ++k) {
      // k becomes a double before the division, because integer division would give 0 for every k
      // below n. With n = 4 the parameters are 0.25, 0.5, 0.75 and 1.
      const engine::Vec2 to = curve.Evaluate(k == n ? 1.0 : static_cast<double>(k) / n);
      if (SamePoint(from, to)) continue;
      CurvePiece line;
      line.from = from;
      line.to = to;
      pieces.push_back(line);
      from = to;
    }
    return pieces;
  }
  if (curve.Kind() != engine::kKindEllipse) return pieces;
  // The ends of a closed ellipse meet: one arc through three points would need two of them
  // to coincide.
  const std::int32_t arcs = curve.IsClosed() ? std::max(n, 2) : n;
  // Each arc needs a start, a middle and an end point, and neighbours share their ends, hence 2 *
  // arcs + 1 points. A closed ellipse with N = 1 gets 2 arcs and 5 points, at 0, 0.25, 0.5, 0.75
  // and 1.
  std::vector<engine::Vec2> q(2 * static_cast<std::size_t>(arcs) + 1);
  for (std::size_t j = 0; j < q.size(); ++j) {
    q[j] = curve.Evaluate(j + 1 == q.size() ? 1.0 : static_cast<double>(j) / (2.0 * arcs));
  }
  for (std::size_t j = 0; j + 2 < q.size(); j += 2) {
    CurvePiece piece;
    double end_angle = 0.0;
    // The argument order is start, end, then the middle point. end_angle is taken only because the
    // call returns it; a piece stores start and sweep. When no arc fits, is_arc stays false and
    // the piece becomes the line from start to end, unless those coincide.
    if (ArcFromThreePoints(q[j].x, q[j].y, q[j + 2].x, q[j + 2].y, q[j + 1].x, q[j + 1].y,
                           piece.centre.x, piece.centre.y, piece.radius, piece.start, end_angle,
                           piece.sweep)) {
      piece.is_arc = true;
    } else if (SamePoint(q[j], q[j + 2])) {
      continue;
    }
    piece.from = q[j];
    piece.to = q[j + 2];
    pieces.push_back(piece);
  }
  return pieces;
}

void cmdCurveBunkai_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                         std::int16_t& state, const engine::EngineInput& input) {
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    if (Globals().CurveDivisionCount == 0) Globals().CurveDivisionCount = 10;
    engine.CancelInput();
    Prompt(engine);
    FocusEngineWindow(&engine);
    state = kPickStep;
    return;
  }
  if (state != kPickStep) return;
  const std::int16_t code = input.EventCode();
  // An event code of 0 ends the command just as a cancel does.
  if (code == kEventCancel || code == 0) {
    engine.CancelInput();
    state = kStateFinish;
    return;
  }
  if (code == kCountField) {
    const std::string text = engine.GetPromptValue(kCountField);
    // An emptied field is no error: N stays as it was, without a beep.
    if (text.empty()) return;
    if (const std::optional<std::int32_t> n = TypedCount(text)) {
      Globals().CurveDivisionCount = *n;
      return;
    }
    engine.Beep();
    Prompt(engine);
    return;
  }
  const std::int32_t id = input.PickedId();
  const engine::EngineElement* curve = id != 0 ? doc->PeekElement(id) : nullptr;
  if (curve == nullptr ||
      (curve->Kind() != engine::kKindSpline && curve->Kind() != engine::kKindEllipse)) {
    return;
  }
  // Attributes and pieces are taken before the drawing changes, so the pointer to the curve is not
  // needed once elements are added or deleted.
  const std::optional<engine::EngineAttributes> attrs = doc->GetAttributes(id);
  const std::vector<CurvePiece> pieces = SplitCurve(*curve, Globals().CurveDivisionCount);
  engine.CancelInput();
  if (attrs && AddPieces(*doc, pieces, attrs->LineType(), attrs->Colour())) {
    // The curve goes only after all its pieces are in. The commit follows both steps, so one undo
    // brings the curve back and removes the pieces.
    doc->DeleteElement(id, true);
    doc->CommitEdit(0, nullptr);
    doc->RefreshView(0, nullptr, 1, 0, 0, 0);
  } else {
    engine.Beep();  // nothing to draw (a curve without length): the curve stays
  }
  // The next call runs the start branch again, which re-arms prompt and input for another curve. N
  // lives in Globals and carries over.
  state = kStateStart;
}

}  // namespace zelvart
