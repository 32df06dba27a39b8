// The program's output items in a drawing.
#include "engine/output_items.h"

namespace zelvart::engine {

// Recognises output items by text alone: an element belongs to one when its innermost group name
// contains the item's word, at whatever position. The searches walk element ids, fetch that name
// from the document and apply this test or the block parser to it, keeping no state between calls.
// An empty kind matches nothing, although find would report it at position 0.
bool NamesOutputItem(std::string_view group_name, std::string_view kind) {
  return !kind.empty() && group_name.find(kind) != std::string_view::npos;
}

// The result is a view into group_name, so it must not outlive the caller's text.
std::optional<std::string_view> OutputItemBlock(std::string_view group_name,
                                                std::string_view kind) {
  const std::size_t at = kind.empty() ? std::string_view::npos : group_name.find(kind);
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view rest = group_name.substr(at + kind.size());
  if (kind == kCsvTableItem) {
    const std::size_t dollar = rest.find('$');
    if (dollar == std::string_view::npos) return std::nullopt;
    return rest.substr(0, dollar);
  }
  if (rest.empty() || rest.front() != ',') return std::nullopt;
  rest.remove_prefix(1);
  // For "PArea,3 ,420" the text left here is "3 ,420", the cut gives "3 " and the trim "3"; with
  // no "," or "[" the whole remainder is taken.
  std::string_view block = rest.substr(0, rest.find_first_of(",["));
  while (!block.empty() && block.back() == ' ') block.remove_suffix(1);
  return block;
}

std::int32_t FindPrintAreaPoint(const EngineDocument& doc, std::int32_t block,
                                std::int32_t first_id) {
  const std::string wanted = std::to_string(block);
  // Walking down makes the first hit the highest id. The id > 0 test stops before 0, the "none"
  // result, even when first_id is 0 or negative.
  for (std::int32_t id = doc.ElementCount(); id >= first_id && id > 0; --id) {
    const EngineElement* el = doc.PeekElement(id);
    if (el == nullptr || el->Kind() != kKindPoint) continue;
    // Text is compared, so "03" is not block 3, and a name without a block equals nothing.
    if (OutputItemBlock(doc.GetElementGroupName(id, 0), kPrintAreaItem) == wanted) return id;
  }
  return 0;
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
