// The parts-list placement: sheet parameters of the template, the block the preview shows, the
// base point handed to the dispatcher, Esc, layout 8's request and layout 13's cut codes.
#include "commands/part_list_place_command.h"

#include <array>

#include "commands/cut_plate_placement.h"
#include "commands/kukei_rubber.h"
#include "engine/io/native_format.h"
#include "output/plate_dxf_export.h"
#include "platform/files.h"
#include "sheets/cut_method_code.h"
#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

TemplateEntity TextEntity(std::string text) {
  TemplateEntity e;
  e.Kind = engine::kKindText;
  e.Text = std::move(text);
  return e;
}

TEST(SheetParametersTest, TemplateTextsOverrideTheDefaultsAndBadValuesAreRefused) {
  struct Case {
    std::vector<std::string> texts;
    double height, width;
    std::int32_t rows;
    std::size_t refused;
  } const kCases[] = {
      {{}, 294.0, 209.9, 54, 0},
      {{"$縦幅=297", "$横幅=210.5", "$行数=40"}, 297, 210.5, 40, 0},
      {{"$行数=40", "$行数=30"}, 294.0, 209.9, 30, 0},  // the later one wins
      {{"$行数=54.5"}, 294.0, 209.9, 54, 0},            // half to even
      {{"$行数=55.5"}, 294.0, 209.9, 56, 0},
      {{"縦幅=100", "$ﾀｲﾄﾙ=図面"}, 294.0, 209.9, 54, 0},  // no "$" / no size key
      {{"$行数=0"}, 294.0, 209.9, 54, 1},
      {{"$行数=-3"}, 294.0, 209.9, 54, 1},
      {{"$行数=0.4"}, 294.0, 209.9, 54, 1},
      {{"$行数=abc", "$縦幅=", "$横幅=1O0"}, 294.0, 1, 54, 2},  // 1O0: its leading 1
      {{"$横幅=100mm"}, 294.0, 100, 54, 0},
      {{"$行数=1e12"}, 294.0, 209.9, 54, 1},
      {{"$縦幅=300", "$縦幅=x"}, 294.0, 209.9, 54, 1},         // the later text, refused, decides
      {{"$横幅=1e400", "$縦幅=-1e400"}, 294.0, 209.9, 54, 2},  // beyond a double
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.texts.empty() ? "(none)" : c.texts.front());
    std::vector<TemplateEntity> table;
    for (const std::string& t : c.texts) table.push_back(TextEntity(t));
    TemplateEntity line;  // other kinds are not read
    line.Kind = engine::kKindLine;
    line.Text = "$行数=1";
    table.push_back(line);
    const SheetParameters p = ReadSheetParameters(table);
    EXPECT_DOUBLE_EQ(p.height, c.height);
    EXPECT_DOUBLE_EQ(p.width, c.width);
    EXPECT_EQ(p.rows_per_page, c.rows);
    EXPECT_EQ(p.refused.size(), c.refused);
  }
}

