// The program's output items in a drawing.
#include "engine/output_items.h"

namespace zelvart::engine {

bool NamesOutputItem(std::string_view group_name, std::string_view kind) {
  return !kind.empty() && group_name.find(kind) != std::string_view::npos;
}

std::vector<std::string> FindOutputItemNames(const EngineDocument& doc, std::string_view kind) {
  std::vector<std::string> names;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    std::string name = doc.GetElementGroupName(id, 0);
    if (NamesOutputItem(name, kind)) names.push_back(std::move(name));
  }
  return names;
}

bool IsOutputItemPoint(const EngineDocument& doc, std::int32_t id) {
  const EngineElement* el = doc.PeekElement(id);
  if (el == nullptr || el->Kind() != kKindPoint) return false;
  const std::string name = doc.GetElementGroupName(id, 0);
  return NamesOutputItem(name, kPrintAreaItem) || NamesOutputItem(name, kCsvTableItem);
}

std::vector<std::int32_t> FindOutputItemPoints(const EngineDocument& doc) {
  std::vector<std::int32_t> ids;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    if (IsOutputItemPoint(doc, id)) ids.push_back(id);
  }
  return ids;
}

}  // namespace zelvart::engine
