// Elements inside a window of the drawing: moving or copying them, and collecting their ids.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/document.h"
#include "engine/lists.h"

namespace zelvart {

// Mark kinds for the window's edges (every kind but dimensions) and its inside (every kind).
inline constexpr std::int32_t kEdgeKindMask = 0x4000006F;
inline constexpr std::int32_t kInsideKindMask = 0x4000007F;

// Marks (sign 1) the elements crossing the window's edges or lying inside it, then with mode 1
// moves them (rotated by `angle` radians about the origin, then shifted by dx, dy), with mode 2
// adds moved copies. Other modes only leave the marks set. The window is the first
// `corner_count` points of `corners` (callers pass 4). With a group name only the elements whose
// innermost group name equals it exactly are marked.
void TransformArea(engine::EngineDocument& doc, double angle,
                   const engine::EnginePointList& corners, int corner_count, double dx, double dy,
                   int mode, std::string_view group_name = {});

// Collects the ids of the live elements lying inside the window (and, with with_edges 1, also
// those crossing its edges) in increasing id order into ids[0], ids[1], ...; with a group name
// only elements whose innermost group name equals it exactly. Returns the number stored. The
// elements keep mark 1 until the next clear.
std::int32_t CollectElementsInWindow(engine::EngineDocument& doc,
                                     const engine::EnginePointList& corners, int corner_count,
                                     std::string_view group_name, engine::EngineLongList& ids,
                                     int with_edges);

// Shows a window selection: marks (sign 1) the elements lying wholly inside the rectangle with
// corners (x1, y1) and (x2, y2) and shows every element that then carries sign 1 highlighted.
// With `replace` the previous selection is taken back first (sign 1 cleared, shown normally);
// without it the window adds to what is already marked. Returns the number of elements that
// carry sign 1 afterwards. A non-finite corner marks nothing new.
std::int32_t HighlightWindow(engine::EngineDocument& doc, double x1, double y1, double x2,
                             double y2, bool replace);

// Takes a window selection back: clears sign 1 in the whole drawing and refreshes the view.
void ClearHighlight(engine::EngineDocument& doc);

// Adds a live element to the selection (sign 1, shown highlighted) or, when it carries sign 1,
// takes it out (shown normally). A dead id changes nothing.
void ToggleSelected(engine::EngineDocument& doc, std::int32_t id);

}  // namespace zelvart