class PlacementTest : public TallyFlowTest {
 protected:
  // A tally of three plates: three part groups.
  void Tally() {
    ThreePlates();
    TallyThreePlates();
    ASSERT_EQ(SessionTally().PartGroupCount(), 3);
  }
  // An installation of layout `layout` whose sheet template is the panel's chosen one (frm/f0-1),
  // so 集計実行's checks pass and load it.
  void UseLayout(int layout) {
    PutLines("mylist.dat", {"0$部品明細書$f0-1$部品名=部品名$02",
                            std::to_string(layout) + "$書式$f0-1$部品名=部品名$0"});
    Globals().LayoutNumber = layout;
  }
  // Writes the panel's chosen sheet template (frm/f0-1) holding these texts and lines (x1, y1,
  // x2, y2) and loads it.
  void Template(const std::vector<std::string>& texts,
                const std::vector<std::array<double, 4>>& lines = {}) {
    engine::EngineDocument t;
    for (const std::string& text : texts) {
      engine::EngineTextAttributes a;
      a.SetHeight(3);
      engine::EngineElement el;
      el.Define(a, text, 1);
      t.AddElement(el, {});
    }
    for (const auto& [x1, y1, x2, y2] : lines) {
      engine::EngineElement el;
      el.Define(x1, y1, x2, y2);
      t.AddElement(el, {});
    }
    PutLines("frm/f0-1.zrw", {});
    ASSERT_TRUE(
        platform::WriteFileKeepingOldBytes(Path("frm/f0-1.zrw"), engine::io::WriteNative(t)));
    ASSERT_EQ(LoadSheetTemplateFrom(engine_, "試験 $f0-1", dir_.path(), &app()).outcome,
              TemplateLoadOutcome::kLoaded);
    ASSERT_EQ(engine_.ActiveDocument(), doc_);
  }
  // Width and height of the outline the preview shows.
  std::pair<double, double> BlockSize() const {
    const std::vector<engine::TempItem>& items = driver_->TempElements();
    if (items.size() < 2) return {0, 0};
    return {items[0].element.EndPoint().x - items[0].element.StartPoint().x,
            items[1].element.EndPoint().y - items[1].element.StartPoint().y};
  }
  std::vector<std::string> TextsFrom(std::int32_t first_id) const {
    std::vector<std::string> texts;
    for (std::int32_t id = first_id; id <= doc_->ElementCount(); ++id) {
      const engine::EngineElement* el = doc_->PeekElement(id);
      if (el != nullptr && el->Kind() == engine::kKindText) texts.push_back(el->TextString());
    }
    return texts;
  }
};

TEST_F(PlacementTest, PreviewSizeFollowsTemplatePagesAndDirection) {
  ThreePlates();
  Template({"$行数=1", "$縦幅=300", "$横幅=200"});  // one group per page: three pages
  struct Case {
    const char* direction;
    double width, height;
    std::size_t boundaries;
  } const kCases[] = {{"上", 200, 900, 2}, {"右", 600, 300, 2}, {"下", 200, 900, 2}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.direction);
    ASSERT_TRUE(panel_->Combo6.SetText(c.direction));
    TallyThreePlates();
    driver_->Exec("Buhinzu");
    EXPECT_EQ(driver_->PromptText(), kBasePointPrompt);
    EXPECT_EQ(driver_->Step(), 10);
    driver_->Move(1000, 500);
    const auto [w, h] = BlockSize();
    EXPECT_DOUBLE_EQ(w, c.width);
    EXPECT_DOUBLE_EQ(h, c.height);
    // Outline, diagonals, text, page boundaries, then one box and text per plate.
    EXPECT_EQ(driver_->TempElements().size(), 7 + c.boundaries + 3 * 5);
    // The preview follows the pointer.
    driver_->Move(-300, 50);
    EXPECT_DOUBLE_EQ(driver_->TempElements()[0].element.StartPoint().x, -300);
    driver_->Cancel();
  }
}

// The preview and the sheet are drawn from the direction 集計実行 checked: another one chosen
// while the placement asks for its point changes neither, so the sheet lies where the preview
// showed it (three pages stacked upwards from the base point, not side by side).
TEST_F(PlacementTest, PreviewAndSheetKeepTheDirectionTheRunChecked) {
  ThreePlates();
  UseLayout(8);
  // Layout 8 reads its parameters in half width: one group a page, three pages of 420 x 297.
  Template({"＄行数＝1", "＄行高さ＝10", "＄横幅＝420", "＄縦幅＝297", "＄１"});
  panel_->Timer1.SetEnabled(false);
  ASSERT_TRUE(panel_->Combo6.SetText("上"));
  TallyThreePlates();
  driver_->Exec("Buhinzu");
  ASSERT_TRUE(panel_->Combo6.SetText("右"));
  driver_->Move(1000, 0);
  const auto [w, h] = BlockSize();
  EXPECT_DOUBLE_EQ(w, 420);
  EXPECT_DOUBLE_EQ(h, 3 * 297);
  const std::int32_t before = doc_->ElementCount();
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Point(1000, 0);
  double max_x = -1e300, max_y = -1e300;
  for (std::int32_t id = before + 1; id <= doc_->ElementCount(); ++id) {
    const engine::EngineElement* el = doc_->PeekElement(id);
    if (el == nullptr || !doc_->IsElementAlive(id)) continue;
    max_x = std::max({max_x, el->StartPoint().x, el->EndPoint().x});
    max_y = std::max({max_y, el->StartPoint().y, el->EndPoint().y});
  }
  EXPECT_LE(max_x, 1000 + w + 1);
  EXPECT_GT(max_y, 297 + 1);  // more than one page high
}

