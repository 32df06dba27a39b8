// Cut-method codes of layout 13: each part group's representative plate is classed as a plain
// rectangle or a shaped plate (or one with a cut-out), with or without a hole keyword in its
// texts. The layout-13 row order and pagination group their rows by this code.
#pragma once

#include <string>
#include <vector>

#include "engine/document.h"
#include "tally/plate_table.h"

namespace zelvart {

// The code of a plate whose SizeA and SizeB are known: "1" rectangular without hole text, "2"
// rectangular with hole text, "3" shaped or with a cut-out without hole text, "4" shaped or
// with a cut-out and with hole text.
std::string CutMethodCodeOf(const PlateRecord& plate, bool has_hole_text, bool has_cutout);

// Whether one of the plate's inner texts, trimmed and in full width, contains one of the hole
// keywords in full width. Ids that are no longer alive and elements that are not texts are
// skipped; empty keywords match nothing.
bool HasHoleText(const engine::EngineDocument& doc, const PlateRecord& plate,
                 const std::vector<std::string>& hole_keywords);
// Whether one of the plate's contained elements has the cut-out colour (0 when the cut-out
// category is off: then no plate has a cut-out). Dead ids are skipped.
bool HasCutout(const engine::EngineDocument& doc, const PlateRecord& plate, int cutout_colour);

// For each part group in order: the representative's plate size, then its code. Groups whose
// representative lies outside the plate table are skipped.
void AssignCutMethodCodes(const engine::EngineDocument& doc, TallyResult& tally,
                          const std::vector<std::string>& hole_keywords, int cutout_colour);

}  // namespace zelvart
