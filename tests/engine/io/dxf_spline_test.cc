// Free curves given by fit points: read as the cubic other programs read through the points
// (checked against ezdxf's reading of the same file), saved so that ezdxf reads the same curve,
// and degenerate fit points refused with a message.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>

#include "engine/construct.h"
#include "engine/document.h"
#include "engine/io/drawing_builder.h"
#include "engine/io/dxf_import.h"
#include "engine/io/dxf_reader.h"
#include "engine/io/dxf_writer.h"
#include "engine/io/ezdxf_runner.h"
#include "platform/files.h"

namespace zelvart::engine::io {
namespace {

using iotest::DxfFile;
using iotest::Pairs;

using iotest::RunPython;

std::string TempPath(const std::string& name) {
  return iotest::EzdxfTempPath("zelvart-spline-", name);
}

// ezdxf's reading of every SPLINE of the file at argv[1], in file order: one line per curve of
// "x y" pairs along it.
constexpr const char* kEzdxfCurvePoints = R"(
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("SPLINE"):
    tool = e.construction_tool()
    print(" ".join("%.9f %.9f" % (p.x, p.y) for p in tool.points([i / 2000 for i in range(2001)])))
)";

std::vector<std::vector<Vec2>> ParseCurves(const std::string& output) {
  std::vector<std::vector<Vec2>> curves;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream numbers(line);
    std::vector<Vec2> curve;
    Vec2 p;
    while (numbers >> p.x >> p.y) curve.push_back(p);
    curves.push_back(std::move(curve));
  }
  return curves;
}

double DistanceToPolyline(Vec2 p, const std::vector<Vec2>& polyline) {
  double best = std::numeric_limits<double>::infinity();
  for (std::size_t i = 1; i < polyline.size(); ++i) {
    const Vec2 a = polyline[i - 1], d = polyline[i] - a;
    const double len2 = Dot(d, d);
    const double t = len2 > 0 ? std::clamp(Dot(p - a, d) / len2, 0.0, 1.0) : 0.0;
    best = std::min(best, Distance(p, a + d * t));
  }
  return best;
}

// Largest distance between the drawn curve and a dense polyline along the other reading, either
// way round (so a curve that covers only part of the other one shows too).
double Deviation(const EngineElement& curve, const std::vector<Vec2>& other) {
  std::vector<Vec2> ours;
  for (int i = 0; i <= 8000; ++i) ours.push_back(curve.Evaluate(i / 8000.0));
  double worst = 0.0;
  for (Vec2 p : ours) worst = std::max(worst, DistanceToPolyline(p, other));
  for (Vec2 p : other) worst = std::max(worst, DistanceToPolyline(p, ours));
  return worst;
}

struct FitCase {
  const char* what;
  const char* fit_points;  // Python list
  const char* tangents;    // Python (start, end), or None
};

const FitCase kFitCases[] = {
    {"zigzag", "[(0, 0), (100, 80), (200, 0), (300, 80), (400, 0)]", "None"},
    {"zigzag with end tangents", "[(0, 0), (100, 80), (200, 0), (300, 80), (400, 0)]",
     "((0, 1), (1, -3))"},
    {"three points", "[(0, 0), (50, 40), (100, 0)]", "None"},
    {"two points with end tangents", "[(0, 0), (100, 0)]", "((0, 1), (0, -1))"},
    {"uneven", "[(0, 0), (10, 5), (30, -2), (35, 40), (80, 41), (90, 0), (250, 30)]", "None"},
    {"uneven with end tangents",
     "[(0, 0), (10, 5), (30, -2), (35, 40), (80, 41), (90, 0), (250, 30)]", "((-1, 0), (0.2, 1))"},
    {"ends meet", "[(0, 0), (100, 0), (100, 100), (0, 100), (0, 0)]", "None"},
};

// Writes the cases with ezdxf to a file; its bytes, and ezdxf's reading of that file.
struct FitFile {
  std::string bytes;
  std::vector<std::vector<Vec2>> ezdxf_curves;
};