TEST_F(PlacementTest, WithoutTemplateTextsOnePageOfTheDefaultSize) {
  Tally();
  driver_->Exec("Buhinzu");
  driver_->Move(0, 0);
  const auto [w, h] = BlockSize();
  EXPECT_DOUBLE_EQ(w, 209.9);
  EXPECT_DOUBLE_EQ(h, 294.0);
}

TEST_F(PlacementTest, RefusedTemplateValuesAreWarnedAboutBeforeThePreview) {
  Tally();
  Template({"$行数=0", "$縦幅=abc"});
  boxes().Expect("警告", "$行数=0", ui::Answer::kOk, [this] {
    EXPECT_FALSE(driver_->RubberBandActive());  // the preview starts after the box
  });
  driver_->Exec("Buhinzu");
  driver_->Move(0, 0);
  const auto [w, h] = BlockSize();
  EXPECT_DOUBLE_EQ(h, 294.0);  // 54 rows: one page of the default height
  EXPECT_DOUBLE_EQ(w, 209.9);
}

TEST_F(PlacementTest, BasePointDrawsThePartsListThere) {
  Tally();
  const std::int32_t before = doc_->ElementCount();
  driver_->Exec("Buhinzu");
  driver_->Move(900, 300);
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Point(1000, 0);
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_TRUE(engine_.TempDrawing().empty());
  ASSERT_GT(doc_->ElementCount(), before);
  double min_x = 1e300, min_y = 1e300;
  for (std::int32_t id = before + 1; id <= doc_->ElementCount(); ++id) {
    if (const engine::EngineElement* el = doc_->PeekElement(id)) {
      const engine::Vec2 p = el->StartPoint();
      min_x = std::min(min_x, p.x);
      min_y = std::min(min_y, p.y);
    }
  }
  EXPECT_NEAR(min_x, 1000, 1);
  EXPECT_NEAR(min_y, 0, 1);
  const std::vector<std::string> texts = TextsFrom(before + 1);
  for (const char* name : {"G1", "G2", "G3"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), name), texts.end()) << name;
  }
  EXPECT_EQ(PanelRequest().RequestCode, "0");
}

// The sheet prints the header fields as the panel holds them when it is drawn, those typed at
// the base point included; 工事名, which 集計実行 checked, stays the run's.
TEST_F(PlacementTest, HeaderFieldsTypedAtTheBasePointAreThoseDrawn) {
  panel_->Text3.SetText("ALPHA");
  Tally();
  const std::int32_t before = doc_->ElementCount();
  driver_->Exec("Buhinzu");
  ASSERT_EQ(driver_->PromptText(), kBasePointPrompt);
  panel_->Text3.SetText("BETA");
  panel_->Text2.SetText("工事B");
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Point(1000, 0);
  const std::vector<std::string> texts = TextsFrom(before + 1);
  const auto drawn = [&texts](const char* text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  EXPECT_TRUE(drawn("作成:BETA"));
  EXPECT_FALSE(drawn("作成:ALPHA"));
  EXPECT_TRUE(drawn("工事名:工事B"));
  EXPECT_FALSE(drawn("工事名:工事"));
}

// 工事名 emptied at the base point: the sheet takes the name 集計実行 checked.
TEST_F(PlacementTest, AProjectNameEmptiedAtTheBasePointLeavesTheOneChecked) {
  Tally();
  const std::int32_t before = doc_->ElementCount();
  driver_->Exec("Buhinzu");
  ASSERT_EQ(driver_->PromptText(), kBasePointPrompt);
  panel_->Text2.SetText("   ");
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Point(1000, 0);
  const std::vector<std::string> texts = TextsFrom(before + 1);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "工事名:工事"), texts.end());
}

