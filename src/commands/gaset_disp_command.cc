// The duplicate part-name display.
#include "commands/gaset_disp_command.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "commands/tally_session.h"
#include "engine/constants.h"
#include "engine/runtime/protocol.h"
#include "engine/text_format.h"
#include "host/engine_focus.h"
#include "host/plane_geometry.h"
#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// The state in which the marks are shown, until the end button or Esc.
constexpr std::int16_t kWaitStep = 1;
// Compared with the event code of the input, not with a control.
constexpr int kEndButton = 1;

// The mark preview; made on the first start and kept for later ones.
std::shared_ptr<engine::EngineRubberBand>& CheckRubber() {
  static std::shared_ptr<engine::EngineRubberBand> rubber;
  return rubber;
}

// Tests the 64-bit value before narrowing, so the result can index PlateTable directly. Negative
// numbers, numbers from PlateCount up and non-numbers give nothing.
std::optional<std::int32_t> PlateIndex(const std::string& text, const TallyResult& tally) {
  const std::optional<std::int64_t> v = platform::ParseInt(text);
  if (!v || *v < 0 || *v >= tally.PlateCount()) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

// Joins the centroids of two plates with a band of five parallel lines, and puts the mark text
// inside a circle at the midpoint. DrawTemp is used throughout and nothing is committed, so the
// marks do not become elements of the drawing.
void DrawMark(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
              const engine::EngineAttributes& red, const engine::EngineAttributes& cyan,
              const PlateRecord& a, const PlateRecord& b) {
  const double x0 = a.CentroidX, y0 = a.CentroidY, x1 = b.CentroidX, y1 = b.CentroidY;
  const double angle = LineAngle(x0, y0, x1, y1);
  // Unit vectors at right angles to the joining line, one to each side. For plates at (0, 0) and
  // (100, 0) the angle is 0, l is (0, 1) and r is (0, -1), so the lines run at heights 0, plus or
  // minus one spacing, and plus or minus two.
  const double lx = std::cos(angle + engine::kPi / 2), ly = std::sin(angle + engine::kPi / 2);
  const double rx = std::cos(angle - engine::kPi / 2), ry = std::sin(angle - engine::kPi / 2);
  const double offsets[][2] = {{0, 0},
                               {kMarkLineSpacing * lx, kMarkLineSpacing * ly},
                               {kMarkLineSpacing * rx, kMarkLineSpacing * ry},
                               {2 * kMarkLineSpacing * lx, 2 * kMarkLineSpacing * ly},
                               {2 * kMarkLineSpacing * rx, 2 * kMarkLineSpacing * ry}};
  for (const auto& o : offsets) {
    engine::EngineElement line;
    // Both ends get the same offset, which keeps the five lines parallel and equally long.
    line.Define(x0 + o[0], y0 + o[1], x1 + o[0], y1 + o[1]);
    doc.DrawTemp(env, red, line);
  }
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  engine::EngineTextAttributes t;
  t.SetX(mx);
  t.SetY(my);
  t.SetText(kDuplicateMarkText);
  t.SetLength(static_cast<int>(platform::Len(kDuplicateMarkText)));
  t.SetFormat(engine::MakeTextFormat(1, 1, 0, 0, 0, 0));
  t.SetHeight(10.0);
  t.SetWidth(0.8);
  t.SetSpacing(1.0);
  t.SetAngle(0);
  t.SetSlant(0);
  engine::EngineElement text;
  text.Define(t, kDuplicateMarkText, 1);
  doc.DrawTemp(env, cyan, text);
  engine::EngineElement circle;
  // A sweep of two pi from angle 0 makes the arc a full circle.
  circle.Define(mx, my, kMarkCircleRadius, 0, 2 * engine::kPi);
  doc.DrawTemp(env, cyan, circle);
}

}  // namespace

void DrawDuplicateMarks(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                        std::string_view groups, const TallyResult& tally) {
  const int layer = doc.CurrentLayer();
  // Made once per drawing of the marks and shared by all pairs: colour 2 for the lines, colour 7
  // for text and circle.
  const engine::EngineAttributes red = engine::MakeAttributes(layer, 2, 1, 0, 0);
  const engine::EngineAttributes cyan = engine::MakeAttributes(layer, 7, 1, 0, 0);
  for (const std::string& group : platform::Split(groups, "$")) {
    const std::vector<std::string> items = platform::Split(group, ",");
    // Joins neighbours in the list, not each plate with each other: "3,7,9" gives the pairs 3-7
    // and 7-9. Starting at 1 keeps k - 1 valid, and a group with a single plate gets no mark.
    for (std::size_t k = 1; k < items.size(); ++k) {
      const std::optional<std::int32_t> a = PlateIndex(items[k - 1], tally);
      const std::optional<std::int32_t> b = PlateIndex(items[k], tally);
      // An unusable piece drops both pairs it belongs to, so "3,x,9" draws nothing; 3 and 9 are
      // not joined across it.
      if (!a || !b) continue;
      DrawMark(doc, env, red, cyan, tally.PlateTable[static_cast<std::size_t>(*a)],
               tally.PlateTable[static_cast<std::size_t>(*b)]);
    }
  }
}

// Start arms the rubber band that draws the marks, then the waiting step listens for two events.
// The end button leaves a request for the panel, while Esc leaves the request code untouched.
void cmdGasetDisp_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                       std::int16_t& state, const engine::EngineInput& input) {
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    engine::EngineDocument* doc = engine.ActiveDocument();
    if (doc == nullptr) {
      state = kStateFinish;
      return;
    }
    engine.CancelInput();
    // The marks join plates of the run's tally, which belong to the drawing tallied.
    if (TalliedRun() == nullptr || engine.ActiveDocument() != doc) {
      state = kStateFinish;
      return;
    }
    engine.SetPrompt(kDuplicateViewPrompt);
    engine.SetInputMode(engine::kModePointOrPick, input.Document(), engine::kFilterAnyElement, 1);
    std::shared_ptr<engine::EngineRubberBand>& rubber = CheckRubber();
    if (!rubber) {
      rubber = std::make_shared<engine::EngineRubberBand>();
      // The marks stay where the plates are; the pointer changes nothing.
      rubber->OnUpdate(
          [](engine::EngineDocument*, double, double, double, bool& accept) { accept = true; });
      // Captures nothing: groups and tally are read each time the marks are drawn. That is why the
      // rubber band made on the first start also fits later runs.
      rubber->OnDraw([](engine::EngineDocument* d, engine::EngineDrawEnv& env) {
        if (d != nullptr) {
          DrawDuplicateMarks(*d, env, PanelRequest().DuplicateNameGroups, SessionTally());
        }
      });
    }
    engine.StartRubberBand(doc, 1, rubber);
    FocusEngineWindow(&engine);
    state = kWaitStep;
    return;
  }
  const std::int16_t code = input.EventCode();
  // Any event other than this one and the cancel below falls through, and the marks stay on view.
  if (code == kEndButton) {
    engine.CancelInput();
    FocusEngineWindow(&engine);
    state = kStateFinish;
    // The request code is how the command passes control on: finishing alone would not ask for the
    // parts list.
    PanelRequest().RequestCode = std::string(kRequestPartsList);
  } else if (code == kEventCancel) {
    // Esc leaves the run: no request, no output until the next tally.
    engine.CancelInput();
    state = kStateFinish;
  }
}

}  // namespace zelvart
