// EngineApp: the engine's application object — open drawings and the active one, the command
// table and the state-protocol dispatcher, input arming, prompts, rubber bands, drag, and the
// make/construct/measure services commands call.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/construct.h"
#include "engine/document.h"
#include "engine/font_table.h"
#include "engine/geom.h"
#include "engine/intersect.h"
#include "engine/runtime/arg_list.h"
#include "engine/runtime/command.h"
#include "engine/runtime/front_end.h"
#include "engine/runtime/input.h"
#include "engine/runtime/markup.h"
#include "engine/runtime/protocol.h"
#include "engine/runtime/shown_record.h"
#include "engine/runtime/view_control.h"
#include "engine/text_format.h"
#include "platform/files.h"

namespace zelvart::engine {

// Result of ExecCommand and of the file built-ins.
enum class ExecStatus {
  kOk = 0,
  kUnknownCommand,  // no registered or built-in command of that name; nothing ran
  kFailed,          // the command (or file operation) failed; reported through the front end
  kCancelled,       // the user cancelled (save question)
  kRefused,         // not possible now (nested too deep, engine shut down)
};

// Result of one input event handed to the engine.
enum class InputStatus {
  kDelivered,  // a command's Proc received it
  kIgnored,    // no command is running
  kRefused,    // the running command did not arm this kind of input, or the value is invalid
};

// File access for the built-ins "%CreateZRW_" and SaveAs; the drawing-file layer plugs in here.
struct DrawingFiles {
  // Opens a drawing; null with `error` set when it cannot be read. `warning` gets what the user
  // is told about a drawing that opened with damage ("" when it read cleanly).
  std::function<std::unique_ptr<EngineDocument>(const std::string& path, std::string* error,
                                                std::string* warning)>
      open;
  // Saves a copy of the drawing: type 0 = native (by the path's extension otherwise), 3 DXF,
  // 4 DWG, 5 JWC, 6 EMF (region and scale), 8 JWW. false with `error` set when it failed;
  // `written` (may be null) gets the stamp of the file as written, when it is known.
  std::function<bool(EngineDocument& doc, const std::string& path, int type,
                     const EngineRect* region, double scale, std::string* error,
                     platform::FileStamp* written)>
      save;
};
// The default file access (native and DXF drawings through the drawing-file layer).
DrawingFiles DefaultDrawingFiles();

// Prompts of the engine's print command ("%Print").
inline constexpr char kPrintFirstCornerPrompt[] = "印刷範囲の隅点１を指示";
inline constexpr char kPrintSecondCornerPrompt[] = "印刷範囲の隅点２を指示";
inline constexpr char kPrintWholeButton[] = "    {MD1 `図面全体}";
// Why the print command printed nothing (title "警告"); the command then asks for a range again.
inline constexpr char kPrintNothingTitle[] = "警告";
inline constexpr char kPrintFlatRangeMessage[] = "印刷範囲に幅と高さがありません!!";
inline constexpr char kPrintEmptyRangeMessage[] = "指示した印刷範囲に印刷する図形がありません!!";
inline constexpr char kPrintEmptyDrawingMessage[] = "図面に印刷する図形がありません!!";
// The confirmation of a print into a PDF file (title "確認"): the message, the path and the
// number of pages.
inline constexpr char kPdfWrittenMessage[] = "PDFﾌｧｲﾙに出力しました!!";
inline constexpr char kPdfWrittenTitle[] = "確認";
// Why a file of another kind (a picture, a PDF, a CSV or data file, a plate's DXF) is not
// written where a write would reach an open drawing's file (EngineApp::DrawingOfFile).
inline constexpr char kOpenDrawingFileReason[] = "開いている図面のﾌｧｲﾙです";
std::string PdfWrittenText(const std::string& path, int pages);

// While it lives, every write of a file is refused where it would reach the drawing's file that
// `path` names (as the write reads it then: under its name, or another name of the same file)
// as an open drawing's file is (kOpenDrawingFileReason), also while no engine is alive: the
// drawing a start-up is to open is kept from the program's first write on, before an engine
// holds it open.
class DrawingToOpen {
 public:
  explicit DrawingToOpen(const std::string& path);
  ~DrawingToOpen();
  DrawingToOpen(const DrawingToOpen&) = delete;
  DrawingToOpen& operator=(const DrawingToOpen&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class EngineApp {
 public:
  // Pixels around the cursor within which picks and snaps find elements.
  static constexpr int kPickAperture = 5;
  static constexpr int kMaxNesting = 16;

  // The front end is not owned; null gives a silent one (no window, no questions: discard).
  explicit EngineApp(FrontEnd* front_end = nullptr);
  ~EngineApp();
  EngineApp(const EngineApp&) = delete;
  EngineApp& operator=(const EngineApp&) = delete;

  // ---- life cycle ----------------------------------------------------------------------------
  void Startup();
  // Ends the running command, releases every registered command (Proc with kStateRelease) and
  // closes every drawing without asking. Later calls do nothing.
  void Shutdown();
  bool IsShutDown() const { return shut_down_; }
  FrontEnd& front_end() { return *front_end_; }
  void SetDrawingFiles(DrawingFiles files) { files_ = std::move(files); }
  // Writes a drawing to its own file for the save of the close question, the program's one way
  // of writing a drawing (its questions, its type and what it keeps of the drawing): kOk when
  // written, kCancelled when the user kept the file, kFailed when the write failed (reported);
  // only kOk closes the drawing. Unset, the drawing is written as its extension says (".dxf" as
  // DXF, anything else native) when no question would be due: a file another program changed
  // since (OwnFileChanged) or a drawing whose reader left something out (ReadLoss) is refused
  // with a box (kFailed), since nobody is asked here.
  void SetOwnFileSave(std::function<ExecStatus(EngineDocument&)> save) {
    own_file_save_ = std::move(save);
  }

  // ---- drawings ------------------------------------------------------------------------------
  EngineDocument* ActiveDocument() const;
  std::vector<EngineDocument*> Documents() const;
  // The drawing opened or created under exactly this path; null when none.
  EngineDocument* FindDocument(std::string_view path) const;
  // Takes a drawing (opened or built by a caller) and makes it active; returns it.
  EngineDocument& AddDocument(std::unique_ptr<EngineDocument> doc);
  void Activate(EngineDocument* doc);
  // Reads the drawing at `path` into a drawing not shown yet, so that an opening that cannot
  // succeed is known before the shown drawing is closed: the next "%CreateZRW_" opens the
  // drawing read here when it names the same file and the file has not been written since (by
  // this engine or by another program); any other next "%CreateZRW_" drops it. A file that
  // cannot be read is reported as "%CreateZRW_" reports it (kFailed) and nothing changes.
  ExecStatus ReadAhead(const std::string& path);
  // Drops the drawing read ahead (the opening was given up).
  void DropReadAhead() { read_ahead_.reset(); }
  // Closes a drawing: a modified one is offered for saving first (ask = true). Afterwards the
  // most recently active remaining drawing is active. A drawing made before the innermost
  // handler call running began (one its input may point into) is kept whole, elements and all,
  // until that call and every call begun after the drawing was made have returned; a drawing
  // made since (by that handler itself) is freed at once, and what the handler held of it is
  // gone.
  ExecStatus CloseDocument(EngineDocument* doc, bool ask = true);
  // SaveAs(path, type, region, 0.0, scale): writes a copy; the drawing keeps its path and its
  // modified flag, whatever the type (only the write of its own file clears the flag, and that is
  // the caller's: a copy leaves the drawing's changes unsaved). A failure is reported and returns
  // kFailed; a write the caller's platform::PutCheck declined returns kCancelled without a box
  // (the user was asked). It may write the drawing's own file but no other open drawing's, and
  // a picture (EMF) is refused where it would reach any open drawing's file
  // (kOpenDrawingFileReason). A native or
  // DXF file that holds elements outside the readers' coordinate range is still written, and a
  // warning names how many.
  ExecStatus SaveAs(EngineDocument& doc, const std::string& path, int type = 0,
                    const EngineRect* region = nullptr, double unused = 0.0, double scale = 1.0);
  // As SaveAs(path, type, region, 0.0, scale) without a box: a failure is handed back in
  // `error` (a run of many saves names its failures once).
  ExecStatus SaveAsQuietly(EngineDocument& doc, const std::string& path, int type,
                           std::string& error, const EngineRect* region = nullptr,
                           double scale = 1.0);
  // The box SaveAs shows when the write of `path` failed with `error` (the write's message), for
  // a write found failed later (one a platform::WriteBatch staged and could not put in place).
  void ReportSaveFailure(const std::string& path, const std::string& error);
  // Whether the drawing's own file is no longer as this engine last read or wrote it (its size or
  // time differs): another program changed it since. A file that is gone holds nothing to lose. A
  // drawing made new here had no file, so any file under its path counts as changed; a drawing a
  // caller added (AddDocument) counts as unchanged until NoteOwnFileWritten.
  bool OwnFileChanged(const EngineDocument& doc) const;
  // The drawing's own file (its path now) just written by this program: the stamp its last
  // save gave the file as written (taken before the file was put in place, so another program's
  // write right after it still counts as a change), else the file as it is now.
  void NoteOwnFileWritten(const EngineDocument& doc);
  // Whether a write whose target (platform::TargetOfWrite) is `target` reaches the file the
  // drawing was read from (the same file under any name, as the file system identifies it: the
  // record of what the reader left out belongs to that file, whatever name the drawing has taken
  // since). For a drawing not read here (made new, or added by a caller): whether it reaches the
  // drawing's own file.
  bool WritesOverReadFile(const EngineDocument& doc, const platform::WriteTarget& target) const;
  // The open drawing whose own file a write of `path` would reach: under the drawing's name, or
  // another name of the same file (a hard link; a symbolic link as it stands now, also one to a
  // drawing's file not written yet); null when none. Every write of a file asks this of every
  // engine alive before it writes anything (platform::SetWriteGuard, installed by the engine)
  // and is refused with kOpenDrawingFileReason, but for a save of a drawing to its own file:
  // no writer but the drawing's own save reaches a drawing's file. The drawings' identities are
  // kept here and taken again where a write's target could be a drawing's file (it matches what
  // is kept, or has more than one name), so a write's check costs the one reading of its name
  // that the write makes anyway, and follows a drawing's file that another program replaced: the
  // number it had is no longer its own.
  const EngineDocument* DrawingOfFile(const std::string& path) const;
  // As DrawingOfFile for the target of a write, leaving out `except` (the drawing being saved).
  const EngineDocument* DrawingReachedBy(const platform::WriteTarget& target,
                                         const EngineDocument* except) const;
  // The view of a drawing (null for a drawing not open here) and the active view (a view
  // without drawing when none is open).
  EngineViewControl* ViewOf(const EngineDocument* doc) const;
  EngineViewControl& ViewControl();

  // ---- commands ------------------------------------------------------------------------------
  EngineCommandTable& CommandTable() { return table_; }
  // Runs a registered command ("a registered name takes precedence") or a built-in:
  // "%CreateZRW_" (open: key 0 = path; create: key 1 present), "%DeleteModel" (key 0 = path),
  // "%PageSetup", "%Print". Started at top level, a registered command ends the running one;
  // started from inside a callback it runs nested and the caller continues afterwards. A view
  // command (EngineCommand::RunsOverCommands) started at top level runs nested over the running
  // command instead: that command waits at its step, and when the view command ends, however it
  // ends, its prompt, input and preview come back as they were. A view command already running
  // over it ends first, so view commands never stack. What a
  // command changes in the drawings (a sheet its run draws included) becomes one undo step when
  // it ends, however it ends; a nested command's changes join the step of its caller.
  ExecStatus ExecCommand(std::string_view name, const EngineArgList* args = nullptr,
                         bool wait = true, std::int32_t* result = nullptr);
  // Ends every running command (input cancelled, End raised; Proc not called).
  void EndRunningCommands();

  // ---- input arming and prompt ---------------------------------------------------------------
  // Clears the armed input and the prompt and ends a rubber band, rubber box / line and drag.
  // Harmless with nothing armed.
  void CancelInput();
  void SetPrompt(std::string_view text, std::int32_t* result = nullptr);
  // Marks entry field k of the current prompt as the one the Enter key confirms wherever the
  // keyboard is (Prompt::EnterField); the mark goes with the next SetPrompt. A prompt without
  // field k keeps no mark.
  void SetEnterField(int field);
  void SetInputMode(std::int32_t mode, EngineDocument* doc, std::int32_t filter, int unused = 1);
  // Current text of entry field k ("" for a field not shown).
  std::string GetPromptValue(int field) const;
  void GetPromptValue(int field, std::string& value) const { value = GetPromptValue(field); }
  void SetSelectionMode(bool on);
  bool SelectionMode() const { return selection_mode_; }
  int QueryAfterStop() { return 0; }
  // The warning sound (a command that had nothing to do, e.g. nothing to undo).
  void Beep() { front_end_->Beep(); }

  // ---- previews ------------------------------------------------------------------------------
  // The rubber band's Update and Draw run on every pointer move until the next CancelInput;
  // it is updated and drawn once at once with the last cursor position.
  void StartRubberBand(EngineDocument* doc, int unused, std::shared_ptr<EngineRubberBand> rb,
                       std::int32_t* result = nullptr);
  void StartRubberBox(EngineDocument* doc, int style, const EnginePoint& corner,
                      const void* unused = nullptr, std::int32_t* result = nullptr);
  void StartRubberLine(EngineDocument* doc, int style, const EnginePoint& from,
                       const void* unused1 = nullptr, const void* unused2 = nullptr);
  // Drag of a set of elements: the preview is the set under the drag matrix
  // T(target) R(rotation) S(scale_x, scale_y) T(-base).
  void StartDragElements(EngineDocument* doc, const EngineEntySet& set, double base_x,
                         double base_y, double scale_x = 1.0, double rotation = 0.0,
                         double scale_y = 1.0, const void* unused = nullptr);
  // Zeroes rotation and returns the scale to 1.
  void ResetDrag(double = 0, double = 0, double = 0, double = 0);
  void SetDragPosition(EngineDocument* doc, double x, double y);
  // Fills the matrix carrying the set from the base to the target; returns the drawing (null
  // when no drag was started).
  EngineDocument* GetDragResult(EngineDocument** doc, EngineMatrix& matrix, double d1 = 0,
                                double d2 = 0, double d3 = 0, double d4 = 0,
                                std::int32_t* result = nullptr);

  // ---- input from a front end ----------------------------------------------------------------
  // Pointer moved (drawing units): rubber band Update/Draw, rubber box/line and drag preview.
  void MoveCursor(double x, double y);
  // A free point (needs an armed point mode). It, a pick and a click are refused at a position
  // outside the readers' coordinate range (io::PointOutsideRangeMessage), and the input waits on.
  InputStatus SendPoint(double x, double y);
  // A pick of element `id` at (x, y) (needs an armed pick mode and a live element whose kind
  // the filter accepts). The picked point is the element point snapped within the aperture,
  // else the foot of (x, y) on the element.
  InputStatus SendPick(std::int32_t id, double x, double y);
  // A click at (x, y): picks the nearest element the filter accepts within the aperture, else
  // gives a free point when the mode takes points.
  InputStatus SendPickAt(double x, double y);
  // Mode button n; with `strict` it must be on the current prompt.
  InputStatus SendButton(int n, bool strict = true);
  // Entry field k confirmed with `text`. A numeric field takes full-width digits and signs as
  // their ASCII forms (the field keeps those) and refuses text that is not a number (the field
  // keeps its old value).
  InputStatus SendField(int k, std::string_view text);
  // Esc: reaches the running command whatever it armed.
  InputStatus SendCancel();
  // Raw mouse click (button 1 left, 2 right); needs the click mode.
  InputStatus SendClick(int button, double x, double y);
  // Why the last Send* was refused.
  const std::string& last_refusal() const { return last_refusal_; }
  // Element under (x, y) of a kind the filter accepts, within the aperture; 0 when none.
  std::int32_t HitTest(const EngineDocument& doc, double x, double y, std::int32_t filter) const;

  // ---- state (front ends and the headless driver read it) ------------------------------------
  const EngineCommand* RunningCommand() const;
  std::int16_t CurrentStep() const;
  int RunningDepth() const { return static_cast<int>(frames_.size()); }
  bool InCallback() const { return callback_depth_ > 0; }
  // Closed drawings kept whole until the handler calls whose input may point into them return.
  std::size_t ClosedDrawingsHeld() const { return closed_docs_.size(); }
  const std::string& PromptText() const { return ui_.prompt_text; }
  const Prompt& CurrentPrompt() const { return ui_.prompt; }
  bool InputArmed() const { return ui_.armed; }
  std::int32_t ArmedMode() const { return ui_.mode; }
  std::int32_t ArmedFilter() const { return ui_.filter; }
  EngineDocument* ArmedDocument() const { return ui_.doc; }
  bool RubberBandActive() const { return ui_.rubber_band != nullptr; }
  bool DragActive() const { return ui_.drag.active; }
  const TemporaryDrawing& TempDrawing() const { return temp_; }
  // What the display calls show over the open drawings (highlighted elements, markers): the
  // front ends paint the entries of the drawing they show from it.
  const ShownRecord& Shown() const { return shown_; }
  Vec2 Cursor() const { return cursor_; }

  // ---- services (thin forwarders to the geometry layer) ---------------------------------------
  EngineAttributes MakeAttributes(int layer, int colour, int line_type, int font, int extra = 0) {
    return engine::MakeAttributes(layer, colour, line_type, font, extra);
  }
  int MakeTextFormat(int h, int v, int flag = 0, int u1 = 0, int u2 = 0, int u3 = 0) {
    return engine::MakeTextFormat(h, v, flag, u1, u2, u3);
  }
  int TextFormatHAlign(int format) { return engine::TextFormatHAlign(format); }
  int TextFormatVAlign(int format) { return engine::TextFormatVAlign(format); }
  int FindFont(std::string_view name, int unused = 0) { return engine::FindFont(name, unused); }
  int AddFont(std::string_view name) { return engine::AddFont(name); }
  EnginePoint MakePoint(double x, double y) { return engine::MakePoint(x, y); }
  EngineRect MakeRect(double l, double b, double r, double t) {
    return engine::MakeRect(l, b, r, t);
  }
  EngineElement MakeElement(double x, double y) {
    EngineElement el;
    el.Define(x, y);
    return el;
  }
  double MeasureAt(double x, double y, double unused = 0.0) {
    return engine::MeasureAt(x, y, unused);
  }
  double MeasureBetween(const EngineElement& point, const EngineElement& el, bool extend) {
    return engine::MeasureBetween(point, el, extend);
  }
  double AngleBetween(double ux, double uy, double vx, double vy) {
    return engine::AngleBetween(ux, uy, vx, vy);
  }
  double NormalizeValue(double v) { return engine::NormalizeValue(v); }
  EngineElement ConstructFrom2(const EngineElement& pick, const EngineElement& el, int u = 0) {
    return engine::ConstructFrom2(pick, el, u);
  }
  EngineElement ConstructFrom3(const EngineElement& p, const EngineElement& el,
                               const EngineElement& snap, int u = 0) {
    return engine::ConstructFrom3(p, el, snap, u);
  }
  EngineElementList IntersectElements(const EngineElement& a, const EngineElement& b, int u = 0) {
    return engine::IntersectElements(a, b, u);
  }
  std::vector<std::int32_t> TransformElements(EngineDocument& doc, const EngineEntySet& set,
                                              const EngineMatrix& m, int keep,
                                              EngineDocument* dest = nullptr) {
    return engine::TransformElements(doc, set, m, keep, dest);
  }
  // PrintDocument / PreviewDocument of a rectangle (paper units); synchronous. The elements
  // `left_out` (ids in ascending order) stay off the page.
  bool PrintDocument(EngineDocument& doc, double x, double y, double width, double height,
                     double factor, std::vector<std::int32_t> left_out = {});
  bool PreviewDocument(EngineDocument& doc, double x, double y, double width, double height,
                       double factor, std::vector<std::int32_t> left_out = {});
  // The print-run bracket around PrintDocument calls (see FrontEnd::BeginPrintRun): the
  // printer's name ("" without one: the run then goes into the PDF file given).
  std::string PrinterName() { return front_end_->PrinterName(); }
  // The run lets events run between its pages: at its end its drawing is looked for among those
  // open then.
  void BeginPrintRun(EngineDocument& doc, const std::string& pdf_path) {
    print_run_drawing_ = doc.Serial();
    front_end_->BeginPrintRun(doc, pdf_path);
  }
  bool EndPrintRun(int& pages, std::string& error);

 private:
  friend class EngineCommandTable;

  struct DragState {
    bool active = false;
    EngineDocument* doc = nullptr;
    EngineEntySet set;
    Vec2 base;
    Vec2 target;
    double scale_x = 1.0;
    double rotation = 0.0;
    double scale_y = 1.0;
  };
  // What the prompt bar and the input arm show; a nested interactive command saves its
  // caller's copy and puts it back when it finishes.
  struct Interaction {
    std::string prompt_text;
    Prompt prompt;
    std::map<int, std::string> fields;
    bool armed = false;
    std::int32_t mode = 0;
    std::int32_t filter = 0;
    EngineDocument* doc = nullptr;
    std::shared_ptr<EngineRubberBand> rubber_band;
    EngineDocument* rubber_doc = nullptr;
    RubberShape shape;
    DragState drag;
  };
  struct Frame {
    std::shared_ptr<EngineCommand> command;
    std::int16_t step = kStateStart;
    bool ended = false;
    bool failed = false;
    bool has_saved = false;
    Interaction saved;  // the caller's interaction when this command started nested
    // A view command running over the command below it: what that command showed over the
    // drawings when this one started.
    bool over = false;
    std::vector<ShownEntry> saved_shown;
  };
  // Stands between the drawings and the front end: it hands every display call on and keeps
  // the record of what is shown over the drawings (shown_).
  class DisplayRelay;
  struct Doc {
    std::unique_ptr<EngineDocument> doc;
    std::unique_ptr<EngineViewControl> view;
    std::uint64_t last_active = 0;
    // Handler calls begun before it was made: only an input of a later call can point at it.
    std::uint64_t calls_before = 0;
    // Its own file as this engine last read or wrote it (OwnFileChanged): `file_known` once it
    // was read, made or written here; `file` nullopt when there was no file.
    bool file_known = false;
    std::optional<platform::FileStamp> file;
    // The file it was read from, as it was read (WritesOverReadFile); nullopt when not read.
    std::optional<platform::FileStamp> read_from;
    // The stamp the last save of it gave the file written (NoteOwnFileWritten).
    std::optional<platform::FileStamp> last_written;
    // Its own file as DrawingReachedBy compares it: the target of a write of its path, taken
    // again when the drawing's path is not `path` any more (a save of the drawing empties
    // `path`) and where a write's target could be the drawing's file.
    struct Identity {
      std::string path;  // the drawing's path it was taken for
      platform::WriteTarget target;
    };
    mutable Identity identity;
  };
  // The drawing's identity brought up to date with its path; taken again also when `again`.
  static Doc::Identity& IdentityOf(const Doc& d, bool again = false);
  // Answers the write guard for every engine alive and every DrawingToOpen.
  static std::string RefusalOfWrite(const platform::WriteTarget& target);
  // Puts the write guard in place while an engine lives or a drawing is to be opened.
  static void UpdateWriteGuard();
  friend class DrawingToOpen;
  Doc* EntryOf(const EngineDocument* doc);
  const Doc* EntryOf(const EngineDocument* doc) const;

  ExecStatus StartRegistered(const std::shared_ptr<EngineCommand>& cmd, const EngineArgList* args);
  ExecStatus RunBuiltIn(std::string_view name, const EngineArgList* args);
  ExecStatus CreateDrawing(const EngineArgList* args);
  // Reads a drawing file; a failure is reported ("図面を開けませんでした") and gives null.
  std::unique_ptr<EngineDocument> ReadDrawingFile(const std::string& path, std::string* warning);
  ExecStatus DeleteModel(const EngineArgList* args);
  void RunProc(const std::shared_ptr<Frame>& frame, std::int16_t state, EngineInput input);
  InputStatus Deliver(EngineInput::Data data);
  // Ends frames from index `from` up (newest first); raises End on each. When no command runs
  // afterwards, closes the undo step of every open drawing.
  void EndFrames(std::size_t from, const std::string& error = "");
  void CloseUndoSteps();
  void FinishFrame(const std::shared_ptr<Frame>& frame, const std::string& error = "");
  void ReleaseCommands(const std::vector<std::shared_ptr<EngineCommand>>& removed);
  void SetInteraction(Interaction next);
  // Puts back the interaction a nested command saved: its rubber box, line and drag follow the
  // cursor as it is now, and its rubber band is drawn there at once.
  void RestoreInteraction(Interaction saved);
  // Runs a handler at the callback edge: false (with the message) when it threw.
  bool Guard(const std::function<void()>& call, std::string* error);
  // Frees the closed drawings no handler call running can point into any more.
  void ReleaseClosedDocuments();
  void Report(const std::string& message);
  ExecStatus SaveCopy(EngineDocument& doc, const std::string& path, int type,
                      const EngineRect* region, double scale, std::string& error);
  void PrintRangeProc(std::int16_t& state, const EngineInput& input);
  void DrawRubberBand();
  // Empties the rubber band's items (and its offset): the next Draw starts afresh.
  void ClearTempItems();
  void RebuildDragPreview();
  void NotifyTemp();
  void ForgetDocument(EngineDocument* doc);
  // Shows again what of `saved` the front end dropped since (a view command's redraw), in the
  // order it was shown.
  void ShowAgain(const std::vector<ShownEntry>& saved);
  // Hands a view control its front end and its repaint to the record of what is shown.
  void AttachView(EngineViewControl& view);
  EngineInput::Data BaseInput(double x, double y) const;
  EngineDocument* InputDocument() const;
  InputStatus Refuse(std::string why);

  FrontEnd* front_end_;
  // The engine's own print command ("%Print") and its first corner.
  std::shared_ptr<EngineCommand> print_command_;
  Vec2 print_corner_;
  std::uint64_t print_run_drawing_ = 0;  // the serial of the drawing a print run prints
  std::unique_ptr<FrontEnd> silent_front_end_;
  DrawingFiles files_;
  std::function<ExecStatus(EngineDocument&)> own_file_save_;
  const EngineDocument* saving_ = nullptr;  // the drawing SaveCopy writes now: its own file is free
  EngineCommandTable table_;
  std::vector<Doc> docs_;
  std::vector<Doc> closed_docs_;  // closed under a running handler call (CloseDocument)
  // A drawing read ahead of its opening (ReadAhead).
  struct ReadAheadDrawing {
    std::string path;                            // ResolvedPath of the name read
    std::optional<platform::FileStamp> written;  // the file's size and time when it was read
    std::unique_ptr<EngineDocument> doc;
    std::string warning;
  };
  std::optional<ReadAheadDrawing> read_ahead_;
  std::uint64_t activation_clock_ = 0;
  EngineDocument* active_ = nullptr;
  std::unique_ptr<EngineViewControl> empty_view_;

  std::vector<std::shared_ptr<Frame>> frames_;  // running commands, outermost first
  int callback_depth_ = 0;
  std::uint64_t calls_ = 0;         // handler calls begun so far; each call's number
  std::uint64_t current_call_ = 0;  // the number of the innermost call running (0: none)
  std::uint64_t arm_serial_ = 0;
  Interaction ui_;
  TemporaryDrawing temp_;
  // The cursor when a rubber band that only translates drew its items; none: draw them anew.
  std::optional<Vec2> drawn_at_;
  Vec2 cursor_;
  // What the display calls show over the drawings; a redraw, refresh or repaint drops it all,
  // as it does on the screen.
  ShownRecord shown_;
  std::unique_ptr<DisplayRelay> display_relay_;
  bool selection_mode_ = false;
  bool shut_down_ = false;
  bool in_rubber_callback_ = false;  // a rubber band's Update or Draw runs
  std::string last_refusal_;
};

}  // namespace zelvart::engine
