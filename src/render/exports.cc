// Images, PDF files and the paper mapping.
#include "render/exports.h"

#include <QBuffer>
#include <QPageSize>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "engine/constants.h"
#include "platform/files.h"

namespace zelvart::render {
namespace {

// Turns a drawing into an image, a PNG file or PDF pages, with DrawingRenderer doing the painting.
// Images use a view given by the caller or fitted to the extents found here. Paper output works
// from a rectangle in millimetres, converted with the origin and scale of layer group 0. WritePdf
// settles sheet, page size and factor for a single page and passes it to WritePdfPages, which
// paints each page through PaintPaperRect. Both PNG and PDF are built in memory before the file is
// written. A drawing without finite extents gives no box, and the callers choose their own
// fallback.
std::optional<engine::EngineBox> ExtentsBox(const engine::EngineDocument& doc) {
  std::optional<engine::EngineBox> box;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    const engine::EngineElement* el = doc.PeekElement(id);
    if (el == nullptr) continue;
    std::optional<engine::EngineBox> e = el->Extents();
    if (!e || !engine::IsFinite(e->min) || !engine::IsFinite(e->max)) continue;
    if (!box) {
      box = *e;
    } else {
      box->Add(e->min);
      box->Add(e->max);
    }
  }
  return box;
}

}  // namespace

// A drawing without extents keeps the starting view: centred on the origin at scale 1.
engine::ViewTransform ExtentsView(const engine::EngineDocument& doc, int width, int height,
                                  double margin) {
  engine::ViewTransform view(width, height, 0.0, 0.0, 1.0);
  if (std::optional<engine::EngineBox> box = ExtentsBox(doc)) {
    view.Fit(box->min.x, box->min.y, box->max.x, box->max.y, margin);
  }
  return view;
}

// Sizes are held to 1..20000 pixels a side. The caller's view is copied, so fitting it to the
// image size leaves the original alone.
QImage RenderImage(const engine::EngineDocument& doc, int width, int height,
                   const RenderOptions& options, const engine::ViewTransform* view) {
  width = std::clamp(width, 1, 20000);
  height = std::clamp(height, 1, 20000);
  // QImage does not initialize its pixels here; the background fill in PaintDocument is what gives
  // each one a value.
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  engine::ViewTransform v = view ? *view : ExtentsView(doc, width, height);
  v.SetWindowSize(width, height);
  QPainter painter(&image);
  DrawingRenderer renderer(options);
  renderer.PaintDocument(painter, doc, v);
  // The painter has to let go of the image before it is handed back.
  painter.end();
  return image;
}

bool WritePng(const engine::EngineDocument& doc, const std::string& path, int width, int height,
              const RenderOptions& options, std::string* error) {
  QImage image = RenderImage(doc, width, height, options);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Encoding goes to the buffer first, so a failure here returns before anything is done to the
  // file at path.
  if (!image.save(&buffer, "PNG")) {
    if (error) *error = "画像を作成できませんでした";
    return false;
  }
  return platform::WriteFileKeepingOldBytes(path, std::string_view(bytes.constData(), bytes.size()),
                                            error);
}

// Drawing units become paper millimetres relative to the origin of layer group 0: with origin 100
// and scale 0.01, a box from 100 to 42100 gives x = 0 and width = 420. PaintPaperRect does the
// reverse, so the two must change together.
std::optional<PaperRect> DrawingPaperExtents(const engine::EngineDocument& doc) {
  std::optional<engine::EngineBox> box = ExtentsBox(doc);
  if (!box) return std::nullopt;
  const engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  PaperRect r;
  r.x = (box->min.x - g.OriginX()) * g.ScaleX();
  r.y = (box->min.y - g.OriginY()) * g.ScaleY();
  r.width = (box->max.x - box->min.x) * std::fabs(g.ScaleX());
  r.height = (box->max.y - box->min.y) * std::fabs(g.ScaleY());
  return r;
}

