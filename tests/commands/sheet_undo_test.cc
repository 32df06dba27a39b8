// Undo and redo around a sheet: the sheet a placement draws (every layout and option, on its
// shipped template), the cut-plate block placed after layout 8's sheet and a drawing export
// after layout 10's are steps apart from an edit made later. Each undo takes back exactly the
// last step, and redo brings the steps back in order.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/io/drawing_files.h"
#include "output/output_connection.h"
#include "output/zumen_save_form.h"
#include "panel/installation_profile.h"
#include "panel/panel_request.h"
#include "sheets/frame/output_items.h"
#include "tally_flow_fixture.h"

namespace zelvart::testing {
namespace {

// What the steps are told apart by: the live elements, the elements of each output item
// ("Action", "PArea", "CArea" groups, by name), the colour of the element the later edit
// recolours and the drawing's layers.
struct DrawingState {
  std::int32_t live = 0;
  std::map<std::string, std::int32_t> output_items;
  int edited_colour = 0;
  std::vector<std::string> layers;
  bool operator==(const DrawingState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const DrawingState& s) {
  out << s.live << " live, colour " << s.edited_colour << ", layers";
  for (const std::string& layer : s.layers) out << " " << layer;
  for (const auto& [name, count] : s.output_items)
    out << ", " << name.substr(0, 24) << " x" << count;
  return out;
}

struct SheetCase {
  int layout;
  int option;                 // 1..7 for layouts 4 and 5; 0: none
  const char* template_name;  // in the shipped frm/; "" for the parts list
};

const SheetCase kSheets[] = {
    {0, 0, ""},       {1, 0, "f1-1"},   {2, 0, "f2-1"}, {3, 0, "f3-1"},   {4, 1, "f4-1"},
    {4, 2, "f4-2"},   {4, 3, "f4-3"},   {4, 4, "f4-4"}, {4, 5, "f4-5"},   {4, 6, "f4-6"},
    {4, 7, "f4-7"},   {5, 1, "f5-1"},   {5, 2, "f5-2"}, {5, 3, "f5-3"},   {6, 0, "f6-1"},
    {7, 0, "f7-1"},   {8, 0, "f8-1"},   {9, 0, "f9-1"}, {10, 0, "f10-1"}, {11, 0, "f11-1"},
    {12, 0, "f12-1"}, {13, 0, "f13-1"},
};

class SheetUndoTest : public TallyFlowTest {
 protected:
  void SetUp() override {
    TallyFlowTest::SetUp();
    UseShippedInstall();  // the screen control files of every layout
    ConnectOutputDialogs();
    // The panel's tick would start the next command of a request; the tests start it. The
    // panel's values stand as the drawings' inputs: a layout option clicked does not run the
    // tick first to take a drawing up.
    panel_->Timer1.SetEnabled(false);
    panel_->DrawingSeen = 1;
  }
  void TearDown() override {
    ClearPanelDialogOpeners();
    TallyFlowTest::TearDown();
  }

  // A new drawing of `plates` plates of different sizes (six a row), tallied for `c`'s layout
  // with its template loaded.
  void Prepare(const SheetCase& c, const std::string& drawing, int plates = 3) {
    doc_ = &engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path(drawing)));
    // The panel takes the new drawing up (its keyword boxes emptied) before they are filled.
    ASSERT_TRUE(panel_->CatchUpTick());
    FillKeywordBoxes();
    PutLines("mykey.dat", {std::to_string(c.layout)});
    ui::OptionButton* options[] = {&panel_->Option3, &panel_->Option4, &panel_->Option5,
                                   &panel_->Option6, &panel_->Option7, &panel_->Option8,
                                   &panel_->Option9};
    for (int k = 0; k < 7; ++k) options[k]->SetValue(k + 1 == c.option);
    // The layout's template choice, as the panel fills it when it loads (the layout number with
    // it): 集計実行's checks load the chosen one.
    panel_->Combo4.Clear();
    std::string display_name, template_name;
    for (int n = 0; ReadLayoutListEntry(display_name, template_name, n); ++n) {
      panel_->Combo4.AddItem(display_name + "$" + template_name);
    }
    if (panel_->Combo4.ListCount() > 0) panel_->Combo4.SetListIndex(0);
    // Layout 11 counts its plates from the count texts ("2枚") of the shot colour.
    panel_->Check24.SetValue(c.layout == 11 ? 1 : 0);
    panel_->Text22.SetText(std::to_string(tally_testing::kTextColour));
    for (int i = 0; i < plates; ++i) {
      Plate({300.0 * (i % 6), 200.0 * (i / 6)}, 100 + 10 * i, 100, "G" + std::to_string(i + 1));
    }
    ExpectCompletionBox();
    SelectWindow(-10, -10, 1800, 200.0 * ((plates + 5) / 6));
    ASSERT_EQ(SessionTally().PartGroupCount(), plates);
    PanelRequest().RequestCode = "0";
    ClearTemplateTable();
    if (*c.template_name != '\0') {
      ASSERT_EQ(LoadSheetTemplateFrom(engine_, std::string("切板発注書 $") + c.template_name,
                                      ZELVART_INSTALL_DIR, &app())
                    .outcome,
                TemplateLoadOutcome::kLoaded);
    }
    ASSERT_EQ(engine_.ActiveDocument(), doc_);
    edited_ = 1;  // the first plate's first outline line
  }

