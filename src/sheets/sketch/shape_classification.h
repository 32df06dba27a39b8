// Plate shape classification: a plate read as a shop reads it (rectangle, catalogue shape, disc
// or free sketch), with the corner codes, sizes, rotation and side labels of a catalogue shape,
// the notes and marks written inside it, and the flange widths of a plate bent at 90 degrees.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/document.h"
#include "panel/sheet_settings.h"
#include "tally/plate_table.h"

namespace zelvart {

enum class PlateShapeKind : int { kRectangle = 1, kCatalogue = 2, kDisc = 3, kFreeSketch = 4 };

// A side label beside an arrow inside a catalogue shape: the label text, the arrow tip's place
// in the base-aligned rectangle (x from the right side over the width, y from the bottom side
// over the height, 3 decimals; 0.5 across a side of length 0) and the arrow's direction in
// degrees counter-clockwise from the base line (0 or 180 when parallel to it, 3 decimals).
struct PlateLabel {
  std::string text;
  double x_ratio = 0;
  double y_ratio = 0;
  double direction = 0;

  friend bool operator==(const PlateLabel&, const PlateLabel&) = default;
};

// Everything one classification finds; a fresh value per call.
struct PlateShape {
  PlateShapeKind kind = PlateShapeKind::kFreeSketch;
  // 0 no bend note; 1 a note with "曲" but without "９０°"; 2 a 90-degree bend note. Read only
  // for outlines of 5 to 8 lines (4 to 8 on layout 7); the last such note in list order decides.
  int bend_kind = 0;
  // Corners bottom-right, top-right, top-left, bottom-left of the base-aligned rectangle: "90:0"
  // square, "a,b" a cut a along the base line and b across it (whole numbers); "" when the plate
  // is no catalogue shape.
  std::array<std::string, 4> corner_codes;
  // The part's rotation from a "天" mark, in degrees (3 decimals); none without a mark.
  std::optional<double> rotation_angle;
  // The two nearest texts below the material text (brackets removed), when the material holds
  // "Ｍ：".
  std::string material_note1;
  std::string material_note2;
  // Flange widths of a plate bent at 90 degrees, with two thirds of the thickness added, whole.
  double leg_length1 = 0;
  double leg_length2 = 0;
  double base_length = 0;
  // The extents along and across the base line, "a,b"; for a marked rectangle the longer and
  // the shorter side.
  std::string size_text;
  std::vector<PlateLabel> labels;
  bool sketch_marked = false;
};

// Classifies one plate of the plate table (the drawing is only read). Layout number 7 passes
// outlines of 4 lines into the catalogue stages and keeps a rectangle's kind; the outline
// colour, the hole keywords and the bevel keywords come from `settings`. Ids no longer in the
// drawing are skipped.
PlateShape ClassifyPlateShape(const engine::EngineDocument& doc, const PlateRecord& plate,
                              const SheetSettings& settings);

}  // namespace zelvart
