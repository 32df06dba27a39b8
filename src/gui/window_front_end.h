// The engine's front end in the window: repaints, highlights and markers, the temporary
// drawing, the prompt bar, beeps and focus, printing (to a printer, or to a PDF file where the
// machine has no printer), page setup, save-changes questions and error reports.
#pragma once

#include <QPageLayout>
#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/front_end.h"
#include "gui/main_window.h"

class QPrinter;

namespace zelvart::ui {
class App;
}

namespace zelvart::gui {

class WindowFrontEnd final : public engine::FrontEnd {
 public:
  explicit WindowFrontEnd(gui::MainWindow& window);
  ~WindowFrontEnd() override;

  void SetForms(ui::App* forms) { forms_ = forms; }

  // ---- EngineDocumentDisplay ----
  void Redraw(engine::EngineDocument& doc) override;
  void RefreshView(engine::EngineDocument& doc) override;
  void ShowElement(engine::EngineDocument& doc, std::int32_t id, int style) override;
  void ShowElements(engine::EngineDocument& doc, std::span<const std::int32_t> ids,
                    int style) override;
  void ShowMarker(engine::EngineDocument& doc, int kind,
                  const engine::EngineMarker& marker) override;

  // ---- FrontEnd ----
  std::intptr_t MainWindow() override;
  void Repaint(engine::EngineViewControl& view) override;
  void ViewChanged(engine::EngineViewControl& view) override;
  void TemporaryDrawingChanged(const engine::TemporaryDrawing& drawing) override;
  void PromptChanged(std::string_view text, const engine::Prompt& prompt) override;
  void Beep() override;
  void SetFocus() override;
  void SelectionModeChanged(bool on) override;
  bool Print(engine::EngineDocument& doc, const engine::PrintRequest& request) override;
  bool PrintInteractive(engine::EngineDocument& doc, const engine::PrintRequest* range) override;
  bool PageSetup() override;
  std::string PrinterName() override;
  void BeginPrintRun(engine::EngineDocument& doc, const std::string& pdf_path) override;
  bool EndPrintRun(engine::EngineDocument* doc, int& pages, std::string& error) override;
  std::vector<engine::TopLevelWindow> TopLevelWindows() override;
  engine::SaveChoice AskSaveChanges(engine::EngineDocument& doc) override;
  void ReportError(std::string_view title, std::string_view message) override;

  // Where a print goes when the machine has no printer: a PDF file. The interactive print (and
  // a print outside a print run) asks for its path (tests answer here); a print run names it.
  std::function<std::string()> choose_pdf_path;
  // Answers save-changes questions instead of a box (tests).
  std::function<engine::SaveChoice(engine::EngineDocument&)> answer_save;
  // Paths of the PDF files written in place of a printer.
  const std::vector<std::string>& pdf_prints() const { return pdf_prints_; }
  const QPageLayout& page_layout() const { return page_layout_; }
  void set_page_layout(const QPageLayout& layout) { page_layout_ = layout; }

 private:
  bool HasPrinter() const;
  // Whether `path` reaches an open drawing's file (no PDF goes there): `error` gets the reason.
  bool OverOpenDrawing(const std::string& path, std::string* error) const;
  bool PrintToPdf(engine::EngineDocument& doc, const std::string& path,
                  const engine::PrintRequest* request);
  std::string AskPdfPath();
  // The pages of a print run turn the paper to each sheet (`turn_to_sheet`); the engine's print
  // command keeps the page setup's paper and orientation.
  bool WritePdfPages(engine::EngineDocument& doc, const std::string& path,
                     const std::vector<engine::PrintRequest>& pages, bool turn_to_sheet,
                     std::string* error);
  // A box with an OK button over the window (through the forms, so it is modal to them).
  void Tell(std::string_view title, std::string_view message);

  gui::MainWindow& window_;
  ui::App* forms_ = nullptr;
  QPageLayout page_layout_;
  std::vector<std::string> pdf_prints_;
  // The print run under way.
  bool run_active_ = false;
  std::string run_pdf_path_;
  std::vector<engine::PrintRequest> run_pages_;
  int run_printed_ = 0;
};

}  // namespace zelvart::gui
