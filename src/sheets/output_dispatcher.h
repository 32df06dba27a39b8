// The output dispatcher: after a tally, runs the one sheet generator of the installation's layout
// number and layout option at a base point, removes the zero-height texts the run left, and hands
// the run's cells to the spreadsheet when the output target includes it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "panel/sheet_settings.h"
#include "sheets/frame/panel_write_back.h"
#include "sheets/sheet_text.h"
#include "tally/plate_table.h"

namespace zelvart {

// The generators a layout number and option can choose.
enum class SheetGeneratorId {
  kNone,
  kPartsList,
  kLayout1,
  kLayout2,
  kLayout3,
  kLayout4Opt1,
  kLayout4Opt2,
  kLayout4Opt4,
  kLayout4Opt5,
  kLayout4Opt6,
  kLayout4Opt7,
  kLayout5Opt1,
  kLayout5Opt2,
  kLayout5Opt3,
  kLayout6,
  kLayout7,
  kLayout8,
  kLayout9,
  kLayout10,
  kLayout11,
  kLayout12,
  kLayout13,
};

// An order-sheet generator: draws from the base point (x, y) into the active drawing and, for
// the layouts that have one, adds its cells and the numbers it counted on.
using SheetDraw = void(double& x, double& y, TallyResult& tally, const SheetSettings& settings,
                       CellList& cells, PanelWriteBack& write_back);
using SheetGenerator = std::function<SheetDraw>;

// How a layout's template is checked before the placement's first prompt.
enum class TemplateCheck {
  kNone,  // the parts list: its template only sizes the preview
  // The layout's own run, made for its template checks alone (SheetSettings::template_check):
  // the checks the run makes, with its style, hooks and page rule, and nothing drawn.
  kRun,
};

// One line of the dispatcher's table: the layout number and option it serves, the generator,
// whether it fills a cell list, how it draws and how its template is checked.
struct OutputLayout {
  int layout_number;
  const char* layout_option;  // "1".."7"; null: any option
  SheetGeneratorId generator;
  bool fills_cells;
  SheetDraw* draw;
  TemplateCheck check;
};

// The table every choice of the dispatcher reads (layout 4 with option "3" draws the layout-3
// sheet), and its line for a layout number and option ("" for none); null: no generator.
std::span<const OutputLayout> OutputLayouts();
const OutputLayout* OutputLayoutFor(int layout_number, const std::string& layout_option);
// The generator of a layout number and option (kNone: none), and whether it fills a cell list.
SheetGeneratorId GeneratorFor(int layout_number, const std::string& layout_option);
bool GeneratorFillsCells(SheetGeneratorId id);

// Order-sheet layouts of later subsystems register their generators here (a registered one
// takes precedence over the table's); a layout without a generator draws nothing.
void RegisterSheetGenerator(SheetGeneratorId id, SheetGenerator generator);
bool HasSheetGenerator(SheetGeneratorId id);

// The spreadsheet hand-off of a run, after its sheet is drawn. `write` gets the run's cells and
// the trimmed project name as header; it returns the note the run's end message carries, or
// nullopt when it failed (it said why, and the end message is dropped; the sheet stays).
struct SpreadsheetHandoff {
  std::function<std::optional<std::string>(const CellList& cells, const std::string& header)> write;
};

struct DispatchReport {
  bool ran = false;  // false: no drawing open; nothing done
  SheetGeneratorId generator = SheetGeneratorId::kNone;
  bool generator_ran = false;
  std::vector<std::int32_t> purged_ids;  // height-0 texts removed
  bool handed_off = false;
  CellList cells;
  PanelWriteBack write_back;
};

// DispatchOutput: with no active drawing nothing happens. Otherwise TextSpacingOverride is reset,
// at most one generator runs, the texts of height 0 that this run added are deleted (one commit;
// texts of height 0 that were in the drawing before are kept), and when the output target holds
// "ｴｸｾﾙ" the cells (empty for layouts that fill none, or when no generator ran) go to `handoff`;
// the run's end message then waits for the hand-off and comes only when it went through. A
// generator that ran without saying it is done (its checks refused the run, with their box)
// hands nothing off.
DispatchReport DispatchOutput(double& x, double& y, TallyResult& tally,
                              const SheetSettings& settings, const SpreadsheetHandoff& handoff);

// The template checks the generator of the settings' layout number and option makes before it
// draws, on the loaded template: its run made for them alone (TemplateCheck::kRun), so they are
// the run's own. One box says why not; nothing is drawn. True without a drawing, for the parts
// list, for a layout and option without a generator and for a registered generator (it checks
// its own template).
bool CheckOutputTemplate(TallyResult& tally, const SheetSettings& settings);

// Starts the placement command "Buhinzu" (the step sequencer on request "1").
void StartPartsListCommand();

}  // namespace zelvart