// Only ever shrinks, as it starts from 1. A sheet of 841 x 594 on a 420 x 297 page with margin 10
// has 400 x 277 free, giving min(0.476, 0.466) = 0.466. Margins that use up the page still leave 1
// mm to divide by, and a sheet side of 0 sets no limit.
double FitFactor(const PaperRect& paper, double page_w_mm, double page_h_mm, double margin_mm) {
  const double w = std::max(page_w_mm - 2 * margin_mm, 1.0);
  const double h = std::max(page_h_mm - 2 * margin_mm, 1.0);
  double f = 1.0;
  if (paper.width > 0) f = std::min(f, w / paper.width);
  if (paper.height > 0) f = std::min(f, h / paper.height);
  return std::isfinite(f) && f > 0 ? f : 1.0;
}

void PaintPaperRect(QPainter& painter, const QRectF& page, double device_per_mm,
                    const engine::EngineDocument& doc, const PaperRect& paper, double factor,
                    RenderOptions options) {
  const engine::EngineLayerGroup g = doc.GetLayerGroup(0);
  // A zero or non-finite scale would spoil the divisions below, so x falls back to 1 and y to the
  // x scale.
  const double sx = g.ScaleX() != 0 && std::isfinite(g.ScaleX()) ? g.ScaleX() : 1.0;
  const double sy = g.ScaleY() != 0 && std::isfinite(g.ScaleY()) ? g.ScaleY() : sx;
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0;
  // Centre of the paper rectangle in drawing units.
  const double cx = (paper.x + paper.width / 2) / sx + g.OriginX();
  const double cy = (paper.y + paper.height / 2) / sy + g.OriginY();
  // Device units per drawing unit: 10 per mm, a group scale of 0.01 and factor 0.5 give 0.05, so
  // 42000 units cover 2100 device units, or 210 mm.
  const double scale = device_per_mm * std::fabs(sx) * factor;
  // The centre of the paper rectangle comes to the middle of the page (whole device units).
  const double page_w = std::ceil(page.width()), page_h = std::ceil(page.height());
  // Only the paper rectangle is printed: what lies around it in the drawing stays off the page.
  // A rule on its edge belongs to it and is drawn whole: the clip leaves room for the pen.
  const double w = paper.width * device_per_mm * factor;
  const double h = paper.height * device_per_mm * factor;
  const double pen = std::max(options.line_width, 1.0);
  // Stays the whole page when the paper rectangle has no area, as for an empty drawing or a single
  // horizontal line.
  QRectF clip(0, 0, page.width(), page.height());
  if (w > 0 && h > 0) {
    clip = clip.intersected(QRectF((page.width() - w) / 2 - pen, (page.height() - h) / 2 - pen,
                                   w + 2 * pen, h + 2 * pen));
  }
  // The view covers the clip alone, so that nothing around it is painted at all (a PDF would
  // keep the texts of a neighbouring sheet under the clip).
  const double left = std::floor(clip.left()), top = std::floor(clip.top());
  // Rounded outwards to whole units, so the view covers the clip completely, and at least 1 so
  // that it is never empty.
  const double view_w = std::max(1.0, std::ceil(clip.right()) - left);
  const double view_h = std::max(1.0, std::ceil(clip.bottom()) - top);
  // The view's centre is moved by the distance between the middle of the clip and the middle of
  // the page, which keeps the drawing in place although the view is smaller than the page. The y
  // term is subtracted because device y runs down and drawing y runs up.
  engine::ViewTransform view(static_cast<int>(view_w), static_cast<int>(view_h),
                             cx + (left + view_w / 2 - page_w / 2) / scale,
                             cy - (top + view_h / 2 - page_h / 2) / scale, scale);
  // The translation and the clip apply to this page only; without the restore they would carry
  // over to the next page painted with the same painter.
  painter.save();
  painter.translate(page.topLeft() + QPointF(left, top));
  // After the translation, the view's corner is the painter's origin, so the clip is shifted back
  // by the same amount.
  painter.setClipRect(clip.translated(-left, -top));
  options.leave_out_item_points = true;
  options.leave_out_dimension_points = true;
  DrawingRenderer renderer(std::move(options));
  renderer.PaintDocument(painter, doc, view);
  painter.restore();
}

