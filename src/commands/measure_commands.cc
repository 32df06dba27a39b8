// The measuring commands.
#include "commands/measure_commands.h"

#include <cmath>

#include "commands/measure_forms.h"
#include "engine/constants.h"
#include "engine/runtime/protocol.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "host/plane_geometry.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kPi;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

constexpr std::size_t kGroupPiece = 140;

std::string Num(double v) { return platform::FormatNumber(v); }

// The common head of the three handlers; false when the call is handled.
bool Prelude(engine::EngineApp& engine, std::int16_t& state, const engine::EngineInput& input) {
  // This test comes first, so after a true result the handlers use ActiveDocument() without
  // testing it again.
  if (engine.ActiveDocument() == nullptr) {
    state = kStateFinish;
    return false;
  }
  if (state == kStateRelease) return false;
  // Event code 0 counts as a cancel like Esc, but only once a step is waiting. In the start state
  // the event is not looked at, so the call that starts a command cannot end it here.
  if (state != kStateStart && (input.EventCode() == kEventCancel || input.EventCode() == 0)) {
    engine.CancelInput();
    state = kStateFinish;
    return false;
  }
  return true;
}

void Arm(engine::EngineApp& engine, const char* prompt, std::int32_t mode, std::int32_t filter) {
  engine.SetPrompt(prompt);
  engine.SetInputMode(mode, nullptr, filter, 1);
}

bool IsPosition(std::int16_t code) { return code == kEventPoint || code == kEventPick; }

void PointMarker(engine::EngineDocument* doc, double x, double y) {
  if (doc == nullptr) return;
  engine::EngineMarker marker;
  marker.SetValue1(x);
  marker.SetValue2(y);
  marker.SetValue3(0);
  doc->ShowMarker(1001, marker);
}

// Positive when b lies counter-clockwise of a, negative when clockwise, 0 when both are in one
// line.
double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

}  // namespace

double RoundHalfEvenTo(double value, int digits) {
  // The value is shifted so that the wanted decimals become whole, rounded, and shifted back. With
  // two digits 0.125 becomes 12.5, then 12, then 0.12, while 0.375 becomes 37.5, then 38, then
  // 0.38.
  const double scale = std::pow(10.0, digits);
  return platform::RoundHalfEven(value * scale) / scale;
}

// Takes the inner angle at V, then decides from the direction of p whether that angle or its
// complement to the full turn is wanted. With V at the origin, A = (1, 0) and B = (0, 1), the
// point (1, 1) gives 90° and (-1, -1) gives 270°, both in radians.
double RegionAngle(double ax, double ay, double vx, double vy, double bx, double by, double px,
                   double py) {
  double theta = 0.0;
  VertexAngleWithSide(ax, ay, vx, vy, bx, by, theta);
  const double phi = LineAngle(vx, vy, px, py);
  const double dx = std::cos(phi);
  const double dy = std::sin(phi);
  const double ux = ax - vx, uy = ay - vy, wx = bx - vx, wy = by - vy;
  const double turn = Cross(ux, uy, wx, wy);
  // Arms in one line (theta 0 or pi): the inner and the outer angle are the same.
  if (turn == 0) return theta;
  // Multiplying by turn makes the test the same whether B lies clockwise or counter-clockwise of
  // A. A product of 0 means p is on the line of an arm, which >= lets through.
  const bool inside = Cross(ux, uy, dx, dy) * turn >= 0 && Cross(dx, dy, wx, wy) * turn >= 0;
  return inside ? theta : 2 * kPi - theta;
}

// Coordinates and the radius are shown to one decimal, angles in degrees to three. The engine's
// arc angles are in radians and are converted here.
std::string ElementGeometryLine(const engine::EngineElement& el, std::int32_t id) {
  const auto r1 = [](double v) { return Num(RoundTo(v, 1)); };
  const auto r3 = [](double v) { return Num(RoundTo(v, 3)); };
  if (el.Kind() == engine::kKindLine) {
    const double angle = LineAngle(el.StartX(), el.StartY(), el.EndX(), el.EndY()) * 180 / kPi;
    return "直線[" + std::to_string(id) + "] (" + r1(el.StartX()) + ", " + r1(el.StartY()) + ")-(" +
           r1(el.EndX()) + ", " + r1(el.EndY()) + ") AL=" + r3(angle) + "°";
  }
  if (el.Kind() == engine::kKindArc) {
    return "円弧[" + std::to_string(id) + "] (" + r1(el.X()) + ", " + r1(el.Y()) +
           ") R=" + r1(el.Radius()) + " SA=" + r3(el.StartAngle() * 180 / kPi) +
           "°DA=" + r3(el.SweepAngle() * 180 / kPi) + "°";
  }
  return "";
}

