// The window's engine front end.
#include "gui/window_front_end.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>

#include "engine/constants.h"
#include "engine/document.h"
#include "engine/runtime/engine_app.h"
#include "gui/qt_dialogs.h"
#include "platform/files.h"
#include "render/exports.h"
#include "ui/app.h"

namespace zelvart::gui {
namespace {

// Where a request goes on the page. A sheet of a print run turns the paper to its own
// orientation; the engine's print command keeps the paper and orientation of the page setup.
render::PlacedPage PlaceRequest(const engine::PrintRequest& r, const QPageLayout& layout,
                                bool turn_to_sheet) {
  // `pageSize()` ignores orientation while `fullRect` has it applied: A3 in landscape gives 297 x
  // 420 mm when turning to the sheet and 420 x 297 mm otherwise.
  const QSizeF paper = turn_to_sheet ? layout.pageSize().size(QPageSize::Millimeter)
                                     : layout.fullRect(QPageLayout::Millimeter).size();
  render::PlacedPage page = render::PlacePage({r.x, r.y, r.width, r.height}, r.factor,
                                              paper.width(), paper.height(), 5.0, turn_to_sheet);
  // PlacePage gets only the rectangle, factor and paper, so what the request leaves out is carried
  // over here.
  page.left_out = r.left_out;
  return page;
}

// Paints a request (or the drawing's extents fitted to the page) on a printer, the sheet centred
// (see PlaceRequest).
bool PaintOnPrinter(QPrinter& printer, engine::EngineDocument& doc,
                    const engine::PrintRequest* request, bool turn_to_sheet) {
  std::optional<render::PaperRect> paper;
  double factor = 1.0;
  if (request != nullptr) {
    const render::PlacedPage placed = PlaceRequest(*request, printer.pageLayout(), turn_to_sheet);
    // Set before the painter begins and before the page rectangle is read below, so both see the
    // turned page. Equal sides count as portrait.
    printer.setPageOrientation(placed.page_width_mm > placed.page_height_mm
                                   ? QPageLayout::Landscape
                                   : QPageLayout::Portrait);
    paper = placed.sheet;
    factor = placed.factor;
  }
  render::RenderOptions options;
  if (request != nullptr) options.left_out = request->left_out;
  // Coordinates from the paper's corner: the paper mapping places the drawing on the sheet.
  printer.setFullPage(true);
  QPainter painter;
  // Nothing has been painted when this fails; the callers that print report it to the user.
  if (!painter.begin(&printer)) return false;
  const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
  const QSizeF page_mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  // Dots per inch over 25.4 mm per inch. At 600 dpi that is about 23.6 dots per mm, so the 0.18 mm
  // line is about 4.3 dots wide and keeps its paper width at other resolutions.
  const double device_per_mm = printer.resolution() / 25.4;
  options.line_width = 0.18 * device_per_mm;
  options.chord_error = engine::kPaperChordErrorMm * device_per_mm;
  options.min_text_height = 0.3 * device_per_mm;
  // Without a request the factor comes from the drawing's own extents. If there are none, `paper`
  // stays empty, nothing is drawn, and the page still counts as printed.
  if (request == nullptr) {
    paper = render::DrawingPaperExtents(doc);
    if (paper) factor = render::FitFactor(*paper, page_mm.width(), page_mm.height(), 10.0);
  }
  if (paper) {
    render::PaintPaperRect(painter, QRectF(0, 0, page.width(), page.height()), device_per_mm, doc,
                           *paper, factor, options);
  }
  painter.end();
  return true;
}

}  // namespace

// Until page setup, an accepted print dialog or `set_page_layout` replaces it, output uses A3
// landscape with 10 mm margins.
WindowFrontEnd::WindowFrontEnd(gui::MainWindow& window)
    : window_(window),
      page_layout_(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                   QPageLayout::Millimeter) {}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::Redraw(engine::EngineDocument&) {
  window_.view().Invalidate();
  window_.UpdateTitle();
}

void WindowFrontEnd::RefreshView(engine::EngineDocument&) {
  window_.view().Invalidate();
  window_.UpdateTitle();
}

// The id and style are not used: the view is only told that what it shows has changed.
void WindowFrontEnd::ShowElement(engine::EngineDocument&, std::int32_t, int) {
  window_.view().ShownChanged();
}

void WindowFrontEnd::ShowElements(engine::EngineDocument&, std::span<const std::int32_t>, int) {
  window_.view().ShownChanged();
}

void WindowFrontEnd::ShowMarker(engine::EngineDocument&, int, const engine::EngineMarker&) {
  window_.view().ShownChanged();
}

std::intptr_t WindowFrontEnd::MainWindow() {
  // A window id of 0 is replaced by 1, so the result is never zero.
  return static_cast<std::intptr_t>(window_.winId() != 0 ? window_.winId() : 1);
}

void WindowFrontEnd::Repaint(engine::EngineViewControl&) {
  window_.view().Invalidate();
  window_.UpdateTitle();
}

void WindowFrontEnd::ViewChanged(engine::EngineViewControl&) { window_.view().Invalidate(); }

void WindowFrontEnd::TemporaryDrawingChanged(const engine::TemporaryDrawing& drawing) {
  window_.view().SetTemporary(drawing);
}

void WindowFrontEnd::PromptChanged(std::string_view, const engine::Prompt& prompt) {
  window_.prompt_bar().SetPrompt(prompt);
}

void WindowFrontEnd::Beep() { QApplication::beep(); }

void WindowFrontEnd::SetFocus() {
  // The window is activated first because a widget gets keyboard input only while its window is
  // the active one.
  window_.activateWindow();
  window_.view().setFocus(Qt::OtherFocusReason);
}

void WindowFrontEnd::SelectionModeChanged(bool on) { window_.view().SetSelectionMode(on); }

// Asked of the system on each call, so a printer added or removed while the program runs counts
// for the next print.
bool WindowFrontEnd::HasPrinter() const { return !QPrinterInfo::availablePrinters().isEmpty(); }

bool WindowFrontEnd::OverOpenDrawing(const std::string& path, std::string* error) const {
  const engine::EngineApp* engine = window_.Engine();
  // With no engine there is no open drawing to collide with. `error` may be null and is left
  // untouched when the answer is false.
  if (engine == nullptr || engine->DrawingOfFile(path) == nullptr) return false;
  if (error) *error = engine::kOpenDrawingFileReason;
  return true;
}

// Writes one page on the page setup's paper, in its orientation; a null `request` leaves the paper
// rectangle and factor at the options' defaults. Failures are reported here, so callers just pass
// the false on.
bool WindowFrontEnd::PrintToPdf(engine::EngineDocument& doc, const std::string& path,
                                const engine::PrintRequest* request) {
  render::PdfOptions options;
  const QSizeF page = page_layout_.fullRect(QPageLayout::Millimeter).size();
  options.page_width_mm = page.width();
  options.page_height_mm = page.height();
  options.title = platform::FileName(doc.FilePath());
  if (request != nullptr) {
    options.paper = render::PaperRect{request->x, request->y, request->width, request->height};
    // A factor of zero or less means full size, 1.0.
    options.factor = request->factor > 0 ? request->factor : 1.0;
    options.left_out = request->left_out;
  }
  std::string error;
  // The order matters: the writer is not reached when the path belongs to an open drawing.
  // Whichever step fails has put its reason in `error`.
  if (OverOpenDrawing(path, &error) || !render::WritePdf(doc, path, options, &error)) {
    ReportError("ｴﾗｰ", "PDFを出力できませんでした: " + path + "\n" + error);
    return false;
  }
  pdf_prints_.push_back(path);
  window_.statusBar()->showMessage("PDFに出力しました: " + QString::fromStdString(path), 8000);
  return true;
}

// Takes one of four ways, tried in this order: preview, page collected for a PDF run, single PDF
// file when there is no printer, printer. A preview therefore never adds a page to a run.
bool WindowFrontEnd::Print(engine::EngineDocument& doc, const engine::PrintRequest& request) {
  if (request.preview) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(page_layout_);
    QPrintPreviewDialog preview(&printer, &window_);
    preview.setWindowTitle("印刷ﾌﾟﾚﾋﾞｭｰ");
    // The dialog asks for the page again whenever it needs it, so this may run several times. The
    // captured references hold because `exec` returns before this function does.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { PaintOnPrinter(*p, doc, &request, true); });
    const ui::App::HeldDialog held(forms_);
    preview.exec();
    return true;
  }
  // True here means only that the request was copied into the run. A failure to write comes out of
  // EndPrintRun.
  if (run_active_ && !run_pdf_path_.empty()) {
    // A print run into a PDF file: the page is written with the others when the run ends.
    run_pages_.push_back(request);
    return true;
  }
  if (!HasPrinter()) {
    const std::string path = AskPdfPath();
    // A cancelled dialog counts as not printed, but no error is shown for it.
    if (path.empty()) return false;
    return PrintToPdf(doc, path, &request);
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page_layout_);
  printer.setDocName("PrnZRW");
  if (!PaintOnPrinter(printer, doc, &request, true)) {
    ReportError("ｴﾗｰ", "印刷できませんでした: " + printer.printerName().toStdString());
    return false;
  }
  // Counts sheets sent to a printer. It also rises outside a run, which does no harm since
  // BeginPrintRun sets it back to 0.
  ++run_printed_;
  return true;
}

