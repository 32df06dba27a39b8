// The page-block preview of the parts-list placement.
#include "commands/kukei_rubber.h"

#include <algorithm>
#include <utility>

#include "engine/text_format.h"
#include "host/drawing_layers.h"
#include "platform/text.h"

namespace zelvart {
namespace {

bool Contains(const std::string& text, const char* word) {
  return text.find(word) != std::string::npos;
}

engine::EngineElement Line(double x1, double y1, double x2, double y2) {
  engine::EngineElement el;
  el.Define(x1, y1, x2, y2);
  return el;
}

// The width 0.8 is a factor of the height, not a length, so a text given a smaller height gets
// narrower in proportion.
engine::EngineElement Text(double x, double y, const std::string& text, int format, double height) {
  engine::EngineTextAttributes t;
  t.SetX(x);
  t.SetY(y);
  t.SetText(text);
  t.SetLength(static_cast<int>(platform::Len(text)));
  t.SetFormat(format);
  t.SetHeight(height);
  t.SetWidth(0.8);
  t.SetSpacing(1.0);
  t.SetAngle(0);
  t.SetSlant(0);
  engine::EngineElement el;
  el.Define(t, text, 1);
  return el;
}

}  // namespace

// The scale is taken first because every sheet size below is multiplied by it. The pieces built
// here are of two kinds: the outline is stored relative to p0 and is moved when drawn, while the
// plate items hold final drawing coordinates.
PageBlockPreview::PageBlockPreview(const engine::EngineDocument& doc,
                                   const engine::EngineArgList& sizes, std::string page_direction,
                                   int outline_colour, const TallyResult& tally)
    : s_(DrawingScale(doc)) {
  const int layer = doc.CurrentLayer();
  line_attrs_ = engine::MakeAttributes(layer, kPreviewLineColour, 1, 0, 0);
  text_attrs_ = engine::MakeAttributes(layer, kPreviewTextColour, 1, 0, 0);
  centred_format_ = engine::MakeTextFormat(1, 1, 0, 0, 0, 0);

  width_ = sizes.ItemDouble("haba") * s_;
  height_ = sizes.ItemDouble("takasa") * s_;
  // Downwards the cursor marks the lower left corner of the first page.
  if (Contains(page_direction, "下")) below_ = height_ - sizes.ItemDouble("takasa2") * s_;
  const double w = width_, h = height_;
  // Four sides come first, then the two diagonals at index 4 and 5. Draw counts on this order to
  // place its text, so page boundaries may only be appended behind them.
  outline_ = {{0, 0, w, 0}, {w, 0, w, h}, {w, h, 0, h}, {0, h, 0, 0}, {0, 0, w, h}, {w, 0, 0, h}};
  const std::int32_t pages = sizes.ItemInt("page");
  const bool stacked = Contains(page_direction, "上") || Contains(page_direction, "下");
  // Three pages give boundaries at 1/3 and 2/3 of the block, horizontal when the pages are stacked
  // and vertical otherwise. With a page count of 0 or 1 the loop does not run, so the division
  // never meets a zero.
  for (std::int32_t k = 1; k < pages; ++k) {
    const double f = static_cast<double>(k) / static_cast<double>(pages);
    outline_.push_back(stacked ? Segment{0, h * f, w, h * f} : Segment{w * f, 0, w * f, h});
  }

  const int standing_format = engine::MakeTextFormat(1, 0, 0, 0, 0, 0);
  const double chars = static_cast<double>(platform::Len(kRecognisedText)) + 1;
  for (const PlateRecord& p : tally.PlateTable) {
    if (p.ParentIndex >= 0 || p.Colour != outline_colour || p.PartName.empty()) continue;
    // The box keeps a margin of one scaled unit round the plate. The text is placed two units
    // above the plate's top, which is one unit above the box.
    const double x0 = p.MinX - s_, y0 = p.MinY - s_, x1 = p.MaxX + s_, y1 = p.MaxY + s_;
    plate_items_.push_back({text_attrs_, Line(x0, y0, x1, y0)});
    plate_items_.push_back({text_attrs_, Line(x1, y0, x1, y1)});
    plate_items_.push_back({text_attrs_, Line(x1, y1, x0, y1)});
    plate_items_.push_back({text_attrs_, Line(x0, y1, x0, y0)});
    // The text must fit the box in both directions. With chars at 7, a box 70 wide and 8 high
    // gives min(10, 8) = 8.
    const double height = std::min((x1 - x0) / chars, y1 - y0);
    plate_items_.push_back({text_attrs_, Text((x0 + x1) / 2, p.MaxY + 2 * s_, kRecognisedText,
                                              standing_format, height)});
    // Counts plates, not graphics: each plate adds five items to plate_items_.
    ++plate_boxes_;
  }
}

void PageBlockPreview::Update(double x, double y, engine::EngineArgList& args) const {
  // below_ is 0 except for the direction 下. There a block 2000 high with a first page of 500 gives
  // 1500, so p0 lies 1500 under the cursor and the top page starts at it.
  const double bottom = y - below_;
  args.SetItem("p0x", x);
  args.SetItem("p0y", bottom);
  args.SetItem("p1x", x + width_);
  args.SetItem("p1y", bottom);
  args.SetItem("p2x", x + width_);
  args.SetItem("p2y", bottom + height_);
  args.SetItem("p3x", x);
  args.SetItem("p3y", bottom + height_);
}

void PageBlockPreview::Draw(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                            const engine::EngineArgList& args) const {
  // Only p0 is read back from the list; the extent comes from the members that Update used for the
  // other corners.
  const double x = args.ItemDouble("p0x"), y = args.ItemDouble("p0y");
  for (std::size_t i = 0; i < outline_.size(); ++i) {
    const Segment& g = outline_[i];
    doc.DrawTemp(env, line_attrs_, Line(x + g.x1, y + g.y1, x + g.x2, y + g.y2));
    if (i == 5) {  // the text follows the diagonals
      doc.DrawTemp(env, text_attrs_,
                   Text(x + width_ / 2, y + height_ / 2, kPlacementText, centred_format_, 20 * s_));
    }
  }
  // Drawn without the offset x, y, so the boxes stay on their plates while the outline follows the
  // cursor.
  for (const engine::TempItem& item : plate_items_) doc.DrawTemp(env, item.attrs, item.element);
}

void ConnectPageBlockPreview(engine::EngineRubberBand& rubber,
                             std::shared_ptr<const PageBlockPreview> preview) {
  engine::EngineRubberBand* rb = &rubber;  // the handlers live inside the rubber band
  // Both handlers hold the shared pointer, so the preview lives as long as either of them. They
  // pass the corners on through the band's own list: Update writes them, Draw reads them.
  rubber.OnUpdate([rb, preview](engine::EngineDocument*, double x, double y, double, bool& accept) {
    // Cleared first and set last, so an exception thrown by Update leaves the position unaccepted.
    accept = false;
    preview->Update(x, y, rb->Args());
    accept = true;
  });
  rubber.OnDraw([rb, preview](engine::EngineDocument* doc, engine::EngineDrawEnv& env) {
    if (doc != nullptr) preview->Draw(*doc, env, rb->Args());
  });
}

}  // namespace zelvart
