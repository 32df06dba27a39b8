// Fixture for the commands of a tally run: the command panel loaded (a project name, outline
// colour 3, bolt holes 5, cut-outs 6, the keyword lists of the drawing builder: a range selection
// passes 集計実行's checks), both command classes
// registered, a drawing of plates open at one drawing unit per pixel, and a user's input driver.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "commands/class_user_cad.h"
#include "commands/tally_session.h"
#include "engine/headless/input_driver.h"
#include "panel/panel_fixture.h"
#include "tally/drawing_builder.h"

namespace zelvart::testing {

class TallyFlowTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ClearSessionTally();
    cad_ = std::make_unique<ClassUserCAD>(engine_);
    doc_ = &engine_.AddDocument(std::make_unique<engine::EngineDocument>(Path("plan.zrw")));
    engine_.ViewControl().transform().Set(0, 0, 1.0);
    panel_ = &OpenPanel();
    panel_->Text2.SetText("工事");
    panel_->Check17.SetValue(1);
    panel_->Text8.SetText(std::to_string(tally_testing::kOutline));
    panel_->Check15.SetValue(1);
    panel_->Text6.SetText(std::to_string(tally_testing::kBoltHole));
    panel_->Check16.SetValue(1);
    panel_->Text7.SetText(std::to_string(tally_testing::kCutout));
    FillKeywordBoxes();
    driver_ = std::make_unique<engine::InputDriver>(engine_);
  }
  // The material, thickness, quantity and part-name keyword boxes hold the drawing builder's
  // lists, the first keyword shown.
  void FillKeywordBoxes() {
    const TallySettings keywords = tally_testing::TestSettings();
    for (KeywordCategory c : {KeywordCategory::kMaterial, KeywordCategory::kThickness,
                              KeywordCategory::kQuantity, KeywordCategory::kPartName}) {
      auto* box = panel_->FindAs<ui::ComboBox>(kKeywordComboNames[static_cast<std::size_t>(c)]);
      box->Clear();
      for (const std::string& k : keywords.Keywords(c)) box->AddItem(k);
      box->SetListIndex(0);  // layout 10's checks read the boxes' texts
    }
  }
  void TearDown() override {
    driver_.reset();
    cad_.reset();
    ClearSessionTally();
    PanelTest::TearDown();
  }

  // A plate `w` x `h` with its lower left corner at `at`, a bolt hole, and the texts of a
  // named plate ("SS400", "PL12", "2枚", `name`; no name text when empty).
  void Plate(engine::Vec2 at, double w, double h, const std::string& name) {
    tally_testing::DrawingBuilder b(*doc_);
    b.SetPlacement({0, false, at});
    b.Polygon({{0, 0}, {w, 0}, {w, h}, {0, h}}, tally_testing::kOutline);
    b.Circle({w / 4, h / 2}, 5, tally_testing::kBoltHole);
    b.Text({w / 2, h * 0.8}, "SS400");
    b.Text({w / 2, h * 0.6}, "PL12");
    b.Text({w / 2, h * 0.4}, "2枚");
    if (!name.empty()) b.Text({w / 2, h * 0.2}, name);
    doc_->CommitEdit();
  }
  // Three plates of different sizes in a row: G1 at x 0, G2 at x 300, G3 at x 600.
  void ThreePlates() {
    Plate({0, 0}, 200, 100, "G1");
    Plate({300, 0}, 150, 100, "G2");
    Plate({600, 0}, 100, 100, "G3");
  }
  // Runs the range selection over the window (x1, y1) - (x2, y2).
  void SelectWindow(double x1, double y1, double x2, double y2) {
    driver_->Exec("HaniSelect");
    driver_->Point(x1, y1);
    driver_->Point(x2, y2);
  }
  // The usual end of a tally with drawing output.
  void ExpectCompletionBox() { boxes().Expect("確認", "集計完了!!", ui::Answer::kOk); }
  // A run over the three plates' window with the panel as it stands: the range selection (with
  // 集計実行's checks), the tally and its completion box; the placement it asks for is left to
  // the test.
  void TallyThreePlates() {
    ExpectCompletionBox();
    SelectWindow(-10, -10, 800, 200);
    PanelRequest().RequestCode = "0";
  }

  std::unique_ptr<ClassUserCAD> cad_;
  engine::EngineDocument* doc_ = nullptr;
  ComMenu_Form* panel_ = nullptr;
  std::unique_ptr<engine::InputDriver> driver_;
};

}  // namespace zelvart::testing
