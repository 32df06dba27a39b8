// EngineApp: drawings, the command dispatcher (state protocol), input arming and previews.
#include "engine/runtime/engine_app.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <new>
#include <stdexcept>
#include <utility>

#include "engine/area.h"
#include "engine/dimension_parts.h"
#include "engine/io/coordinate_range.h"
#include "engine/io/drawing_files.h"
#include "engine/runtime/failure_detail.h"
#include "engine/runtime/temp_collector.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"

namespace zelvart::engine {
namespace {

// Every engine alive, which the write guard asks (tests and tools may hold more than one).
std::vector<EngineApp*>& LiveEngines() {
  static std::vector<EngineApp*> engines;
  return engines;
}

// The paths of the drawings to be opened (DrawingToOpen), which the write guard keeps too.
std::vector<std::string>& DrawingsToOpen() {
  static std::vector<std::string> paths;
  return paths;
}

constexpr char kErrorTitle[] = "ｴﾗｰ";
constexpr char kWarningTitle[] = "警告";
// What a failed command's user reads: the command's name is the program's own business.
constexpr char kCommandFailed[] = "処理中にｴﾗｰが発生しました!!";

// A front end that shows nothing and answers every question with "discard".
class SilentFrontEnd : public FrontEnd {
 public:
  void Redraw(EngineDocument&) override {}
  void RefreshView(EngineDocument&) override {}
  void ShowElement(EngineDocument&, std::int32_t, int) override {}
  void ShowMarker(EngineDocument&, int, const EngineMarker&) override {}
  std::intptr_t MainWindow() override { return 1; }
  void Repaint(EngineViewControl&) override {}
  void ViewChanged(EngineViewControl&) override {}
  void TemporaryDrawingChanged(const TemporaryDrawing&) override {}
  void PromptChanged(std::string_view, const Prompt&) override {}
  void Beep() override {}
  void SetFocus() override {}
  void SelectionModeChanged(bool) override {}
  bool Print(EngineDocument&, const PrintRequest&) override { return false; }
  bool PrintInteractive(EngineDocument&, const PrintRequest*) override { return false; }
  bool PageSetup() override { return false; }
  std::string PrinterName() override { return {}; }
  void BeginPrintRun(EngineDocument&, const std::string&) override {}
  bool EndPrintRun(EngineDocument*, int& pages, std::string&) override {
    pages = 0;
    return true;
  }
  std::vector<TopLevelWindow> TopLevelWindows() override { return {}; }
  SaveChoice AskSaveChanges(EngineDocument&) override { return SaveChoice::kDiscard; }
  void ReportError(std::string_view, std::string_view) override {}
};

bool Finite(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

// Why a point is not taken as input ("" when it is): nothing may be given where a reader of the
// saved drawing would skip it.
std::string PointRefusal(double x, double y) {
  if (!Finite(x, y)) return "指示した点の座標が不正です!!";
  return io::IsWithinCoordinateRange(x, y) ? "" : io::PointOutsideRangeMessage();
}

// Versions of the temporary drawing's items, unique across the engines of a process.
std::atomic<std::uint64_t> temp_items_versions{0};

// Distance from p to a segment.
double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  double len2 = Dot(ab, ab);
  double t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return Distance(p, a + ab * t);
}

// Distance from p to a filled area: 0 inside it.
double SolidDistance(Vec2 p, const EngineDimensionSolid& s) {
  if (PointInPolygon(p, s.corners)) return 0.0;
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0, j = s.corners.size() - 1; i < s.corners.size(); j = i++) {
    d = std::min(d, SegmentDistance(p, s.corners[i], s.corners[j]));
  }
  return d;
}

// Distance from p to an element of any kind but a dimension.
double ShapeDistance(const EngineElement& el, Vec2 p) {
  switch (el.Kind()) {
    case kKindPoint:
      return Distance(p, {el.X(), el.Y()});
    case kKindLine:
      return SegmentDistance(p, el.StartPoint(), el.EndPoint());
    case kKindText: {
      auto box = el.Extents();
      if (!box) return std::numeric_limits<double>::infinity();
      double dx = std::max({box->min.x - p.x, 0.0, p.x - box->max.x});
      double dy = std::max({box->min.y - p.y, 0.0, p.y - box->max.y});
      return std::hypot(dx, dy);
    }
    case kKindArc: {
      Vec2 c{el.X(), el.Y()};
      double d = std::min(Distance(p, el.StartPoint()), Distance(p, el.EndPoint()));
      if (el.PassesThrough(c + (p - c) * (Norm(p - c) > 0 ? el.Radius() / Norm(p - c) : 0.0))) {
        d = std::min(d, std::fabs(Norm(p - c) - el.Radius()));
      }
      return d;
    }
    default: {
      std::vector<Vec2> pts = el.Polyline();
      double d = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i + 1 < pts.size(); ++i)
        d = std::min(d, SegmentDistance(p, pts[i], pts[i + 1]));
      if (pts.size() == 1) d = Distance(p, pts[0]);
      return d;
    }
  }
}

// Distance from p to what the element shows: for a dimension the nearest of its parts as drawn
// or its text point.
double DistanceTo(const EngineElement& el, Vec2 p) {
  if (el.Kind() != kKindDimension) return ShapeDistance(el, p);
  double d = Distance(p, {el.X(), el.Y()});
  ForEachDimensionPart(
      *el.Dimension(),
      DimensionPartVisitor{
          [&](const EngineElement& part) { d = std::min(d, ShapeDistance(part, p)); },
          [&](const EngineDimensionSolid& s) { d = std::min(d, SolidDistance(p, s)); }},
      DimensionLabelPart::kGiven);
  return d;
}

// The element points a pick snaps to: a dimension's text point and those of its parts.
std::vector<Vec2> SnapCandidates(const EngineElement& el) {
  switch (el.Kind()) {
    case kKindPoint:
    case kKindText:
      return {Vec2{el.X(), el.Y()}};
    case kKindDimension: {
      std::vector<Vec2> out = {Vec2{el.X(), el.Y()}};
      ForEachDimensionPart(*el.Dimension(),
                           DimensionPartVisitor{[&](const EngineElement& part) {
                                                  for (Vec2 c : SnapCandidates(part))
                                                    out.push_back(c);
                                                },
                                                [](const EngineDimensionSolid&) {}});
      return out;
    }
    case kKindLine:
    case kKindArc:
    case kKindEllipse:
    case kKindSpline:
      return {el.StartPoint(), el.EndPoint(), el.Evaluate(0.5)};
    default:
      return {};
  }
}

