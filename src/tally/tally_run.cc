// The tally run's order of steps.
#include "tally/tally_run.h"

#include <exception>
#include <string>

#include "engine/runtime/failure_detail.h"
#include "platform/numbers.h"
#include "tally/loop_tracing.h"
#include "tally/next_loop_element.h"
#include "tally/output_dispatch_hook.h"
#include "tally/part_grouping.h"
#include "tally/plate_nesting.h"
#include "tally/tally_intake.h"
#include "ui/event_loop.h"

namespace zelvart {
namespace {

constexpr const char* kCr = "\r";

// Guards against a second run started while one lets window events run.
class RunGuard {
 public:
  RunGuard() : acquired_(!running_) { running_ = true; }
  ~RunGuard() {
    if (acquired_) running_ = false;
  }
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;
  bool acquired() const { return acquired_; }

 private:
  static inline bool running_ = false;
  bool acquired_;
};

// Keeps the progress window's state so that it can be closed once, whatever ends the run.
class ProgressWindow {
 public:
  explicit ProgressWindow(TallyProgress* p) : p_(p) {}
  ~ProgressWindow() { Close(); }
  ProgressWindow(const ProgressWindow&) = delete;
  ProgressWindow& operator=(const ProgressWindow&) = delete;

  void Open(const char* caption, const char* bar) {
    if (!p_) return;
    open_ = true;  // closed again when the opening lets a stop or an error through
    p_->Open(caption, bar, kProgressMessage);
  }
  void Stage(const char* caption, const char* bar) {
    if (!p_) return;
    p_->SetStage(caption, bar);
    p_->SetMessage(kProgressMessage);
  }
  void Close() {
    if (!open_) return;
    open_ = false;
    p_->Close();
  }
  void Finish() {
    if (open_) p_->SetBar(kBarDone);
    Close();
  }
  TallyProgress* get() const { return p_; }

