// Drawings to images and PDF files, and the paper mapping printers use.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRectF>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/runtime/view_transform.h"
#include "render/drawing_renderer.h"

namespace zelvart::render {

// A view of `width` x `height` pixels showing the extents of every live element, widened by
// `margin` (a fraction of the extents) on each side. An empty drawing gets a view of the
// origin at scale 1.
engine::ViewTransform ExtentsView(const engine::EngineDocument& doc, int width, int height,
                                  double margin = 0.05);

// The drawing painted into a new image of the view's size (the extents view when `view` is
// null).
QImage RenderImage(const engine::EngineDocument& doc, int width, int height,
                   const RenderOptions& options = {}, const engine::ViewTransform* view = nullptr);

// Writes the drawing's extents as a PNG image. The old file stays when writing fails.
bool WritePng(const engine::EngineDocument& doc, const std::string& path, int width, int height,
              const RenderOptions& options, std::string* error);

// A rectangle of paper (units of the drawing's current layer group: millimetres of paper).
struct PaperRect {
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
};

// The paper rectangle of the drawing's extents (nullopt for an empty drawing).
std::optional<PaperRect> DrawingPaperExtents(const engine::EngineDocument& doc);

// Paints `paper` of the drawing centred on `page` (device units; `device_per_mm` of them per
// millimetre), at paper scale times `factor`, clipped to the paper rectangle (widened by the
// pen's width, so that a rule on its edge is whole) and the page. Besides `options.left_out`,
// the points of the program's print area and CSV table items stay off every page (paper, PDF):
// each point the page paints is tested (RenderOptions::leave_out_item_points); so do the
// defining points of dimensions (RenderOptions::leave_out_dimension_points).
void PaintPaperRect(QPainter& painter, const QRectF& page, double device_per_mm,
                    const engine::EngineDocument& doc, const PaperRect& paper, double factor,
                    RenderOptions options);

// The scale factor that fits `paper` into a page of `page_w_mm` x `page_h_mm` less `margin_mm`
// on each side (never above 1: a sheet that fits is printed at its own scale).
double FitFactor(const PaperRect& paper, double page_w_mm, double page_h_mm, double margin_mm);

struct PdfOptions {
  // Page size in millimetres; 0 = A3, turned to the drawing's orientation.
  double page_width_mm = 0.0;
  double page_height_mm = 0.0;
  double margin_mm = 10.0;
  // The paper rectangle to print; the drawing's extents when not given.
  std::optional<PaperRect> paper;
  // Scale about the page centre; 0 = fit the paper rectangle into the page.
  double factor = 0.0;
  std::string title;
  int resolution = 600;
  // Elements left off the page (RenderOptions::left_out).
  std::vector<std::int32_t> left_out;
};

// A sheet as it goes on paper: the paper (`paper_w_mm` x `paper_h_mm`) turned to the sheet's
// orientation (wider than high: landscape) unless `turn_to_sheet` is false (the paper as given),
// the sheet centred at its own scale times `factor` when that fits inside the margins, else
// fitted into them and then scaled by `factor`.
struct PlacedPage {
  PaperRect sheet;
  double page_width_mm = 420.0;
  double page_height_mm = 297.0;
  double factor = 1.0;
  // Elements left off the page (RenderOptions::left_out).
  std::vector<std::int32_t> left_out;
};
PlacedPage PlacePage(const PaperRect& sheet, double factor, double paper_w_mm, double paper_h_mm,
                     double margin_mm = 5.0, bool turn_to_sheet = true);

// Writes the pages as one vector PDF (texts kept as text), a page each, the points of the
// output items left off every page. The old file stays when
// writing fails; the drawing's own file, under any name, is never written ("開いている図面の
// ﾌｧｲﾙです").
bool WritePdfPages(const engine::EngineDocument& doc, const std::string& path,
                   const std::vector<PlacedPage>& pages, const std::string& title,
                   std::string* error, int resolution = 600);

// Writes one page of vector PDF with texts kept as text. The old file stays when writing fails.
bool WritePdf(const engine::EngineDocument& doc, const std::string& path, const PdfOptions& options,
              std::string* error);

}  // namespace zelvart::render
