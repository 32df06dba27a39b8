// The cut-plate placement: the block of the sheet's plates (rows per page, labels on a change of
// material and thickness), its preview at the cursor and its placement on a point.
#include "commands/cut_plate_placement.h"

#include "engine/runtime/temp_collector.h"
#include "output/plate_dxf_export.h"
#include "panel/panel_request.h"
#include "platform/files.h"
#include "sheets/frame/output_items.h"
#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

class CutPlateTest : public TallyFlowTest {
 protected:
  void SetUp() override {
    TallyFlowTest::SetUp();
    ThreePlates();
    TallyThreePlates();
  }
  TallyResult& tally = SessionTally();
  // The plate index whose part name is `name`.
  std::int32_t Index(const std::string& name) {
    for (std::int32_t i = 0; i < tally.PlateCount(); ++i) {
      if (tally.PlateTable[static_cast<std::size_t>(i)].PartName == name) return i;
    }
    ADD_FAILURE() << name;
    return 0;
  }
  std::string Lists(const std::vector<std::vector<std::string>>& pages) {
    std::string s;
    for (const auto& page : pages) {
      if (!s.empty()) s += "$";
      for (std::size_t k = 0; k < page.size(); ++k) {
        s += (k ? "," : "") + std::to_string(Index(page[k]));
      }
    }
    return s;
  }
  // The run's layout-8 sheet as drawn with page lists `lists`: its print area item in the
  // drawing, and the record's mark that its cut plates wait.
  void SheetDrawn(const std::string& lists) {
    CutPlateSheet sheet;
    sheet.print_area_name = "PArea,0 [1],420,297,0,0";
    WriteOutputItem(*doc_, sheet.print_area_name, 0, 0);
    sheet.print_area_id = doc_->ElementCount();
    ASSERT_EQ(doc_->GetElementGroupName(sheet.print_area_id, 0), sheet.print_area_name);
    sheet.page_plate_lists = lists;
    panel_->MarkRunCutPlatesDrawn(std::move(sheet));
  }
  // The left edge and the top of the four sides from item `first` on.
  template <typename Items>
  static double Left(const Items& items, std::size_t first) {
    double x = 1e9;
    for (std::size_t i = first; i < first + 4; ++i)
      x = std::min({x, items[i].element.StartX(), items[i].element.EndX()});
    return x;
  }
  template <typename Items>
  static double Top(const Items& items, std::size_t first) {
    double y = -1e9;
    for (std::size_t i = first; i < first + 4; ++i)
      y = std::max({y, items[i].element.StartY(), items[i].element.EndY()});
    return y;
  }
  static std::vector<const CutPlateItem*> Labels(const CutPlateBlock& b) {
    std::vector<const CutPlateItem*> out;
    for (const CutPlateItem& i : b.items) {
      if (i.kind == CutPlateItem::Kind::kRowLabel) out.push_back(&i);
    }
    return out;
  }
};

// Rows per page, plates 100 apart at their top edges, a label only where material and
// thickness change, and a malformed list read as far as it names plates.
TEST_F(CutPlateTest, BlockRowsGapsAndLabels) {
  const std::string lists = Lists({{"G1", "G2"}, {"G3"}});
  const CutPlateBlock block = BuildCutPlateBlock(*doc_, lists, tally);
  // Each plate: four sides, its hole and its four texts.
  ASSERT_EQ(block.items.size(), 3u * 9 + 1);
  const auto labels = Labels(block);
  ASSERT_EQ(labels.size(), 1u);  // the same SS400 12 on both rows
  EXPECT_EQ(labels[0]->label, "SS400  t=12");
  EXPECT_EQ(labels[0]->colour, 8);
  EXPECT_EQ(labels[0]->row_top, 0);
  EXPECT_NEAR(Left(block.items, 0), 0, 1e-9);
  EXPECT_NEAR(Top(block.items, 0), 0, 1e-9);
  // The second plate of the first row starts 100 right of the first (200 wide).
  EXPECT_NEAR(Left(block.items, 10), 300, 1e-9);
  // The second row's top lies a row height (100) and a gap below the first.
  EXPECT_NEAR(Top(block.items, 19), -200, 1e-9);
  // The label takes the tallest text copied so far.
  EXPECT_GT(labels[0]->label_height, 0);

  const struct {
    std::string lists;
    std::size_t items;
  } odd[] = {{"", 0}, {"x,,$$99", 0}, {"-1,1e3", 0}, {Lists({{"G3"}}) + ",,x", 10}};
  for (const auto& c : odd) {
    SCOPED_TRACE(c.lists);
    EXPECT_EQ(BuildCutPlateBlock(*doc_, c.lists, tally).items.size(), c.items);
  }
}