int CodePointCount(std::string_view s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// The text of a numeric entry field as it is read: full-width digits and the full-width signs a
// number holds ("１２３", "－", "＋", "．", as a Japanese keyboard gives them) become their ASCII
// forms; a text with any other character beyond ASCII stays as typed.
std::string NumericFieldText(std::string_view text) {
  for (char32_t c : platform::ToCodePoints(text)) {
    const bool number_sign = c == U'＋' || c == U'－' || c == U'．';
    if (c >= 0x80 && !(c >= U'０' && c <= U'９') && !number_sign) return std::string(text);
  }
  return platform::ToHalfWidth(text);
}

std::string Lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

class EngineApp::DisplayRelay final : public EngineDocumentDisplay {
 public:
  explicit DisplayRelay(EngineApp& app) : app_(app) {}

  void Redraw(EngineDocument& doc) override {
    app_.shown_.Clear();
    app_.front_end_->Redraw(doc);
  }
  void RefreshView(EngineDocument& doc) override {
    app_.shown_.Clear();
    app_.front_end_->RefreshView(doc);
  }
  void ShowElement(EngineDocument& doc, std::int32_t id, int style) override {
    app_.shown_.ShowElement(doc, id, style);
    app_.front_end_->ShowElement(doc, id, style);
  }
  void ShowElements(EngineDocument& doc, std::span<const std::int32_t> ids, int style) override {
    app_.shown_.ShowElements(doc, ids, style);
    app_.front_end_->ShowElements(doc, ids, style);
  }
  void ShowMarker(EngineDocument& doc, int kind, const EngineMarker& marker) override {
    app_.shown_.ShowMarker(doc, kind, marker.Value1(), marker.Value2(), marker.Value3());
    app_.front_end_->ShowMarker(doc, kind, marker);
  }

 private:
  EngineApp& app_;
};

// ---- life cycle
// ----------------------------------------------------------------------------------

EngineApp::EngineApp(FrontEnd* front_end)
    : front_end_(front_end), files_(DefaultDrawingFiles()), table_(*this) {
  if (front_end_ == nullptr) {
    silent_front_end_ = std::make_unique<SilentFrontEnd>();
    front_end_ = silent_front_end_.get();
  }
  display_relay_ = std::make_unique<DisplayRelay>(*this);
  empty_view_ = std::make_unique<EngineViewControl>(nullptr, front_end_);
  AttachView(*empty_view_);
  print_command_ = std::make_shared<EngineCommand>("%Print", "%engine");
  print_command_->OnProc(
      [this](std::int16_t& state, const EngineInput& input) { PrintRangeProc(state, input); });
  LiveEngines().push_back(this);
  UpdateWriteGuard();
}

// Destruction raises no handler (the objects they belong to may be gone): call Shutdown first
// for an orderly release.
EngineApp::~EngineApp() {
  for (auto& d : docs_) d.doc->SetDisplay(nullptr);
  std::erase(LiveEngines(), this);
  UpdateWriteGuard();
}

void EngineApp::Startup() { shut_down_ = false; }

void EngineApp::Shutdown() {
  if (shut_down_) return;
  EndRunningCommands();
  for (const std::string& group : table_.Groups()) table_.Remove(group);
  while (!docs_.empty()) CloseDocument(docs_.back().doc.get(), /*ask=*/false);
  read_ahead_.reset();
  shut_down_ = true;
}

// ---- drawings
// ------------------------------------------------------------------------------------

EngineDocument* EngineApp::ActiveDocument() const { return active_; }

bool EngineApp::EndPrintRun(int& pages, std::string& error) {
  EngineDocument* printed = nullptr;
  for (EngineDocument* doc : Documents()) {
    if (doc->Serial() == print_run_drawing_) printed = doc;
  }
  print_run_drawing_ = 0;
  return front_end_->EndPrintRun(printed, pages, error);
}

std::vector<EngineDocument*> EngineApp::Documents() const {
  std::vector<EngineDocument*> out;
  for (const auto& d : docs_) out.push_back(d.doc.get());
  return out;
}

EngineDocument* EngineApp::FindDocument(std::string_view path) const {
  const Doc* best = nullptr;
  for (const auto& d : docs_) {
    if (d.doc->FilePath() == path && (best == nullptr || d.last_active > best->last_active)) {
      best = &d;
    }
  }
  return best ? best->doc.get() : nullptr;
}

EngineDocument& EngineApp::AddDocument(std::unique_ptr<EngineDocument> doc) {
  EngineDocument* raw = doc.get();
  raw->SetDisplay(display_relay_.get());
  Doc entry;
  entry.doc = std::move(doc);
  entry.view = std::make_unique<EngineViewControl>(raw, front_end_);
  entry.calls_before = calls_;
  AttachView(*entry.view);
  docs_.push_back(std::move(entry));
  Activate(raw);
  if (raw->LiveElementCount() > 0) docs_.back().view->ZoomAll();
  return *raw;
}

void EngineApp::AttachView(EngineViewControl& view) {
  view.set_front_end(front_end_);
  view.set_on_repaint([this] { shown_.Clear(); });
}

void EngineApp::Activate(EngineDocument* doc) {
  for (auto& d : docs_) {
    if (d.doc.get() == doc) {
      d.last_active = ++activation_clock_;
      active_ = doc;
      return;
    }
  }
}

EngineApp::Doc* EngineApp::EntryOf(const EngineDocument* doc) {
  for (auto& d : docs_) {
    if (d.doc.get() == doc) return &d;
  }
  return nullptr;
}

const EngineApp::Doc* EngineApp::EntryOf(const EngineDocument* doc) const {
  for (const auto& d : docs_) {
    if (d.doc.get() == doc) return &d;
  }
  return nullptr;
}

bool EngineApp::OwnFileChanged(const EngineDocument& doc) const {
  const Doc* entry = EntryOf(&doc);
  if (entry == nullptr || !entry->file_known || doc.FilePath().empty()) return false;
  const std::optional<platform::FileStamp> now = platform::StampOf(doc.FilePath());
  return now && now != entry->file;
}

void EngineApp::NoteOwnFileWritten(const EngineDocument& doc) {
  if (Doc* entry = EntryOf(&doc)) {
    entry->file_known = true;
    entry->file = entry->last_written ? entry->last_written : platform::StampOf(doc.FilePath());
    entry->last_written.reset();
  }
}

namespace {

// Whether a write whose target is `target` reaches the file `own` (a write's target too): the
// same name (links followed), or the same file under another name.
bool SameTarget(const platform::WriteTarget& target, const platform::WriteTarget& own) {
  return target.path == own.path ||
         (target.exists && own.exists && target.device == own.device && target.inode == own.inode);
}

}  // namespace

bool EngineApp::WritesOverReadFile(const EngineDocument& doc,
                                   const platform::WriteTarget& target) const {
  const Doc* entry = EntryOf(&doc);
  if (entry == nullptr || !entry->read_from) {
    if (doc.FilePath().empty()) return false;
    const std::optional<platform::WriteTarget> own = platform::TargetOfWrite(doc.FilePath());
    return own && SameTarget(target, *own);
  }
  return target.exists && target.device == entry->read_from->device &&
         target.inode == entry->read_from->inode;
}

EngineApp::Doc::Identity& EngineApp::IdentityOf(const Doc& d, bool again) {
  Doc::Identity& id = d.identity;
  if (id.path == d.doc->FilePath() && !id.path.empty() && !again) return id;
  id = Doc::Identity{};
  id.path = d.doc->FilePath();
  if (id.path.empty()) return id;
  const std::optional<platform::WriteTarget> target = platform::TargetOfWrite(id.path);
  // A name that cannot be read (a link loop) reaches no file: kept as its text, which no
  // readable name comes to.
  id.target = target ? *target : platform::WriteTarget{platform::AbsolutePath(id.path)};
  return id;
}

const EngineDocument* EngineApp::DrawingReachedBy(const platform::WriteTarget& target,
                                                  const EngineDocument* except) const {
  for (const Doc& d : docs_) {
    if (d.doc.get() == except) continue;
    const Doc::Identity& id = IdentityOf(d);
    if (id.path.empty()) continue;
    // The identity kept is taken again before it refuses (a file may have taken the number of
    // the drawing's file that another program replaced since, a link may lead elsewhere now), and
    // for a file with more than one name, which may be another name of the file that replaced it.
    if ((SameTarget(target, id.target) || (target.exists && target.names > 1)) &&
        SameTarget(target, IdentityOf(d, /*again=*/true).target)) {
      return d.doc.get();
    }
  }
  return nullptr;
}

const EngineDocument* EngineApp::DrawingOfFile(const std::string& path) const {
  if (path.empty()) return nullptr;
  const std::optional<platform::WriteTarget> target = platform::TargetOfWrite(path);
  return target ? DrawingReachedBy(*target, nullptr) : nullptr;
}

std::string EngineApp::RefusalOfWrite(const platform::WriteTarget& target) {
  for (const EngineApp* engine : LiveEngines()) {
    if (engine->DrawingReachedBy(target, engine->saving_) != nullptr) {
      return kOpenDrawingFileReason;
    }
  }
  for (const std::string& path : DrawingsToOpen()) {
    const std::optional<platform::WriteTarget> drawing = platform::TargetOfWrite(path);
    if (drawing && SameTarget(target, *drawing)) return kOpenDrawingFileReason;
  }
  return "";
}

void EngineApp::UpdateWriteGuard() {
  const bool wanted = !LiveEngines().empty() || !DrawingsToOpen().empty();
  platform::SetWriteGuard(wanted ? &EngineApp::RefusalOfWrite : platform::WriteGuard());
}

DrawingToOpen::DrawingToOpen(const std::string& path) : path_(path) {
  if (path_.empty()) return;
  DrawingsToOpen().push_back(path_);
  EngineApp::UpdateWriteGuard();
}

DrawingToOpen::~DrawingToOpen() {
  if (path_.empty()) return;
  auto& paths = DrawingsToOpen();
  paths.erase(std::find(paths.begin(), paths.end(), path_));
  EngineApp::UpdateWriteGuard();
}

EngineViewControl* EngineApp::ViewOf(const EngineDocument* doc) const {
  for (const auto& d : docs_) {
    if (d.doc.get() == doc) return d.view.get();
  }
  return nullptr;
}

EngineViewControl& EngineApp::ViewControl() {
  EngineViewControl* v = ViewOf(active_);
  return v ? *v : *empty_view_;
}

ExecStatus EngineApp::CloseDocument(EngineDocument* doc, bool ask) {
  auto it =
      std::find_if(docs_.begin(), docs_.end(), [&](const Doc& d) { return d.doc.get() == doc; });
  if (it == docs_.end()) return ExecStatus::kOk;
  if (ask && doc->IsModified()) {
    switch (front_end_->AskSaveChanges(*doc)) {
      case SaveChoice::kCancel:
        return ExecStatus::kCancelled;
      case SaveChoice::kSave: {
        if (doc->FilePath().empty()) {
          Report("図面に名前がないため保存できません");
          return ExecStatus::kFailed;
        }
        if (own_file_save_) {
          if (const ExecStatus saved = own_file_save_(*doc); saved != ExecStatus::kOk) {
            return saved == ExecStatus::kCancelled ? saved : ExecStatus::kFailed;
          }
          break;
        }
        // Nobody here asks the questions a write over the file may need: refused instead.
        if (OwnFileChanged(*doc) || !doc->ReadLoss().empty()) {
          Report("保存できませんでした: " + doc->FilePath() +
                 (OwnFileChanged(*doc) ? "\nほかのﾌﾟﾛｸﾞﾗﾑで変更されたﾌｧｲﾙです"
                                       : "\n開いたときに読み込めなかったﾃﾞｰﾀが失われます"));
          return ExecStatus::kFailed;
        }
        std::string ext = Lower(doc->FilePath().substr(
            doc->FilePath().rfind('.') == std::string::npos ? doc->FilePath().size()
                                                            : doc->FilePath().rfind('.')));
        if (SaveAs(*doc, doc->FilePath(), ext == ".dxf" ? 3 : 0) != ExecStatus::kOk) {
          return ExecStatus::kFailed;
        }
        break;
      }
      case SaveChoice::kDiscard:
        break;
    }
  }
  ForgetDocument(doc);
  // The questions and notifications above may have changed the list: look the drawing up again.
  it = std::find_if(docs_.begin(), docs_.end(), [&](const Doc& d) { return d.doc.get() == doc; });
  if (it == docs_.end()) return ExecStatus::kOk;
  doc->SetDisplay(nullptr);
  // An input being handled may still point into it when a handler call running now began after
  // it was made: then it is kept whole (with its view) until every such call has returned, so
  // what that handler holds of it stays good. Otherwise it is freed now, so a handler that makes
  // and closes many drawings (an export of a file per plate) keeps nothing of them.
  if (current_call_ > it->calls_before) closed_docs_.push_back(std::move(*it));
  docs_.erase(it);
  active_ = nullptr;
  const Doc* best = nullptr;
  for (const auto& d : docs_) {
    if (best == nullptr || d.last_active > best->last_active) best = &d;
  }
  if (best) active_ = best->doc.get();
  ReleaseClosedDocuments();
  return ExecStatus::kOk;
}

ExecStatus EngineApp::SaveAs(EngineDocument& doc, const std::string& path, int type,
                             const EngineRect* region, double, double scale) {
  std::string error;
  if (SaveCopy(doc, path, type, region, scale, error) == ExecStatus::kOk) {
    // A drawing file keeps what the readers skip; the user learns of it now, not on reopening.
    if (type == io::kSaveNative || type == io::kSaveDxf) {
      if (const std::int64_t outside = io::CountOutsideCoordinateRange(doc); outside > 0) {
        front_end_->ReportError(kWarningTitle, path + "\n" + io::SavedOutsideRangeMessage(outside));
      }
    }
    return ExecStatus::kOk;
  }
  // The caller's check right before the write kept the file: the user was asked already.
  if (const platform::PutCheck* check = platform::PutCheck::Current(); check && check->declined()) {
    return ExecStatus::kCancelled;
  }
  ReportSaveFailure(path, error);
  return ExecStatus::kFailed;
}

void EngineApp::ReportSaveFailure(const std::string& path, const std::string& error) {
  Report("保存できませんでした: " + path + (error.empty() ? "" : "\n" + error));
}

ExecStatus EngineApp::SaveAsQuietly(EngineDocument& doc, const std::string& path, int type,
                                    std::string& error, const EngineRect* region, double scale) {
  return SaveCopy(doc, path, type, region, scale, error);
}

ExecStatus EngineApp::SaveCopy(EngineDocument& doc, const std::string& path, int type,
                               const EngineRect* region, double scale, std::string& error) {
  bool ok = false;
  std::optional<platform::FileStamp> written;
  if (path.empty()) {
    error = "ファイル名がありません";
  } else if (!files_.save) {
    error = "図面ファイルを書き込めません";
  } else if (type == io::kSaveEmf && DrawingOfFile(path) != nullptr) {
    error = kOpenDrawingFileReason;
  } else {
    platform::FileStamp stamp;
    // The drawing's own file is the one a drawing's file this write may reach.
    const EngineDocument* outer = std::exchange(saving_, &doc);
    ok = files_.save(doc, path, type, region, scale, &error, &stamp);
    saving_ = outer;
    if (ok && stamp != platform::FileStamp{}) written = stamp;
  }
  if (!ok) return ExecStatus::kFailed;
  if (Doc* entry = EntryOf(&doc)) {
    entry->last_written = written;
    entry->identity.path.clear();  // its own file may be another file now
  }
  // A drawing read ahead from this file is out of date (the shown drawing saved over the file
  // it is about to be opened from again).
  if (read_ahead_ && read_ahead_->path == platform::ResolvedPath(path)) read_ahead_.reset();
  return ExecStatus::kOk;
}

void EngineApp::ForgetDocument(EngineDocument* doc) {
  auto scrub = [&](Interaction& ui) {
    if (ui.doc == doc) ui.doc = nullptr;
    if (ui.rubber_doc == doc) {
      ui.rubber_band.reset();
      ui.rubber_doc = nullptr;
    }
    if (ui.drag.doc == doc) ui.drag = DragState{};
  };
  for (auto& f : frames_) {
    if (f->has_saved) scrub(f->saved);
    std::erase_if(f->saved_shown, [&](const ShownEntry& e) { return e.doc == doc; });
  }
  shown_.DropDrawing(doc);
  Interaction next = ui_;
  scrub(next);
  bool changed = next.rubber_band != ui_.rubber_band || next.drag.active != ui_.drag.active;
  if (changed) {
    SetInteraction(std::move(next));
  } else {
    ui_.doc = next.doc;
  }
}

// ---- commands
// ------------------------------------------------------------------------------------

ExecStatus EngineApp::ExecCommand(std::string_view name, const EngineArgList* args, bool,
                                  std::int32_t* result) {
  if (result) *result = 0;
  if (shut_down_) return ExecStatus::kRefused;
  ExecStatus status;
  if (auto cmd = table_.FindShared(name)) {
    status = StartRegistered(cmd, args);
  } else if (name == "%Print") {
    if (active_ == nullptr) {
      Report("印刷する図面がありません");
      status = ExecStatus::kFailed;
    } else {
      status = StartRegistered(print_command_, args);
    }
  } else if (name == "%CreateZRW_" || name == "%DeleteModel" || name == "%PageSetup") {
    status = RunBuiltIn(name, args);
  } else {
    Report("コマンドがありません: \"" + std::string(name) + "\"");
    status = ExecStatus::kUnknownCommand;
  }
  if (result) *result = static_cast<std::int32_t>(status);
  return status;
}

ExecStatus EngineApp::StartRegistered(const std::shared_ptr<EngineCommand>& cmd,
                                      const EngineArgList* args) {
  bool nested = callback_depth_ > 0 && !frames_.empty();
  bool over = false;
  if (!nested && cmd->RunsOverCommands() && !frames_.empty()) {
    // A view command the user starts while a command waits runs over that command. View
    // commands already running over it end first: one view command at a time.
    std::size_t waiting = frames_.size();
    while (waiting > 0 && frames_[waiting - 1]->command->RunsOverCommands()) --waiting;
    EndFrames(waiting);
    nested = over = !frames_.empty();
  }
  if (static_cast<int>(frames_.size()) >= kMaxNesting) {
    Report("コマンドの入れ子が深すぎます: " + cmd->Name());
    return ExecStatus::kRefused;
  }
  if (!nested) EndRunningCommands();
  auto frame = std::make_shared<Frame>();
  frame->command = cmd;
  if (nested) {
    frame->has_saved = true;
    frame->saved = ui_;
  }
  if (over) {
    frame->over = true;
    frame->saved_shown = shown_.Entries();
  }
  frames_.push_back(frame);
  // The view command starts on a clear prompt and input: the waiting command's preview does not
  // follow the pointer while the user zooms or pans.
  if (over) SetInteraction(Interaction{});
  if (cmd->begin_handler()) {
    std::string error;
    if (!Guard([&] { cmd->begin_handler()(args); }, &error)) {
      frame->failed = true;
      FinishFrame(frame, error);
      return ExecStatus::kFailed;
    }
    if (frame->ended) return ExecStatus::kOk;
  }
  EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
  d.event_code = kEventStartStep;
  d.document = active_;
  d.view = &ViewControl();
  RunProc(frame, kStateStart, EngineInput(std::move(d)));
  return frame->failed ? ExecStatus::kFailed : ExecStatus::kOk;
}

void EngineApp::RunProc(const std::shared_ptr<Frame>& frame, std::int16_t state_in,
                        EngineInput input) {
  for (;;) {
    std::int16_t state = state_in;
    std::uint64_t arms_before = arm_serial_;
    std::string error;
    bool ok = true;
    if (const auto& proc = frame->command->proc_handler()) {
      ok = Guard([&] { proc(state, input); }, &error);
    }
    if (frame->ended) return;  // ended or removed while the handler ran
    if (!ok) {
      frame->failed = true;
      FinishFrame(frame, error);
      return;
    }
    if (state == kStateFinish) {
      FinishFrame(frame);
      return;
    }
    if (state == kStateStart) {
      if (state_in != kStateStart) {  // restart: the start step at once
        state_in = kStateStart;
        EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
        d.event_code = kEventStartStep;
        d.document = active_;
        d.view = &ViewControl();
        input = EngineInput(std::move(d));
        continue;
      }
      if (arm_serial_ == arms_before) {  // start step that armed nothing: done
        FinishFrame(frame);
        return;
      }
    }
    frame->step = state;
    return;
  }
}

void EngineApp::FinishFrame(const std::shared_ptr<Frame>& frame, const std::string& error) {
  auto it = std::find(frames_.begin(), frames_.end(), frame);
  if (it == frames_.end()) return;
  EndFrames(static_cast<std::size_t>(it - frames_.begin()), error);
}

void EngineApp::EndFrames(std::size_t from, const std::string& error) {
  if (from >= frames_.size()) return;
  std::vector<std::shared_ptr<Frame>> ending(frames_.begin() + static_cast<std::ptrdiff_t>(from),
                                             frames_.end());
  frames_.resize(from);
  for (auto& f : ending) f->ended = true;
  for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
    const std::shared_ptr<Frame>& f = *it;
    if (const auto& end = f->command->end_handler()) {
      std::string end_error;
      if (!Guard(end, &end_error)) {
        Report(std::string(kCommandFailed) + "\n" + end_error);
      }
    }
    // The caller's prompt and input come back (a command started by End keeps its own), and
    // under a view command what the caller showed over the drawing.
    if (frames_.size() == from) {
      RestoreInteraction(f->has_saved ? f->saved : Interaction{});
      if (f->over) ShowAgain(f->saved_shown);
    }
  }
  // What the command changed is one undo step, closed when no command runs any more (a nested
  // command's changes belong to the step of the command that started it).
  if (frames_.empty()) CloseUndoSteps();
  if (!error.empty()) {
    Report(std::string(kCommandFailed) + "\n" + error);
  }
}

