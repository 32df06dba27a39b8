// The list of print areas that the print and CSV dialogs share: one entry per print area item of
// the drawing, and the highlight of the chosen one.
#pragma once

#include <string>
#include <vector>

#include "engine/document.h"
#include "ui/controls.h"

namespace zelvart {

// One entry per print area item of `doc`, in element-id order.
std::vector<std::string> PrintAreaEntries(const engine::EngineDocument& doc);

// Fills `list` with PrintAreaEntries(doc); selects entry 0 when there is one. Returns the number
// of entries.
int FillPrintAreaList(ui::ListBox& list, const engine::EngineDocument& doc);

// The page count of a list entry (0 for an entry that is not readable).
std::int64_t EntryPageCount(const std::string& entry);

// Highlights the elements inside the area of all the entry's pages (taking back the previous
// highlight); an entry without pages highlights nothing. Returns the number highlighted.
std::int32_t HighlightPrintArea(engine::EngineDocument& doc, const std::string& entry);
// The same when nothing of `doc` is shown highlighted any more: a change that repainted the
// drawing (an undo, a redo) took the highlight away, and a dialog's chosen entry shows it again.
void HighlightPrintAreaAgain(engine::EngineDocument& doc, const std::string& entry);

}  // namespace zelvart
