// The record of a tally run: everything the run uses, taken from the panel once when 集計実行's
// checks pass, and the drawing it was taken for.
#pragma once

#include "host/shown_drawing.h"
#include "panel/sheet_settings.h"
#include "tally/tally_settings.h"

namespace zelvart {

inline constexpr char kNoLiveRunMessage[] = "表示中の図面の集計ﾃﾞｰﾀがありません!!";

// The tally, the placement's preview, the sheet, the cut-plate placement, the per-plate export
// and the spreadsheet hand-off read these copies, never the panel: a value changed while the run
// goes on waits for the next 集計実行. The sheet's header fields are the exception: the sheet
// reads them from the panel when it is drawn (ReadSheetHeaderFields).
struct RunRecord {
  DrawingStamp drawing;  // the drawing shown when the checks passed
  TallySettings tally;
  SheetSettings sheet;
  // Set once the range selection has handed the tally its plates: a range selection started
  // afterwards makes the checks again and takes a record of its own.
  bool tallied = false;
  // Set once the run's sheet is drawn with cut plates to place (layout 8): the record then
  // outlives the run's commands, for the cut-plate placement typed again on the same drawing.
  bool cut_plates_drawn = false;
  // Set when the run's commands have ended with its sheet's cut plates drawn: the run is not
  // live (the output-target gate follows the box, the other commands refuse) but its cut-plate
  // placement can take it up again.
  bool ended = false;

  // Whether the drawing shown is the one this run was checked for (and tallies, and draws into),
  // whatever was changed in it since.
  bool BelongsToShownDrawing() const;
};

}  // namespace zelvart