void EngineApp::CloseUndoSteps() {
  for (Doc& d : docs_) d.doc->CommitEdit();
}

void EngineApp::EndRunningCommands() {
  if (!frames_.empty()) EndFrames(0);
}

void EngineApp::ReleaseCommands(const std::vector<std::shared_ptr<EngineCommand>>& removed) {
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (!frames_[i]->command->IsRegistered()) {
      EndFrames(i);
      break;
    }
  }
  for (const auto& cmd : removed) {
    const auto& proc = cmd->proc_handler();
    if (!proc) continue;
    EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
    d.event_code = kEventStartStep;
    d.document = active_;
    EngineInput input(std::move(d));
    std::int16_t state = kStateRelease;
    std::string error;
    if (!Guard([&] { proc(state, input); }, &error)) {
      Report(std::string(kCommandFailed) + "\n" + error);
    }
  }
}

bool EngineApp::Guard(const std::function<void()>& call, std::string* error) {
  bool ok = true;
  ++callback_depth_;
  const std::uint64_t outer_call = current_call_;
  current_call_ = ++calls_;
  try {
    call();
  } catch (const std::exception& e) {
    ok = false;
    *error = FailureDetail(e);
  } catch (...) {
    ok = false;
    *error = "不明なｴﾗｰです";
  }
  current_call_ = outer_call;
  --callback_depth_;
  ReleaseClosedDocuments();
  return ok;
}

