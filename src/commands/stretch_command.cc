// The stretch command and its preview.
#include "commands/stretch_command.h"

#include <cmath>
#include <string>

#include "commands/class_user_cad.h"
#include "commands/edit_modes.h"
#include "engine/constants.h"
#include "engine/construct.h"
#include "engine/geom.h"
#include "engine/runtime/protocol.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::EngineElement;
using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kHugeValue;
using engine::kPi;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;
using engine::kTolerance;

// Runs the stretch as a state machine: the start state arms the element pick, step 1 settles which
// element and which of its ends moves, and step 2 turns a point, a pick or a typed distance into a
// curve parameter and replaces the element. What step 1 settles reaches step 2 through the
// command's argument list and the preview through the rubber band's own arguments. Preview and
// final edit both take their shape from StretchedElement, so they follow the same rules. After an
// end is placed the state returns to start, ready for another element.
constexpr std::int16_t kElementStep = 1;
constexpr std::int16_t kEndStep = 2;
// The button MD2 and the field D3 named in ArmEnd's prompt texts come back as event codes 2 and 3,
// so these values and those texts must change together.
constexpr std::int16_t kArcModeButton = 2;
constexpr std::int16_t kValueField = 3;

std::shared_ptr<engine::EngineRubberBand>& StretchRubber();

// The sweep from the fixed point f to the new end u (both relative to the centre), turning in
// the sense `sense`; a full turn when they meet.
void SweepFrom(double fx, double fy, double ux, double uy, double sense, double& start,
               double& sweep) {
  // Points that meet would measure as a sweep of about 0 and leave no arc, so they are taken as
  // one whole turn from angle 0, whatever the sense.
  if (std::abs(fx - ux) + std::abs(fy - uy) < kTolerance) {
    start = 0.0;
    sweep = 2 * kPi;
    return;
  }
  start = engine::AngleBetween(1, 0, fx, fy);
  sweep = engine::AngleBetween(fx, fy, ux, uy);
  // The measured angle takes the short way round; when its sign disagrees with the wanted sense,
  // the long way is used instead. For example -90 degrees with sense +1 becomes (360 - 90) * 1 =
  // 270 degrees.
  if (sweep * sense < 0) sweep = (2 * kPi - std::abs(sweep)) * sense;
}

void ArmElement(engine::EngineApp& engine) {
  engine.SetPrompt("伸縮要素を指示");
  engine.SetInputMode(engine::kModeElementPick, nullptr, engine::kFilterKinds2To5, 1);
  FocusEngineWindow(&engine);
}

// Builds the prompt anew at each call, because the MD2 button changes the arc mode and a typed
// distance changes StretchValue between calls. The state is left alone, so callers can use it
// simply to ask again.
void ArmEnd(engine::EngineApp& engine, engine::EngineDocument* doc, int kind) {
  const std::string value = PanelRequest().StretchValue;
  std::string prompt;
  if (kind == engine::kKindArc && SharedEditModes().CommandMode == 0) {
    prompt = "{MD2 ` 円:角度 `}  伸縮位置を指示\r\n伸縮の角度 {F10/125 D3 `ang = `" + value + "}";
  } else {
    prompt =
        kind == engine::kKindArc ? "{MD2 ` 円:長さ `}  伸縮位置を指示\r\n" : "伸縮位置を指示\r\n";
    prompt += "伸縮の長さ {F10/125 D3 `L = `" + value + "}";
  }
  engine.SetPrompt(prompt);
  engine.SetInputMode(engine::kModePickOrPoint, doc, engine::kFilterKinds1To5, 1);
}

void RefuseShortening() {
  if (ui::App* forms = Globals().Forms) {
    forms->MsgBox(kShorteningRefusal, ui::Buttons::kOk, "警告");
  }
}

// Ends the command and renews the view (marker, picked element's style, preview).
void Finish(engine::EngineApp& engine, engine::EngineDocument* doc, std::int16_t& state) {
  engine.CancelInput();
  if (doc != nullptr) {
    doc->RefreshView(0, nullptr, 1, 0, 0, 0);
    doc->Redraw();
  }
  state = kStateFinish;
}

