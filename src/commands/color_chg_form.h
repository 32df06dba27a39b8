// The bulk colour change: the dialog ColorChg_Form (the colour to replace on the left, the new
// colour on the right) and ReplaceElementColour, which gives every element of one colour the
// other in one undo step.
#pragma once

#include <array>
#include <cstdint>

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kColourChangeQuestion[] = "一括変更します!!";
inline constexpr char kColourChangedMessage[] = "色変更完了!!";
inline constexpr char kColourNotFoundMessage[] = "変更対象の色は見つかりませんでした!!";

class ColorChg_Form : public ui::Form {
 public:
  explicit ColorChg_Form(ui::App& app);

  ui::Label& Label2 = Add<ui::Label>("Label2");
  ui::Frame& Frame3 = Add<ui::Frame>("Frame3");        // < 変更前の色 >
  ui::Frame& Frame1 = Add<ui::Frame>("Frame1");        // < 変更後の色 >
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK
  ui::Button& Command2 = Add<ui::Button>("Command2");  // ｷｬﾝｾﾙ
  // Swatches: index k - 1 beside Option k (left), index 15 + k beside Option 16 + k (right).
  ui::ControlArray<ui::Label> Label1;

  // Option1 .. Option32.
  ui::OptionButton& Option(int number) const { return *options_.at(number); }

  // The selected colour of a side (1..16); 0 when none is selected.
  int FromColour() const;
  int ToColour() const;

  void Label1_Click(int index);
  void Command1_Click();

 protected:
  void OnLoad() override;

 private:
  std::array<ui::OptionButton*, 33> options_{};
};

// Gives every live element of colour `from` the colour `to`, keeping its line type, font and
// geometry, in one undo step, then reports "色変更完了!!" or "変更対象の色は見つかりませんでした!!"
// ("確認"). Nothing happens (and nothing is said) for equal colours or without a drawing.
// Returns the number of elements changed.
std::int32_t ReplaceElementColour(int from, int to);

// Connects the panel's opener of the dialog (shown modeless, owned by the engine window).
void ConnectColourChangeDialog();

}  // namespace zelvart