void EngineApp::ReleaseClosedDocuments() {
  // The calls running are nested, the innermost begun last: a closed drawing is still needed
  // while the innermost call began after the drawing was made.
  std::erase_if(closed_docs_, [&](const Doc& d) { return current_call_ <= d.calls_before; });
}

void EngineApp::Report(const std::string& message) {
  front_end_->ReportError(kErrorTitle, message);
}

// ---- built-ins
// -----------------------------------------------------------------------------------

ExecStatus EngineApp::RunBuiltIn(std::string_view name, const EngineArgList* args) {
  if (name == "%CreateZRW_") return CreateDrawing(args);
  if (name == "%DeleteModel") return DeleteModel(args);
  if (callback_depth_ == 0) EndRunningCommands();
  CancelInput();
  // "%PageSetup"
  return front_end_->PageSetup() ? ExecStatus::kOk : ExecStatus::kCancelled;
}

ExecStatus EngineApp::CreateDrawing(const EngineArgList* args) {
  EngineArgList empty;
  const EngineArgList& a = args ? *args : empty;
  std::string path = a.ItemString(0);
  // Whatever this opening or creation is, a drawing read ahead serves it or no other.
  std::optional<ReadAheadDrawing> ahead = std::exchange(read_ahead_, std::nullopt);
  if (a.Has(1)) {  // create
    auto doc = std::make_unique<EngineDocument>(path);
    for (int key = 1; key <= 9; ++key) {
      if (a.Has(key)) doc->SetInfo("arg" + std::to_string(key), a.ItemString(key));
    }
    double scale = a.ItemDouble(7);
    if (!std::isfinite(scale) || scale <= 0) scale = 1.0;
    EngineLayerGroup group = doc->GetLayerGroup(0);
    group.SetScaleX(scale);
    group.SetScaleY(scale);
    doc->UpdateLayerGroup(group);
    doc->SetModified(false);
    AddDocument(std::move(doc));
    // Made here, not read: a file under its path is none of what this engine wrote.
    docs_.back().file_known = true;
    return ExecStatus::kOk;
  }
  if (path.empty()) return ExecStatus::kOk;  // a cancelled open dialog: nothing to open
  if (EngineDocument* open = FindDocument(path)) {
    Activate(open);
    return ExecStatus::kOk;
  }
  std::unique_ptr<EngineDocument> doc;
  std::string warning;
  // The file as it was read: taken before the reading, so a write while it reads counts as a
  // change.
  std::optional<platform::FileStamp> read = platform::StampOf(path);
  if (ahead && ahead->path == platform::ResolvedPath(path) && ahead->written == read) {
    doc = std::move(ahead->doc);
    warning = std::move(ahead->warning);
  } else {
    ahead.reset();  // freed before the file is read again
    doc = ReadDrawingFile(path, &warning);
    if (!doc) return ExecStatus::kFailed;
  }
  doc->SetFilePath(path);
  doc->SetModified(false);
  doc->SetOpenWarning(warning);
  AddDocument(std::move(doc));
  docs_.back().file_known = true;
  docs_.back().file = read;
  docs_.back().read_from = read;
  // The drawing opens with what could be read; what was lost is said once, over it.
  if (!warning.empty()) front_end_->ReportError(kWarningTitle, path + "\n" + warning);
  return ExecStatus::kOk;
}