TEST_F(PlacementTest, EscDrawsNothingAndOtherInputsKeepItWaiting) {
  Tally();
  const std::int32_t before = doc_->ElementCount();
  const std::int32_t live = doc_->LiveElementCount();
  driver_->Exec("Buhinzu");
  driver_->SetStrict(false);
  engine_.SendButton(1, false);
  engine_.SendButton(0, false);
  engine_.SendField(100, "5");
  EXPECT_EQ(driver_->Running(), "Buhinzu");
  EXPECT_EQ(driver_->Step(), 10);
  driver_->Cancel();
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_TRUE(engine_.TempDrawing().empty());
  EXPECT_EQ(doc_->ElementCount(), before);
  EXPECT_EQ(doc_->LiveElementCount(), live);
  EXPECT_EQ(PanelRequest().RequestCode, "0");
}

// An order sheet's template that its run would refuse is refused as the placement starts, with
// the run's one box, before any prompt or preview: the command finishes. Each check the run makes
// before it draws counts: the rows, the page size of the print area (less the margin on layout 7,
// which must leave the frame inside it), the figure cell's size and the page height the three
// pages step by downwards.
TEST_F(PlacementTest, OrderSheetTemplatesTheRunRefusesAreRefusedBeforeAnyPrompt) {
  ThreePlates();
  using P = SheetParameter;
  using F = ParameterFault;
  const std::vector<std::string> page = {"$行数=1", "$行高さ=5", "$縦幅=297", "$1"};
  const auto with = [&page](std::vector<std::string> more) {
    more.insert(more.end(), page.begin(), page.end());
    return more;
  };
  const struct {
    int layout;
    std::vector<std::string> texts;
    std::string refusal;
    const char* names;                           // the text the box shows; null: none
    std::vector<std::array<double, 4>> lines{};  // the template's lines
  } cases[] = {
      {1, {"$縦幅=297", "$1"}, ParameterFaultMessage(P::kRowsPerPage, F::kMissing), nullptr},
      {1, {"$行数=0", "$1"}, ParameterFaultMessage(P::kRowsPerPage, F::kRowsRange), "$行数=0"},
      {1, {"$行数=abc", "$1"}, ParameterFaultMessage(P::kRowsPerPage, F::kNotNumber), "$行数=abc"},
      {1, with({"$横幅=0"}), ParameterFaultMessage(P::kSheetWidth, F::kNotAboveZero), "$横幅=0"},
      // No warning that the defaults will be drawn with: the template is refused.
      {1, with({"$横幅=nan"}), ParameterFaultMessage(P::kSheetWidth, F::kNotAboveZero),
       "$横幅=nan"},
      {1, with({"$横幅=1e400"}), ParameterFaultMessage(P::kSheetWidth, F::kTooLarge),
       "$横幅=1e400"},
      {1,
       {"$行数=10", "$縦幅=297", "$横幅=420", "$1"},
       ParameterFaultMessage(P::kRowHeight, F::kMissing),
       nullptr},
      {7, with({"$横幅=420", "$余白=-5"}), ParameterFaultMessage(P::kSheetMargin, F::kNegative),
       "$余白=-5"},
      {7, with({"$横幅=420", "$余白=nan"}), ParameterFaultMessage(P::kSheetMargin, F::kNegative),
       "$余白=nan"},
      {7,
       with({"$横幅=420", "$余白=20"}),
       ParameterFaultMessage(P::kSheetMargin, F::kFrameOutside),
       "$余白=20",
       {{10, 10, 410, 287}}},
      {1, with({"$横幅=420", "$図形領域横幅=34.5", "$図形領域縦幅=nan"}),
       ParameterFaultMessage(P::kFigureCellHeight, F::kNotAboveZero, 2), "$図形領域縦幅=nan"},
      // One page of 4e14 fits the readers' range, three pages downwards do not.
      {2,
       {"$行数=1", "$行高さ=5", "$縦幅=4e14", "$横幅=420", "$1"},
       ParameterFaultMessage(P::kSheetHeight, F::kTooLarge),
       "$縦幅=4e14"},
  };
  ASSERT_TRUE(panel_->Combo6.SetText("下"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal + " " + c.texts.front());
    Template(c.texts, c.lines);
    UseLayout(c.layout);
    TallyThreePlates();
    boxes().ClearLog();
    boxes().Expect("ｴﾗｰ", c.refusal, ui::Answer::kOk, [this] {
      EXPECT_NE(driver_->PromptText(), kBasePointPrompt);
      EXPECT_FALSE(driver_->Armed());
      EXPECT_FALSE(driver_->RubberBandActive());
    });
    driver_->Exec("Buhinzu");
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_TRUE(engine_.TempDrawing().empty());
    ASSERT_EQ(boxes().Log().size(), 1u);
    const std::string& text = boxes().Log()[0].request.text;
    if (c.names != nullptr) {
      EXPECT_NE(text.find(c.names), std::string::npos) << text;
    }
    EXPECT_NE(text.find(LoadedTemplate().path), std::string::npos) << text;
  }
}