  // The placement of the sheet at (1000, 0).
  void PlaceSheet() {
    boxes().Expect("確認", "作図完了!!", ui::Answer::kOk);
    driver_->Exec("Buhinzu");
    driver_->Point(1000, 0);
    ASSERT_EQ(driver_->Running(), "");
    EXPECT_TRUE(boxes().Pending().empty());
    EXPECT_TRUE(front_end_.errors.empty()) << front_end_.errors.front();
  }

  // The later edit: the first plate's first outline line recoloured by the line colour command.
  void Recolour() {
    Globals().LineColourChoice = 5;
    Globals().LineTypeChoice = 0;
    driver_->Exec("SENSYU");
    driver_->Pick(edited_);
    driver_->Cancel();
    ASSERT_EQ(driver_->Running(), "");
  }

  DrawingState State() const {
    DrawingState s;
    s.live = doc_->LiveElementCount();
    for (std::int32_t id = doc_->FirstElementId(); id != 0; id = doc_->NextElementId(id)) {
      for (const std::string& name : doc_->GetElementGroupNames(id)) {
        for (const char* kind : {"Action", "PArea", "CArea"}) {
          if (name.find(kind) != std::string::npos) ++s.output_items[name];
        }
      }
    }
    const std::optional<engine::EngineAttributes> a = doc_->GetAttributes(edited_);
    s.edited_colour = a ? a->Colour() : 0;
    s.layers = Layers(*doc_);
    return s;
  }

  static std::vector<std::string> Layers(const engine::EngineDocument& doc) {
    std::vector<std::string> names;
    for (int i = 1; i <= doc.LayerCount(); ++i) names.push_back(doc.GetLayerName(i));
    return names;
  }

  // Runs `steps` (each leaves one undo step, or none when it changes nothing: `changing` of
  // them change the drawing), then the later edit; then undoes every step one by one, and
  // redoes them. After each undo and redo the drawing is exactly as it was after the step it
  // comes back to.
  void UndoAndRedoEachStep(const std::vector<std::function<void()>>& steps, std::size_t changing) {
    std::vector<DrawingState> states = {State()};
    auto step_done = [&] {
      const DrawingState s = State();
      if (!(s == states.back())) states.push_back(s);
    };
    for (const auto& step : steps) {
      step();
      step_done();
    }
    Recolour();
    step_done();
    ASSERT_EQ(states.size(), changing + 2);
    ASSERT_NE(states.back().edited_colour, states.front().edited_colour);
    for (std::size_t i = states.size() - 1; i-- > 0;) {
      SCOPED_TRACE("undo back to state " + std::to_string(i));
      driver_->Exec("_UNDO");
      EXPECT_EQ(State(), states[i]);
    }
    for (std::size_t i = 1; i < states.size(); ++i) {
      SCOPED_TRACE("redo to state " + std::to_string(i));
      driver_->Exec("_REDO");
      EXPECT_EQ(State(), states[i]);
    }
    EXPECT_FALSE(doc_->CanRedo());
  }