std::unique_ptr<EngineDocument> EngineApp::ReadDrawingFile(const std::string& path,
                                                           std::string* warning) {
  std::string error;
  std::unique_ptr<EngineDocument> doc = files_.open ? files_.open(path, &error, warning) : nullptr;
  if (!doc) Report("図面を開けませんでした: " + path + (error.empty() ? "" : "\n" + error));
  return doc;
}

ExecStatus EngineApp::ReadAhead(const std::string& path) {
  read_ahead_.reset();  // one drawing read ahead at most: the memory of a large one is freed
  if (shut_down_) return ExecStatus::kRefused;
  ReadAheadDrawing ahead;
  ahead.path = platform::ResolvedPath(path);  // the file read, as a write of a name reaches it
  // Taken before the reading: a write while it reads makes the drawing count as out of date.
  ahead.written = platform::StampOf(path);
  ahead.doc = ReadDrawingFile(path, &ahead.warning);
  if (!ahead.doc) return ExecStatus::kFailed;
  read_ahead_ = std::move(ahead);
  return ExecStatus::kOk;
}

ExecStatus EngineApp::DeleteModel(const EngineArgList* args) {
  std::string path = args ? args->ItemString(0) : "";
  EngineDocument* doc = FindDocument(path);
  if (doc == nullptr) return ExecStatus::kOk;
  return CloseDocument(doc, /*ask=*/true);
}

