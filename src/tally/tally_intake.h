// The first stages of a tally run: kind filter, figure-category sort and the element pass with
// its duplicate-element check.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/document.h"
#include "engine/element.h"
#include "tally/element_ends.h"
#include "tally/tally_progress.h"
#include "tally/tally_settings.h"

namespace zelvart {

// Kinds met by the kind filter and the unprocessable-kind report.
struct IntakeKinds {
  bool free_curve = false;  // dropped
  bool ellipse = false;     // dropped
  bool dimension = false;   // a dimension of a sub-kind other than 2 (not processed)
};

// Drops ellipses and free curves from `ids` (keeping the order) and notes which kinds were met.
IntakeKinds FilterKinds(const engine::EngineDocument& doc, std::vector<std::int32_t>& ids);

// Category key of the sort: 0 outline colour, 1 bolt hole, cut-out, bevel, hole, plating or
// shot colour, 2 any other (the marking colour included). Inactive categories (0) match nothing.
int CategoryKey(int colour, const TallySettings& settings);

// The live ids of `ids` ordered by category key, the selection's order kept among equal keys.
std::vector<std::int32_t> SortByCategory(const engine::EngineDocument& doc,
                                         const std::vector<std::int32_t>& ids,
                                         const TallySettings& settings);

// Duplicate key of a line ("L", its end points rounded to 1 decimal) or an arc ("C", centre and
// radius rounded to 1 decimal, start and sweep in degrees to 3; a clockwise arc is keyed as the
// counter-clockwise arc it covers, a full circle with start 0 and sweep 360). Two elements are
// duplicates when their keys are equal.
struct DuplicateKey {
  char kind = 0;  // 'L' or 'C'
  std::array<double, 5> values{};

  friend bool operator==(const DuplicateKey&, const DuplicateKey&) = default;
};
// The key of a line or arc; for a line `reverse` receives the key with its ends swapped.
DuplicateKey MakeDuplicateKey(const engine::EngineElement& e, DuplicateKey* reverse);
// The same with the element's ends (as tally_internal::ElementEndpoints gives them) known.
DuplicateKey MakeDuplicateKey(const engine::EngineElement& e, engine::Vec2 s, engine::Vec2 t,
                              DuplicateKey* reverse);
// Text form, as "L,x1,y1,x2,y2" or "C,cx,cy,r,start,sweep".
std::string DuplicateKeyText(const DuplicateKey& key);

// What the element pass collects, in the order of the sorted selection.
struct ElementPassResult {
  std::vector<std::int32_t> unique_ids;  // lines and arcs, first of each duplicate key
  ElementEnds unique_ends;               // their ends and colours, by position in unique_ids
  std::vector<std::int32_t> text_ids;    // live texts
  // Inner-element candidates so far: texts and dimensions of sub-kind 2.
  std::vector<std::int32_t> work_list_b;
};

// Walks the sorted selection (dead ids skipped) and keeps the first line or arc of each
// duplicate key; a line drawn twice in either direction counts once. The ends found for the keys
// are kept for the stages after it. Progress: element id /
// the drawing's element count.
ElementPassResult RunElementPass(const engine::EngineDocument& doc,
                                 const std::vector<std::int32_t>& sorted_ids,
                                 TallyProgress* progress);

}  // namespace zelvart
