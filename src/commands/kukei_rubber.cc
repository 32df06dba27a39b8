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

PageBlockPreview::PageBlockPreview(const engine::EngineDocument& doc, std::string page_direction,
                                   int outline_colour, const TallyResult& tally)
    : direction_(std::move(page_direction)), s_(DrawingScale(doc)) {
  const int layer = doc.CurrentLayer();
  line_attrs_ = engine::MakeAttributes(layer, kPreviewLineColour, 1, 0, 0);
  text_attrs_ = engine::MakeAttributes(layer, kPreviewTextColour, 1, 0, 0);
  centred_format_ = engine::MakeTextFormat(1, 1, 0, 0, 0, 0);
  const int standing_format = engine::MakeTextFormat(1, 0, 0, 0, 0, 0);
  const double chars = static_cast<double>(platform::Len(kRecognisedText)) + 1;
  for (const PlateRecord& p : tally.PlateTable) {
    if (p.ParentIndex >= 0 || p.Colour != outline_colour || p.PartName.empty()) continue;
    const double x0 = p.MinX - s_, y0 = p.MinY - s_, x1 = p.MaxX + s_, y1 = p.MaxY + s_;
    plate_items_.push_back({text_attrs_, Line(x0, y0, x1, y0)});
    plate_items_.push_back({text_attrs_, Line(x1, y0, x1, y1)});
    plate_items_.push_back({text_attrs_, Line(x1, y1, x0, y1)});
    plate_items_.push_back({text_attrs_, Line(x0, y1, x0, y0)});
    const double height = std::min((x1 - x0) / chars, y1 - y0);
    plate_items_.push_back({text_attrs_, Text((x0 + x1) / 2, p.MaxY + 2 * s_, kRecognisedText,
                                              standing_format, height)});
    ++plate_boxes_;
  }
}

void PageBlockPreview::Update(double x, double y, engine::EngineArgList& args) const {
  const double haba = args.ItemDouble("haba") * s_;
  const double takasa = args.ItemDouble("takasa") * s_;
  double bottom = y;
  double top = y + takasa;
  if (Contains(direction_, "下")) {
    const double first_page = args.ItemDouble("takasa2") * s_;
    bottom = y + first_page - takasa;
    top = y + first_page;
  }
  args.SetItem("p0x", x);
  args.SetItem("p0y", bottom);
  args.SetItem("p1x", x + haba);
  args.SetItem("p1y", bottom);
  args.SetItem("p2x", x + haba);
  args.SetItem("p2y", top);
  args.SetItem("p3x", x);
  args.SetItem("p3y", top);
}

void PageBlockPreview::Draw(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                            const engine::EngineArgList& args) const {
  const double p0x = args.ItemDouble("p0x"), p0y = args.ItemDouble("p0y");
  const double p1x = args.ItemDouble("p1x"), p1y = args.ItemDouble("p1y");
  const double p2x = args.ItemDouble("p2x"), p2y = args.ItemDouble("p2y");
  const double p3x = args.ItemDouble("p3x"), p3y = args.ItemDouble("p3y");
  doc.DrawTemp(env, line_attrs_, Line(p0x, p0y, p1x, p1y));
  doc.DrawTemp(env, line_attrs_, Line(p1x, p1y, p2x, p2y));
  doc.DrawTemp(env, line_attrs_, Line(p2x, p2y, p3x, p3y));
  doc.DrawTemp(env, line_attrs_, Line(p3x, p3y, p0x, p0y));
  doc.DrawTemp(env, line_attrs_, Line(p0x, p0y, p2x, p2y));
  doc.DrawTemp(env, line_attrs_, Line(p1x, p1y, p3x, p3y));
  doc.DrawTemp(env, text_attrs_,
               Text((p0x + p2x) / 2, (p0y + p2y) / 2, kPlacementText, centred_format_, 20 * s_));
  const std::int32_t pages = args.ItemInt("page");
  if (pages > 1) {
    const bool stacked = Contains(direction_, "上") || Contains(direction_, "下");
    const double step = s_ * (stacked ? args.ItemDouble("takasa") : args.ItemDouble("haba")) /
                        static_cast<double>(pages);
    for (std::int32_t k = 1; k < pages; ++k) {
      const double offset = step * static_cast<double>(k);
      if (stacked) {
        doc.DrawTemp(env, line_attrs_, Line(p0x, p0y + offset, p1x, p1y + offset));
      } else {
        doc.DrawTemp(env, line_attrs_, Line(p0x + offset, p0y, p0x + offset, p3y));
      }
    }
  }
  for (const engine::TempItem& item : plate_items_) doc.DrawTemp(env, item.attrs, item.element);
}

void ConnectPageBlockPreview(engine::EngineRubberBand& rubber,
                             std::shared_ptr<const PageBlockPreview> preview) {
  engine::EngineRubberBand* rb = &rubber;  // the handlers live inside the rubber band
  rubber.OnUpdate([rb, preview](engine::EngineDocument*, double x, double y, double, bool& accept) {
    accept = false;
    preview->Update(x, y, rb->Args());
    accept = true;
  });
  rubber.OnDraw([rb, preview](engine::EngineDocument* doc, engine::EngineDrawEnv& env) {
    if (doc != nullptr) preview->Draw(*doc, env, rb->Args());
  });
}

}  // namespace zelvart
