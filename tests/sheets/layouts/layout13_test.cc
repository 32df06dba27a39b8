// Tests of the cut-method order sheet: notes, sections and their list numbers, the downward page
// stack, the layers and the full-size sketch strip.
#include "sheets/layouts/layout13.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/element.h"
#include "host/drawing_layers.h"
#include "sheets/frame/template_builder.h"
#include "sheets/sheets_fixture.h"

namespace zelvart {
namespace {

using testing::PlateSpec;

// A sheet 420 x 297, rows 10 high from y 200, with the layout's anchors and header texts.
std::vector<TemplateEntity> Sheet(int rows_per_page, bool list_number = true) {
  std::vector<TemplateEntity> t = {
      TemplateText("$縦幅=297", 0, 290),
      TemplateText("$横幅=420", 0, 285),
      TemplateText("$行高さ=10", 0, 280),
      TemplateText("$余白=10", 0, 275),
      TemplateText("$行数=" + std::to_string(rows_per_page), 0, 270),
      TemplateText("$寸型", 100, 260),
      TemplateText("$部位", 200, 260),
      TemplateText("＄工事名", 10, 250),
  };
  if (list_number) t.push_back(TemplateText("$ﾘｽﾄNo", 300, 260));
  const std::map<int, double> xs = {{1, 10}, {5, 40},   {38, 60}, {37, 80}, {7, 70},
                                    {9, 90}, {15, 110}, {2, 130}, {39, 160}};
  for (const auto& [n, x] : xs) t.push_back(TemplateText("$" + std::to_string(n), x, 200));
  return t;
}

class Layout13Test : public testing::SheetsTest {
 protected:
  Layout13Test() {
    settings.layout_number = 13;
    settings.hole_keywords = {"孔"};
    settings.use_cutout_colour = true;
    settings.cutout_colour = 5;
  }
  OrderSheetRun Run(const std::vector<TemplateEntity>& table) {
    boxes.Expect("確認", kSheetDoneMessage, ui::Answer::kOk);
    return RunLayout13(0, 0, tally, settings, table, write_back);
  }
  // A plate named `name` of the given cut method: "1" a rectangle, "2" with a hole text, "3" an
  // L shape, at x.
  std::int32_t Cut(const std::string& name, char code, double x, double h = 100) {
    PlateSpec spec;
    spec.name = name;
    std::int32_t p;
    if (code == '3') {
      p = AddPolygon({{x, 0}, {x + 200, 0}, {x + 200, 50}, {x + 100, 50}, {x + 100, h}, {x, h}},
                     spec);
    } else {
      p = AddRect(x, 0, 200, h, spec);
    }
    if (code == '2') AddInnerText(p, {x + 10, 10}, "M16ｺｳ孔");
    return p;
  }
  std::vector<std::string> TextsAt(std::int32_t after, double x, double y) {
    std::vector<std::string> out;
    for (std::int32_t id = after + 1; id <= doc.ElementCount(); ++id) {
      const engine::EngineElement* el = doc.PeekElement(id);
      if (el && el->Kind() == engine::kKindText && std::fabs(el->TextAttributes().X() - x) < 1e-6 &&
          std::fabs(el->TextAttributes().Y() - y) < 1e-6)
        out.push_back(el->TextString());
    }
    return out;
  }
  PanelWriteBack write_back;
};

// A run for the template checks alone (the placement's, before its first prompt) checks and
// leaves the tally as it found it: the plates are classified and paged when the sheet is drawn.
TEST_F(Layout13Test, TheCheckAloneLeavesThePlatesUnclassified) {
  Cut("A", '2', 0);
  Cut("B", '3', 300);
  GroupEach();
  TemplateCheckOnly verdict;
  SheetSettings checking = settings;
  checking.template_check = &verdict;
  const std::int32_t elements = doc.ElementCount();
  RunLayout13(0, 0, tally, checking, Sheet(10), write_back);
  EXPECT_TRUE(verdict.passed);
  EXPECT_EQ(doc.ElementCount(), elements);
  for (const PlateRecord& plate : tally.PlateTable) {
    EXPECT_EQ(plate.CutMethodCode, "");
    EXPECT_EQ(plate.SizeA, 0);
  }
  Run(Sheet(10));
  EXPECT_EQ(Plate(0).CutMethodCode, "2");
  EXPECT_EQ(Plate(1).CutMethodCode, "3");
}

TEST_F(Layout13Test, NotesFromCutOutsAndInnerTexts) {
  struct Case {
    std::vector<std::string> texts;
    bool cutout;
    std::string notes;
  };
  const std::vector<Case> cases = {
      {{"R曲げ", "開先 45°", "SS400", "PL-12"},
       true,
       "くり抜き有り,曲げ加工有り,開先有り,ＳＳ４００,ＰＬ－１２"},
      {{"曲げ 45°"}, false, "曲げ加工有り,開先有り"},
      {{"R曲げ", "外曲げ"}, false, "曲げ加工有り,外曲げ"},
      {{"ﾒﾓ", "ﾒﾓ", "30°", "60°"}, false, "メモ,開先有り"},
      {{}, true, "くり抜き有り"},
      {{}, false, ""},
  };
  for (const Case& c : cases) {
    const std::int32_t p = AddRect(0, 0, 200, 100);
    for (const std::string& t : c.texts) AddInnerText(p, {10, 10}, t);
    const std::int32_t loop = builder.Circle({50, 50}, 10, 5);
    Plate(p).ContainedElementIds.push_back(loop);
    EXPECT_EQ(Layout13Notes(doc, Plate(p), c.cutout ? 5 : 0), c.notes) << c.notes;
  }
}

TEST_F(Layout13Test, SectionsTakeListNumbersAndPagesStackDownwards) {
  struct Case {
    std::string codes;  // one plate per character, named P01, P02, ...
    int rows_per_page;
    std::string running;
    std::vector<std::string> numbers;  // "$ﾘｽﾄNo" of each page
    std::string written;
  };
  const std::vector<Case> cases = {
      {"1123", 10, "7", {"7", "8", "9"}, "10"},
      {"111111111111", 5, "7", {"7", "7", "7"}, "8"},
      {"1123", 10, "abc", {}, "1"},
      {"1223", 10, "", {}, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.codes + " " + c.running);
    tally = {};
    for (std::size_t i = 0; i < c.codes.size(); ++i) {
      Cut("P" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1), c.codes[i],
          1000.0 * static_cast<double>(i));
    }
    GroupEach();
    settings.running_number = c.running;
    settings.page_direction = "右";  // has no effect: pages go downwards
    write_back = {};
    const std::int32_t before = doc.ElementCount();
    const OrderSheetRun run = Run(Sheet(c.rows_per_page));
    ASSERT_EQ(run.pages, 3);
    EXPECT_EQ(run.print_area_name, "PArea," + std::to_string(Globals().OutputBlockCounter - 1) +
                                       " [],410,287,0,0,0,-827,0,-1654");
    for (std::int32_t k = 0; k < 3; ++k) {
      const std::vector<std::string> at = TextsAt(before, 300, 260 - 827.0 * k);
      EXPECT_EQ(at, c.numbers.empty() ? std::vector<std::string>{}
                                      : std::vector<std::string>{c.numbers[k]});
    }
    EXPECT_EQ(write_back.running_number, c.written);
  }
}

TEST_F(Layout13Test, LeadingDigitsInNamesKeepSectionsTogether) {
  Cut("A", '1', 0);
  Cut("5", '2', 1000);
  Cut("12", '1', 2000);
  GroupEach();
  settings.running_number = "1";
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Sheet(10));
  EXPECT_EQ(run.pages, 2);  // codes 1 (12, A) and 2 (5)
  EXPECT_EQ(TextsAt(before, 10, 200), (std::vector<std::string>{"12"}));
  EXPECT_EQ(TextsAt(before, 10, 190), (std::vector<std::string>{"A"}));
  EXPECT_EQ(TextsAt(before, 10, 200 - 827), (std::vector<std::string>{"5"}));
  EXPECT_EQ(write_back.running_number, "3");
}

