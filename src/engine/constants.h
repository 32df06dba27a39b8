// The engine's numeric constants (pi, the "no value" marker, the small length) and the shared
// constants object that system code reads them from.
#pragma once

#include <numbers>

namespace zelvart::engine {

inline constexpr double kPi = std::numbers::pi;
// Seed of extent searches and the "no parameter" result of MeasureBetween / ParameterOf.
// Callers compare results with it by equality.
inline constexpr double kHugeValue = 1.0e30;
// A small length: sums of absolute coordinate differences below it count as zero.
inline constexpr double kTolerance = 1.0e-6;
// Largest distance between a curve on paper (printer, PDF, EMF) and the chords it is drawn
// with, in millimetres.
inline constexpr double kPaperChordErrorMm = 0.01;

// Distance tolerance used to decide whether a point lies on an element (and whether two curves
// touch): a fixed part plus a part relative to the magnitude of the coordinates involved.
inline double OnElementTolerance(double magnitude) {
  return 1.0e-6 + 1.0e-9 * (magnitude < 0 ? -magnitude : magnitude);
}

// The shared constants object. Stateless; one instance is enough for the whole program.
class EngineConstants {
 public:
  double Pi() const { return kPi; }
  double HugeValue() const { return kHugeValue; }
  double Tolerance() const { return kTolerance; }
  // True when the text format carries the vertical-writing flag (see text_format.h).
  bool FormatFlag(int format) const;
};

// The one shared instance.
const EngineConstants& ConstantsObject();

}  // namespace zelvart::engine