std::string GroupNameLines(const std::string& names) {
  std::string out;
  const std::size_t length = platform::Len(names);
  // Positions count from 1, as Mid expects. A length of 300 gives pieces starting at 1, 141 and
  // 281, the last one 20 long; an empty string gives no piece and no carriage return.
  for (std::size_t start = 1; start <= length; start += kGroupPiece) {
    out += '\r';
    out += platform::Mid(names, start, kGroupPiece);
  }
  return out;
}

// Runs as a small state machine, one call per input: start arms the first point, state 1 stores
// it, state 2 measures. Since nothing local survives between calls, the points are kept in the
// command's argument list, the first in slots 10 and 11, the second in 12 and 13.
void cmdKYORI_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                   const engine::EngineInput& input) {
  if (!Prelude(engine, state, input)) return;
  engine::EngineArgList& args = command.Args();
  if (state == kStateStart) {
    Arm(engine, "点1を指示", engine::kModePickOrPoint, engine::kFilterPoints);
    FocusEngineWindow(&engine);
    state = 1;
    return;
  }
  // Other events leave the state and the armed input as they are, so the same point is still
  // awaited.
  if (!IsPosition(input.EventCode())) return;
  const double x = input.PickedPoint().X();
  const double y = input.PickedPoint().Y();
  if (state == 1) {
    args.SetItem(10, x);
    args.SetItem(11, y);
    PointMarker(input.Document(), x, y);
    Arm(engine, "点2を指示", engine::kModePickOrPoint, engine::kFilterPoints);
    // The rubber line is anchored at the first point and started after Arm has set up the input
    // for the second.
    engine.StartRubberLine(input.Document(), 1, engine.MakePoint(x, y));
    FocusEngineWindow(&engine);
    state = 2;
    return;
  }
  if (state != 2) return;
  engine.CancelInput();
  args.SetItem(12, x);
  args.SetItem(13, y);
  PointMarker(input.Document(), x, y);
  const double x1 = args.ItemDouble(10);
  const double y1 = args.ItemDouble(11);
  const double d = Distance(x1, y1, x, y);
  const double a = LineAngle(x1, y1, x, y) * 180 / kPi;
  // Set before the window is looked up and shown, so the command starts over on either way out of
  // this call.
  state = kStateStart;
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  Kyori_Form& form = forms->Get<Kyori_Form>();
  // The parts are absolute, so the order of the points does not matter to them, though it does to
  // the direction angle. From (0, 0) to (3, 4) the window shows 3, 4, 5 and 53.130102°.
  form.Label5[0].SetCaption(Num(RoundHalfEvenTo(std::abs(x - x1), 3)));
  form.Label5[1].SetCaption(Num(RoundHalfEvenTo(std::abs(y - y1), 3)));
  form.Label5[2].SetCaption(Num(RoundHalfEvenTo(d, 3)));
  form.Label5[3].SetCaption(Num(RoundHalfEvenTo(a, 6)) + "°");
  form.ShowModal();
}