std::string WindowFrontEnd::AskPdfPath() {
  // A name typed without its extension still makes a PDF file a user finds as one; the dialog
  // asks about replacing that file.
  const auto with_pdf = [](const std::string& chosen, int) {
    // An empty name means cancel and must stay empty; giving it an extension would turn the cancel
    // into a file name.
    return chosen.empty() ? chosen : platform::WithExtension(chosen, "pdf");
  };
  return choose_pdf_path ? with_pdf(choose_pdf_path(), 0)
                         : AskSaveFile(forms_, &window_, "印刷 (PDFに出力)", QString(),
                                       {"PDF (*.pdf)"}, nullptr, QString(), with_pdf);
}

// Shows no message: the reason goes to `error` and the caller decides how to tell the user. Each
// request becomes one page, all placed on the current `page_layout_`.
bool WindowFrontEnd::WritePdfPages(engine::EngineDocument& doc, const std::string& path,
                                   const std::vector<engine::PrintRequest>& pages,
                                   bool turn_to_sheet, std::string* error) {
  if (OverOpenDrawing(path, error)) return false;
  std::vector<render::PlacedPage> placed;
  for (const engine::PrintRequest& r : pages) {
    placed.push_back(PlaceRequest(r, page_layout_, turn_to_sheet));
  }
  if (!render::WritePdfPages(doc, path, placed, platform::FileName(doc.FilePath()), error)) {
    return false;
  }
  pdf_prints_.push_back(path);
  return true;
}

