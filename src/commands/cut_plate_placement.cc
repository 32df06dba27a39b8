// The cut-plate placement after a layout-8 order sheet.
#include "commands/cut_plate_placement.h"

#include <memory>
#include <optional>

#include "commands/tally_session.h"
#include "engine/runtime/protocol.h"
#include "engine/text_format.h"
#include "host/drawing_layers.h"
#include "host/drawing_wrappers.h"
#include "host/engine_focus.h"
#include "host/globals.h"
#include "host/plane_geometry.h"
#include "host/text_alignment.h"
#include "output/plate_dxf_export.h"
#include "panel/panel_request.h"
#include "panel/progress_window.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

using engine::kEventCancel;
using engine::kEventPick;
using engine::kEventPoint;
using engine::kStateFinish;
using engine::kStateRelease;
using engine::kStateStart;

// The state between arming the rubber band and the click or Esc that ends the command.
constexpr std::int16_t kWaitStep = 1;
constexpr double kPi = 3.14159265358979323846;

// The range is tested on the 64-bit value, before narrowing, so a huge number cannot wrap into a
// valid index. With 5 plates "4" passes, while "5", "-1" and non-numbers give nothing.
std::optional<std::int32_t> PlateIndex(const std::string& text, const TallyResult& tally) {
  const std::optional<std::int64_t> v = platform::ParseInt(platform::Trim(text));
  if (!v || *v < 0 || *v >= tally.PlateCount()) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

// A line or arc of the drawing moved by (dx, dy); nothing for other kinds.
std::optional<engine::EngineElement> Moved(const engine::EngineElement& e, double dx, double dy) {
  // Only the position shifts; radius and angles are carried over unchanged. The same function
  // serves the way into block coordinates and the way from there to the cursor.
  engine::EngineElement out;
  if (e.Kind() == engine::kKindLine) {
    out.Define(e.StartX() + dx, e.StartY() + dy, e.EndX() + dx, e.EndY() + dy);
  } else if (e.Kind() == engine::kKindArc) {
    out.Define(e.X() + dx, e.Y() + dy, e.Radius(), e.StartAngle(), e.SweepAngle());
  } else {
    return std::nullopt;
  }
  return out;
}

// The element of `item` with its corner at (x, y); row labels laid out from their row.
engine::EngineElement Placed(const CutPlateItem& item, double x, double y) {
  engine::EngineElement out;
  const engine::EngineElement& e = item.element;
  switch (item.kind) {
    case CutPlateItem::Kind::kLine:
    case CutPlateItem::Kind::kArc:
      // Dereferenced without a test, which relies on BuildCutPlateBlock: it creates kLine and kArc
      // items only from elements that Moved accepted. A new item kind must not share this case
      // unless that holds for it too.
      out = *Moved(e, x, y);
      break;
    case CutPlateItem::Kind::kText: {
      engine::EngineTextAttributes t = e.TextAttributes();
      t.SetX(t.X() + x);
      t.SetY(t.Y() + y);
      out.Define(t, e.TextString(), 1);
      break;
    }
    case CutPlateItem::Kind::kRowLabel: {
      // With h = 50, row_top = -900 and the block at (0, 0), the label's point is (-50, -850) and
      // its height 150. The 2, 0 in the format is the same alignment PlaceCutPlates gives to
      // labels, so preview and drawn text agree.
      const double h = item.label_height;
      engine::EngineTextAttributes t;
      t.SetX(x - h);
      t.SetY(item.row_top + y + h);
      t.SetText(item.label);
      t.SetLength(static_cast<int>(platform::Len(item.label)));
      t.SetFormat(engine::MakeTextFormat(2, 0, 0, 0, 0, 0));
      t.SetHeight(3 * h);
      t.SetWidth(0.8);
      t.SetSpacing(1.0);
      t.SetAngle(0);
      t.SetSlant(0);
      out.Define(t, item.label, 1);
      break;
    }
  }
  return out;
}

// The block of the running command; the rubber band made on the first start and kept.
CutPlateBlock& RunningBlock() {
  // The preview handlers hold a reference to this object. A new run assigns into it, so its
  // address stays the same and the rubber band connected on the first start shows the new
  // contents.
  static CutPlateBlock block;
  return block;
}
std::shared_ptr<engine::EngineRubberBand>& CutPlateRubber() {
  static std::shared_ptr<engine::EngineRubberBand> rubber;
  return rubber;
}
}  // namespace