// States 1 and 2 collect the lines and state 3 the region point, after which the code below the
// switch measures. Slots 10 and 11 hold the element ids, 12 to 15 the two pick points, 16 and 17
// the region point.
void cmdKAKUDO_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                    const engine::EngineInput& input) {
  if (!Prelude(engine, state, input)) return;
  engine::EngineArgList& args = command.Args();
  const std::int16_t code = input.EventCode();
  switch (state) {
    case kStateStart:
      Arm(engine, "直線１を指示", engine::kModeElementPick, engine::kFilterLines);
      FocusEngineWindow(&engine);
      state = 1;
      return;
    case 1:
      if (code != kEventPick) return;
      args.SetItem(10, input.PickedId());
      // The place of the pick is kept along with the id because it tells which side of the
      // crossing this arm runs to.
      args.SetItem(12, input.PickedPoint().X());
      args.SetItem(13, input.PickedPoint().Y());
      Arm(engine, "直線２を指示", engine::kModeElementPick, engine::kFilterLines);
      state = 2;
      return;
    case 2:
      if (code != kEventPick) return;
      args.SetItem(11, input.PickedId());
      args.SetItem(14, input.PickedPoint().X());
      args.SetItem(15, input.PickedPoint().Y());
      Arm(engine, "領域を指示", engine::kModePlainPoint, engine::kFilterNone);
      FocusEngineWindow(&engine);
      state = 3;
      return;
    case 3:
      break;
    default:
      return;
  }
  // A plain point is needed here; a pick event leaves the command waiting in state 3.
  if (code != kEventPoint) return;
  engine.CancelInput();
  args.SetItem(16, input.PickedPoint().X());
  args.SetItem(17, input.PickedPoint().Y());
  state = kStateStart;
  engine::EngineDocument* doc = engine.ActiveDocument();
  const std::int32_t first = args.ItemInt(10);
  const std::int32_t second = args.ItemInt(11);
  const engine::EngineElement* line1 = doc->PeekElement(first);
  const engine::EngineElement* line2 = doc->PeekElement(second);
  if (line1 == nullptr || line2 == nullptr) return;  // deleted meanwhile: ask again
  // The same line picked twice is not intersected at all. It yields an empty list and so ends in
  // the same message as parallel lines.
  const engine::EngineElementList crossing =
      first == second ? engine::EngineElementList() : engine.IntersectElements(*line1, *line2, 0);
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  if (crossing.Count() == 0) {
    forms->MsgBox(kParallelLinesMessage, ui::Buttons::kOk, "");
    return;
  }
  const double vx = crossing.Item(0).X();
  const double vy = crossing.Item(0).Y();
  // The arms run from the crossing through the two pick points, not to the ends of the lines.
  // Picking a line on the other side of the crossing therefore measures a different angle.
  const double angle =
      RegionAngle(args.ItemDouble(12), args.ItemDouble(13), vx, vy, args.ItemDouble(14),
                  args.ItemDouble(15), args.ItemDouble(16), args.ItemDouble(17));
  forms->MsgBox(Num(RoundHalfEvenTo(angle * 180 / kPi, 6)) + "°", ui::Buttons::kOk, kAngleTitle);
}

void cmdYousoInfo_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                       std::int16_t& state, const engine::EngineInput& input) {
  if (!Prelude(engine, state, input)) return;
  if (state == kStateStart) {
    // The pick branch below goes back to start without ending its input, so the restart cancels it
    // before arming again.
    engine.CancelInput();
    Arm(engine, "要素を指示", engine::kModePickOrPoint, engine::kFilterAnyElement);
    FocusEngineWindow(&engine);
    state = 10;
    return;
  }
  // An id of 0 names no element; the command then stays in state 10 and keeps waiting.
  if (state != 10 || input.EventCode() != kEventPick || input.PickedId() == 0) return;
  engine::EngineDocument* doc = engine.ActiveDocument();
  const std::int32_t id = input.PickedId();
  // Both reads must succeed before the state changes. If the element has gone, the command remains
  // in state 10 with its prompt, and another element can be picked.
  const std::optional<engine::EngineElement> el = doc->GetElement(id);
  const std::optional<engine::EngineAttributes> attrs = doc->GetAttributes(id);
  if (!el || !attrs) return;  // deleted meanwhile
  state = kStateStart;
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  Youso_Form& form = forms->Get<Youso_Form>();
  // For an element that is neither line nor arc this is an empty caption, while the group names,
  // length and layer are still shown.
  form.Label1.SetCaption(ElementGeometryLine(*el, id));
  form.Label2.SetCaption(GroupNameLines(doc->GetElementGroupName(id, 0)));
  form.Label3.SetCaption("L=" + Num(RoundTo(el->Length(0, 1), 1)) + "  [" +
                         doc->GetLayerName(attrs->Layer(), 1) + "]");
  form.ShowModal();
}

}  // namespace zelvart