// Started by name before any tally, with no template loaded: there is no run to place, and the
// placement says so rather than that the template lacks its rows.
TEST_F(PlacementTest, OrderSheetsWithoutATallySayThereIsNothingToPlace) {
  ASSERT_EQ(SessionTally().PartGroupCount(), 0);
  const std::int32_t before = doc_->ElementCount();
  for (const int layout : {1, 13}) {
    SCOPED_TRACE(layout);
    Globals().LayoutNumber = layout;
    boxes().ClearLog();
    boxes().Expect("警告", kNoLiveRunMessage, ui::Answer::kOk,
                   [this] { EXPECT_FALSE(driver_->Armed()); });
    driver_->Exec("Buhinzu");
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_TRUE(engine_.TempDrawing().empty());
    ASSERT_EQ(boxes().Log().size(), 1u);
    EXPECT_EQ(doc_->ElementCount(), before);
  }
}

TEST_F(PlacementTest, LayoutEightAsksForTheCutPlatesNext) {
  ThreePlates();
  // Layout 8 reads its parameters in half width.
  Template({"＄行数＝18", "＄行高さ＝10", "＄横幅＝420", "＄縦幅＝297", "＄１"});
  UseLayout(8);
  TallyThreePlates();
  // The sheet's end message lets the panel's tick run; the request is what is looked at here.
  panel_->Timer1.SetEnabled(false);
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Exec("Buhinzu");
  driver_->Point(1000, 0);
  EXPECT_EQ(driver_->Running(), "");
  EXPECT_EQ(PanelRequest().RequestCode, "8");
  // The sheet's page lists are the run's, with its print area item.
  const RunRecord* run = panel_->LiveRun();
  ASSERT_NE(run, nullptr);
  ASSERT_TRUE(run->cut_plates);
  EXPECT_FALSE(run->cut_plates->page_plate_lists.empty());
  EXPECT_TRUE(PanelRequest().PagePlateLists.empty());
  EXPECT_EQ(doc_->GetElementGroupName(run->cut_plates->print_area_id, 0).rfind("PArea,", 0), 0u);
}