CutPlateBlock BuildCutPlateBlock(const engine::EngineDocument& doc, std::string_view page_lists,
                                 const TallyResult& tally) {
  // Two passes: the first turns the lists into valid indices and counts an upper bound of items,
  // the second lays the plates out. An index that is refused here takes no room in its row.
  std::vector<std::vector<std::int32_t>> pages;
  std::size_t most = 0;  // items at the most: room made once, not grown item by item
  for (const std::string& page : platform::Split(page_lists, "$")) {
    std::vector<std::int32_t>& plates = pages.emplace_back();
    for (const std::string& piece : platform::Split(page, ",")) {
      if (const std::optional<std::int32_t> p = PlateIndex(piece, tally)) {
        plates.push_back(*p);
        const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(*p)];
        most += static_cast<std::size_t>(r.ElementCount()) + r.ContainedElementIds.size();
      }
    }
    ++most;  // its label
  }
  CutPlateBlock block;
  block.items.reserve(most);
  const double scale = DrawingScale(doc);
  // Runs on across the rows and is not reset, so a label's height depends on the texts copied in
  // all rows before it and in the first plate of its own.
  double tallest = 0;
  double row_top = 0;
  std::optional<std::string> last_label;
  for (const std::vector<std::int32_t>& plates : pages) {
    double x = 0;
    double row_height = 0;
    bool first = true;
    for (const std::int32_t p : plates) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(p)];
      // Brings the plate's top-left corner (MinX, MaxY) to (x, row_top). For MinX = 300 and MaxY =
      // 900 at the block's origin the shift is (-300, -900).
      const double dx = x - r.MinX;
      const double dy = row_top - r.MaxY;
      if (r.MaxY - r.MinY > row_height) row_height = r.MaxY - r.MinY;
      for (const engine::EngineElement& e : r.Elements.Items()) {
        if (auto moved = Moved(e, dx, dy)) {
          const auto kind =
              e.Kind() == engine::kKindLine ? CutPlateItem::Kind::kLine : CutPlateItem::Kind::kArc;
          // The plate's own outline takes the plate's colour and line type 1, while the elements
          // contained in it, below, keep their own.
          block.items.push_back({kind, *moved, r.Colour, 1, 0, 0, {}, 0, 0});
        }
      }
      for (const std::int32_t id : r.ContainedElementIds) {
        const engine::EngineElement* e = doc.PeekElement(id);
        const auto attrs = doc.GetAttributes(id);
        if (e == nullptr || !attrs) continue;  // gone from the drawing since the tally
        if (e->Kind() == engine::kKindText) {
          int h = 0, v = 0;
          // Fills h and v and returns the code of the text's vertex they belong to. That vertex,
          // shifted, becomes the text's point, and the same h and v go into the format and the
          // item, because PlaceCutPlates hands them to DrawText. Changing one without the others
          // would shift the drawn text against the preview.
          const int code = TextAlignCode(doc, id, h, v);
          engine::EngineTextAttributes t = e->TextAttributes();
          if (t.Height() > tallest) tallest = t.Height();
          const engine::EngineElement corner = e->Vertex(code);
          t.SetX(corner.X() + dx);
          t.SetY(corner.Y() + dy);
          t.SetFormat(engine::MakeTextFormat(h, v, 0, 0, 0, 0));
          engine::EngineElement text;
          text.Define(t, e->TextString(), 1);
          block.items.push_back(
              {CutPlateItem::Kind::kText, text, attrs->Colour(), 1, h, v, {}, 0, 0});
        } else if (auto moved = Moved(*e, dx, dy)) {
          const auto kind =
              e->Kind() == engine::kKindLine ? CutPlateItem::Kind::kLine : CutPlateItem::Kind::kArc;
          block.items.push_back({kind, *moved, attrs->Colour(), attrs->LineType(), 0, 0, {}, 0, 0});
        }
      }
      // Done after the first plate's texts were copied, so that they already count in `tallest`.
      // Later plates of the row are not compared, whatever their material.
      if (first) {
        const std::string label = r.Material + "  t=" + platform::FormatNumber(r.Thickness);
        // last_label starts without a value, which differs from any string, so the first row with
        // a plate gets a label. For rows A, A, B the labels stand at the first and the third.
        if (label != last_label) {
          // Before any text was copied the label takes the height of a plain label text.
          const double h = tallest > 0 ? tallest : 10 * scale;
          block.items.push_back({CutPlateItem::Kind::kRowLabel, {}, 8, 1, 2, 0, label, row_top, h});
        }
        last_label = label;
        first = false;
      }
      // A plate 500 wide at x = 0 puts the next one at 600.
      x += (r.MaxX - r.MinX) + kCutPlateGap;
    }
    // The tallest plate decides how far down the next row starts: 800 high gives -900 after the
    // first row. A page without valid plates still moves the row down by one gap.
    row_top -= row_height + kCutPlateGap;
  }
  return block;
}

