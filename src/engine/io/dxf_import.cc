// DXF import into a drawing: layers by name, elements with attributes, nested group names.
#include "engine/io/dxf_import.h"

#include <algorithm>
#include <string>
#include <vector>

namespace zelvart::engine::io {

// Parses the whole text into an intermediate drawing and then copies that into doc, so a failed
// parse returns before doc is touched. Layers go in first, because an element is added with the
// number its file layer was given in doc. Membership is then turned round, from members per group
// to groups per element, and the names are set once the element has an id. Undo history and the
// modified flag are reset last, after the other changes to doc.
DxfReadReport ImportDxf(std::string_view bytes, EngineDocument& doc,
                        const DxfReadOptions& options) {
  DxfDrawing drawing;
  DxfReadReport report = ParseDxf(bytes, drawing, options);
  if (!report.ok) return report;

  std::vector<int> layer_of(drawing.layers.size(), 1);
  bool warned_layers = false;
  for (std::size_t i = 0; i < drawing.layers.size(); ++i) {
    const std::string& name = drawing.layers[i].name;
    int index = doc.FindLayer(name);
    if (index == 0) index = doc.AddLayer(name);
    // Layer 1 takes the place of a layer that doc did not add, so layer_of still holds a number
    // for it. Only the first such layer is named in a warning.
    if (index == 0) {
      index = 1;
      if (!warned_layers) {
        warned_layers = true;
        report.warnings.push_back("画層 \"" + name +
                                  "\" 以降の画層を追加できません (数が多すぎるか名前がありません)。"
                                  "その要素は画層 \"" +
                                  doc.GetLayerName(1) + "\" に置きました");
      }
    }
    layer_of[i] = index;
  }

  // Groups of each element, outermost first: a group holding more elements encloses one holding
  // fewer; among equal ones the file order decides.
  std::vector<std::vector<std::int32_t>> groups_of(drawing.elements.size());
  for (std::size_t g = 0; g < drawing.groups.size(); ++g) {
    for (std::int32_t m : drawing.groups[g].members) {
      if (m >= 0 && static_cast<std::size_t>(m) < groups_of.size()) {
        auto& list = groups_of[static_cast<std::size_t>(m)];
        // Groups are walked in rising order, so a member listed twice in one group finds that
        // group at the back of its list; comparing with back() is enough to drop the repeat.
        if (list.empty() || list.back() != static_cast<std::int32_t>(g)) {
          list.push_back(static_cast<std::int32_t>(g));
        }
      }
    }
  }

  std::vector<std::string> names;
  for (std::size_t i = 0; i < drawing.elements.size(); ++i) {
    const DxfElement& e = drawing.elements[i];
    int font = e.element.Kind() == kKindText ? e.element.FontIndex() : 1;
    std::int32_t id =
        doc.AddElement(e.element, EngineAttributes(layer_of[static_cast<std::size_t>(e.layer)],
                                                   e.colour, e.line_type, font > 0 ? font : 1));
    // An element without an id has nothing to attach names to; it is counted as skipped and the
    // import goes on.
    if (id == 0) {
      ++report.skipped_entities;
      continue;
    }
    auto& groups = groups_of[i];
    if (groups.empty()) continue;
    std::stable_sort(groups.begin(), groups.end(), [&](std::int32_t a, std::int32_t b) {
      return drawing.groups[static_cast<std::size_t>(a)].members.size() >
             drawing.groups[static_cast<std::size_t>(b)].members.size();
    });
    names.clear();
    // Walked backwards, so the names go in innermost first: an element in A (5 members) and B (2
    // members) sorts to A, B and is stored as B, A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
      names.push_back(drawing.groups[static_cast<std::size_t>(*it)].name);
    }
    doc.SetElementGroupNames(id, names);
  }
  if (drawing.insunits != 0) doc.SetInfo("INSUNITS", std::to_string(drawing.insunits));
  doc.ClearUndoHistory();
  doc.SetModified(false);
  return report;
}

}  // namespace zelvart::engine::io