TEST_F(Layout13Test, ColumnsHeaderLabelsAndATallPage) {
  Cut("S1", '3', 0, 600);  // shaped, 600 high: its page is 600 + 530 tall
  Cut("S2", '3', 1000);
  Cut("R1", '2', 2000);
  GroupEach();
  Plate(0).Quantity = 2;
  settings.author = "ABC";
  const std::int32_t before = doc.ElementCount();
  const OrderSheetRun run = Run(Sheet(10));
  // Page 1, code 2: sizes; page 2, code 3, as tall as its tallest plate: "(データー)" on its
  // first row only.
  EXPECT_EQ(run.print_area_name, "PArea,1 [],410,287,0,0,0,-1130");
  EXPECT_EQ(TextsAt(before, 100, 260), (std::vector<std::string>{"(寸　法　切)"}));
  EXPECT_EQ(TextsAt(before, 100, 260 - 1130), (std::vector<std::string>{"(型  　　切)"}));
  EXPECT_EQ(TextsAt(before, 200, 260), (std::vector<std::string>{"(ABC)"}));
  EXPECT_EQ(TextsAt(before, 10, 250), (std::vector<std::string>{"＄工事名"}));
  EXPECT_EQ(TextsAt(before, 80, 200), (std::vector<std::string>{"ｘ"}));
  EXPECT_EQ(TextsAt(before, 70, 200), (std::vector<std::string>{"100"}));
  EXPECT_EQ(TextsAt(before, 90, 200), (std::vector<std::string>{"200"}));
  EXPECT_EQ(TextsAt(before, 60, 200), (std::vector<std::string>{"ガス"}));
  EXPECT_EQ(TextsAt(before, 80, 200 - 1130), (std::vector<std::string>{"(データー)"}));
  EXPECT_TRUE(TextsAt(before, 80, 190 - 1130).empty());
  EXPECT_TRUE(TextsAt(before, 70, 200 - 1130).empty());
  EXPECT_EQ(TextsAt(before, 110, 200 - 1130), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Plate(0).CutMethodCode, "3");
  EXPECT_EQ(Plate(2).CutMethodCode, "2");
}