void DrawCutPlatePreview(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                         const CutPlateBlock& block, double x, double y) {
  const int layer = doc.CurrentLayer();
  for (const CutPlateItem& item : block.items) {
    // The test is on the colour, not on the kind, so an item of any kind in colour 8 is previewed
    // in 1. PlaceCutPlates draws it in 8.
    const int colour = item.colour == 8 ? 1 : item.colour;
    const bool text =
        item.kind == CutPlateItem::Kind::kText || item.kind == CutPlateItem::Kind::kRowLabel;
    doc.DrawTemp(env, engine::MakeAttributes(layer, colour, text ? 1 : item.line_type, 0, 0),
                 Placed(item, x, y));
  }
}

void ConnectCutPlatePreview(engine::EngineRubberBand& rubber, const CutPlateBlock& block) {
  engine::EngineRubberBand* rb = &rubber;  // the handlers live inside the rubber band
  rubber.OnUpdate([rb](engine::EngineDocument*, double x, double y, double, bool& accept) {
    // The arguments of the rubber band carry the cursor position from Update to Draw; both
    // handlers must use the same two names.
    rb->Args().SetItem("p0x", x);
    rb->Args().SetItem("p0y", y);
    accept = true;
  });
  // The block is captured by reference and read at draw time, which is what lets a refilled block
  // appear without connecting the handlers again.
  rubber.OnDraw([rb, &block](engine::EngineDocument* d, engine::EngineDrawEnv& env) {
    if (d != nullptr) {
      DrawCutPlatePreview(*d, env, block, rb->Args().ItemDouble("p0x"),
                          rb->Args().ItemDouble("p0y"));
    }
  });
  rubber.SetTranslatesOnly(true);
}

// Repeats the geometry of the preview through Placed, so the block lands where it was shown.
// Without an engine or an open drawing it does nothing.
void PlaceCutPlates(const CutPlateBlock& block, double x, double y) {
  engine::EngineApp* engine = Globals().EngineRoot;
  engine::EngineDocument* doc = engine ? engine->ActiveDocument() : nullptr;
  if (doc == nullptr) return;
  const double scale = DrawingScale(*doc);
  for (const CutPlateItem& item : block.items) {
    const engine::EngineElement e = Placed(item, x, y);
    switch (item.kind) {
      case CutPlateItem::Kind::kLine:
        DrawLine(e.StartX(), e.StartY(), e.EndX(), e.EndY(), item.line_type, item.colour);
        break;
      case CutPlateItem::Kind::kArc:
        DrawArc(e.X(), e.Y(), e.Radius(), e.StartAngle(), e.SweepAngle(), item.line_type,
                item.colour);
        break;
      case CutPlateItem::Kind::kText:
      case CutPlateItem::Kind::kRowLabel: {
        const engine::EngineTextAttributes& t = e.TextAttributes();
        std::string text = e.TextString();
        const bool label = item.kind == CutPlateItem::Kind::kRowLabel;
        // The wrapper takes degrees, and the height without the scale, which is passed separately:
        // a height of 35 at scale 10 goes in as 3.5.
        DrawText(t.X(), t.Y(), t.Angle() * 180 / kPi, text, t.Height() / scale, t.Width(),
                 label ? 2 : item.h_align, label ? 0 : item.v_align, item.colour, scale);
        break;
      }
    }
  }
  // One commit after the loop makes the whole block a single undo step.
  doc->CommitEdit(0, nullptr);
}