// The cut plates of a sheet are placed only while that sheet is in the drawing: after an undo or
// an erase that removed it the placement says there is nothing to place and writes nothing; a
// redo that brings it back makes them placeable again.
TEST_F(PlacementTest, LayoutEightsCutPlatesArePlacedOnlyWhileItsSheetIsInTheDrawing) {
  ThreePlates();
  Template({"＄行数＝18", "＄行高さ＝10", "＄横幅＝420", "＄縦幅＝297", "＄１"});
  UseLayout(8);
  const std::string out = Path("dxf");
  ASSERT_TRUE(platform::CreateFolders(out));
  panel_->Text41.SetText(out);
  panel_->Check27.SetValue(1);
  TallyThreePlates();
  panel_->Timer1.SetEnabled(false);
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  const std::int32_t sheet_from = doc_->ElementCount() + 1;
  driver_->Exec("Buhinzu");
  driver_->Point(1000, 0);
  const std::int32_t sheet_to = doc_->ElementCount();
  ASSERT_EQ(PanelRequest().RequestCode, "8");
  PanelRequest().RequestCode = "0";  // as the step sequencer leaves it when it starts the command
  boxes().Expect("確認", kCutPlateReadyMessage, ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  driver_->Cancel();
  ASSERT_EQ(driver_->Running(), "");
  const auto files = [&out] {
    std::size_t n = 0;
    for (const char* name : {"Ｇ１ 12t 2.DXF", "Ｇ２ 12t 2.DXF", "Ｇ３ 12t 2.DXF"}) {
      if (platform::FileExists(platform::JoinPath(out, name))) ++n;
    }
    return n;
  };
  const auto refused = [&] {
    const std::int32_t before = doc_->ElementCount();
    boxes().Expect("警告", kNoLiveRunMessage, ui::Answer::kOk);
    driver_->Exec("GasetSakuzu");
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(doc_->ElementCount(), before);
    EXPECT_EQ(files(), 0u);
  };
  ASSERT_EQ(doc_->Undo().success, 1);
  ASSERT_EQ(doc_->PeekElement(sheet_to), nullptr);
  refused();
  ASSERT_EQ(doc_->Redo().success, 1);
  const std::int32_t before = doc_->ElementCount();
  boxes().Expect("確認", kCutPlateReadyMessage, ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  boxes().Expect("確認", kPlateDxfDoneMessage, ui::Answer::kOk);
  driver_->Point(2000, -1000);
  EXPECT_EQ(doc_->ElementCount() - before, 3 * 9 + 1);
  EXPECT_EQ(files(), 3u);
  for (const char* name : {"Ｇ１ 12t 2.DXF", "Ｇ２ 12t 2.DXF", "Ｇ３ 12t 2.DXF"}) {
    ASSERT_TRUE(platform::DeleteFile(platform::JoinPath(out, name)));
  }
  for (std::int32_t id = sheet_from; id <= sheet_to; ++id) doc_->DeleteElement(id);
  doc_->CommitEdit(0, nullptr);
  refused();
}

// Left with Esc, layout 8's cut-plate placement typed again places the sheet's plates, after a
// change of the drawing too, as often as it is typed. The rest of the run stays ended (the
// parts-list placement refuses), another drawing shown refuses, and after the next run's tally,
// which has no sheet yet, it refuses too: no plates of this sheet.
TEST_F(PlacementTest, LayoutEightsCutPlatesCanBePlacedAgainAfterEsc) {
  ThreePlates();
  Template({"＄行数＝18", "＄行高さ＝10", "＄横幅＝420", "＄縦幅＝297", "＄１"});
  UseLayout(8);
  TallyThreePlates();
  panel_->Timer1.SetEnabled(false);
  boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
  driver_->Exec("Buhinzu");
  driver_->Point(1000, 0);
  ASSERT_EQ(PanelRequest().RequestCode, "8");
  ASSERT_TRUE(panel_->LiveRun() && panel_->LiveRun()->cut_plates);
  const std::size_t block =
      BuildCutPlateBlock(*doc_, panel_->LiveRun()->cut_plates->page_plate_lists, SessionTally())
          .items.size();
  ASSERT_EQ(block, 3u * 9 + 1);  // three plates, one label
  const auto place = [this](std::int32_t placed) {
    const std::int32_t before = doc_->ElementCount();
    boxes().Expect("確認", kCutPlateReadyMessage, ui::Answer::kOk);
    driver_->Exec("GasetSakuzu");
    ASSERT_EQ(driver_->PromptText(), kCutPlatePrompt);
    driver_->Point(2000, -1000);
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(doc_->ElementCount() - before, placed);
    EXPECT_EQ(PanelRequest().RequestCode, "0");
  };
  const auto refused = [this](const char* command) {
    SCOPED_TRACE(command);
    const std::int32_t before = doc_->ElementCount();
    boxes().Expect("警告", kNoLiveRunMessage, ui::Answer::kOk);
    driver_->Exec(command);
    EXPECT_EQ(driver_->Running(), "");
    EXPECT_EQ(doc_->ElementCount(), before);
  };
  PanelRequest().RequestCode = "0";  // as the step sequencer leaves it when it starts the command
  boxes().Expect("確認", kCutPlateReadyMessage, ui::Answer::kOk);
  driver_->Exec("GasetSakuzu");
  driver_->Cancel();
  ASSERT_EQ(driver_->Running(), "");
  Plate({0, -400}, 100, 100, "G9");
  place(static_cast<std::int32_t>(block));
  place(static_cast<std::int32_t>(block));
  refused("Buhinzu");
  engine::EngineDocument& other =
      engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path("other.zrw")));
  engine_.Activate(&other);
  refused("GasetSakuzu");
  engine_.Activate(doc_);
  TallyThreePlates();
  refused("GasetSakuzu");
}

