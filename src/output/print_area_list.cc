// The print-area list of the output dialogs.
#include "output/print_area_list.h"

#include <algorithm>
#include <limits>

#include "engine/runtime/engine_app.h"
#include "host/drawing_layers.h"
#include "host/globals.h"
#include "host/window_selection.h"
#include "sheets/frame/output_items.h"

namespace zelvart {

// Turns a drawing's print area items into list entries, carries the user's choice from one filling
// of the list to the next, and highlights an entry's pages. The entry text is the only link
// between list and drawing: choices are matched by it, and page count and highlight are read back
// from it. ChosenIn therefore has to run before the list is refilled, ChooseAgain after.
std::vector<std::string> PrintAreaEntries(const engine::EngineDocument& doc) {
  std::vector<std::string> entries;
  for (const std::string& name : FindOutputItemNames(doc, kPrintAreaItem)) {
    entries.push_back(PrintAreaListEntry(name));
  }
  return entries;
}

int FillPrintAreaList(ui::ListBox& list, const engine::EngineDocument& doc) {
  list.SetItems(PrintAreaEntries(doc));
  if (list.ListCount() > 0) {
    list.SetListIndex(0);
    // ChosenIn reads index and selection separately, so a multi-select list gets entry 0 in both.
    if (list.GetMultiSelect() != ui::ListBox::MultiSelect::kNone) list.SetSelected(0, true);
  }
  return list.ListCount();
}

ChosenEntries ChosenIn(const ui::ListBox& list) {
  ChosenEntries chosen;
  if (list.ListIndex() >= 0) chosen.current = list.List(list.ListIndex());
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.Selected(i)) chosen.selected.push_back(list.List(i));
  }
  return chosen;
}

bool ChooseAgain(ui::ListBox& list, const ChosenEntries& chosen) {
  const std::vector<std::string> items = list.Items();  // the list's handlers run as it is set
  const auto chosen_before = [&](const std::string& item) {
    return std::find(chosen.selected.begin(), chosen.selected.end(), item) != chosen.selected.end();
  };
  // Stays -1 until a text matches; both loops stop at the first match, so among equal texts the
  // topmost row gets the index.
  int index = -1;
  for (int i = 0; i < list.ListCount() && index < 0; ++i) {
    if (!chosen.current.empty() && items[static_cast<std::size_t>(i)] == chosen.current) index = i;
  }
  // Fallback when the current entry is gone: with A and C selected, C current, and only A and B
  // listed now, the index becomes 0.
  for (int i = 0; i < list.ListCount() && index < 0; ++i) {
    if (chosen_before(items[static_cast<std::size_t>(i)])) index = i;
  }
  if (index < 0) return false;
  if (list.GetMultiSelect() == ui::ListBox::MultiSelect::kNone) {
    list.SetListIndex(index);
    return true;
  }
  // Every row is set, true or false, which also drops the entry 0 that FillPrintAreaList selected
  // unless it was chosen before.
  for (int i = 0; i < list.ListCount(); ++i) {
    list.SetSelected(i, chosen_before(items[static_cast<std::size_t>(i)]));
  }
  list.SetListIndex(index);
  return true;
}

std::int64_t EntryPageCount(const std::string& entry) {
  return static_cast<std::int64_t>(ReadPrintAreaEntry(entry).origins.size());
}

std::int32_t HighlightPrintArea(engine::EngineDocument& doc, const std::string& entry) {
  const PrintAreaPages pages = ReadPrintAreaEntry(entry);
  // The entry holds width and height in paper units but origins in drawing units, so only the size
  // is scaled: width 400 at scale 30 spans 12000.
  const double s = DrawingScale(doc);
  const double w = pages.width * s;
  const double h = pages.height * s;
  constexpr double kInf = std::numeric_limits<double>::infinity();
  // Starts inverted so the first origin sets all four limits; without origins it stays inverted
  // and encloses nothing, yet the call below still runs to take back the old highlight.
  double min_x = kInf, min_y = kInf, max_x = -kInf, max_y = -kInf;
  for (const engine::Vec2& o : pages.origins) {
    min_x = std::min(min_x, o.x);
    min_y = std::min(min_y, o.y);
    max_x = std::max(max_x, o.x + w);
    max_y = std::max(max_y, o.y + h);
  }
  // The lines along the sheet's edges (a frame as wide as the area) end on the window's sides
  // where the sheet stands exactly where its origins say, a little past them where its base point
  // was rounded down for the name: the window takes the rounding in.
  min_x -= kPrintAreaOriginSlack.x;
  min_y -= kPrintAreaOriginSlack.y;
  max_x += kPrintAreaOriginSlack.x;
  max_y += kPrintAreaOriginSlack.y;
  return HighlightWindow(doc, min_x, min_y, max_x, max_y, /*replace=*/true);
}

void HighlightPrintAreaAgain(engine::EngineDocument& doc, const std::string& entry) {
  const engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return;
  const std::vector<engine::ShownEntry>& shown = engine->Shown().Entries();
  // One shown element of this drawing is enough to stop, whichever entry it came from.
  if (std::any_of(shown.begin(), shown.end(), [&](const engine::ShownEntry& s) {
        return s.kind == engine::ShownEntry::Kind::kElement && s.doc == &doc;
      })) {
    return;
  }
  HighlightPrintArea(doc, entry);
}

}  // namespace zelvart