  std::int32_t edited_ = 0;
};

TEST_F(SheetUndoTest, EachSheetIsAStepApartFromTheEditAfterIt) {
  int n = 0;
  for (const SheetCase& c : kSheets) {
    SCOPED_TRACE(::testing::Message() << "layout " << c.layout << " option " << c.option);
    Prepare(c, "plan" + std::to_string(++n) + ".zrw");
    const std::int32_t before = doc_->LiveElementCount();
    UndoAndRedoEachStep({[this] { PlaceSheet(); }}, 1);
    // The sheet drew its print area and its output block.
    const DrawingState drawn = State();
    EXPECT_GT(drawn.live, before);
    int print_areas = 0, blocks = 0;
    for (const auto& [name, count] : drawn.output_items) {
      print_areas += name.find("PArea") != std::string::npos;
      blocks += name.find("Action") != std::string::npos;
    }
    EXPECT_GE(print_areas, 1);
    EXPECT_GE(blocks, 1);
  }
}

// Layout 13 draws on layers of its own: they go with the sheet's undo, from the drawing and from
// what is saved after it, and come back with the redo. The sheet gives back the target layer.
TEST_F(SheetUndoTest, UndoingLayout13TakesItsLayersOutOfTheDrawingAndItsFiles) {
  Prepare({13, 0, "f13-1"}, "plan.zrw");
  const std::vector<std::string> before = Layers(*doc_);
  PlaceSheet();
  const std::vector<std::string> drawn = Layers(*doc_);
  ASSERT_EQ(drawn.size(), before.size() + 2);
  EXPECT_EQ(drawn[before.size()], "M2-0");
  EXPECT_EQ(drawn[before.size() + 1], "M2-1");
  EXPECT_EQ(Globals().CurrentLayerIndex, 0);
  driver_->Exec("_UNDO");
  EXPECT_EQ(Layers(*doc_), before);
  for (const char* name : {"undone.zrw", "undone.dxf"}) {
    SCOPED_TRACE(name);
    const std::string path = Path(name);
    ASSERT_TRUE(engine::io::SaveDrawing(*doc_, path, engine::io::SaveTypeOf(path)).ok);
    const engine::io::OpenDrawingResult saved = engine::io::OpenDrawing(path);
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(saved.document->FindLayer("M2-0"), 0);
    EXPECT_EQ(saved.document->FindLayer("M2-1"), 0);
  }
  driver_->Exec("_REDO");
  EXPECT_EQ(Layers(*doc_), drawn);
  std::int32_t on_sheet_layers = 0;
  for (std::int32_t id = doc_->FirstElementId(); id != 0; id = doc_->NextElementId(id)) {
    on_sheet_layers += doc_->GetAttributes(id)->Layer() > static_cast<int>(before.size());
  }
  EXPECT_GT(on_sheet_layers, 0);
}

// The block of plates placed after layout 8's sheet is a step of its own: the first undo after
// the later edit takes the block, the next the sheet.
TEST_F(SheetUndoTest, CutPlateBlockIsAStepBetweenTheSheetAndTheEdit) {
  Prepare({8, 0, "f8-1"}, "plan.zrw");
  UndoAndRedoEachStep({[this] { PlaceSheet(); },
                       [this] {
                         ASSERT_EQ(PanelRequest().RequestCode, "8");
                         boxes().Expect("確認", "処理完了!!", ui::Answer::kOk);
                         driver_->Exec("GasetSakuzu");
                         driver_->Point(2000, -1000);
                         ASSERT_EQ(driver_->Running(), "");
                       }},
                      2);
}

// Layout 10's sheet of two pages exported through PDF出力 (the drawing export dialog) as DXF:
// the export leaves the history as it was, so an undo after a later colour change keeps both
// pages.
TEST_F(SheetUndoTest, DrawingExportLeavesTheSheetItsOwnStep) {
  Prepare({10, 0, "f10-1"}, "plan.zrw", 17);
  UndoAndRedoEachStep({[this] { PlaceSheet(); },
                       [this] {
                         panel_->Command38.UserClick();
                         ZumenSave_Form* form = app().Loaded<ZumenSave_Form>();
                         ASSERT_NE(form, nullptr);
                         loop().Advance(200);
                         boxes().Expect("確認", "出力完了!!", ui::Answer::kOk);
                         form->Command1.UserClick();
                         EXPECT_TRUE(std::filesystem::exists(Path("plan.DXF")));
                       }},
                      1);
  std::vector<std::string> print_areas = FindOutputItemNames(*doc_, "PArea");
  ASSERT_EQ(print_areas.size(), 1u);
  EXPECT_EQ(ReadPrintAreaEntry(PrintAreaListEntry(print_areas[0])).origins.size(), 2u);
}

}  // namespace
}  // namespace zelvart::testing
