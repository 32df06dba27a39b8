// Fuzz target: any bytes as a drawing of lines, arcs, circles, texts and points on a coarse grid
// with small jitters around the joint tolerance, in every figure colour, then a whole tally run.
// The run must not crash, hang or leak, must not fail with an internal error, and what it hands
// on must hold together: indices inside the table, loops closed within the tolerance, plate
// sizes whose rectangle is no smaller than the plate.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "drawing_builder.h"
#include "engine/document.h"
#include "tally/plate_size.h"
#include "tally/tally_run.h"
#include "ui/app.h"
#include "ui/manual_loop.h"
#include "ui/scripted_file_dialogs.h"
#include "ui/scripted_message_boxes.h"

namespace {

using namespace zelvart;
using namespace zelvart::tally_testing;

class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  std::uint8_t Next() { return at_ < size_ ? data_[at_++] : 0; }
  // A grid coordinate (5 units a step) moved by one of seven jitters of 0.035.
  double Coordinate() {
    const int step = static_cast<std::int8_t>(Next());
    const int jitter = Next() % 7 - 3;
    return step * 5.0 + jitter * 0.035;
  }
  Vec2 Point() {
    const double x = Coordinate();
    return {x, Coordinate()};
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

constexpr std::array<int, 12> kColours = {kOutline, kOutline, kOutline,    kBoltHole,
                                          kCutout,  kBevel,   kHoleColour, kPlating,
                                          kShot,    kMarking, kTextColour, 1};
constexpr std::array<std::string_view, 12> kTexts = {
    "SS400", "PL12", "2枚", "G1", "ＰＬ－１２", "t=9", "×3", "A　3枚", "B2", "SN490B", "12t", "G2"};
constexpr std::size_t kMaxElements = 400;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes in(data, size);
  engine::EngineDocument doc;
  DrawingBuilder b(doc);
  while (!in.empty() && b.ids().size() < kMaxElements) {
    const int kind = in.Next() % 6;
    const int colour = kColours[in.Next() % kColours.size()];
    switch (kind) {
      case 0:
      case 1: {
        const Vec2 p = in.Point();
        b.Line(p, in.Point(), colour);
        break;
      }
      case 2: {
        const Vec2 c = in.Point();
        const double r = 2.5 * (1 + in.Next() % 40);
        const double start = 15.0 * in.Next();
        const int sweep = static_cast<std::int8_t>(in.Next()) % 24;
        b.Arc(c, r, start, 15.0 * (sweep == 0 ? 1 : sweep), colour);
        break;
      }
      case 3: {
        const Vec2 c = in.Point();
        b.Circle(c, 2.5 * (1 + in.Next() % 40), colour, 15.0 * in.Next());
        break;
      }
      case 4: {
        const Vec2 at = in.Point();
        b.Text(at, kTexts[in.Next() % kTexts.size()], colour);
        break;
      }
      default:
        b.Point(in.Point(), colour);
        break;
    }
  }

  TallySettings settings = TestSettings();
  settings.layout_number = data && size > 0 ? data[0] % 14 : 0;
  ui::ManualLoop loop;
  ui::ScriptedMessageBoxes boxes(/*strict=*/false);
  ui::ScriptedFileDialogs dialogs(/*strict=*/false);
  ui::App app(loop, boxes, dialogs);
  std::vector<std::int32_t> ids = b.ids();
  TallyResult result;
  TallyRequests requests;
  const TallyOutcome outcome =
      RunTally(&doc, ids, settings, app, nullptr, result, requests, nullptr);
  Check(outcome != TallyOutcome::kFailed);

  const std::int32_t n = result.PlateCount();
  for (const PlateRecord& r : result.PlateTable) {
    Check(r.ParentIndex < n && r.Area >= 0 && r.ElementCount() > 0);
    for (const std::int32_t h : r.HoleList) Check(h >= 0 && h < n);
    const std::vector<engine::EngineElement>& items = r.Elements.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Vec2 end = items[i].EndPoint();
      const Vec2 next = items[(i + 1) % items.size()].StartPoint();
      // Each item starts within the tolerance of the last one's end, per axis.
      Check(std::fabs(end.x - next.x) <= 0.1 + 1e-6 && std::fabs(end.y - next.y) <= 0.1 + 1e-6);
    }
  }
  for (const std::vector<std::int32_t>& group : result.PartGroups) {
    Check(!group.empty());
    for (const std::int32_t p : group) Check(p >= 0 && p < n && result.IsPlate(p, kOutline));
    // The representative's size, as the sheets ask for it: a rectangle that holds the plate.
    ComputePlateSize(result, group[0]);
    const PlateRecord& r = result.PlateTable[static_cast<std::size_t>(group[0])];
    Check(std::isfinite(r.SizeA) && r.SizeB >= 0 && r.SizeA >= r.SizeB);
    Check(r.NetPercent >= 0 && r.NetPercent <= 100 + 1e-6);
  }
  return 0;
}