std::string WindowFrontEnd::PrinterName() {
  if (!HasPrinter()) return {};
  QString name = QPrinterInfo::defaultPrinterName();
  // A system can have printers without a default one; the first in the list stands in then.
  // `front()` needs the non-empty list that HasPrinter has just found.
  if (name.isEmpty()) name = QPrinterInfo::availablePrinters().front().printerName();
  return name.toStdString();
}

// The path picks the kind of run: with one, Print collects pages for that file; with an empty one,
// they are printed as they come. Pages left from an earlier run are dropped.
void WindowFrontEnd::BeginPrintRun(engine::EngineDocument&, const std::string& pdf_path) {
  run_active_ = true;
  run_pdf_path_ = pdf_path;
  run_pages_.clear();
  run_printed_ = 0;
}

// Closes the run and gives its page count. Without a run under way it gives 0 pages and true.
bool WindowFrontEnd::EndPrintRun(engine::EngineDocument* doc, int& pages, std::string& error) {
  pages = 0;
  if (!run_active_) return true;
  // Cleared before anything can fail, so a failed run is over as well and the next Print does not
  // join it.
  run_active_ = false;
  if (run_pdf_path_.empty()) {
    pages = run_printed_;
    return true;
  }
  // Set before the file is written, so it tells the pages collected even on failure: three pages
  // and a closed drawing give 3 and false.
  pages = static_cast<int>(run_pages_.size());
  if (pages == 0) return true;
  // A run whose drawing was closed meanwhile writes no file.
  if (doc == nullptr) {
    run_pages_.clear();
    error = engine::kPrintedDrawingClosed;
    return false;
  }
  // Sheets turn the paper here just as they do in Print, so a run looks alike on a printer and in
  // a file.
  const bool ok = WritePdfPages(*doc, run_pdf_path_, run_pages_, true, &error);
  run_pages_.clear();
  if (ok) {
    window_.statusBar()->showMessage("PDFに出力しました: " + QString::fromStdString(run_pdf_path_),
                                     8000);
  }
  return ok;
}