// Start prepares the block and hands it to the rubber band; the waiting step then takes one event
// that ends the command. The run is looked up in both steps, since it may no longer be placeable
// by the time the user clicks.
void cmdGasetSakuzu_Proc(engine::EngineApp& engine, engine::EngineCommand& /*command*/,
                         std::int16_t& state, const engine::EngineInput& input) {
  if (state == kStateRelease) return;
  if (state == kStateStart) {
    engine::EngineDocument* doc = engine.ActiveDocument();
    if (doc == nullptr) {
      state = kStateFinish;
      return;
    }
    engine.CancelInput();
    // The plates are those the run's sheet lists, while that sheet is in this drawing; a run
    // whose placement was left takes it up again.
    const RunRecord* run = CutPlateRun();
    // The active drawing is compared again after CancelInput and the lookup of the run. The block
    // must not be built from one drawing and placed in another.
    if (run == nullptr || engine.ActiveDocument() != doc) {
      state = kStateFinish;
      PanelRequest().RequestCode = std::string(kRequestIdle);
      return;
    }
    // A copy, because the progress window lets events run, and the run record need not outlive
    // them.
    const std::string lists = run->cut_plates->page_plate_lists;
    if (ui::App* forms = Globals().Forms) {
      GuidMsgProgress progress(*forms);
      // Only the opening of the window is guarded. Leaving through the catch destroys `progress`,
      // and RunningBlock keeps what it held before.
      try {
        progress.Open(" 切り板の作図準備中", "□□□□□□□□", "処理中です! しばらくお待ちください !");
      } catch (const RunStopped&) {
        // Stopped before anything was prepared: no placement.
        state = kStateFinish;
        PanelRequest().RequestCode = std::string(kRequestIdle);
        return;
      }
      RunningBlock() = BuildCutPlateBlock(*doc, lists, SessionTally());
      // Closed before the message box, so that the box does not appear beside a window still
      // saying that work is going on.
      progress.Close();
      forms->MsgBox(kCutPlateReadyMessage, ui::Buttons::kOk, "確認");
    } else {
      // Without a forms application the block is built all the same, just without progress window
      // and message.
      RunningBlock() = BuildCutPlateBlock(*doc, lists, SessionTally());
    }
    engine.SetPrompt(kCutPlatePrompt);
    engine.SetInputMode(engine::kModePointOrPick, input.Document(), engine::kFilterAnyElement, 1);
    std::shared_ptr<engine::EngineRubberBand>& rubber = CutPlateRubber();
    // Connected once. Later starts reuse the handlers, which see the block filled above.
    if (!rubber) {
      rubber = std::make_shared<engine::EngineRubberBand>();
      ConnectCutPlatePreview(*rubber, RunningBlock());
    }
    engine.StartRubberBand(doc, 1, rubber);
    FocusEngineWindow(&engine);
    state = kWaitStep;
    return;
  }
  const std::int16_t code = input.EventCode();
  // Other events leave the state alone, so the block keeps following the cursor.
  if (code != kEventPoint && code != kEventPick && code != kEventCancel) return;
  engine.CancelInput();
  // Only a point or a pick places the block, and only while the sheet is still there; Esc
  // leaves the drawing as it was.
  if (code != kEventCancel) {
    if (const RunRecord* run = PlaceableCutPlateRun()) {
      // DXF出力 and its folder as the panel holds them now, typed at the prompt included.
      const std::optional<PlateDxfSettings> dxf = CutPlateExportNow(*run);
      PlaceCutPlates(RunningBlock(), input.PickedPoint().X(), input.PickedPoint().Y());
      // DXF出力: one file per plate of the tally for the cutting machines.
      engine::EngineDocument* doc = engine.ActiveDocument();
      // Runs after the placement and only when settings were returned. The files come from the
      // session's tally, not from the elements just placed.
      if (doc != nullptr && dxf) ExportPlatesAsDxf(*doc, SessionTally(), *dxf);
    } else if (ui::App* forms = Globals().Forms) {
      forms->MsgBox(kNoLiveRunMessage, ui::Buttons::kOk, "警告");
    }
  }
  FocusEngineWindow(&engine);
  state = kStateFinish;
  PanelRequest().RequestCode = std::string(kRequestIdle);
}

}  // namespace zelvart
