// Recording front end for tests and batch runs.
#include "engine/headless/headless_front_end.h"

#include "engine/document.h"

namespace zelvart::engine {

// Stands in for a window by noting each engine call in public counters and lists that a test can
// read afterwards. Printing has an order: BeginPrintRun opens a run, Print adds pages to the
// latest one, and EndPrintRun closes it and writes the PDF if a writer is set. Save questions take
// their answers from a queue filled beforehand.
void HeadlessFrontEnd::Redraw(EngineDocument&) { ++redraws; }

void HeadlessFrontEnd::RefreshView(EngineDocument&) { ++redraws; }

void HeadlessFrontEnd::Repaint(EngineViewControl&) { ++repaints; }

void HeadlessFrontEnd::ViewChanged(EngineViewControl&) { ++repaints; }

void HeadlessFrontEnd::TemporaryDrawingChanged(const TemporaryDrawing& drawing) {
  ++temp_updates;
  last_temp_count = drawing.items.size() + drawing.drag_preview.size();
}

void HeadlessFrontEnd::PromptChanged(std::string_view text, const Prompt&) {
  prompts.emplace_back(text);
}

bool HeadlessFrontEnd::Print(EngineDocument&, const PrintRequest& request) {
  prints.push_back(request);
  // Each request is logged in prints, but a page joins a run only if printing succeeds, it is no
  // preview and the latest run is still open.
  if (print_result && !request.preview && !print_runs.empty() && !print_runs.back().ended) {
    print_runs.back().pages.push_back(request);
  }
  return print_result;
}

void HeadlessFrontEnd::BeginPrintRun(EngineDocument&, const std::string& pdf_path) {
  print_runs.push_back({pdf_path, {}, false});
}

bool HeadlessFrontEnd::EndPrintRun(EngineDocument* doc, int& pages, std::string& error) {
  pages = 0;
  // Ending with no open run, or a second time, succeeds with 0 pages.
  if (print_runs.empty() || print_runs.back().ended) return true;
  PrintRun& run = print_runs.back();
  // Marked before the PDF is written, so a failed write still leaves the run closed.
  run.ended = true;
  pages = static_cast<int>(run.pages.size());
  if (run.pdf_path.empty() || run.pages.empty() || !write_pdf) return true;
  // The drawing is needed only for writing the file, so a closed one is no error for runs that are
  // merely recorded.
  if (doc == nullptr) {
    error = kPrintedDrawingClosed;
    return false;
  }
  return write_pdf(*doc, run.pdf_path, run.pages, &error);
}

bool HeadlessFrontEnd::PrintInteractive(EngineDocument&, const PrintRequest* range) {
  ++interactive_prints;
  // A null range is stored as a default request, which keeps one entry for each interactive print.
  interactive_ranges.push_back(range != nullptr ? *range : PrintRequest{});
  return print_result;
}

bool HeadlessFrontEnd::PageSetup() {
  ++page_setups;
  return print_result;
}

SaveChoice HeadlessFrontEnd::AskSaveChanges(EngineDocument& doc) {
  save_questions.push_back(doc.FilePath());
  if (save_answers_.empty()) return SaveChoice::kDiscard;
  SaveChoice choice = save_answers_.front();
  save_answers_.pop_front();
  return choice;
}

void HeadlessFrontEnd::ReportError(std::string_view title, std::string_view message) {
  errors.push_back(std::string(title) + ": " + std::string(message));
}

}  // namespace zelvart::engine
