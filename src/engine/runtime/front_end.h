// FrontEnd: what the engine asks of the window or headless side — painting, the temporary
// drawing of previews, the prompt bar, beeps, focus, printing, save-changes questions and error
// reports.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/attributes.h"
#include "engine/document_display.h"
#include "engine/element.h"
#include "engine/geom.h"
#include "engine/runtime/markup.h"

namespace zelvart::engine {

class EngineViewControl;

// One element of the temporary drawing (rubber-band Draw output or drag preview).
struct TempItem {
  EngineAttributes attrs;
  EngineElement element;
};

// The engine's own previews: a window box or a line from a fixed point to the cursor.
struct RubberShape {
  enum class Kind { kNone, kBox, kLine };
  Kind kind = Kind::kNone;
  int style = 0;
  Vec2 from;  // first corner / start point
  Vec2 to;    // the cursor
};

// Everything drawn over the document that is not part of it.
struct TemporaryDrawing {
  // Of the last rubber-band Draw, shown moved by `offset`: a preview that only follows the
  // cursor moves by its offset and keeps its items.
  std::vector<TempItem> items;
  Vec2 offset;
  // Changes whenever `items` do (not when only `offset` does), so a front end that keeps a copy
  // copies the items again only then.
  std::uint64_t items_version = 0;
  std::vector<TempItem> drag_preview;
  RubberShape shape;
  // items[i] where it is shown.
  TempItem ShownItem(std::size_t i) const;
  bool empty() const {
    return items.empty() && drag_preview.empty() && shape.kind == RubberShape::Kind::kNone;
  }
};

// A print or preview of a rectangle of the active drawing (paper units of its layer group).
struct PrintRequest {
  bool preview = false;
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;
  double height = 0.0;
  double factor = 1.0;
  // Elements left off the printed page (ids in ascending order).
  std::vector<std::int32_t> left_out;
};

// Writes the pages of a print run into one PDF file (the front ends that have no printer);
// false with `error` when the file could not be written.
using PdfPageWriter =
    std::function<bool(EngineDocument& doc, const std::string& path,
                       const std::vector<PrintRequest>& pages, std::string* error)>;

// What the window enumeration reports for one top-level window of the desktop.
struct TopLevelWindow {
  std::string title;
  std::string class_name;
  bool visible = false;
  bool owned = false;  // has an owner window
};

enum class SaveChoice { kSave, kDiscard, kCancel };

// Why a print run into a PDF file wrote nothing: its drawing was closed before it ended.
inline constexpr char kPrintedDrawingClosed[] = "印刷中に図面が閉じられました。";

// Display calls for documents (Redraw, RefreshView, ShowElement, ShowMarker) arrive through the
// EngineDocumentDisplay base: the engine attaches its front end to every drawing it opens.
class FrontEnd : public EngineDocumentDisplay {
 public:
  // Opaque non-zero handle of the main window (the owner of dialogs and the focus target).
  virtual std::intptr_t MainWindow() = 0;
  // Paints the view's drawing afresh and drops the highlighted elements and markers, as Redraw
  // does.
  virtual void Repaint(EngineViewControl& view) = 0;
  // The view was zoomed or panned: its drawing is shown at the new scale, with the highlighted
  // elements, markers and temporary drawing shown over it.
  virtual void ViewChanged(EngineViewControl& view) = 0;
  // The temporary drawing changed (after a Draw, a rubber box/line move, a drag move, or when
  // the preview ended). The object stays owned by the engine.
  virtual void TemporaryDrawingChanged(const TemporaryDrawing& drawing) = 0;
  // The prompt bar shows a new prompt (raw text and its parsed form).
  virtual void PromptChanged(std::string_view text, const Prompt& prompt) = 0;
  virtual void Beep() = 0;
  virtual void SetFocus() = 0;
  // Selection mode on (pick-box cursor) or off.
  virtual void SelectionModeChanged(bool on) = 0;
  // Prints or previews synchronously; false when it failed or was cancelled.
  virtual bool Print(EngineDocument& doc, const PrintRequest& request) = 0;
  // The interactive print command's last step and the page setup (keys "%FP", "%FU"): asks for
  // the destination (the print dialog, or a PDF file without a printer) and prints `range` (a
  // rectangle on paper) or, without one, the drawing's extents fitted to the page. False when
  // cancelled or failed; a failure is reported by the front end itself.
  virtual bool PrintInteractive(EngineDocument& doc, const PrintRequest* range) = 0;
  virtual bool PageSetup() = 0;
  // The printer pages go to; "" when there is none (a print run then writes a PDF file).
  virtual std::string PrinterName() = 0;
  // A print run: the pages printed until EndPrintRun form one job. With `pdf_path` (given when
  // there is no printer) they become the pages of that file, written when the run ends; pages
  // printed before a failure stay part of it.
  virtual void BeginPrintRun(EngineDocument& doc, const std::string& pdf_path) = 0;
  // Ends the run: the number of pages it holds; false with `error` when its file could not be
  // written. `doc` is the run's drawing, or null when it was closed before the run ended: its
  // pages are then written from no other drawing (kPrintedDrawingClosed).
  virtual bool EndPrintRun(EngineDocument* doc, int& pages, std::string& error) = 0;
  // The desktop's top-level windows (the print-job window among them while a job runs).
  virtual std::vector<TopLevelWindow> TopLevelWindows() = 0;
  // Asked before a modified drawing is closed.
  virtual SaveChoice AskSaveChanges(EngineDocument& doc) = 0;
  // Reports an engine-side failure to the user (a failed command, a bad file, an unknown
  // command name).
  virtual void ReportError(std::string_view title, std::string_view message) = 0;
};

}  // namespace zelvart::engine
