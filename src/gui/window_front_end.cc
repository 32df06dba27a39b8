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

#include "engine/document.h"
#include "gui/qt_dialogs.h"
#include "platform/files.h"
#include "render/exports.h"
#include "ui/app.h"

namespace zelvart::gui {
namespace {

// Paints a request (or the drawing's extents fitted to the page) on a printer.
bool PaintOnPrinter(QPrinter& printer, engine::EngineDocument& doc,
                    const engine::PrintRequest* request) {
  // Coordinates from the paper's corner: the paper mapping places the drawing on the sheet.
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  const QRectF page = printer.pageLayout().fullRectPixels(printer.resolution());
  const QSizeF page_mm = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
  const double device_per_mm = printer.resolution() / 25.4;
  render::RenderOptions options;
  options.line_width = 0.18 * device_per_mm;
  options.min_text_height = 0.3 * device_per_mm;
  std::optional<render::PaperRect> paper;
  double factor = 1.0;
  if (request != nullptr) {
    paper = render::PaperRect{request->x, request->y, request->width, request->height};
    factor = request->factor;
  } else {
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

WindowFrontEnd::WindowFrontEnd(gui::MainWindow& window)
    : window_(window),
      page_layout_(QPageSize(QPageSize::A3), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                   QPageLayout::Millimeter) {
  pdf_folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  if (pdf_folder.empty()) pdf_folder = QDir::homePath().toStdString();
}

WindowFrontEnd::~WindowFrontEnd() = default;

void WindowFrontEnd::Redraw(engine::EngineDocument&) {
  window_.view().ClearDecorations();
  window_.view().Invalidate();
  window_.UpdateTitle();
}

void WindowFrontEnd::RefreshView(engine::EngineDocument&) {
  window_.view().ClearDecorations();
  window_.view().Invalidate();
  window_.UpdateTitle();
}

void WindowFrontEnd::ShowElement(engine::EngineDocument& doc, std::int32_t id, int style) {
  window_.view().AddShownElement(doc, id, style);
}

void WindowFrontEnd::ShowMarker(engine::EngineDocument& doc, int kind,
                                const engine::EngineMarker& marker) {
  window_.view().AddMarker(doc, {kind, marker.Value1(), marker.Value2(), marker.Value3()});
}

std::intptr_t WindowFrontEnd::MainWindow() {
  return static_cast<std::intptr_t>(window_.winId() != 0 ? window_.winId() : 1);
}

void WindowFrontEnd::Repaint(engine::EngineViewControl&) {
  window_.view().ClearDecorations();
  window_.view().Invalidate();
  window_.UpdateTitle();
}

void WindowFrontEnd::TemporaryDrawingChanged(const engine::TemporaryDrawing& drawing) {
  window_.view().SetTemporary(drawing);
}

void WindowFrontEnd::PromptChanged(std::string_view, const engine::Prompt& prompt) {
  window_.prompt_bar().SetPrompt(prompt);
}

void WindowFrontEnd::Beep() { QApplication::beep(); }

void WindowFrontEnd::SetFocus() {
  window_.activateWindow();
  window_.view().setFocus(Qt::OtherFocusReason);
}

void WindowFrontEnd::SelectionModeChanged(bool on) { window_.view().SetSelectionMode(on); }

bool WindowFrontEnd::HasPrinter() const { return !QPrinterInfo::availablePrinters().isEmpty(); }

bool WindowFrontEnd::PrintToPdf(engine::EngineDocument& doc, const std::string& path,
                                const engine::PrintRequest* request) {
  render::PdfOptions options;
  const QSizeF page = page_layout_.fullRect(QPageLayout::Millimeter).size();
  options.page_width_mm = page.width();
  options.page_height_mm = page.height();
  options.title = platform::FileName(doc.FilePath());
  if (request != nullptr) {
    options.paper = render::PaperRect{request->x, request->y, request->width, request->height};
    options.factor = request->factor > 0 ? request->factor : 1.0;
  }
  std::string error;
  if (!render::WritePdf(doc, path, options, &error)) {
    ReportError("ｴﾗｰ", "PDFを出力できませんでした: " + path + "\n" + error);
    return false;
  }
  pdf_prints_.push_back(path);
  window_.statusBar()->showMessage("PDFに出力しました: " + QString::fromStdString(path), 8000);
  return true;
}

bool WindowFrontEnd::Print(engine::EngineDocument& doc, const engine::PrintRequest& request) {
  if (request.preview) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(page_layout_);
    QPrintPreviewDialog preview(&printer, &window_);
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&](QPrinter* p) { PaintOnPrinter(*p, doc, &request); });
    preview.exec();
    return true;
  }
  if (!HasPrinter()) {
    // No printer on this machine: the page goes to a numbered PDF file.
    QDir().mkpath(QString::fromStdString(pdf_folder));
    std::string path;
    for (int n = 1;; ++n) {
      path = platform::JoinPath(pdf_folder, "zelvart_print_" + std::to_string(n) + ".pdf");
      if (!platform::FileExists(path)) break;
    }
    return PrintToPdf(doc, path, &request);
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page_layout_);
  return PaintOnPrinter(printer, doc, &request);
}

bool WindowFrontEnd::PrintInteractive(engine::EngineDocument& doc) {
  if (!HasPrinter()) {
    std::string path = choose_pdf_path ? choose_pdf_path()
                                       : QFileDialog::getSaveFileName(
                                             &window_, "印刷 (PDFに出力)", QString(), "PDF (*.pdf)",
                                             nullptr, QFileDialog::DontUseNativeDialog)
                                             .toStdString();
    if (path.empty()) return false;
    return PrintToPdf(doc, path, nullptr);
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(page_layout_);
  QPrintDialog dialog(&printer, &window_);
  if (dialog.exec() != QDialog::Accepted) return false;
  page_layout_ = printer.pageLayout();
  return PaintOnPrinter(printer, doc, nullptr);
}

bool WindowFrontEnd::PageSetup() {
  QPrinter printer(QPrinter::HighResolution);
  if (!HasPrinter()) printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageLayout(page_layout_);
  QPageSetupDialog dialog(&printer, &window_);
  if (dialog.exec() != QDialog::Accepted) return false;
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
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return engine::SaveChoice::kSave;
  if (box.clickedButton() == discard) return engine::SaveChoice::kDiscard;
  return engine::SaveChoice::kCancel;
}

void WindowFrontEnd::ReportError(std::string_view title, std::string_view message) {
  if (forms_ != nullptr && !forms_->Ended()) {
    try {
      forms_->MsgBox(std::string(message), ui::Buttons::kOk, std::string(title));
      return;
    } catch (const ui::ProgramEnded&) {
      return;
    }
  }
  QMessageBox::warning(&window_, QString::fromStdString(std::string(title)),
                       BoxText(std::string(message)));
}

}  // namespace zelvart::gui
