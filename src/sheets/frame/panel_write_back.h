// What a sheet run hands back to the command panel once it is drawn.
#pragma once

#include <optional>
#include <string>

namespace zelvart {

// Numbers a run counted on that the panel shows afterwards: the sheets' running number
// (RunningNumber, Text30) and the list number (ListNumber, Text14). Unset: the box keeps its text.
struct PanelWriteBack {
  std::optional<std::string> running_number;
  std::optional<std::string> list_number;
};

}  // namespace zelvart
