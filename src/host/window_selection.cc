// Elements inside a window of the drawing.
#include "host/window_selection.h"

#include <cmath>

#include "engine/runtime/engine_app.h"

namespace zelvart {
namespace {

void MarkInside(engine::EngineDocument& doc, const engine::EnginePointList& corners, int count) {
  engine::EngineDoubleList xs, ys;
  for (int i = 0; i < count; ++i) {
    xs.SetItem(i, corners.Item(i).X());
    ys.SetItem(i, corners.Item(i).Y());
  }
  // The first corner is repeated at index count to close the outline, so four corners fill five
  // entries while count itself is still passed as 4.
  xs.SetItem(count, corners.Item(0).X());
  ys.SetItem(count, corners.Item(0).Y());
  doc.SignEntysInArea(count, xs, ys, 1, true, 1, kInsideKindMask, nullptr, 0, 0, 0);
}

// Each edge of the window in turn (corner i to corner i + 1, the last back to corner 0).
void MarkEdges(engine::EngineDocument& doc, const engine::EnginePointList& corners, int count,
               int point_count) {
  // The modulo closes the window: with four corners, i = 3 pairs corner 3 with corner 0.
  for (int i = 0; i < count; ++i) {
    const engine::EnginePoint& a = corners.Item(i);
    const engine::EnginePoint& b = corners.Item((i + 1) % count);
    engine::EngineDoubleList xs, ys;
    xs.SetItem(0, a.X());
    xs.SetItem(1, b.X());
    ys.SetItem(0, a.Y());
    ys.SetItem(1, b.Y());
    doc.SignEntysInArea(point_count, xs, ys, 1, true, 1, kEdgeKindMask, nullptr, 0, 0, 0);
  }
}

}  // namespace

void TransformArea(engine::EngineDocument& doc, double angle,
                   const engine::EnginePointList& corners, int corner_count, double dx, double dy,
                   int mode, std::string_view group_name) {
  // Old marks must go first, or elements from an earlier selection would be transformed too. This
  // also happens when there are too few corners.
  doc.AllClearEntySign(1);
  if (corner_count < 2) return;  // no window
  MarkEdges(doc, corners, corner_count, 2);
  MarkInside(doc, corners, corner_count);
  if (!group_name.empty()) {
    const engine::EngineEntySet marked = doc.GatherSignedEntys(1);
    for (std::int32_t id : marked.Ids()) {
      if (doc.GetElementGroupName(id, 0) != group_name) doc.SetEntySign(id, 1, false);
    }
  }
  // Gathered again because the group filter may have taken marks off; the set gathered before it
  // still holds the rejected elements.
  engine::EngineEntySet set = doc.GatherSignedEntys(1);
  if (mode != 1 && mode != 2) return;
  engine::EngineMatrix m;
  // Rows 0 and 1 hold the rotation, with the shift in column 2. With angle pi/2, dx 10 and dy 5,
  // the point (1, 0) turns to (0, 1) and lands on (10, 6).
  m.SetItem(0, 0, std::cos(angle));
  m.SetItem(0, 1, -std::sin(angle));
  m.SetItem(0, 2, dx);
  m.SetItem(1, 0, std::sin(angle));
  m.SetItem(1, 1, std::cos(angle));
  m.SetItem(1, 2, dy);
  engine::TransformElements(doc, set, m, mode == 1 ? -2 : -1, nullptr);
}

std::int32_t CollectElementsInWindow(engine::EngineDocument& doc,
                                     const engine::EnginePointList& corners, int corner_count,
                                     std::string_view group_name, engine::EngineLongList& ids,
                                     int with_edges) {
  doc.AllClearEntySign(1);
  if (corner_count < 2) return 0;  // no window
  MarkInside(doc, corners, corner_count);
  if (with_edges == 1) MarkEdges(doc, corners, corner_count, 1);
  std::int32_t taken = 0;
  engine::EngineEntySet marked = doc.GatherSignedEntys(1);
  for (std::int32_t id : marked.Ids()) {
    // Elements of other groups are only skipped here and keep their mark, whereas TransformArea
    // unmarks them.
    if (!group_name.empty() && doc.GetElementGroupName(id, 0) != group_name) continue;
    // The index advances only when an id is stored, so the ids have no gaps. Entries from the
    // returned count onwards are not cleared here.
    ids.SetItem(taken++, id);
  }
  return taken;
}

std::int32_t HighlightWindow(engine::EngineDocument& doc, double x1, double y1, double x2,
                             double y2, bool replace) {
  if (replace) {
    // The ids are taken before the clear, since afterwards no sign tells which elements must be
    // shown normally again.
    const engine::EngineEntySet previous = doc.GatherSignedEntys(1);
    doc.AllClearEntySign(1);
    doc.ShowElements(previous.Ids(), 1);
  }
  engine::EngineDoubleList xs, ys;
  const double corner_x[] = {x1, x2, x2, x1, x1};
  const double corner_y[] = {y1, y1, y2, y2, y1};
  for (int i = 0; i < 5; ++i) {
    xs.SetItem(i, corner_x[i]);
    ys.SetItem(i, corner_y[i]);
  }
  doc.SignEntysInArea(4, xs, ys, 1, true, 2, kInsideKindMask, nullptr, 0, 0, 0);
  // Without replace this set also holds the elements marked earlier, so they are highlighted again
  // and counted.
  const engine::EngineEntySet marked = doc.GatherSignedEntys(1);
  doc.ShowElements(marked.Ids(), 2);
  return static_cast<std::int32_t>(marked.Ids().size());
}

void ClearHighlight(engine::EngineDocument& doc) {
  doc.AllClearEntySign(1);
  doc.RefreshView(0, nullptr, 1, 0, 0, 0);
}

void ToggleSelected(engine::EngineDocument& doc, std::int32_t id) {
  if (!doc.IsElementAlive(id)) return;
  // The old state is read once, before the flip, because it decides both the new sign and the way
  // the element is shown.
  const bool marked = doc.GetEntySign(id, 1);
  doc.SetEntySign(id, 1, !marked);
  doc.ShowElement(id, marked ? 1 : 2);
}

}  // namespace zelvart