FitFile WriteFitCases() {
  std::string cases = "CASES = [\n";
  for (const FitCase& c : kFitCases) {
    cases += "    (" + std::string(c.fit_points) + ", " + c.tangents + "),\n";
  }
  cases += "]\n";
  const std::string path = TempPath("fit.dxf");
  std::string output;
  const int rc = RunPython("import sys, ezdxf\n" + cases + R"(
doc = ezdxf.new("R2010")
msp = doc.modelspace()
for fit, tangents in CASES:
    spline = msp.add_spline(fit_points=fit)
    if tangents:
        spline.dxf.start_tangent = tangents[0]
        spline.dxf.end_tangent = tangents[1]
doc.saveas(sys.argv[1])
)" + kEzdxfCurvePoints,
                           path, &output);
  EXPECT_EQ(rc, 0) << output;
  FitFile file{platform::ReadFile(path).value_or(""), ParseCurves(output)};
  platform::DeleteFile(path);
  return file;
}

std::vector<const EngineElement*> Curves(const EngineDocument& doc) {
  std::vector<const EngineElement*> curves;
  for (std::int32_t id = doc.FirstElementId(); id != 0; id = doc.NextElementId(id)) {
    if (doc.PeekElement(id)->Kind() == kKindSpline) curves.push_back(doc.PeekElement(id));
  }
  return curves;
}

TEST(DxfSpline, FitPointsAreReadAsTheCurveEzdxfReads) {
  ZELVART_REQUIRE_EZDXF();
  const FitFile file = WriteFitCases();
  ASSERT_EQ(file.ezdxf_curves.size(), std::size(kFitCases));
  EngineDocument doc;
  const DxfReadReport report = ImportDxf(file.bytes, doc);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.skipped_entities, 0);
  const std::vector<const EngineElement*> curves = Curves(doc);
  ASSERT_EQ(curves.size(), std::size(kFitCases));
  for (std::size_t i = 0; i < curves.size(); ++i) {
    SCOPED_TRACE(kFitCases[i].what);
    EXPECT_LT(Deviation(*curves[i], file.ezdxf_curves[i]), 0.01);
  }
}

// ezdxf's reading of the fit points and end tangents alone of every SPLINE of the file at
// argv[1], in the form of kEzdxfCurvePoints.
constexpr const char* kEzdxfFitCurvePoints = R"(
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("SPLINE"):
    assert e.dxf.hasattr("start_tangent") and e.dxf.hasattr("end_tangent")
    tool = ezdxf.math.fit_points_to_cad_cv(e.fit_points, [e.dxf.start_tangent, e.dxf.end_tangent])
    print(" ".join("%.9f %.9f" % (p.x, p.y) for p in tool.points([i / 2000 for i in range(2001)])))
)";

// Our file keeps the curve: ezdxf reads the file we save as the curve it read from the original
// file, point for point, from its control points and from its fit points and end tangents.
TEST(DxfSpline, SavedFitPointCurvesReadBackTheSameInEzdxf) {
  ZELVART_REQUIRE_EZDXF();
  const FitFile file = WriteFitCases();
  EngineDocument doc;
  ASSERT_TRUE(ImportDxf(file.bytes, doc).ok);
  const std::string path = TempPath("saved.dxf");
  ASSERT_TRUE(platform::WriteFileKeepingOldBytes(path, WriteDxf(doc)));
  for (const char* script : {kEzdxfCurvePoints, kEzdxfFitCurvePoints}) {
    SCOPED_TRACE(script);
    std::string output;
    ASSERT_EQ(RunPython(std::string("import sys, ezdxf\n") + script, path, &output), 0) << output;
    const std::vector<std::vector<Vec2>> saved = ParseCurves(output);
    ASSERT_EQ(saved.size(), file.ezdxf_curves.size());
    for (std::size_t i = 0; i < saved.size(); ++i) {
      SCOPED_TRACE(kFitCases[i].what);
      ASSERT_EQ(saved[i].size(), file.ezdxf_curves[i].size());
      double worst = 0.0;
      for (std::size_t j = 0; j < saved[i].size(); ++j) {
        worst = std::max(worst, Distance(saved[i][j], file.ezdxf_curves[i][j]));
      }
      EXPECT_LT(worst, 1e-6);
    }
  }
  platform::DeleteFile(path);
}