// With turn_to_sheet the paper is turned to the sheet's direction: a 420 x 297 sheet on 210 x 297
// paper gets a page 297 wide and 210 high. A square sheet gets an upright page. The list of
// elements left out is not filled in here.
PlacedPage PlacePage(const PaperRect& sheet, double factor, double paper_w_mm, double paper_h_mm,
                     double margin_mm, bool turn_to_sheet) {
  PlacedPage page;
  page.sheet = sheet;
  double w = paper_w_mm, h = paper_h_mm;
  if (turn_to_sheet) {
    w = std::max(paper_w_mm, paper_h_mm);
    h = std::min(paper_w_mm, paper_h_mm);
    if (!(sheet.width > sheet.height)) std::swap(w, h);
  }
  page.page_width_mm = w;
  page.page_height_mm = h;
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1.0;
  const bool fits =
      sheet.width * factor <= w - 2 * margin_mm && sheet.height * factor <= h - 2 * margin_mm;
  page.factor = fits ? factor : FitFactor(sheet, w, h, margin_mm) * factor;
  return page;
}

bool WritePdfPages(const engine::EngineDocument& doc, const std::string& path,
                   const std::vector<PlacedPage>& pages, const std::string& title,
                   std::string* error, int resolution) {
  if (pages.empty()) {
    if (error) *error = "出力するﾍﾟｰｼﾞがありません";
    return false;
  }
  // Never over the drawing's own file, also under another name of it (a link named ".pdf").
  if (!doc.FilePath().empty() && platform::SameFile(path, doc.FilePath())) {
    if (error) *error = "開いている図面のﾌｧｲﾙです";
    return false;
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  // The writer puts the PDF in this buffer; the inner block ends painter and writer before the
  // bytes are used.
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setResolution(resolution);
    writer.setCreator("ゼルヴァートプロ");
    writer.setTitle(QString::fromStdString(title));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // The first page's size has to be set before the painter begins, because begin opens that
    // page.
    writer.setPageSize(
        QPageSize(QSizeF(pages[0].page_width_mm, pages[0].page_height_mm), QPageSize::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = "PDFを作成できませんでした";
      return false;
    }
    // Pen, chord error and text limit are lengths on paper, so they grow with the resolution: at
    // 300 dpi there are about 11.8 units per mm and the 0.18 mm pen is about 2.1 units wide.
    const double device_per_mm = resolution / 25.4;
    RenderOptions render;
    render.line_width = 0.18 * device_per_mm;
    render.chord_error = engine::kPaperChordErrorMm * device_per_mm;
    render.min_text_height = 0.3 * device_per_mm;
    for (std::size_t i = 0; i < pages.size(); ++i) {
      const PlacedPage& p = pages[i];
      // A new size takes effect with the page started after it, so it is set before newPage. The
      // first page is already open.
      if (i > 0) {
        writer.setPageSize(
            QPageSize(QSizeF(p.page_width_mm, p.page_height_mm), QPageSize::Millimeter));
        writer.newPage();
      }
      render.left_out = p.left_out;
      // RenderOptions wants these ids ascending, while a page may list them in any order.
      std::sort(render.left_out.begin(), render.left_out.end());
      PaintPaperRect(painter, QRectF(0, 0, writer.width(), writer.height()), device_per_mm, doc,
                     p.sheet, p.factor, render);
    }
    painter.end();
  }
  return platform::WriteFileKeepingOldBytes(path, std::string_view(bytes.constData(), bytes.size()),
                                            error);
}

bool WritePdf(const engine::EngineDocument& doc, const std::string& path, const PdfOptions& options,
              std::string* error) {
  std::optional<PaperRect> paper = options.paper ? options.paper : DrawingPaperExtents(doc);
  // An empty drawing still gives a page: a sheet without area makes FitFactor return 1, and only
  // the background is painted.
  if (!paper) paper = PaperRect{0, 0, 0, 0};
  double w = options.page_width_mm, h = options.page_height_mm;
  // Without a usable page size the page is 420 x 297 mm, turned upright for a sheet higher than
  // wide. A size given by the caller is not turned.
  if (!(w > 0) || !(h > 0)) {
    w = 420.0;
    h = 297.0;
    if (paper->height > paper->width) std::swap(w, h);
  }
  // A positive factor is taken as given, even if the sheet then runs past the page; otherwise the
  // sheet is shrunk to fit inside the margins.
  PlacedPage page{*paper, w, h,
                  options.factor > 0 ? options.factor : FitFactor(*paper, w, h, options.margin_mm),
                  options.left_out};
  return WritePdfPages(doc, path, {page}, options.title, error, options.resolution);
}

}  // namespace zelvart::render