TEST_F(PlacementTest, WithoutADrawingTheCommandFinishesAtOnce) {
  engine_.CloseDocument(doc_, false);
  driver_->Exec("Buhinzu");
  EXPECT_EQ(driver_->Running(), "");
}

TEST_F(PlacementTest, LayoutThirteenCodesTheGroupsAndSizesByItsPagination) {
  ThreePlates();
  Template({"$行数=18", "$行高さ=10", "$横幅=420", "$縦幅=297", "$1"});
  UseLayout(13);
  TallyThreePlates();
  driver_->Exec("Buhinzu");
  for (const std::vector<std::int32_t>& group : SessionTally().PartGroups) {
    EXPECT_EQ(SessionTally().PlateTable[static_cast<std::size_t>(group.front())].CutMethodCode,
              "1");  // plain rectangles, no hole text, no cut-out
  }
  driver_->Move(0, 0);
  const auto [w, h] = BlockSize();
  EXPECT_GT(w, 0);
  EXPECT_GT(h, 0);
  // No page count: outline, diagonals and text, then the plate boxes.
  EXPECT_EQ(driver_->TempElements().size(), 7u + 3 * 5);
  driver_->Cancel();
}

TEST(CutMethodCodeTest, RectangleHoleTextAndCutout) {
  PlateRecord p;
  p.SizeA = 200;
  p.SizeB = 100;
  struct Case {
    double area;
    bool hole_text, cutout;
    const char* code;
  } const kCases[] = {
      {20000.1, false, false, "1"}, {19999.9, true, false, "2"}, {20000.3, false, false, "3"},
      {19999.7, true, false, "4"},  {20000, false, true, "3"},   {20000, true, true, "4"},
  };
  for (const Case& c : kCases) {
    p.Area = c.area;
    EXPECT_EQ(CutMethodCodeOf(p, c.hole_text, c.cutout), c.code) << c.area;
  }
}

TEST(CutMethodCodeTest, HoleTextsAndCutoutsAreFoundOnLiveElementsOnly) {
  engine::EngineDocument doc;
  auto text = [&doc](const std::string& s) {
    engine::EngineTextAttributes a;
    a.SetHeight(3);
    engine::EngineElement el;
    el.Define(a, s, 1);
    return doc.AddElement(el, engine::MakeAttributes(0, 2, 1, 1, 0));
  };
  auto line = [&doc](int colour) {
    engine::EngineElement el;
    el.Define(0, 0, 10, 0);
    return doc.AddElement(el, engine::MakeAttributes(0, colour, 1, 1, 0));
  };
  PlateRecord p;
  const std::int32_t plain = text("SS400");
  const std::int32_t hole = text("　ｷﾘ孔 ");  // trimmed; compared in full width
  const std::int32_t cut = line(6);
  EXPECT_FALSE(HasHoleText(doc, p, {"キリ孔"}));
  p.InnerElementIds = {plain, cut, hole};
  EXPECT_TRUE(HasHoleText(doc, p, {"φ", "キリ孔"}));
  EXPECT_FALSE(HasHoleText(doc, p, {"孔径"}));
  EXPECT_FALSE(HasHoleText(doc, p, {""}));  // an empty keyword matches nothing
  p.ContainedElementIds = {plain, cut};
  EXPECT_TRUE(HasCutout(doc, p, 6));
  EXPECT_FALSE(HasCutout(doc, p, 0));  // cut-out category off
  EXPECT_FALSE(HasCutout(doc, p, 5));
  doc.DeleteElement(hole);
  doc.DeleteElement(cut);
  EXPECT_FALSE(HasHoleText(doc, p, {"キリ孔"}));
  EXPECT_FALSE(HasCutout(doc, p, 6));
  p.InnerElementIds.push_back(999);  // never existed
  EXPECT_FALSE(HasHoleText(doc, p, {"キリ孔"}));
}

}  // namespace
}  // namespace zelvart::testing