void PickElement(engine::EngineApp& engine, engine::EngineArgList& args,
                 const engine::EngineInput& input, std::int16_t& state) {
  const int kind = input.PickedKind();
  engine::EngineDocument* doc = input.Document();
  EngineElement copy;
  // The null test has to stand before Define, which dereferences the drawing. On another event,
  // another kind or a failed copy the pick is armed again and the step stays the same.
  if (input.EventCode() != kEventPick || kind < engine::kKindLine || kind > engine::kKindSpline ||
      doc == nullptr || !copy.Define(*doc, input.PickedId())) {
    ArmElement(engine);
    return;
  }
  // A closed element has no free end to move, so the command goes back to its start state before
  // anything is stored or shown.
  if (copy.IsClosed()) {
    state = kStateStart;
    return;
  }
  engine.CancelInput();
  const double px = input.PickedElement().X();
  const double py = input.PickedElement().Y();
  args.SetItem(0, input.PickedId());
  args.SetItem(2, std::int32_t{kind});
  args.SetItem(3, px);
  args.SetItem(4, py);
  EngineElement foot = engine.ConstructFrom2(engine.MakeElement(px, py), copy, 0);
  double t = 0.0;
  if (foot.Normalized()) {
    // The parameter of the pick along the element decides which end moves; kHugeValue means that
    // none was found and counts as the start.
    t = engine.MeasureBetween(engine.MakeElement(px, py), copy, false);
    if (t == kHugeValue) t = 0.0;
  } else {
    // No foot on the element (a pick at or past an arc's end): the end nearer to the pick.
    const engine::Vec2 start = copy.StartPoint();
    const engine::Vec2 end = copy.EndPoint();
    t = std::hypot(px - start.x, py - start.y) <= std::hypot(px - end.x, py - end.y) ? 0.0 : 1.0;
    foot = copy.PointAt(t);
  }
  // From the middle on, the end moves (item 1 is 1), otherwise the start (0), and the marker's
  // direction is reversed to match. A pick at t = 0.7 gives sense -1 and moving end 1; exactly 0.5
  // also moves the end.
  const double sense = t >= 0.5 ? -1.0 : 1.0;
  const EngineElement d = copy.DirectionAt(t);
  double dx = d.X() * sense;
  double dy = d.Y() * sense;
  args.SetItem(1, std::int32_t{t >= 0.5 ? 1 : 0});
  const double n = engine.MeasureAt(dx, dy, 0.0);
  // Scales the direction to length 1; a zero direction is replaced by the x axis, which also
  // avoids a division by zero.
  if (n != 0) {
    dx /= n;
    dy /= n;
  } else {
    dx = 1.0;
    dy = 0.0;
  }
  args.SetItem(5, dx);
  args.SetItem(6, dy);
  engine::EngineMarker marker;
  marker.SetValue1(foot.X());
  marker.SetValue2(foot.Y());
  if (std::abs(dx) < kTolerance && std::abs(dy) < kTolerance) {
    doc->ShowMarker(1004, marker);
  } else {
    marker.SetValue3(ClassUserCAD::atan2(dy, dx));
    doc->ShowMarker(1007, marker);
  }
  std::shared_ptr<engine::EngineRubberBand>& rubber = StretchRubber();
  // The preview's draw handler reads the element id and the moving end from these arguments, so
  // they are set before the rubber band starts; otherwise it would draw with the values of an
  // earlier pick.
  rubber->Args().SetItem("hEnty", input.PickedId());
  rubber->Args().SetItem("wingF", args.ItemInt(1));
  engine.StartRubberBand(doc, 1, rubber);
  doc->ShowElement(input.PickedId(), 0);
  ArmEnd(engine, doc, kind);
  state = kEndStep;
}

