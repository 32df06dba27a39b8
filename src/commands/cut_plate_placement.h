// "GasetSakuzu": after a layout-8 order sheet the representative plate of every sheet row is
// copied, with its holes and texts, into one block (a row of plates per sheet page, a
// material/thickness label in front of a row whenever it changes) that follows the cursor and is
// drawn where the user clicks.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"
#include "engine/runtime/front_end.h"
#include "engine/text_attributes.h"
#include "tally/plate_table.h"

namespace zelvart {

inline constexpr char kCutPlatePrompt[] = "部材基準点をクリック";
inline constexpr char kCutPlateReadyMessage[] =
    "処理完了!!\r\r\r図面をｸﾘｯｸして切り板を作図してください!!  ";
// Gap between neighbouring plates and between rows, drawing units whatever the scale.
inline constexpr double kCutPlateGap = 100.0;

// One element of the block in block coordinates: (0, 0) is the top-left corner of the first
// plate of the first row, rows go down, plates of a row to the right.
struct CutPlateItem {
  enum class Kind { kLine, kArc, kText, kRowLabel };
  Kind kind = Kind::kLine;
  engine::EngineElement element;  // line or arc; a copied text with its attributes resolved
  int colour = 0;
  int line_type = 1;  // lines and arcs
  int h_align = 0;    // copied texts
  int v_align = 0;
  // Row labels: the text shown, the row's top and the height H of the tallest text copied so
  // far (the label is drawn 3 H high, H left of and H above the row's corner).
  std::string label;
  double row_top = 0;
  double label_height = 0;
};

// The block of a run, filled once when the command starts.
struct CutPlateBlock {
  std::vector<CutPlateItem> items;
};

// Fills the block from `page_lists` (pages joined by "$", representative plate indices by ",").
// Pieces that are not plate indices of `tally` are skipped; contained elements that are no
// longer in the drawing, and kinds other than lines, arcs and texts, are left out.
CutPlateBlock BuildCutPlateBlock(const engine::EngineDocument& doc, std::string_view page_lists,
                                 const TallyResult& tally);

// The preview of the block with its corner at (x, y): row labels in colour 1 instead of 8.
void DrawCutPlatePreview(engine::EngineDocument& doc, engine::EngineDrawEnv& env,
                         const CutPlateBlock& block, double x, double y);

// Makes `rubber` show `block` at the cursor: Update keeps the cursor under "p0x" and "p0y",
// Draw draws the preview there. The preview only translates, so the engine draws it once and a
// pointer move shifts it. `block` must outlive the rubber band's use.
void ConnectCutPlatePreview(engine::EngineRubberBand& rubber, const CutPlateBlock& block);

// Draws the block with its corner at (x, y) through the drawing wrappers and commits the edit.
void PlaceCutPlates(const CutPlateBlock& block, double x, double y);

// Start: fills the block (progress window, then "処理完了!!" box), the prompt and the rubber
// band; stopped while the progress window lets events run, it ends with request "0" and no
// box. Step 1: a point or a pick places the block; Esc places nothing. Either ends the command
// with request "0". Without a drawing the command finishes at once.
void cmdGasetSakuzu_Proc(engine::EngineApp& engine, engine::EngineCommand& command,
                         std::int16_t& state, const engine::EngineInput& input);

}  // namespace zelvart
