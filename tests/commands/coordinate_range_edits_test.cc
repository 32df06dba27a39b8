// Edits that would put an element where the drawing's readers skip it (beyond 1e15): each
// prompt that takes a typed value refuses it with a message, changes nothing and asks again;
// a value that keeps the element in range is carried out.
#include <string>

#include "commands/edit_modes.h"
#include "commands/moji_size_form.h"
#include "edit_command_fixture.h"
#include "engine/io/coordinate_range.h"

namespace zelvart::testing {
namespace {

class CoordinateRangeEditTest : public EditCommandTest {
 protected:
  engine::EngineTextAttributes TextOf(std::int32_t id) {
    return doc_->GetTextAttributes(id).value();
  }
};

TEST_F(CoordinateRangeEditTest, EachPromptRefusesAValueThatLeavesTheRangeAndAsksAgain) {
  enum Prompt { kMoveOffset, kCopyOffset, kStretch, kTypedPoint, kTextHeight, kTextWidth };
  const std::string point_refusal = "指示した点が座標の範囲(±1E+15)の外です!!";
  const struct {
    Prompt prompt;
    const char* value;
    std::string refusal;  // "" when the value is carried out
  } cases[] = {
      {kMoveOffset, "2e15", "移動先が座標の範囲(±1E+15)の外になります!!"},
      {kMoveOffset, "1e308", "移動先が座標の範囲(±1E+15)の外になります!!"},
      {kMoveOffset, "-9e14", ""},
      {kCopyOffset, "-2e15", "複写先が座標の範囲(±1E+15)の外になります!!"},
      {kCopyOffset, "9.9e14", ""},
      {kStretch, "2e15", "伸縮後の要素が座標の範囲(±1E+15)の外になります!!"},
      {kStretch, "1e308", "伸縮後の要素が座標の範囲(±1E+15)の外になります!!"},
      {kStretch, "5e14", ""},
      {kTypedPoint, "2e15", point_refusal},
      // The target is in range, the line's far end would not be.
      {kTypedPoint, "1e15", "移動先が座標の範囲(±1E+15)の外になります!!"},
      {kTypedPoint, "9e14", ""},
      {kTextHeight, "2e15", "文字の高さには1E+15以下の数値を入力して下さい!!"},
      {kTextHeight, "1e15", ""},
      {kTextWidth, "1e16", "文字の幅には1E+15以下の数値を入力して下さい!!"},
      // The height is 0.001: the width factor would pass the range.
      {kTextWidth, "1e13", "文字の幅には文字の高さの1E+15倍以下の数値を入力して下さい!!"},
      {kTextWidth, "1e11", ""},
  };
  driver_->SetStrict(false);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "prompt " << c.prompt << " value " << c.value);
    const double value = std::stod(c.value);
    const bool refused = !c.refusal.empty();
    // A new command object: the move's typed offsets of an earlier row are gone.
    cad_.reset();
    cad_ = std::make_unique<ClassUserCAD>(engine_);
    const std::int32_t line = Line(0, 0, 100, 0);
    const engine::EngineElement before = Element(line);
    const std::int32_t count = doc_->LiveElementCount();
    switch (c.prompt) {
      case kMoveOffset:
      case kCopyOffset:
      case kTypedPoint: {
        const bool copy = c.prompt == kCopyOffset;
        driver_->Exec("MOVEFREE");
        if (copy) driver_->Button(6);
        driver_->Pick(line, 50, 0);
        if (refused && c.refusal != point_refusal) {
          boxes().Expect("警告", c.refusal, ui::Answer::kOk);
        }
        if (c.prompt == kTypedPoint) {
          const engine::InputStatus status = driver_->Point(value, 0);
          EXPECT_EQ(status, c.refusal == point_refusal ? engine::InputStatus::kRefused
                                                       : engine::InputStatus::kDelivered);
          if (c.refusal == point_refusal) {
            EXPECT_EQ(engine_.last_refusal(), c.refusal);
          }
        } else {
          driver_->Field(100, c.value);
          driver_->Field(101, "0");
        }
        const std::int32_t moved = copy && !refused ? doc_->ElementCount() : line;
        if (refused) {
          EXPECT_EQ(Element(line), before);
          EXPECT_EQ(doc_->LiveElementCount(), count);
          EXPECT_EQ(driver_->Step(), 5);  // the target is asked for again
          EXPECT_TRUE(driver_->DragActive());
          if (c.prompt == kTypedPoint) {
            driver_->Point(60, 0);
          } else {
            driver_->Field(100, "10");  // the typed Y still holds
          }
          EXPECT_DOUBLE_EQ(Element(copy ? doc_->ElementCount() : line).StartX(), 10);
        } else {
          // The offset typed, or the target less the base point (50, 0).
          const double offset = c.prompt == kTypedPoint ? value - 50 : value;
          EXPECT_DOUBLE_EQ(Element(moved).StartX(), offset);
          EXPECT_DOUBLE_EQ(Element(moved).EndX(), offset + 100);
          EXPECT_EQ(doc_->LiveElementCount(), count + (copy ? 1 : 0));
        }
        EXPECT_EQ(driver_->Step(), 0);
        driver_->Cancel();
        break;
      }
      case kStretch:
        driver_->Exec("SINSYUKU");
        driver_->Pick(line, 90, 0);
        if (refused) boxes().Expect("警告", c.refusal, ui::Answer::kOk);
        driver_->Field(3, c.value);
        if (refused) {
          EXPECT_EQ(Element(line), before);
          EXPECT_EQ(driver_->Step(), 2);  // the new end is asked for again
          driver_->Field(3, "5");
          EXPECT_DOUBLE_EQ(Element(line).EndX(), 105);
        } else {
          EXPECT_DOUBLE_EQ(Element(line).EndX(), 100 + value);
        }
        driver_->Cancel();
        break;
      case kTextHeight:
      case kTextWidth: {
        const std::int32_t text = Text(0, 0, "SS400", 3.5);
        driver_->Exec("MojiSizeEdit");
        driver_->Pick(text);
        MojiSize_Form* form = app().Loaded<MojiSize_Form>();
        ASSERT_NE(form, nullptr);
        if (c.prompt == kTextHeight) {
          form->Text1.SetText(c.value);
        } else {
          form->Text1.SetText("0.001");
          form->Text2.SetText(c.value);
        }
        boxes().Expect(refused ? "警告" : "確認", refused ? c.refusal : kTextChangedMessage,
                       ui::Answer::kOk);
        form->Command1.UserClick();
        if (refused) {
          EXPECT_NE(app().Loaded<MojiSize_Form>(), nullptr);  // the dialog stays
          EXPECT_DOUBLE_EQ(TextOf(text).Height(), 3.5);
          EXPECT_DOUBLE_EQ(TextOf(text).Width(), 1.0);
          form->Command2.UserClick();
        } else if (c.prompt == kTextHeight) {
          EXPECT_DOUBLE_EQ(TextOf(text).Height(), value);
        } else {
          EXPECT_DOUBLE_EQ(TextOf(text).Width(), value / 0.001);
        }
        driver_->Cancel();
        break;
      }
    }
    EXPECT_EQ(engine::io::CountOutsideCoordinateRange(*doc_), 0);
    EXPECT_EQ(driver_->Running(), "");
  }
}

}  // namespace
}  // namespace zelvart::testing
