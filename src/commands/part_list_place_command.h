// "Buhinzu": places the output of a finished tally. It sizes the block of pages from the sheet
// template, the page count and the page direction, previews the block at the cursor, and hands
// the picked base point to the output dispatcher.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/command.h"
#include "engine/runtime/engine_app.h"
#include "panel/template_loader.h"
#include "sheets/frame/template_parameters.h"

namespace zelvart {

inline constexpr char kBasePointPrompt[] = "作図基準点を指示";

// The sheet size and rows per page of the loaded template, in sheet units.
struct SheetParameters {
  double height = 294.0;            // "$縦幅="
  double width = 209.9;             // "$横幅="
  std::int32_t rows_per_page = 54;  // "$行数=", rounded half to even
  // The template texts whose value was refused (not a number or beyond a double's range; rows
  // per page below 1 or beyond the 32-bit range); their parameters keep the default.
  std::vector<std::string> refused;
};

// The sheet size and rows per page from the template's parameters (a later text overrides an
// earlier one; the value is the leading number after the text's first "=").
SheetParameters ReadSheetParameters(const std::vector<TemplateEntity>& table,
                                    DollarGate gate = DollarGate::kStored);

// The warning the parts list's placement shows before the preview when template texts were
// refused.
std::string RefusedSheetParametersMessage(const SheetParameters& params);

// Start step: an order sheet (layouts 1 and up) without part groups, or whose template its run
// would refuse (every check the layout makes before it draws: CheckOutputTemplate), is refused
// with the run's box ("作図対象のｶﾞｾｯﾄが存在しません!!" for no groups) and the command finishes
// before any prompt; else the prompt "作図基準点を指示", the sheet parameters
// (for the parts list, refused ones warned about in a "警告" box: the preview takes the defaults),
// the page-block preview ("page", "takasa", "takasa2", "haba"; layout 13 first gives every part
// group its cut-method code and sizes by its pagination), then step 10. Step 10: a point (or a
// point on an element) is the base point: the output dispatcher runs there, the drawing is
// repainted and the command finishes; layout 8 then leaves request "8". Esc finishes without
// output; other inputs keep it waiting. Without a drawing the command finishes at once.
void cmdBuhinzu_Proc(engine::EngineApp& engine, engine::EngineCommand& command, std::int16_t& state,
                     const engine::EngineInput& input);

}  // namespace zelvart