// ---- arming and prompt
// ---------------------------------------------------------------------------

void EngineApp::SetInteraction(Interaction next) {
  bool prompt_changed = next.prompt_text != ui_.prompt_text || next.prompt != ui_.prompt;
  bool had_temp = !temp_.empty();
  ui_ = std::move(next);
  if (prompt_changed) front_end_->PromptChanged(ui_.prompt_text, ui_.prompt);
  ClearTempItems();
  temp_.drag_preview.clear();
  temp_.shape = ui_.shape;
  if (ui_.drag.active) RebuildDragPreview();
  if (had_temp || !temp_.empty()) NotifyTemp();
}

void EngineApp::RestoreInteraction(Interaction saved) {
  if (saved.shape.kind != RubberShape::Kind::kNone) saved.shape.to = cursor_;
  if (saved.drag.active) saved.drag.target = cursor_;
  SetInteraction(std::move(saved));
  // A command that ran nested inside the preview's own Update or Draw gives it back to that
  // call, which draws it.
  if (ui_.rubber_band && !in_rubber_callback_) {
    drawn_at_.reset();
    DrawRubberBand();
  }
}

void EngineApp::ShowAgain(const std::vector<ShownEntry>& saved) {
  if (shown_.Entries() == saved) return;  // nothing dropped them
  const std::vector<ShownEntry> now = shown_.Entries();
  for (const ShownEntry& e : saved) {
    if (e.kind == ShownEntry::Kind::kElement) {
      const ShownEntry* shown = shown_.FindElement(e.doc, e.id);
      if (shown == nullptr || shown->style != e.style) e.doc->ShowElement(e.id, e.style);
      continue;
    }
    if (std::find(now.begin(), now.end(), e) != now.end()) continue;
    EngineMarker marker;
    marker.SetValue1(e.x);
    marker.SetValue2(e.y);
    marker.SetValue3(e.angle);
    e.doc->ShowMarker(e.marker_kind, marker);
  }
}

void EngineApp::CancelInput() {
  Interaction next;
  SetInteraction(std::move(next));
}

void EngineApp::SetPrompt(std::string_view text, std::int32_t* result) {
  if (result) *result = 0;
  ui_.prompt_text = std::string(text);
  ui_.prompt = ParsePrompt(text);
  ui_.fields.clear();
  for (const auto& part : ui_.prompt.parts) {
    if (part.kind == PromptPart::Kind::kField) ui_.fields[part.number] = part.initial;
  }
  front_end_->PromptChanged(ui_.prompt_text, ui_.prompt);
}

void EngineApp::SetEnterField(int field) {
  for (PromptPart& part : ui_.prompt.parts) {
    if (part.kind == PromptPart::Kind::kField) part.confirms_enter = part.number == field;
  }
  front_end_->PromptChanged(ui_.prompt_text, ui_.prompt);
}

void EngineApp::SetInputMode(std::int32_t mode, EngineDocument* doc, std::int32_t filter, int) {
  ui_.armed = true;
  ui_.mode = mode;
  ui_.filter = filter;
  ui_.doc = ViewOf(doc) ? doc : nullptr;
  ++arm_serial_;
}

std::string EngineApp::GetPromptValue(int field) const {
  auto it = ui_.fields.find(field);
  return it == ui_.fields.end() ? std::string() : it->second;
}

void EngineApp::SetSelectionMode(bool on) {
  selection_mode_ = on;
  front_end_->SelectionModeChanged(on);
}

// ---- previews
// ------------------------------------------------------------------------------------

void EngineApp::StartRubberBand(EngineDocument* doc, int, std::shared_ptr<EngineRubberBand> rb,
                                std::int32_t* result) {
  if (result) *result = rb ? 0 : -1;
  if (!rb) return;
  ui_.rubber_band = std::move(rb);
  ui_.rubber_doc = doc;
  drawn_at_.reset();
  DrawRubberBand();
}

void EngineApp::StartRubberBox(EngineDocument*, int style, const EnginePoint& corner, const void*,
                               std::int32_t* result) {
  if (result) *result = 0;
  ui_.shape = RubberShape{RubberShape::Kind::kBox, style, corner.ToVec(), cursor_};
  temp_.shape = ui_.shape;
  NotifyTemp();
}

void EngineApp::StartRubberLine(EngineDocument*, int style, const EnginePoint& from, const void*,
                                const void*) {
  ui_.shape = RubberShape{RubberShape::Kind::kLine, style, from.ToVec(), cursor_};
  temp_.shape = ui_.shape;
  NotifyTemp();
}