// Curves of every form, written by ezdxf: the six fit points the drawing of a long curve had,
// the five of a short one, control points with and without weights, an ellipse and an arc of
// one. Each is followed in the output by ezdxf's own flattening of it to a hair's breadth.
constexpr const char* kEzdxfCurveKinds = R"(import sys, ezdxf
doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_spline(fit_points=[(0, 0), (500, 400), (1000, -100), (1500, 600), (2200, 0), (3000, 300)])
msp.add_spline(fit_points=[(0, 0), (100, 80), (200, 0), (300, 80), (400, 0)])
control = [(0, 0), (300, 500), (700, -200), (1000, 400), (1400, 0), (1500, 300)]
msp.add_open_spline(control, degree=3)
msp.add_rational_spline(control, [1, 3, 0.5, 2, 1, 1.5], degree=3)
msp.add_ellipse((100, 50), major_axis=(300, 120), ratio=0.4)
msp.add_ellipse((-200, 80), major_axis=(-50, 250), ratio=0.6, start_param=0.7, end_param=4.1)
doc.saveas(sys.argv[1])
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    print(" ".join("%.9f %.9f" % (p.x, p.y) for p in e.construction_tool().flattening(0.0002)))
)";

constexpr const char* kCurveKindNames[] = {"six fit points", "five fit points",
                                           "control points", "weighted control points",
                                           "ellipse",        "elliptic arc"};

// The curves of kEzdxfCurveKinds as we read them, beside ezdxf's flattening of each.
class DxfCurveKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    ZELVART_REQUIRE_EZDXF();
    const std::string path = TempPath("kinds.dxf");
    std::string output;
    ASSERT_EQ(RunPython(kEzdxfCurveKinds, path, &output), 0) << output;
    ezdxf_curves_ = ParseCurves(output);
    const DxfReadReport report = ImportDxf(platform::ReadFile(path).value_or(""), doc_);
    platform::DeleteFile(path);
    ASSERT_TRUE(report.ok) << report.error;
    for (std::int32_t id = doc_.FirstElementId(); id != 0; id = doc_.NextElementId(id)) {
      curves_.push_back(doc_.PeekElement(id));
    }
    ASSERT_EQ(curves_.size(), std::size(kCurveKindNames));
    ASSERT_EQ(ezdxf_curves_.size(), std::size(kCurveKindNames));
    for (std::size_t i = 0; i < curves_.size(); ++i) {
      ASSERT_EQ(curves_[i]->Kind(), i < 4 ? kKindSpline : kKindEllipse) << kCurveKindNames[i];
    }
  }

  // check(our curve, ezdxf's points along it) for each curve, under its name.
  template <typename Check>
  void ForEachCurve(const Check& check) const {
    for (std::size_t i = 0; i < curves_.size(); ++i) {
      SCOPED_TRACE(kCurveKindNames[i]);
      check(*curves_[i], ezdxf_curves_[i]);
    }
  }

 private:
  EngineDocument doc_;
  std::vector<const EngineElement*> curves_;  // file order
  std::vector<std::vector<Vec2>> ezdxf_curves_;
};

// Every point the element gives is on ezdxf's curve: the points the curve split takes (t = k/10)
// and those in between, the point a pick snaps to, and the extents.
TEST_F(DxfCurveKinds, PointsLieOnTheCurveEzdxfReads) {
  ForEachCurve([](const EngineElement& curve, const std::vector<Vec2>& exact) {
    double worst = 0.0;
    for (int k = 0; k <= 2000; ++k) {
      worst = std::max(worst, DistanceToPolyline(curve.Evaluate(k / 2000.0), exact));
    }
    EXPECT_LT(worst, 0.01);
    // A pick on the curve snaps to itself.
    double worst_snap = 0.0;
    for (std::size_t k = 0; k < exact.size(); k += 7) {
      const double t = MeasureBetween(exact[k], curve, false);
      worst_snap = std::max(worst_snap, Distance(curve.Evaluate(t), exact[k]));
    }
    EXPECT_LT(worst_snap, 0.01);
    EngineBox box = EngineBox::Around(exact[0]);
    for (Vec2 p : exact) box.Add(p);
    const std::optional<EngineBox> ours = curve.Extents();
    ASSERT_TRUE(ours.has_value());
    EXPECT_NEAR(ours->min.x, box.min.x, 0.01);
    EXPECT_NEAR(ours->min.y, box.min.y, 0.01);
    EXPECT_NEAR(ours->max.x, box.max.x, 0.01);
    EXPECT_NEAR(ours->max.y, box.max.y, 0.01);
  });
}