void PlaceEnd(engine::EngineApp& engine, engine::EngineArgList& args,
              const engine::EngineInput& input, std::int16_t& state) {
  engine::EngineDocument* doc = engine.ActiveDocument();
  const int kind = args.ItemInt(2);
  const std::int16_t code = input.EventCode();
  // The mode switch is handled before the placing events and keeps step 2 active. For kinds other
  // than an arc the mode stays as it is and only the prompt is armed again.
  if (code == kArcModeButton) {
    if (kind == engine::kKindArc) {
      SharedEditModes().CommandMode = SharedEditModes().CommandMode == 1 ? 0 : 1;
    }
    ArmEnd(engine, doc, kind);
    return;
  }
  const bool by_value = code == kValueField;
  const bool by_position =
      code == kEventPoint || (code == kEventPick && input.PickedKind() >= engine::kKindPoint &&
                              input.PickedKind() <= engine::kKindSpline);
  if (!by_value && !by_position) {
    ArmEnd(engine, doc, kind);
    return;
  }
  // Stored before the value is tested, so a refused distance is still offered as the field's next
  // initial value.
  if (by_value) PanelRequest().StretchValue = platform::FormatNumber(input.PickedValue());
  const std::int32_t id = args.ItemInt(0);
  const int moving_end = args.ItemInt(1);
  EngineElement copy;
  // kHugeValue stands for "no new end": if the drawing or the element is gone, or nothing can be
  // measured, t keeps it and the element is left unchanged.
  double t = kHugeValue;
  if (doc != nullptr && copy.Define(*doc, id)) {
    if (by_value) {
      double length = input.PickedValue();
      if (kind == engine::kKindArc && SharedEditModes().CommandMode == 0) {
        // Turns the typed angle in degrees into a length along the arc, so the rest handles one
        // unit. Radius 10 and 90 degrees give 2 * pi * 10 * 0.25, about 15.71.
        length = copy.Radius() * 2 * kPi * (length / 360.0);
      }
      if (length < 0 && -length >= copy.Length() - kTolerance) {
        // A shortening that reaches the fixed end would turn the element inside out (or leave
        // nothing of it): the element stays as it is and the command starts over.
        RefuseShortening();
        engine.CancelInput();
        doc->RefreshView(0, nullptr, 1, 0, 0, 0);
        doc->Redraw();
        state = kStateStart;
        return;
      }
      // Measures outward from the moving end: backwards from parameter 0 or forwards from
      // parameter 1. A positive distance therefore lengthens at either end and a negative one
      // shortens.
      t = moving_end == 0 ? copy.ParameterOf(0.0, -1, length) : copy.ParameterOf(1.0, 1, length);
    } else {
      EngineElement target =
          engine.ConstructFrom3(engine::InputPointElement(input), copy, input.SnapElement(), 0);
      // When the construction with the snapped element gives no usable point, the input point
      // itself is the target.
      if (!target.Normalized()) target.Assign(engine::InputPointElement(input));
      t = engine.MeasureBetween(target, copy, true);
    }
  }
  const std::optional<EngineElement> stretched =
      t != kHugeValue ? StretchedElement(copy, moving_end, t) : std::nullopt;
  // Tested before CancelInput and before the drawing is touched, so a refusal leaves step 2 and
  // its preview running.
  if (stretched && !KeepsCoordinateRange(copy, *stretched)) {
    // The readers would skip the element: the end is asked for again, the preview still runs.
    RefuseOutsideRange("伸縮後の要素");
    ArmEnd(engine, doc, kind);
    return;
  }
  engine.CancelInput();
  // The edit is committed only when the replacement reports success; the view is renewed below in
  // either case.
  if (stretched && stretched->ReplaceIn(*doc, id, true) != 0) doc->CommitEdit(0, nullptr);
  if (doc != nullptr) {
    doc->RefreshView(0, nullptr, 1, 0, 0, 0);
    doc->Redraw();
  }
  state = kStateStart;
}

}  // namespace

double ClassUserCAD::atan2(double y, double x) { return x == 0 ? -kPi / 2 : std::atan(y / x); }

std::optional<EngineElement> StretchedElement(const EngineElement& e, int moving_end, double t) {
  EngineElement result;
  switch (e.Kind()) {
    case engine::kKindArc: {
      const engine::Vec2 p = e.Evaluate(t);
      const double cx = e.X();
      const double cy = e.Y();
      double sense = engine::NormalizeValue(e.SweepAngle());
      // The fixed point is the end opposite the moving one. When the start moves, the arc is
      // described from its old end, so the sense flips: an arc from 0 to 90 degrees whose start
      // goes to -30 becomes start 90, sweep -120.
      const engine::Vec2 f = e.Evaluate(moving_end == 1 ? 0.0 : 1.0);
      if (moving_end != 1) sense = -sense;
      double start = 0.0;
      double sweep = 0.0;
      SweepFrom(f.x - cx, f.y - cy, p.x - cx, p.y - cy, sense, start, sweep);
      if (!result.Define(cx, cy, e.Radius(), start, sweep)) return std::nullopt;
      return result;
    }
    case engine::kKindEllipse: {
      const engine::Vec2 p = e.Evaluate(t);
      const double cx = e.X();
      const double cy = e.Y();
      const double a = e.ShapeParam1();
      const double b = e.ShapeParam2();
      const double rot = e.ShapeParam3();
      const double dx = p.x - cx;
      const double dy = p.y - cy;
      if (std::abs(dx) + std::abs(dy) < kTolerance) return std::nullopt;
      // Turns the offset into the ellipse's own axes and stretches the second by a / b, which maps
      // the ellipse to a circle of radius a where angles are the ellipse's parameter angles. With
      // a = 10 and b = 5, the offset (0, 5) along the axes becomes (0, 10), 90 degrees.
      const double u = dx * std::cos(rot) + dy * std::sin(rot);
      const double v = (-dx * std::sin(rot) + dy * std::cos(rot)) * a / b;
      const double n = engine::MeasureAt(u, v, 0.0);
      if (n == 0) return std::nullopt;
      double sense = engine::NormalizeValue(e.SweepAngle());
      const double a0 = e.StartAngle();
      const double fixed = moving_end == 1 ? a0 : a0 + e.SweepAngle();
      if (moving_end != 1) sense = -sense;
      double start = 0.0;
      double sweep = 0.0;
      // Dividing by n puts the new end on the same circle of radius a as the fixed end, so the
      // test for meeting points compares like with like.
      SweepFrom(a * std::cos(fixed), a * std::sin(fixed), a * u / n, a * v / n, sense, start,
                sweep);
      if (!result.Define(cx, cy, a, b, rot, start, sweep)) return std::nullopt;
      return result;
    }
    case engine::kKindLine:
    case engine::kKindSpline: {
      const EngineElement before = e.PartBetween(0.0, t);
      const EngineElement after = e.PartBetween(t, 1.0);
      // Keeps the part between the new end and the fixed end: with t = 0.3, a moving start leaves
      // 0.3 to 1 and a moving end 0 to 0.3. The other part is used only when that one is empty.
      if (moving_end == 0) return after.Kind() != engine::kKindEmpty ? after : before;
      return before.Kind() != engine::kKindEmpty ? before : after;
    }
    default:
      return std::nullopt;
  }
}

