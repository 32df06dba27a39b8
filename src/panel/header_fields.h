// The panel's header fields: the text boxes whose values the sheets print in their title
// blocks, each with a fixed label (which also names its history file) and a history button.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {

struct HeaderField {
  const char* box;     // "Text2"
  const char* label;   // "工事名"
  const char* button;  // "Command11"
};

// The 38 header fields in panel order.
const std::vector<HeaderField>& HeaderFields();
// The field of a box or of a button; nullptr when the name is neither.
const HeaderField* FindHeaderFieldByBox(std::string_view box);
const HeaderField* FindHeaderFieldByButton(std::string_view button);
// The field's label for the installation: Text31 is "備考(共通)" for layout number 13.
std::string HeaderFieldLabel(const HeaderField& field, std::int32_t layout_number);

}  // namespace zelvart
