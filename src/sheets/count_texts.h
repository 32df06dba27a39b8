// Count texts of layout 11: texts in the shot colour saying how many pieces of a named part are
// wanted ("A　3枚"), given to the plates of the sheet's rows and listed by name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

// Reads a count text: the name is the trimmed text up to its first blank (either width), the
// count the digits after it (blanks skipped, ended by any other character). Returns the position
// of the name among the trimmed items of the ","-list `names`, -1 when absent or when the text
// has no blank after its first character. `count` is set whenever count digits were found (a
// count beyond 32767 reads 32767); otherwise it is left as it was.
std::int32_t ParseCountText(std::string_view text, std::string_view names, std::int32_t& count);
// The same with the names as items (compared trimmed).
std::int32_t ParseCountText(std::string_view text, const std::vector<std::string>& names,
                            std::int32_t& count);

// Gives each count text of `count_text_ids` to a plate that stands in a row of the sheet (a
// plate of the outline colour in a part group; a loop of that colour in no group, such as a hole
// drawn in it, takes none) and returns the distinct names with a count, in natural order. The
// text goes to the smallest such plate whose loop holds its centre (on the loop counts as
// inside), else to the one whose centroid is nearest (the lowest index wins a tie). The text's id
// joins that plate's inner elements unless listed there already, and leaves every other
// record's, so a count text counts for one plate only. Ids that are no longer live texts are
// skipped.
std::vector<std::string> AssignCountTexts(const engine::EngineDocument& doc, TallyResult& tally,
                                          const std::vector<std::int32_t>& count_text_ids,
                                          int outline_colour);

}  // namespace zelvart
