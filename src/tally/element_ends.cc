// End points and colours of lines and arcs by list position.
#include "tally/element_ends.h"

#include "tally/tally_geometry.h"

namespace zelvart {

ElementEnds ElementEnds::Of(const engine::EngineDocument& doc,
                            const std::vector<std::int32_t>& ids) {
  ElementEnds out;
  out.Reserve(ids.size());
  for (const std::int32_t id : ids) {
    const engine::EngineElement* e = doc.PeekElement(id);
    EndPair ends{};
    if (!e || (e->Kind() != engine::kKindLine && e->Kind() != engine::kKindArc)) {
      // A dead id or another kind still takes an entry, marked invalid, so that position k in all
      // three arrays keeps meaning ids[k]; skipping it would pair later ids with the wrong ends.
      out.Add(ends, 0, false);
      continue;
    }
    tally_internal::ElementEndpoints(*e, ends[0], ends[1]);
    out.Add(ends, doc.GetAttributes(id)->Colour(), true);
  }
  return out;
}

}  // namespace zelvart