 private:
  TallyProgress* p_;
  bool open_ = false;
};

bool HasOutlineElement(const engine::EngineDocument& doc, const std::vector<std::int32_t>& ids,
                       int outline_colour) {
  for (const std::int32_t id : ids) {
    const std::optional<engine::EngineAttributes> a = doc.GetAttributes(id);
    if (a && a->Colour() == outline_colour) return true;
  }
  return false;
}

std::string CountTextIds(const engine::EngineDocument& doc, const std::vector<std::int32_t>& ids,
                         int colour) {
  std::vector<std::int32_t> found;
  for (const std::int32_t id : ids) {
    const engine::EngineElement* e = doc.PeekElement(id);
    if (!e || e->Kind() != engine::kKindText) continue;
    const std::optional<engine::EngineAttributes> a = doc.GetAttributes(id);
    if (a && a->Colour() == colour && e->TextString().find("枚") != std::string::npos) {
      found.push_back(id);
    }
  }
  return JoinIds(found);
}

}  // namespace

TallyOutcome RunTally(engine::EngineDocument* doc, std::vector<std::int32_t>& ids,
                      const TallySettings& settings, ui::App& app, TallyProgress* progress,
                      TallyResult& result, TallyRequests& requests, TallyRunState* state_out) {
  if (!doc) return TallyOutcome::kNoDrawing;
  RunGuard guard;
  if (!guard.acquired()) return TallyOutcome::kBusy;

  requests.CountTextIds.clear();
  TallyRunState state;
  state.tolerance = settings.joint_tolerance;
  const IntakeKinds kinds = FilterKinds(*doc, ids);
  if (!HasOutlineElement(*doc, ids, settings.outline_colour)) {
    app.MsgBox("外形線の要素が存在しません!!", ui::Buttons::kOk, "ｴﾗｰ報告");
    if (state_out) *state_out = std::move(state);
    return TallyOutcome::kNoOutline;
  }
  if (kinds.free_curve) app.MsgBox("自由曲線 は処理対象外です!!", ui::Buttons::kOk, "警告");
  if (kinds.ellipse) app.MsgBox("楕円 は処理対象外です!!", ui::Buttons::kOk, "警告");
  if (kinds.dimension) app.MsgBox("寸法線 は処理対象外です!!", ui::Buttons::kOk, "警告");

  ProgressWindow window(progress);
  TallyOutcome outcome = TallyOutcome::kCompleted;
  // The repairs form one undo step of their own.
  doc->CommitEdit();
  try {
    window.Open(kStageDuplicates, kBarDuplicates);
    state.sorted_ids = SortByCategory(*doc, ids, settings);
    ids = state.sorted_ids;

    ElementPassResult pass = RunElementPass(*doc, state.sorted_ids, window.get());
    state.unique_ids = std::move(pass.unique_ids);
    state.text_ids = std::move(pass.text_ids);
    state.work_list_b = std::move(pass.work_list_b);
    state.text_lists = ClassifyPlateTexts(*doc, state.text_ids, settings);

    if (settings.use_shot_colour_checked && settings.layout_number == 11) {
      requests.CountTextIds = CountTextIds(*doc, state.sorted_ids, settings.shot_colour_value);
    }

    window.Stage(kStageJoints, kBarJoints);
    state.repair =
        RepairJointErrors(*doc, state.unique_ids, pass.unique_ends, state.tolerance, window.get());
    doc->CommitEdit();

    window.Stage(kStageTally1, kBarTally1);
    const LoopElementIndex index(*doc, state.unique_ids, pass.unique_ends, state.tolerance.value);

    window.Stage(kStageTally2, kBarTally2);
    result.PlateTable.clear();
    // Groups index the table they were made from.
    result.PartGroups.clear();
    LoopTraceOutcome traced = TracePlateLoops(*doc, state.unique_ids, index, state.tolerance.value,
                                              window.get(), result.PlateTable);
    state.work_list_b.insert(state.work_list_b.end(), traced.loose_ids.begin(),
                             traced.loose_ids.end());
    std::vector<PlateRecord>& table = result.PlateTable;

    window.Stage(kStageTally3, kBarTally3);
    // The loops are prepared for point tests once, for the nesting and the three stages after it.
    const RecordLoops loops(table);
    NestRecords(table, loops, settings, state.work_list_b, window.get());

    // Which records are plates is settled now; texts and other one-point elements are located
    // among them once for the three stages that place them.
    PlateLocator locator(table, loops, settings.outline_colour);
    window.Stage(kStageTally4, kBarTally4);
    AssignPlateTexts(*doc, state.text_lists, settings, table, locator, window.get());

    window.Stage(kStageTally5, kBarTally5);
    result.PartGroups = GroupParts(table, settings, window.get());

    window.Stage(kStageTally6, kBarTally6);
    AssignInnerElements(*doc, state.work_list_b, settings, table, locator, window.get());
    state.duplicate_name_groups = FindDuplicatePartNames(table, settings.outline_colour);

    window.Stage(kStageTally7, kBarTally7);
    AssignContainedElements(*doc, state.sorted_ids, settings, table, locator, window.get());
    window.Finish();

    // End of the run: the request code is written last, so the panel never sees a half-built
    // table.
    if (!state.duplicate_name_groups.empty() &&
        app.MsgBox(std::string("部品名が重複するｶﾞｾｯﾄが見つかりました!!  ") + kCr + kCr + kCr +
                       "確認しますか?",
                   ui::Buttons::kYesNo, "警告") == ui::Answer::kYes) {
      requests.DuplicateNameGroups = state.duplicate_name_groups;
      requests.RequestCode = "9";
    } else {
      if (settings.layout_number == 10) RewriteLayoutTenPartNames(settings, table);
      if (settings.output_target.find("図面") != std::string::npos) {
        app.MsgBox(std::string("集計完了!!") + kCr + kCr + kCr +
                       "図面をｸﾘｯｸして部品ﾘｽﾄを作図してください!!  ",
                   ui::Buttons::kOk, "確認");
        requests.RequestCode = "1";
      } else {
        CallOutputDispatch(0, 0);
      }
    }
  } catch (const ui::ProgramEnded&) {
    throw;
  } catch (const RunStopped&) {
    // The repairs are written in one go with no events run among them: the drawing holds all
    // of them, one undo step, or none.
    doc->CommitEdit();
    window.Close();
    outcome = TallyOutcome::kStopped;
  } catch (const std::exception& e) {
    doc->CommitEdit();
    window.Close();
    app.MsgBox(std::string("集計中にｴﾗｰが発生しました!!") + kCr + kCr + engine::FailureDetail(e),
               ui::Buttons::kOk, "ｴﾗｰ報告");
    outcome = TallyOutcome::kFailed;
  }
  if (state_out) *state_out = std::move(state);
  return outcome;
}

}  // namespace zelvart
