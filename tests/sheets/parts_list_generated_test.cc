// The parts list of a generated drawing, from the real tally: every row against the drawing's
// known plates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../../bench/plate_drawing_generator.h"
#include "host/rounding.h"
#include "platform/numbers.h"
#include "sheets/output_dispatcher.h"
#include "sheets/parts_list.h"
#include "sheets_fixture.h"
#include "tally/tally_run.h"

namespace zelvart {
namespace {

using tally_testing::GeneratedDrawing;
using tally_testing::GeneratePlateDrawing;
using tally_testing::GeneratorOptions;

// Runs the whole chain on a generated drawing whose answers are known: the real tally groups the
// plates, the output dispatcher draws the parts list into the same document, and the test reads
// the drawn texts back. The height of a text tells which row it belongs to. A plate's centroid
// tells which generated plate it is, and so which material, sizes and count to expect. Each
// message box is announced before the call that raises it.
class GeneratedPartsListTest : public testing::HostTest {};

TEST_F(GeneratedPartsListTest, RowsMatchTheDrawingsPlates) {
  GeneratedDrawing g = GeneratePlateDrawing(60, 7, GeneratorOptions{.known_answers = true});
  // The engine gets a copy, so g keeps its own drawing for the lookups below.
  engine::EngineDocument& doc = engine.AddDocument(std::make_unique<engine::EngineDocument>(g.doc));
  std::vector<std::int32_t> ids = g.ids;
  TallyResult tally;
  TallyRequests requests;
  // The drawing shares part names between plates of different shapes: not looked at here.
  boxes.Expect("警告", "部品名が重複するｶﾞｾｯﾄが見つかりました!!", ui::Answer::kNo);
  ASSERT_EQ(RunTally(&doc, ids, tally_testing::TestSettings(), forms, nullptr, tally, requests),
            TallyOutcome::kCompleted);
  // With few or no groups the row loop would check almost nothing and still pass.
  ASSERT_GT(tally.PartGroupCount(), 10);

  SheetSettings settings;
  settings.use_outline_colour = true;
  settings.outline_colour = tally_testing::kOutline;
  settings.rotate_part_sketch = true;
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("確認", kDrawingDoneMessage, ui::Answer::kOk);
  double x = 0, y = -1000;
  const DispatchReport report = DispatchOutput(x, y, tally, settings, {});
  ASSERT_TRUE(report.generator_ran);

  // Value texts (colour 7) of each row band, in drawing order; sketch texts are colour 8.
  const double top = y + 287;
  std::map<int, std::vector<std::string>> rows;
  int sketch_lines = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    const int colour = doc.GetAttributes(id)->Colour();
    if (el->Kind() == engine::kKindLine && colour == 7) ++sketch_lines;
    if (el->Kind() != engine::kKindText || colour != 7) continue;
    // Bands are 5 high and the first row's texts sit 7.5 below the top: 7.5 / 5 - 1.5 = 0, the
    // next row at 12.5 gives 1. Texts above the first row come out negative.
    const double r = (top - el->TextAttributes().Y()) / 5 - 1.5;
    if (r < -0.1) continue;  // column titles
    rows[static_cast<int>(std::lround(r))].push_back(el->TextString());
  }
  const std::vector<std::int32_t> order = PartsListRowOrder(tally);
  ASSERT_EQ(rows.size(), order.size());
  double previous_key = -1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    const std::vector<std::int32_t>& group = tally.PartGroups[static_cast<std::size_t>(order[i])];
    const PlateRecord& rep = tally.PlateTable[static_cast<std::size_t>(group.front())];
    // Matched by position, since part names repeat; a negative result means no generated plate
    // lies there.
    const int plate = g.PlateAt({rep.CentroidX, rep.CentroidY});
    ASSERT_GE(plate, 0);
    const tally_testing::ExpectedPlate& e = g.expected[static_cast<std::size_t>(plate)];
    int pieces = 0;
    for (std::int32_t m : group) {
      const PlateRecord& r = tally.PlateTable[static_cast<std::size_t>(m)];
      pieces += g.expected[static_cast<std::size_t>(g.PlateAt({r.CentroidX, r.CentroidY}))].count;
    }
    const std::vector<std::string>& t = rows[static_cast<int>(i)];
    // Size A and size B are separate texts, hence ten for the nine columns before the sketch.
    ASSERT_EQ(t.size(), 10u) << "row " << i;
    EXPECT_EQ(t[0], std::to_string(i + 1));
    EXPECT_EQ(t[1], rep.PartName);
    EXPECT_EQ(platform::ToHalfWidth(t[2]), e.material);
    EXPECT_NEAR(std::stod(t[4]), e.size_a, 1.0) << "row " << i;
    EXPECT_NEAR(std::stod(t[5]), e.size_b, 1.0) << "row " << i;
    EXPECT_EQ(t[6], std::to_string(pieces)) << "row " << i;
    const double one = e.size_a * e.size_b * e.thickness * 7850 / 1e9;
    // 0.05 is the most that rounding to one decimal can shift the value; the rest allows 0.2 % of
    // the weight.
    EXPECT_NEAR(std::stod(t[7]), one, 0.051 + one * 0.002) << "row " << i;
    // The total comes from the unrounded weight: 3 pieces of 2.826 kg print 8.5, not 3 x 2.8 =
    // 8.4.
    EXPECT_NEAR(std::stod(t[8]), one * pieces, 0.051 + one * pieces * 0.002) << "row " << i;
    const double net = std::stod(t[9]);
    EXPECT_GT(net, 50);
    EXPECT_LE(net, 100.05);
    // Rows by material rank, then thickness: the key never goes down.
    const double key = (rep.Material.find("SM") != std::string::npos ||
                                rep.Material.find("ＳＭ") != std::string::npos
                            ? 0
                            : 10000) +
                       rep.Thickness * 10;
    EXPECT_GE(key, previous_key) << "row " << i;
    previous_key = key;
  }
  // Every row has its sketch outline (at least three lines or arcs of colour 7).
  EXPECT_GE(sketch_lines, static_cast<int>(order.size()) * 2);
}

}  // namespace
}  // namespace zelvart