std::vector<engine::TopLevelWindow> WindowFrontEnd::TopLevelWindows() {
  std::vector<engine::TopLevelWindow> windows;
  // Hidden windows are listed too; the visible flag and the has-a-parent flag let the caller sort
  // them out.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    windows.push_back({w->windowTitle().toStdString(), w->metaObject()->className(), w->isVisible(),
                       w->parentWidget() != nullptr});
  }
  return windows;
}

// A null `range` prints the whole drawing fitted to the page. Both the printer and the PDF way
// keep the orientation of the page setup.
bool WindowFrontEnd::PrintInteractive(engine::EngineDocument& doc,
                                      const engine::PrintRequest* range) {
  if (!HasPrinter()) {
    const std::string path = AskPdfPath();
    if (path.empty()) return false;
    if (range == nullptr) {
      // PrintToPdf has already shown its own error and status message, unlike WritePdfPages below,
      // whose result is reported here.
      if (!PrintToPdf(doc, path, nullptr)) return false;
    } else {
      std::string error;
      if (!WritePdfPages(doc, path, {*range}, false, &error)) {
        ReportError("ｴﾗｰ", "PDFを出力できませんでした: " + path + "\n" + error);
        return false;
      }
      window_.statusBar()->showMessage("PDFに出力しました: " + QString::fromStdString(path), 8000);
    }
    Tell(engine::kPdfWrittenTitle, engine::PdfWrittenText(path, 1));
    return true;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page_layout_);
  QPrintDialog dialog(&printer, &window_);
  // `held` is declared in the condition so that it lives while the dialog is open and is released
  // before painting starts.
  if (const ui::App::HeldDialog held(forms_); dialog.exec() != QDialog::Accepted) return false;
  // What the user chose in the dialog becomes the page setup for later prints, and stays so even
  // if this print fails.
  page_layout_ = printer.pageLayout();
  if (!PaintOnPrinter(printer, doc, range, false)) {
    ReportError("ｴﾗｰ", "印刷できませんでした: " + printer.printerName().toStdString());
    return false;
  }
  return true;
}

bool WindowFrontEnd::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  if (!HasPrinter()) printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(page_layout_);
  QPageSetupDialog dialog(&printer, &window_);
  // Cancelling returns before the layout is copied back, so the former page setup stays.
  if (const ui::App::HeldDialog held(forms_); dialog.exec() != QDialog::Accepted) return false;
  page_layout_ = printer.pageLayout();
  return true;
}

engine::SaveChoice WindowFrontEnd::AskSaveChanges(engine::EngineDocument& doc) {
  if (answer_save) return answer_save(doc);
  QString name = QString::fromStdString(platform::FileName(doc.FilePath()));
  if (name.isEmpty()) name = "(無題)";
  QMessageBox box(&window_);
  box.setWindowTitle(kProgramTitle);
  box.setText("図面 " + name + " は変更されています。保存しますか？");
  QPushButton* save = box.addButton("保存する", QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton("保存しない", QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton("ｷｬﾝｾﾙ", QMessageBox::RejectRole);
  box.setDefaultButton(save);
  // Esc and the close button act as the cancel button, so neither can discard changes.
  box.setEscapeButton(cancel);
  {
    // The block ends the hold as soon as the box closes, before the answer is read.
    const ui::App::HeldDialog held(forms_);
    box.exec();
  }
  if (box.clickedButton() == save) return engine::SaveChoice::kSave;
  if (box.clickedButton() == discard) return engine::SaveChoice::kDiscard;
  // Whatever is not clearly save or discard counts as cancel, the answer that loses nothing.
  return engine::SaveChoice::kCancel;
}

void WindowFrontEnd::ReportError(std::string_view title, std::string_view message) {
  Tell(title, message);
}

void WindowFrontEnd::Tell(std::string_view title, std::string_view message) {
  if (forms_ != nullptr && !forms_->Ended()) {
    // The program may end while the box is open. The exception stops here, so callers such as
    // Print still return their result normally.
    try {
      forms_->MsgBox(std::string(message), ui::Buttons::kOk, std::string(title));
      return;
    } catch (const ui::ProgramEnded&) {
      return;
    }
  }
  // Used when there are no forms or they have ended. BoxText fixes the line breaks and cuts
  // overlong text, so a long error cannot outgrow the screen.
  QMessageBox::warning(&window_, QString::fromStdString(std::string(title)),
                       BoxText(std::string(message)));
}

}  // namespace zelvart::gui
