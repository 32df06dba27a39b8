// The record of a tally run: everything the run uses, taken from the panel once when 集計実行's
// checks pass, and the drawing it was taken for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/shown_drawing.h"
#include "panel/sheet_settings.h"
#include "tally/tally_settings.h"

namespace zelvart {

inline constexpr char kNoLiveRunMessage[] = "表示中の図面の集計ﾃﾞｰﾀがありません!!";

// A drawn layout-8 sheet whose cut plates can be placed: the plates each page lists and the
// sheet's print area item, by which the placement knows the sheet is still in the drawing.
struct CutPlateSheet {
  std::int32_t print_area_id = 0;  // the print area item's point in the run's drawing
  std::string print_area_name;     // its group name
  // Representative plate indices per page: pages joined by "$", plates by ",".
  std::string page_plate_lists;
};

// The tally, the placement's preview, the sheet, the cut-plate placement and the spreadsheet
// hand-off read these copies, never the panel: a value changed while the run goes on waits for
// the next 集計実行. What the user may still type at the base-point prompt or while the cut
// plates are placed is read when it is used: the sheet reads its header fields, 工事名 among
// them, when it is drawn (ReadSheetHeaderFields), and the cut-plate placement reads DXF出力 and
// the export's values when it places the plates (ReadPlateExportFields).
struct RunRecord {
  DrawingStamp drawing;  // the drawing shown when the checks passed
  TallySettings tally;
  SheetSettings sheet;
  // Set once the range selection has handed the tally its plates: a range selection started
  // afterwards makes the checks again and takes a record of its own.
  bool tallied = false;
  // Set once the run's sheet is drawn with cut plates to place (layout 8): the record then
  // outlives the run's commands, for the cut-plate placement typed again on the same drawing.
  std::optional<CutPlateSheet> cut_plates;
  // Set when the run's commands have ended with its sheet's cut plates drawn: the run is not
  // live (the output-target gate follows the box, the other commands refuse) but its cut-plate
  // placement can take it up again.
  bool ended = false;

  // Whether the drawing shown is the one this run was checked for (and tallies, and draws into),
  // whatever was changed in it since.
  bool BelongsToShownDrawing() const;
  // Whether the run's cut plates can be placed now: its sheet was drawn with them, on the drawing
  // shown, and is in that drawing still (its print area item is alive: an undo or an erase that
  // removed the sheet makes them wait, a redo that brings it back makes them placeable again).
  bool CutPlatesInShownDrawing() const;
};

}  // namespace zelvart