// Drawn to a chord error, not a count of samples: the drawn points keep within the asked
// distance of ezdxf's curve, and a finer tolerance gives more of them.
TEST_F(DxfCurveKinds, DrawnToTheAskedChordError) {
  ForEachCurve([](const EngineElement& curve, const std::vector<Vec2>& exact) {
    std::size_t coarse_count = 0;
    for (double tolerance : {1.0, 0.05, 0.002}) {
      SCOPED_TRACE(tolerance);
      const std::vector<Vec2> drawn = curve.Flattened(tolerance);
      double worst = 0.0;
      for (Vec2 p : exact) worst = std::max(worst, DistanceToPolyline(p, drawn));
      EXPECT_LT(worst, tolerance + 0.001);
      EXPECT_LT(Distance(drawn.front(), curve.StartPoint()), 1e-9);
      EXPECT_LT(Distance(drawn.back(), curve.EndPoint()), 1e-9);
      if (tolerance < 1.0) {
        EXPECT_GT(drawn.size(), coarse_count);
      }
      coarse_count = drawn.size();
    }
  });
}

std::string FitSpline(const std::vector<std::pair<const char*, const char*>>& points) {
  std::vector<iotest::Pair> pairs = {{0, "SPLINE"}, {70, "8"}, {71, "3"}};
  for (const auto& [x, y] : points) {
    pairs.push_back({11, x});
    pairs.push_back({21, y});
  }
  return Pairs(pairs);
}

// Degenerate fit points: too few distinct points are refused with a message; repeats count
// once; a curve of two points without tangents is their segment.
TEST(DxfSpline, DegenerateFitPoints) {
  DxfDrawing d;
  const DxfReadReport report = ParseDxf(
      DxfFile(FitSpline({{"5", "5"}}) + FitSpline({{"5", "5"}, {"5", "5"}, {"5", "5"}}) +
              FitSpline({{"0", "0"}, {"50", "40"}, {"50", "40"}, {"100", "0"}, {"100", "0"}}) +
              FitSpline({{"0", "0"}, {"50", "40"}, {"100", "0"}}) +
              FitSpline({{"0", "0"}, {"100", "50"}})),
      d);
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(report.skipped_entities, 2);
  ASSERT_FALSE(report.warnings.empty());
  EXPECT_NE(report.warnings[0].find("通過点"), std::string::npos) << report.warnings[0];
  ASSERT_EQ(d.elements.size(), 3u);
  const EngineElement& repeated = d.elements[0].element;
  const EngineElement& plain = d.elements[1].element;
  for (double t : {0.0, 0.2, 0.5, 0.7, 1.0}) {
    EXPECT_LT(Distance(repeated.Evaluate(t), plain.Evaluate(t)), 1e-9) << t;
  }
  const EngineElement& two = d.elements[2].element;
  for (double t : {0.25, 0.5, 0.75}) {
    EXPECT_LT(Distance(two.Evaluate(t), Vec2{100 * t, 50 * t}), 1e-9) << t;
  }

  // Given directly (as an older drawing file holds it), fit points alone make the same cubic,
  // and a NaN fit point is refused.
  EngineSplineData fit_only;
  fit_only.degree = 1;
  fit_only.fit_points = {{0, 0}, {50, 40}, {100, 0}};
  EngineElement direct;
  ASSERT_TRUE(direct.DefineSpline(fit_only));
  for (double t : {0.2, 0.5, 0.7}) {
    EXPECT_LT(Distance(direct.Evaluate(t), plain.Evaluate(t)), 1e-9) << t;
  }
  EngineSplineData nan_point;
  nan_point.fit_points = {{0, 0}, {std::nan(""), 1}, {2, 0}};
  EXPECT_FALSE(EngineElement().DefineSpline(nan_point));
}

}  // namespace
}  // namespace zelvart::engine::io