void EngineApp::DrawRubberBand() {
  std::shared_ptr<EngineRubberBand> rb = ui_.rubber_band;
  if (!rb) return;
  EngineDocument* doc = ui_.rubber_doc;
  auto stop = [&](const std::string& error) {
    if (ui_.rubber_band == rb) {
      ui_.rubber_band.reset();
      ClearTempItems();
      NotifyTemp();
    }
    Report("プレビューでエラーが発生しました: " + error);
  };
  bool accept = false;
  std::string error;
  const bool outer_callback = in_rubber_callback_;
  in_rubber_callback_ = true;
  struct Leave {
    bool& flag;
    bool value;
    ~Leave() { flag = value; }
  } leave{in_rubber_callback_, outer_callback};
  if (const auto& update = rb->update_handler()) {
    if (!Guard([&] { update(doc, cursor_.x, cursor_.y, 0.0, accept); }, &error)) return stop(error);
    if (ui_.rubber_band != rb) return;  // the preview ended inside Update
  } else {
    accept = true;
  }
  if (!accept) return;
  if (rb->translates_only() && drawn_at_) {
    temp_.offset = cursor_ - *drawn_at_;
    NotifyTemp();
    return;
  }
  ClearTempItems();
  if (const auto& draw = rb->draw_handler()) {
    TempCollector env(temp_.items);
    if (!Guard([&] { draw(doc, env); }, &error)) return stop(error);
    if (ui_.rubber_band != rb) return;
  }
  if (rb->translates_only()) drawn_at_ = cursor_;
  NotifyTemp();
}

void EngineApp::ClearTempItems() {
  temp_.items.clear();
  temp_.offset = {};
  temp_.items_version = ++temp_items_versions;
  drawn_at_.reset();
}

void EngineApp::StartDragElements(EngineDocument* doc, const EngineEntySet& set, double base_x,
                                  double base_y, double scale_x, double rotation, double scale_y,
                                  const void*) {
  DragState drag;
  drag.active = true;
  drag.doc = doc ? doc : active_;
  drag.set = set;
  drag.base = {base_x, base_y};
  drag.target = drag.base;
  drag.scale_x = std::isfinite(scale_x) && scale_x != 0 ? scale_x : 1.0;
  drag.scale_y = std::isfinite(scale_y) && scale_y != 0 ? scale_y : 1.0;
  drag.rotation = std::isfinite(rotation) ? rotation : 0.0;
  ui_.drag = std::move(drag);
  RebuildDragPreview();
  NotifyTemp();
}

void EngineApp::ResetDrag(double, double, double, double) {
  if (!ui_.drag.active) return;
  ui_.drag.scale_x = 1.0;
  ui_.drag.scale_y = 1.0;
  ui_.drag.rotation = 0.0;
  RebuildDragPreview();
  NotifyTemp();
}

void EngineApp::SetDragPosition(EngineDocument*, double x, double y) {
  if (!ui_.drag.active || !Finite(x, y)) return;
  ui_.drag.target = {x, y};
  RebuildDragPreview();
  NotifyTemp();
}

EngineDocument* EngineApp::GetDragResult(EngineDocument** doc, EngineMatrix& matrix, double, double,
                                         double, double, std::int32_t* result) {
  const DragState& d = ui_.drag;
  if (!d.active) {
    if (doc) *doc = nullptr;
    if (result) *result = -1;
    return nullptr;
  }
  matrix = EngineMatrix::Translation(d.target.x, d.target.y) * EngineMatrix::Rotation(d.rotation) *
           EngineMatrix::Scaling(d.scale_x, d.scale_y) *
           EngineMatrix::Translation(-d.base.x, -d.base.y);
  if (doc) *doc = d.doc;
  if (result) *result = 0;
  return d.doc;
}

void EngineApp::RebuildDragPreview() {
  temp_.drag_preview.clear();
  const DragState& d = ui_.drag;
  if (!d.active || d.doc == nullptr) return;
  EngineMatrix m;
  GetDragResult(nullptr, m);
  for (std::int32_t id : d.set.Ids()) {
    const EngineElement* el = d.doc->PeekElement(id);
    if (el == nullptr) continue;
    temp_.drag_preview.push_back(
        TempItem{d.doc->GetAttributes(id).value_or(EngineAttributes()), el->Transformed(m)});
  }
}

void EngineApp::NotifyTemp() { front_end_->TemporaryDrawingChanged(temp_); }

TempItem TemporaryDrawing::ShownItem(std::size_t i) const {
  const TempItem& item = items.at(i);
  if (offset.x == 0 && offset.y == 0) return item;
  return {item.attrs, item.element.Transformed(EngineMatrix::Translation(offset.x, offset.y))};
}

// ---- input
// ---------------------------------------------------------------------------------------

EngineDocument* EngineApp::InputDocument() const { return ui_.doc ? ui_.doc : active_; }

EngineInput::Data EngineApp::BaseInput(double x, double y) const {
  EngineInput::Data d;
  d.x = x;
  d.y = y;
  d.picked_point = EnginePoint(x, y);
  d.document = InputDocument();
  EngineViewControl* view = ViewOf(d.document);
  if (view == nullptr) view = empty_view_.get();
  d.view = view;
  ScreenPoint s = view->transform().ToScreen(x, y);
  d.screen_x = s.x;
  d.screen_y = s.y;
  return d;
}

InputStatus EngineApp::Refuse(std::string why) {
  last_refusal_ = std::move(why);
  return InputStatus::kRefused;
}

InputStatus EngineApp::Deliver(EngineInput::Data data) {
  if (frames_.empty() || shut_down_) return InputStatus::kIgnored;
  if (callback_depth_ > 0) return Refuse("ｺﾏﾝﾄﾞの処理中です!!");
  std::shared_ptr<Frame> frame = frames_.back();
  last_refusal_.clear();
  RunProc(frame, frame->step, EngineInput(std::move(data)));
  return InputStatus::kDelivered;
}

void EngineApp::MoveCursor(double x, double y) {
  if (!Finite(x, y)) return;
  cursor_ = {x, y};
  if (ui_.shape.kind != RubberShape::Kind::kNone) {
    ui_.shape.to = cursor_;
    temp_.shape = ui_.shape;
  }
  if (ui_.drag.active) {
    ui_.drag.target = cursor_;
    RebuildDragPreview();
  }
  if (ui_.rubber_band && callback_depth_ == 0) {
    DrawRubberBand();
  } else if (ui_.shape.kind != RubberShape::Kind::kNone || ui_.drag.active) {
    NotifyTemp();
  }
}

