// The text size dialog.
#include "commands/moji_size_form.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/coordinate_range.h"
#include "host/rounding.h"
#include "panel/panel_request.h"
#include "platform/numbers.h"
#include "sheets/sheet_text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// The picked text's id; 0 when the slot holds no number.
std::int32_t PickedId() {
  // The range is tested on the 64-bit number, so the cast cannot change the value. Zero, negative
  // and too large numbers all become 0, which Command1_Click treats like any id without a text.
  const std::optional<std::int64_t> id = platform::ParseInt(PanelRequest().PickedTextId);
  return id && *id > 0 && *id <= INT32_MAX ? static_cast<std::int32_t>(*id) : 0;
}

// Shown and compared values all pass through this, which is what lets Command1_Click compare them
// with plain != in spite of small floating-point differences.
double Rounded(double v) { return RoundTo(v, 3); }

// The shown and compared values of one text: height, absolute width, spacing (all rounded).
struct TextMeasures {
  double height, width, spacing;
};
TextMeasures MeasuresOf(const engine::EngineTextAttributes& ta) {
  // The engine stores the width as a factor of the height, while the dialog works with the
  // absolute width. A height of 3 with the factor 0.8 gives a width of 2.4.
  const double height = Rounded(ta.Height());
  return {height, Rounded(height * ta.Width()), Rounded(ta.Spacing())};
}

// The number in a box when it is above 0 (or 0 with `zero_allowed`) and no larger than the
// readers' coordinate range takes; otherwise the warning naming the box.
std::optional<double> BoxNumber(ui::App& app, const ui::TextBox& box, const char* name,
                                bool zero_allowed) {
  // The upper limit is tested first because it has a message of its own. Text that is no number
  // and values that are too small share the second message.
  const std::optional<double> value = platform::ParseDouble(box.Text());
  if (value && *value > engine::io::kMaxCoordinate) {
    app.MsgBox(std::string(name) + "には" + engine::io::CoordinateLimitText() +
                   "以下の数値を入力して下さい!!",
               ui::Buttons::kOk, "警告");
    return std::nullopt;
  }
  if (value && (*value > 0 || (zero_allowed && *value == 0))) return value;
  app.MsgBox(std::string(name) + (zero_allowed ? "には0以上の数値を入力して下さい!!"
                                               : "には0より大きい数値を入力して下さい!!"),
             ui::Buttons::kOk, "警告");
  return std::nullopt;
}

}  // namespace

MojiSize_Form::MojiSize_Form(ui::App& app) : Form(app, "MojiSize_Form") {
  Move(0, 0, 5400, 3300);
  SetCaption(" 文字修正");
  struct Row {
    ui::CheckBox* check;
    ui::TextBox* box;
    const char* caption;
    int box_width;
  };
  const Row rows[] = {{&Check1, &Text1, "文字の高さ", 1200},
                      {&Check2, &Text2, "文字の幅", 1200},
                      {&Check3, &Text3, "文字の間隔", 1200},
                      {&Check4, &Text4, "文字", 3400}};
  int top = 180;
  for (const Row& row : rows) {
    row.check->Move(240, top, 1400, 300);
    row.check->SetCaption(row.caption);
    row.box->Move(1700, top, row.box_width, 300);
    top += 420;
  }
  Check5.Move(240, top, 3000, 300);
  Check5.SetCaption("全文字列を変更する");
  Command1.Move(2400, top + 480, 1200, 400);
  Command1.SetCaption("OK");
  Command1.OnClick([this] { Command1_Click(); });
  Command2.Move(3800, top + 480, 1200, 400);
  Command2.SetCaption("ｷｬﾝｾﾙ");
  Command2.SetCancel(true);
  Command2.OnClick([this] { Unload(); });
}

void MojiSize_Form::OnLoad() {
  // All four ticked means that a change of all texts starts with the strictest match. With Check5
  // off, only the picked text is changed.
  for (ui::CheckBox* check : {&Check1, &Check2, &Check3, &Check4}) check->SetValue(1);
  Check5.SetValue(0);
  FillFromPickedText();
}

void MojiSize_Form::FillFromPickedText() {
  engine::EngineDocument* doc = ShownDrawing();
  // Taken even when no drawing is shown. Command1_Click compares this stamp with the drawing then
  // on view, because an element id means something only within its own drawing.
  picked_in_ = StampOf(doc);
  if (doc == nullptr) return;
  const std::optional<engine::EngineTextAttributes> ta = doc->GetTextAttributes(PickedId());
  if (!ta) return;
  const TextMeasures m = MeasuresOf(*ta);
  Text1.SetText(platform::FormatNumber(m.height));
  Text2.SetText(platform::FormatNumber(m.width));
  Text3.SetText(platform::FormatNumber(m.spacing));
  Text4.SetText(ta->Text());
}