// A "$$$" in a plate's text is copied as a text, never read as a label; texts deleted since the
// tally are left out; a label before any text is 10 high at scale 1.
TEST_F(CutPlateTest, PlateTextsAreTextsAndDeletedOnesAreSkipped) {
  PlateRecord& g1 = tally.PlateTable[static_cast<std::size_t>(Index("G1"))];
  std::vector<std::int32_t> texts;
  for (std::int32_t id : g1.ContainedElementIds) {
    if (doc_->PeekElement(id)->Kind() == engine::kKindText) texts.push_back(id);
  }
  ASSERT_EQ(texts.size(), 4u);
  engine::EngineElement odd;
  odd.Define(doc_->GetElement(texts[0])->TextAttributes(), "0$$$SM490  t=9", 1);
  doc_->ReplaceElement(texts[0], odd, *doc_->GetAttributes(texts[0]));
  doc_->DeleteElement(texts[1]);
  const CutPlateBlock block = BuildCutPlateBlock(*doc_, Lists({{"G1"}}), tally);
  EXPECT_EQ(Labels(block).size(), 1u);
  EXPECT_EQ(block.items.size(), 4u + 1 + 3 + 1);
  for (std::int32_t id : texts) doc_->DeleteElement(id);
  const CutPlateBlock bare = BuildCutPlateBlock(*doc_, Lists({{"G1"}}), tally);
  ASSERT_EQ(Labels(bare).size(), 1u);
  EXPECT_EQ(Labels(bare)[0]->label_height, 10);
}

// The command: the fill's box, the prompt and the block at the cursor; a point places it with
// the labels in colour 8, three times the tallest text; request "0" afterwards.
TEST_F(CutPlateTest, PointPlacesTheBlockThere) {
  SheetDrawn(Lists({{"G1", "G2"}, {"G3"}}));
  boxes().Expect("確認", "処理完了!!", ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  EXPECT_EQ(driver_->Running(), "GasetSakuzu");
  EXPECT_EQ(driver_->PromptText(), kCutPlatePrompt);
  driver_->Move(1000, 500);
  const auto preview = driver_->TempElements();
  ASSERT_EQ(preview.size(), 28u);
  EXPECT_NEAR(Left(preview, 0), 1000, 1e-9);
  EXPECT_NEAR(Top(preview, 0), 500, 1e-9);
  for (const engine::TempItem& t : preview) EXPECT_NE(t.attrs.Colour(), 8);
  const std::int32_t before = doc_->ElementCount();
  driver_->Point(2000, 0);
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  EXPECT_EQ(doc_->ElementCount() - before, 28);
  double tallest = 0;
  const engine::EngineElement* label = nullptr;
  for (std::int32_t id = before + 1; id <= doc_->ElementCount(); ++id) {
    const engine::EngineElement* el = doc_->PeekElement(id);
    if (el->Kind() != engine::kKindText) continue;
    if (doc_->GetAttributes(id)->Colour() == 8) {
      label = el;
    } else {
      tallest = std::max(tallest, el->TextAttributes().Height());
    }
  }
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->TextString(), "SS400  t=12");
  EXPECT_NEAR(label->TextAttributes().Height(), 3 * tallest, 1e-9);
  EXPECT_NEAR(label->TextAttributes().X(), 2000 - tallest, 1e-9);
  EXPECT_NEAR(label->TextAttributes().Y(), tallest, 1e-9);
}