TEST_F(Layout13Test, StripOnItsLayerWithNamesUnderTheSketches) {
  PlateSpec a;
  a.name = "A-1";
  AddRect(5000, 5000, 500, 200, a);
  PlateSpec b;
  b.name = "B-10";
  AddRect(7000, 5000, 100, 100, b);
  GroupEach();
  const std::int32_t before = doc.ElementCount();
  Run(Sheet(10));
  const int sheet = FindLayer(doc, kSheetLayer);
  const int strip = FindLayer(doc, kStripLayer);
  ASSERT_GT(sheet, 0);
  ASSERT_GT(strip, 0);
  EXPECT_EQ(Globals().CurrentLayerIndex, 0);  // the target it found: the drawing's current layer
  // slot 500, T (970, 100); B-10: slot 400 from 1220 + 300, T.x 1720.
  EXPECT_EQ(TextsAt(before, 970, -265), (std::vector<std::string>{"A-1"}));
  EXPECT_EQ(TextsAt(before, 1720, -265), (std::vector<std::string>{"B-10"}));
  std::multiset<std::pair<double, double>> strip_starts;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const engine::EngineElement* el = doc.PeekElement(id);
    const auto attrs = doc.GetAttributes(id);
    if (el == nullptr || !attrs) continue;
    if (el->Kind() == engine::kKindText) {
      EXPECT_EQ(attrs->Layer(), sheet) << el->TextString();
    }
    if (attrs->Layer() == strip) {
      ASSERT_EQ(el->Kind(), engine::kKindLine);
      strip_starts.insert({el->StartX(), el->StartY()});
    }
  }
  EXPECT_EQ(strip_starts.size(), 8u);
  EXPECT_EQ(strip_starts.count({720, 0}), 1u);   // A-1's lower left corner
  EXPECT_EQ(strip_starts.count({1670, 0}), 1u);  // B-10's
}

// A drawing at the layer limit, with no room for either layer of the sheet or with room for one:
// the layer it cannot add is reported once, however often the rows and sketches ask for it, and
// everything is drawn on the layer the run could get; the run ends as usual.
class Layout13LayerLimitTest : public Layout13Test, public ::testing::WithParamInterface<int> {};

TEST_P(Layout13LayerLimitTest, ARefusedLayerIsReportedOnceAndTheSheetDrawnOnTheLayerItHas) {
  const int free_layers = GetParam();
  const std::int32_t p = Cut("P1", '1', 0);
  AddInnerText(p, {10, 10}, "SS400");
  Plate(p).ContainedElementIds.push_back(builder.Circle({150, 50}, 11, 7));
  Plate(p).ContainedElementIds.push_back(builder.Circle({100, 50}, 20, 5));  // a cut-out: code 3
  Cut("P2", '2', 1000);
  GroupEach();
  while (doc.LayerCount() < engine::EngineDocument::kMaxLayers - free_layers) {
    doc.AddLayer("L" + std::to_string(doc.LayerCount()));
  }
  const int before_layer = TargetLayer(doc);
  settings.running_number = "1";
  const std::int32_t before = doc.ElementCount();
  boxes.Expect("", "画層設定に失敗しました", ui::Answer::kOk);
  const OrderSheetRun run = Run(Sheet(10));
  EXPECT_EQ(run.pages, 2);
  EXPECT_EQ(write_back.running_number, "3");
  EXPECT_EQ(doc.LayerCount(), engine::EngineDocument::kMaxLayers);
  EXPECT_EQ(FindLayer(doc, kStripLayer), 0);
  const int drawn_on = free_layers == 0 ? before_layer : FindLayer(doc, kSheetLayer);
  ASSERT_NE(drawn_on, 0);
  int drawn = 0;
  for (std::int32_t id = before + 1; id <= doc.ElementCount(); ++id) {
    const auto attrs = doc.GetAttributes(id);
    if (!attrs) continue;
    ++drawn;
    EXPECT_EQ(attrs->Layer(), drawn_on) << id;
  }
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(TargetLayer(doc), before_layer);  // the sheet gives back the target it found
}

INSTANTIATE_TEST_SUITE_P(FreeLayers, Layout13LayerLimitTest, ::testing::Values(0, 1));

}  // namespace
}  // namespace zelvart
