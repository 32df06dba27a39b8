// The items the program's output leaves in a drawing for itself: a group holding one point,
// whose innermost group name says what it is. The rule that names them lives here alone, for the
// layers that write and read them (the sheets, the output dialogs) and for the painting of pages,
// which leaves their points off the paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/document.h"

namespace zelvart::engine {

// The word that names a print area item ("PArea,3 ,420,297,...") and a CSV table item
// ("CArea3$...$").
inline constexpr std::string_view kPrintAreaItem = "PArea";
inline constexpr std::string_view kCsvTableItem = "CArea";

// True when an element whose innermost group name is `group_name` belongs to an item of `kind`
// (kPrintAreaItem or kCsvTableItem): the name holds the word, case-sensitive.
bool NamesOutputItem(std::string_view group_name, std::string_view kind);

// The output block number an item's group name gives, as written: for a print area the text
// between "PArea," and the next "," or "[" without the blanks before the "[" ("3" of
// "PArea,3 ,420,..."), for a CSV table the text between "CArea" and the first "$" ("3" of
// "CArea3$..."). nullopt when the name is no item of `kind` or gives no block (no "," after
// "PArea", no "$" after "CArea").
std::optional<std::string_view> OutputItemBlock(std::string_view group_name, std::string_view kind);

// The point that carries the print area item of output block `block`: the live point with the
// highest id from `first_id` up whose innermost group name is that item (a sheet leaves its items
// among its last elements); 0 when there is none.
std::int32_t FindPrintAreaPoint(const EngineDocument& doc, std::int32_t block,
                                std::int32_t first_id = 1);

// The innermost group names of every live element, from id 1 up, that belong to an item of
// `kind`, in id order (an item of several elements is named once per element).
std::vector<std::string> FindOutputItemNames(const EngineDocument& doc, std::string_view kind);

// True when element `id` is a point that carries a print area or CSV table item: it marks where
// the output finds its sheets and is no part of a sheet, so no printed page shows it.
bool IsOutputItemPoint(const EngineDocument& doc, std::int32_t id);

// Those points (IsOutputItemPoint), ids ascending, in one pass over the drawing: a print run
// finds them once and hands them to each of its pages.
std::vector<std::int32_t> FindOutputItemPoints(const EngineDocument& doc);

}  // namespace zelvart::engine
