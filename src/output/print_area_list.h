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

// What the user chose in such a list: the entry at its index and every entry selected (the
// one at the index, in a list that selects one).
struct ChosenEntries {
  std::string current;
  std::vector<std::string> selected;
};
ChosenEntries ChosenIn(const ui::ListBox& list);
// Chooses in `list` again those of `chosen` it lists (by their text): the selection is theirs and
// the index is the current one's, else the first of them listed. False, `list` left as it was,
// when it lists none of them.
bool ChooseAgain(ui::ListBox& list, const ChosenEntries& chosen);

// The page count of a list entry (0 for an entry that is not readable).
std::int64_t EntryPageCount(const std::string& entry);

// Highlights the elements inside the area of all the entry's pages (taking back the previous
// highlight); an entry without pages highlights nothing. Returns the number highlighted.
std::int32_t HighlightPrintArea(engine::EngineDocument& doc, const std::string& entry);
// The same when nothing of `doc` is shown highlighted any more: a change that repainted the
// drawing (an undo, a redo) took the highlight away, and a dialog's chosen entry shows it again.
void HighlightPrintAreaAgain(engine::EngineDocument& doc, const std::string& entry);

}  // namespace zelvart