InputStatus EngineApp::SendPoint(double x, double y) {
  if (frames_.empty()) return InputStatus::kIgnored;
  if (!ui_.armed || (ui_.mode & kModePoint) == 0) return Refuse("点の指示を待っていません!!");
  if (std::string why = PointRefusal(x, y); !why.empty()) return Refuse(std::move(why));
  cursor_ = {x, y};
  EngineInput::Data d = BaseInput(x, y);
  d.event_code = kEventPoint;
  return Deliver(std::move(d));
}

std::int32_t EngineApp::HitTest(const EngineDocument& doc, double x, double y,
                                std::int32_t filter) const {
  if (!Finite(x, y)) return 0;
  const EngineViewControl* view = ViewOf(&doc);
  double scale = view ? view->transform().scale() : 1.0;
  double aperture = kPickAperture / scale;
  std::int32_t best = 0;
  double best_d = aperture;
  // An element within the aperture has its extents within it (a curve's chords lie inside its
  // extents); the slack covers rounding of the distances. Ascending ids as a full walk: on a
  // tie the later element wins.
  const double reach = aperture * (1 + 1e-6) + 1e-9 * std::max(std::fabs(x), std::fabs(y));
  std::vector<std::int32_t> near;
  doc.ElementsNear({{x - reach, y - reach}, {x + reach, y + reach}}, near);
  for (std::int32_t id : near) {
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || !FilterAcceptsKind(filter, el->Kind())) continue;
    double d = DistanceTo(*el, {x, y});
    if (d <= best_d) {
      best_d = d;
      best = id;
    }
  }
  return best;
}

InputStatus EngineApp::SendPick(std::int32_t id, double x, double y) {
  if (frames_.empty()) return InputStatus::kIgnored;
  if (!ui_.armed || (ui_.mode & kModePick) == 0) return Refuse("要素の選択を待っていません!!");
  EngineDocument* doc = InputDocument();
  if (doc == nullptr) return Refuse("図面が開かれていません!!");
  const EngineElement* el = doc->PeekElement(id);
  if (el == nullptr) return Refuse("要素 " + std::to_string(id) + " がありません!!");
  if (!FilterAcceptsKind(ui_.filter, el->Kind())) {
    return Refuse("要素 " + std::to_string(id) + " は選択できない種類です!!");
  }
  if (std::string why = PointRefusal(x, y); !why.empty()) return Refuse(std::move(why));
  cursor_ = {x, y};
  EngineInput::Data d = BaseInput(x, y);
  d.event_code = kEventPick;
  d.picked_id = id;
  d.picked_kind = el->Kind();
  d.picked_element.Define(x, y);
  d.snap_element = *el;
  // The point taken: an element point within the aperture, else the foot on the element.
  const EngineViewControl* view = ViewOf(doc);
  double aperture = kPickAperture / (view ? view->transform().scale() : 1.0);
  Vec2 p{x, y};
  Vec2 taken = p;
  double best = aperture;
  bool snapped = false;
  for (Vec2 c : SnapCandidates(*el)) {
    if (IsFinite(c) && Distance(c, p) <= best) {
      best = Distance(c, p);
      taken = c;
      snapped = true;
    }
  }
  if (!snapped) {
    EngineElement foot = engine::ConstructFrom2(d.picked_element, *el);
    if (!foot.IsEmpty()) taken = {foot.X(), foot.Y()};
  }
  d.picked_point = EnginePoint(taken);
  return Deliver(std::move(d));
}

InputStatus EngineApp::SendPickAt(double x, double y) {
  if (frames_.empty()) return InputStatus::kIgnored;
  EngineDocument* doc = InputDocument();
  if (ui_.armed && (ui_.mode & kModePick) != 0 && doc != nullptr) {
    if (std::int32_t id = HitTest(*doc, x, y, ui_.filter)) return SendPick(id, x, y);
  }
  if (ui_.armed && (ui_.mode & kModePoint) != 0) return SendPoint(x, y);
  return Refuse("指示した位置に選択できる要素がありません!!");
}

InputStatus EngineApp::SendButton(int n, bool strict) {
  if (frames_.empty()) return InputStatus::kIgnored;
  if (n < 0 || n > kMaxModeButton) return Refuse("ﾓｰﾄﾞﾎﾞﾀﾝの番号は0から9までです!!");
  if (strict && !ui_.prompt.HasButton(n)) {
    return Refuse("ﾓｰﾄﾞﾎﾞﾀﾝ " + std::to_string(n) + " はありません!!");
  }
  EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
  d.event_code = static_cast<std::int16_t>(n);
  return Deliver(std::move(d));
}

InputStatus EngineApp::SendField(int k, std::string_view text) {
  if (frames_.empty()) return InputStatus::kIgnored;
  const PromptPart* field = k >= 0 && k <= 32767 ? ui_.prompt.FindField(k) : nullptr;
  if (field == nullptr) return Refuse("入力欄 " + std::to_string(k) + " はありません!!");
  if (field->max_length > 0 && CodePointCount(text) > field->max_length) {
    return Refuse("入力欄の文字数を超えています!!");
  }
  const std::string typed = field->numeric ? NumericFieldText(text) : std::string(text);
  std::optional<double> value = platform::ParseDouble(typed);
  if (field->numeric && !value)
    return Refuse("\"" + std::string(text) + "\" は数値ではありません!!");
  ui_.fields[k] = typed;
  EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
  d.event_code = static_cast<std::int16_t>(k);
  d.picked_value = value.value_or(0.0);
  return Deliver(std::move(d));
}

InputStatus EngineApp::SendCancel() {
  if (frames_.empty()) return InputStatus::kIgnored;
  EngineInput::Data d = BaseInput(cursor_.x, cursor_.y);
  d.event_code = kEventCancel;
  return Deliver(std::move(d));
}

InputStatus EngineApp::SendClick(int button, double x, double y) {
  if (frames_.empty()) return InputStatus::kIgnored;
  if (!ui_.armed || (ui_.mode & kModeClick) == 0) return Refuse("ｸﾘｯｸを待っていません!!");
  if (button != 1 && button != 2) return Refuse("ﾏｳｽﾎﾞﾀﾝは1(左)か2(右)です!!");
  if (std::string why = PointRefusal(x, y); !why.empty()) return Refuse(std::move(why));
  cursor_ = {x, y};
  EngineInput::Data d = BaseInput(x, y);
  d.event_code = kEventClick;
  d.button = button;
  return Deliver(std::move(d));
}

const EngineCommand* EngineApp::RunningCommand() const {
  return frames_.empty() ? nullptr : frames_.back()->command.get();
}

std::int16_t EngineApp::CurrentStep() const {
  return frames_.empty() ? kStateFinish : frames_.back()->step;
}

}  // namespace zelvart::engine
