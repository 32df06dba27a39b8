// HeadlessFrontEnd: a front end without a window that records what the engine tells it
// (repaints, temporary drawing, prompts, beeps, prints, errors) and answers
// save-changes questions from a script.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/runtime/front_end.h"

namespace zelvart::engine {

class HeadlessFrontEnd : public FrontEnd {
 public:
  // ---- EngineDocumentDisplay: what is shown over the drawings is the engine's record
  // (EngineApp::Shown) ----
  void Redraw(EngineDocument& doc) override;
  void RefreshView(EngineDocument& doc) override;
  void ShowElement(EngineDocument&, std::int32_t, int) override { ++shows; }
  void ShowMarker(EngineDocument&, int, const EngineMarker&) override { ++shows; }

  // ---- FrontEnd ----
  std::intptr_t MainWindow() override { return 1; }
  void Repaint(EngineViewControl& view) override;
  void ViewChanged(EngineViewControl& view) override;
  void TemporaryDrawingChanged(const TemporaryDrawing& drawing) override;
  void PromptChanged(std::string_view text, const Prompt& prompt) override;
  void Beep() override { ++beeps; }
  void SetFocus() override { ++focus_requests; }
  void SelectionModeChanged(bool on) override { selection_mode = on; }
  bool Print(EngineDocument& doc, const PrintRequest& request) override;
  bool PrintInteractive(EngineDocument& doc, const PrintRequest* range) override;
  bool PageSetup() override;
  std::string PrinterName() override { return printer_name; }
  void BeginPrintRun(EngineDocument& doc, const std::string& pdf_path) override;
  bool EndPrintRun(EngineDocument* doc, int& pages, std::string& error) override;
  std::vector<TopLevelWindow> TopLevelWindows() override { return windows; }
  SaveChoice AskSaveChanges(EngineDocument& doc) override;
  void ReportError(std::string_view title, std::string_view message) override;

  // Answers for the next save-changes questions, in order; when none is left: discard.
  void QueueSaveAnswer(SaveChoice choice) { save_answers_.push_back(choice); }
  std::size_t PendingSaveAnswers() const { return save_answers_.size(); }

  // ---- what was recorded ----
  int repaints = 0;  // view repaints and view changes
  int redraws = 0;   // document Redraw / RefreshView
  int shows = 0;     // document ShowElement / ShowMarker
  int temp_updates = 0;
  std::size_t last_temp_count = 0;   // items + drag preview of the last temporary drawing
  std::vector<std::string> prompts;  // every prompt text shown, in order
  // The prompt shown last; empty when none was shown.
  std::string LastPrompt() const { return prompts.empty() ? std::string() : prompts.back(); }
  int beeps = 0;
  int focus_requests = 0;
  bool selection_mode = false;
  std::vector<PrintRequest> prints;
  int interactive_prints = 0;
  // The range of each interactive print (width 0 for the whole drawing).
  std::vector<PrintRequest> interactive_ranges;
  int page_setups = 0;
  bool print_result = true;  // what Print / PrintInteractive / PageSetup answer
  // Print runs: the PDF file (empty for a printer) and the pages printed into it.
  struct PrintRun {
    std::string pdf_path;
    std::vector<PrintRequest> pages;
    bool ended = false;
  };
  std::vector<PrintRun> print_runs;
  // Never a printer by default: headless runs do not print on paper.
  std::string printer_name;
  // Writes a run's PDF file; without one the run is only recorded.
  PdfPageWriter write_pdf;
  // What TopLevelWindows reports.
  std::vector<TopLevelWindow> windows;
  std::vector<std::string> save_questions;  // paths of drawings the engine asked about
  std::vector<std::string> errors;          // "title: message"

 private:
  std::deque<SaveChoice> save_answers_;
};

}  // namespace zelvart::engine