std::shared_ptr<engine::EngineRubberBand>& TndkSinsyukuRubber() {
  static std::shared_ptr<engine::EngineRubberBand> rubber;
  return rubber;
}

namespace {

// The preview's rubber band, created and connected on first use.
std::shared_ptr<engine::EngineRubberBand>& StretchRubber() {
  std::shared_ptr<engine::EngineRubberBand>& rubber = TndkSinsyukuRubber();
  if (!rubber) {
    rubber = std::make_shared<engine::EngineRubberBand>();
    // The handlers hold a plain pointer because the rubber band owns them; a captured shared
    // pointer would make it own itself, and the reset on release would not free it.
    engine::EngineRubberBand* self = rubber.get();
    rubber->OnUpdate([self](engine::EngineDocument*, double x, double y, double, bool& accept) {
      TndkSinsyukuRubber_Update(*self, x, y, accept);
    });
    rubber->OnDraw([self](engine::EngineDocument* doc, engine::EngineDrawEnv& env) {
      TndkSinsyukuRubber_Draw(*self, doc, env);
    });
  }
  return rubber;
}

}  // namespace

void TndkSinsyukuRubber_Update(engine::EngineRubberBand& rubber, double x, double y, bool& accept) {
  rubber.Args().SetItem("Xm", x);
  rubber.Args().SetItem("Ym", y);
  accept = true;
}

void TndkSinsyukuRubber_Draw(engine::EngineRubberBand& rubber, engine::EngineDocument* doc,
                             engine::EngineDrawEnv& env) {
  if (doc == nullptr) return;
  const engine::EngineArgList& args = rubber.Args();
  // The element is looked up by id at each draw, so one that has left the drawing ends the preview
  // instead of leaving a dangling pointer.
  const engine::EngineElement* e = doc->PeekElement(args.ItemInt("hEnty"));
  if (e == nullptr) return;
  const engine::EngineAttributes attrs = engine::MakeAttributes(doc->CurrentLayer(), 2, 1, 0, 0);
  const double t =
      engine::MeasureBetween(engine::Vec2{args.ItemDouble("Xm"), args.ItemDouble("Ym")}, *e, true);
  if (t == kHugeValue) return;
  const std::optional<EngineElement> stretched = StretchedElement(*e, args.ItemInt("wingF"), t);
  if (stretched && stretched->Normalized()) doc->DrawTemp(env, attrs, *stretched, 0);
}

void cmdSINSYUKU_Begin(engine::EngineApp& engine) {
  SharedEditModes().CommandMode = 1;
  BeginEditCommand(engine, false);
}

void cmdSINSYUKU_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                      std::int16_t& state, const engine::EngineInput& input) {
  engine::EngineArgList& args = command.Args();
  // Release comes before the test for a drawing, so the rubber band is dropped even when no
  // drawing is open.
  if (state == kStateRelease) {
    TndkSinsyukuRubber().reset();
    return;
  }
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) {
    state = kStateFinish;
    return;
  }
  if (state == kStateStart) {
    StretchRubber();
    engine.CancelInput();
    doc->AllClearEntySign(0);
    ArmElement(engine);
    state = kElementStep;
    return;
  }
  if (state != kElementStep && state != kEndStep) return;
  const std::int16_t code = input.EventCode();
  if (code == kEventCancel || code == 0) {
    Finish(engine, doc, state);
    return;
  }
  if (state == kElementStep) {
    PickElement(engine, args, input, state);
  } else {
    PlaceEnd(engine, args, input, state);
  }
}

}  // namespace zelvart
