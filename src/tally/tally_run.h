// The tally run: from the elements of a picked window to the plate table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document.h"
#include "tally/joint_repair.h"
#include "tally/plate_table.h"
#include "tally/plate_texts.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"
#include "ui/app.h"

namespace zelvart {

// The panel request slots a run writes; the caller copies them into its request record.
struct TallyRequests {
  std::string RequestCode;
  std::string DuplicateNameGroups;
  std::string CountTextIds;
};

enum class TallyOutcome {
  kNoDrawing,  // no drawing open: nothing changed
  kBusy,       // a run is already in progress: nothing changed
  kNoOutline,  // no element in the outline colour: reported, table and groups kept
  kFailed,     // an error ended the run: reported; the drawing keeps the repairs made
  kStopped,    // the user stopped it (RunStopped): nothing asked or requested; the drawing keeps
               // the repairs made, one undo step
  kCompleted,
};

// Working data of one run, handed from stage to stage (kept for inspection after the run).
struct TallyRunState {
  JointTolerance tolerance;
  std::vector<std::int32_t> sorted_ids;  // live selection in category order
  std::vector<std::int32_t> unique_ids;  // its lines and arcs without duplicates
  std::vector<std::int32_t> text_ids;    // its texts, in the same order
  // Inner-element candidates: texts, dimensions of sub-kind 2, lines and arcs of no loop, and
  // circles inside a larger record that are not holes.
  std::vector<std::int32_t> work_list_b;
  PlateTextLists text_lists;  // material, thickness, quantity and part-name texts
  // Sets of plates sharing a part name ("0,3,5$2,4"), found after grouping.
  std::string duplicate_name_groups;
  JointRepairStats repair;
};

// Progress-window texts of the stages (caption, bar).
inline constexpr const char* kStageDuplicates = " 図形重複要素のﾁｪｯｸ";
inline constexpr const char* kBarDuplicates = "□□□□□□□□";
inline constexpr const char* kStageJoints = " 要素端部の接合誤差ﾁｪｯｸ";
inline constexpr const char* kBarJoints = "■□□□□□□□□";
inline constexpr const char* kStageTally1 = " ｶﾞｾｯﾄの集計(1/7)";
inline constexpr const char* kBarTally1 = "■■□□□□□□□";
inline constexpr const char* kStageTally2 = " ｶﾞｾｯﾄの集計(2/7)";
inline constexpr const char* kBarTally2 = "■■■□□□□□□";
inline constexpr const char* kStageTally3 = " ｶﾞｾｯﾄの集計(3/7)";
inline constexpr const char* kBarTally3 = "■■■■□□□□□";
inline constexpr const char* kStageTally4 = " ｶﾞｾｯﾄの集計(4/7)";
inline constexpr const char* kBarTally4 = "■■■■■□□□□";
inline constexpr const char* kStageTally5 = " ｶﾞｾｯﾄの集計(5/7)";
inline constexpr const char* kBarTally5 = "■■■■■■□□□";
inline constexpr const char* kStageTally6 = " ｶﾞｾｯﾄの集計(6/7)";
inline constexpr const char* kBarTally6 = "■■■■■■■□□";
inline constexpr const char* kStageTally7 = " ｶﾞｾｯﾄの集計(7/7)";
inline constexpr const char* kBarTally7 = "■■■■■■■□";
inline constexpr const char* kBarDone = "■■■■■■■■";

// RunTally: the selected element ids of `doc` (null when no drawing is open) become the plate
// table and the part groups. `settings` is the snapshot the whole run works with. Steps, in
// order: kind filter (ellipses and free curves dropped), outline check ("外形線の要素が存在しま
// せん!!"), reports of unprocessable kinds (free curves, ellipses, dimensions other than sub-kind
// 2: one "警告" each), category sort, element pass with the duplicate check and the text
// classification, count texts (layout 11), joint repair (one undo step), end-point index, loop
// tracing (2/7), nesting (3/7), plate texts (4/7), part grouping (5/7), inner elements and flags
// (6/7), the duplicate part-name search, contained elements (7/7), and the end of the run:
//  - plates sharing a part name: "部品名が重複するｶﾞｾｯﾄが見つかりました!!  " CR CR CR
//    "確認しますか?" (Yes/No, "警告"); Yes sets RequestCode "9" and DuplicateNameGroups and ends;
//  - layout 10 part names are rewritten;
//  - an output target containing "図面": "集計完了!!" CR CR CR "図面をｸﾘｯｸして部品ﾘｽﾄを作図して
//    ください!!  " ("確認") and RequestCode "1"; otherwise the connected output dispatcher is
//    called with (0, 0) (output_dispatch_hook.h).
// `ids` is rewritten with the live ids in category order. Message boxes go through `app`;
// `progress` may be null. A run started while another is in progress does nothing. An error
// inside the run closes the progress window and is reported ("ｴﾗｰ報告"); a stop (a progress
// call throws RunStopped) ends the run without a box, a request or a call of the dispatcher.
// `state`, when given, receives the run's working data.
TallyOutcome RunTally(engine::EngineDocument* doc, std::vector<std::int32_t>& ids,
                      const TallySettings& settings, ui::App& app, TallyProgress* progress,
                      TallyResult& result, TallyRequests& requests, TallyRunState* state = nullptr);

}  // namespace zelvart