// Checks everything first, then collects the target ids, then replaces the texts. Each return
// before the replacement leaves the drawing untouched, and apart from the case of a changed
// drawing the dialog stays open for correction.
void MojiSize_Form::Command1_Click() {
  engine::EngineDocument* doc = ShownDrawing();
  if (doc == nullptr || !StampOf(doc).SameDrawing(picked_in_)) {
    // The id would name another text, or none, of the drawing shown.
    app().MsgBox(kTextDrawingGoneMessage, ui::Buttons::kOk, "警告");
    Unload();
    return;
  }
  // With none of the four ticked, OK does nothing, whatever Check5 says.
  if (Check1.Value() != 1 && Check2.Value() != 1 && Check3.Value() != 1 && Check4.Value() != 1) {
    return;
  }
  const std::optional<double> height = BoxNumber(app(), Text1, "文字の高さ", false);
  if (!height) return;
  const std::optional<double> width = BoxNumber(app(), Text2, "文字の幅", false);
  if (!width) return;
  // The text keeps its width as a factor of its height, which the readers hold to the range too.
  if (!(*width / *height <= engine::io::kMaxCoordinate)) {
    app().MsgBox("文字の幅には文字の高さの" + engine::io::CoordinateLimitText() +
                     "倍以下の数値を入力して下さい!!",
                 ui::Buttons::kOk, "警告");
    return;
  }
  const std::optional<double> spacing = BoxNumber(app(), Text3, "文字の間隔", true);
  if (!spacing) return;

  std::vector<std::int32_t> targets;
  const std::int32_t picked = PickedId();
  // If the picked id no longer names a text, the list stays empty and the message below is shown.
  if (const std::optional<engine::EngineTextAttributes> ref = doc->GetTextAttributes(picked)) {
    if (Check5.Value() != 1) {
      targets.push_back(picked);
    } else {
      const TextMeasures r = MeasuresOf(*ref);
      const std::string ref_text = TrimBlanks(ref->Text());
      // Ids run from 1 up to and including ElementCount. Elements that are not texts yield no
      // attributes and are passed over.
      for (std::int32_t id = 1; id <= doc->ElementCount(); ++id) {
        const std::optional<engine::EngineTextAttributes> ta = doc->GetTextAttributes(id);
        if (!ta) continue;
        const TextMeasures m = MeasuresOf(*ta);
        // A ticked box demands equality with the picked text, an unticked one is not compared.
        // With only Check1 ticked, all texts of the same rounded height are taken, whatever their
        // width, spacing or wording.
        if (Check1.Value() == 1 && m.height != r.height) continue;
        if (Check2.Value() == 1 && m.width != r.width) continue;
        if (Check3.Value() == 1 && m.spacing != r.spacing) continue;
        if (Check4.Value() == 1 && TrimBlanks(ta->Text()) != ref_text) continue;
        targets.push_back(id);
      }
    }
  }
  if (targets.empty()) {
    app().MsgBox(kNoTextMessage, ui::Buttons::kOk, "確認");
    return;
  }
  const std::string new_text = TrimBlanks(Text4.Text());
  // The ids were gathered before the first replacement, so the selection compared only unchanged
  // texts.
  for (std::int32_t id : targets) {
    // Read afresh for each target and altered in place, so whatever is not set below keeps the
    // value of that text.
    std::optional<engine::EngineTextAttributes> ta = doc->GetTextAttributes(id);
    std::optional<engine::EngineAttributes> attrs = doc->GetAttributes(id);
    if (!ta || !attrs) continue;
    ta->SetHeight(*height);
    // Turns the absolute width back into the stored factor: a width of 2.4 at a height of 3 gives
    // 0.8. The height was checked to be above 0, so the division is defined.
    ta->SetWidth(*width / *height);
    ta->SetSpacing(*spacing);
    // Height, width and spacing go to every target, but the wording is replaced only with Check4
    // ticked.
    if (Check4.Value() == 1) ta->SetText(new_text);
    doc->ReplaceElement(id, *ta, *attrs, true);
  }
  Unload();
  // One commit after the loop covers all replacements. The dialog is unloaded before it, so the
  // message that follows does not appear over an open dialog.
  doc->CommitEdit(0, nullptr);
  app().MsgBox(kTextChangedMessage, ui::Buttons::kOk, "確認");
}

}  // namespace zelvart