// Moving the pointer shows the whole block where the cursor went: every line, arc, copied text
// and label just as the preview drawn at that point.
TEST_F(CutPlateTest, AMoveShowsTheBlockAtTheCursor) {
  const std::string lists = Lists({{"G1", "G2"}, {"G3"}});
  SheetDrawn(lists);
  boxes().Expect("確認", "処理完了!!", ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  driver_->Move(1000, 500);
  driver_->Move(-250.5, 1750);
  const std::vector<engine::TempItem> shown = driver_->TempElements();
  engine::TempCollector drawn;
  DrawCutPlatePreview(*doc_, drawn, BuildCutPlateBlock(*doc_, lists, tally), -250.5, 1750);
  ASSERT_EQ(shown.size(), drawn.items.size());
  std::size_t lines = 0, arcs = 0, texts = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    SCOPED_TRACE(i);
    const engine::EngineElement& s = shown[i].element;
    const engine::EngineElement& d = drawn.items[i].element;
    ASSERT_EQ(s.Kind(), d.Kind());
    EXPECT_EQ(shown[i].attrs.Colour(), drawn.items[i].attrs.Colour());
    if (s.Kind() == engine::kKindLine) {
      ++lines;
      EXPECT_NEAR(s.StartX(), d.StartX(), 1e-9);
      EXPECT_NEAR(s.StartY(), d.StartY(), 1e-9);
      EXPECT_NEAR(s.EndX(), d.EndX(), 1e-9);
      EXPECT_NEAR(s.EndY(), d.EndY(), 1e-9);
    } else if (s.Kind() == engine::kKindArc) {
      ++arcs;
      EXPECT_NEAR(s.X(), d.X(), 1e-9);
      EXPECT_NEAR(s.Y(), d.Y(), 1e-9);
      EXPECT_NEAR(s.Radius(), d.Radius(), 1e-9);
      EXPECT_NEAR(s.StartAngle(), d.StartAngle(), 1e-9);
    } else {
      ++texts;
      EXPECT_EQ(s.TextString(), d.TextString());
      EXPECT_NEAR(s.TextAttributes().X(), d.TextAttributes().X(), 1e-9);
      EXPECT_NEAR(s.TextAttributes().Y(), d.TextAttributes().Y(), 1e-9);
      EXPECT_NEAR(s.TextAttributes().Height(), d.TextAttributes().Height(), 1e-9);
    }
  }
  EXPECT_GT(lines, 0u);
  EXPECT_GT(arcs, 0u);
  EXPECT_GT(texts, 0u);
  EXPECT_NEAR(Left(shown, 0), -250.5, 1e-9);
  EXPECT_NEAR(Top(shown, 0), 1750, 1e-9);
  driver_->Cancel();
}

// DXF出力 and its folder are read as the plates are placed: the box ticked or cleared and the
// folder typed after the run was checked, at the prompt included, count. On, placing the block
// writes one file per plate into that folder and the user's drawing stays active with the block
// in it; off, nothing is written.
TEST_F(CutPlateTest, DxfOutputIsReadWhenThePlatesArePlaced) {
  const std::string out = Path("dxf");
  ASSERT_TRUE(platform::CreateFolders(out));
  for (int on : {0, 1}) {
    SCOPED_TRACE(on);
    panel_->Text41.SetText(Path("elsewhere"));
    panel_->Check27.SetValue(1 - on);
    TallyThreePlates();
    SheetDrawn(Lists({{"G1", "G2"}, {"G3"}}));
    boxes().Expect("確認", "処理完了!!", ui::Answer::kOk);
    driver_->Exec("GasetSakuzu");
    panel_->Check27.SetValue(on);
    panel_->Text41.SetText(out);
    if (on) boxes().Expect("確認", kPlateDxfDoneMessage, ui::Answer::kOk);
    const std::int32_t before = doc_->ElementCount();
    driver_->Point(2000, 0);
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(PanelRequest().RequestCode, "0");
    EXPECT_EQ(doc_->ElementCount() - before, 28);
    EXPECT_EQ(engine_.ActiveDocument(), doc_);
    for (const char* name : {"Ｇ１ 12t 2.DXF", "Ｇ２ 12t 2.DXF", "Ｇ３ 12t 2.DXF"}) {
      EXPECT_EQ(platform::FileExists(platform::JoinPath(out, name)), on == 1) << name;
    }
  }
}

// Esc places nothing and still ends with request "0"; without a drawing nothing starts.
TEST_F(CutPlateTest, EscPlacesNothing) {
  SheetDrawn(Lists({{"G1"}}));
  PanelRequest().RequestCode = "8";
  boxes().Expect("確認", "処理完了!!", ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  const std::int32_t before = doc_->ElementCount();
  driver_->Cancel();
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(doc_->ElementCount(), before);
  EXPECT_EQ(PanelRequest().RequestCode, "0");
  engine_.CloseDocument(doc_, false);
  driver_->Exec("GasetSakuzu");
  EXPECT_EQ(driver_->Running(), "");
}

}  // namespace
}  // namespace zelvart::testing
