// The panel's header fields: the Enter-key walk along the installation's order list, the
// record of the last focused box for the text-input command, the histories kept on focus loss
// and the history buttons that open the picker.
#include "host/globals.h"
#include "host/write_failures.h"
#include "panel/com_menu_form.h"
#include "panel/field_history.h"
#include "panel/header_fields.h"
#include "panel/panel_request.h"
#include "panel/string_select_form.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

constexpr std::size_t kMaxEnterKeyEntries = 100;

// Boxes whose focus gain is recorded only while the panel is live, and those recorded always.
constexpr const char* kGatedFocusBoxes[] = {
    "Text2",  "Text3",  "Text4",  "Text5",  "Text10", "Text14", "Text15", "Text16", "Text17",
    "Text18", "Text23", "Text24", "Text25", "Text26", "Text27", "Text28", "Text29", "Text31",
    "Text32", "Text33", "Text34", "Text35", "Text36", "Text37", "Text38", "Text39", "Text42",
    "Text43", "Text44", "Text45", "Text46", "Text47", "Text48", "Text49"};
constexpr const char* kAlwaysFocusBoxes[] = {"Text9", "Text11", "Text12"};
// Settings boxes that take part in the Enter walk besides the header fields.
constexpr const char* kEnterSettingsBoxes[] = {"Text1", "Text9", "Text10", "Text12", "Text30"};

}  // namespace

void ComMenu_Form::WireHeaderFields() {
  auto on_enter = [this](ui::TextBox& box) {
    box.OnKeyPress([this, &box](int& key) {
      if (key == 13) FocusNextField(box.Name());
    });
  };
  for (const HeaderField& field : HeaderFields()) {
    ui::TextBox& box = Get<ui::TextBox>(field.box);
    on_enter(box);
    box.OnLostFocus([&field, &box] {
      const std::string path = HistoryFilePath(HeaderFieldLabel(field, Globals().LayoutNumber));
      std::string error;
      if (!AddHistoryValue(path, box.Text(), &error) && !error.empty()) {
        ReportWriteFailure(UserFile::kHistory, path, error);
      }
    });
    Get<ui::Button>(field.button).OnClick([this, &field] { OpenHistoryPicker(field); });
  }
  for (const char* name : kEnterSettingsBoxes) on_enter(Get<ui::TextBox>(name));
  for (const char* name : kGatedFocusBoxes) {
    Get<ui::TextBox>(name).OnGotFocus([this, name] {
      if (PanelLive == -1) PanelRequest().FocusedField = name;
    });
  }
  for (const char* name : kAlwaysFocusBoxes) {
    Get<ui::TextBox>(name).OnGotFocus([name] { PanelRequest().FocusedField = name; });
  }
}

void ComMenu_Form::OpenHistoryPicker(const HeaderField& field) {
  // The value picked goes into the opened drawing's field, not under its saved inputs.
  if (!CatchUpTick()) return;
  PanelRequest().HistoryLabel = HeaderFieldLabel(field, Globals().LayoutNumber);
  PanelRequest().HistoryTarget = field.box;
  if (StringSelect_Form* open = app().Loaded<StringSelect_Form>()) {
    open->Reload();
    open->Show();
    return;
  }
  StringSelect_Form& picker = app().Get<StringSelect_Form>();
  picker.SetOwner(ui::WindowRef::EngineWindow());
  picker.Show();
}

void ComMenu_Form::FocusNextField(std::string_view name) {
  if (PanelLive != -1) return;
  if (platform::Trim(EnterKeyOrder).empty()) return;
  std::vector<std::string> order;
  for (const std::string& entry : platform::Split(EnterKeyOrder, "$")) {
    if (order.size() == kMaxEnterKeyEntries) break;
    order.push_back("Text" + platform::Trim(entry));
  }
  const std::size_t n = order.size();
  std::string current(name);
  for (std::size_t j = 0; j < n; ++j) {
    if (order[j] != current) continue;
    const std::string& candidate = order[j + 1 < n ? j + 1 : 0];
    ui::TextBox* box = FindAs<ui::TextBox>(candidate);
    // An entry naming no box, a hidden or disabled box, or one that cannot take the focus (its
    // frame is hidden) is walked past. When a focus handler keeps the focus where it was (the
    // tolerance box refusing a bad value), the walk ends there.
    if (box != nullptr && box->Visible() && box->Enabled() && box->CanReceiveFocus()) {
      if (box->SetFocus()) box->SetSelection(0, static_cast<int>(platform::Len(box->Text())));
      return;
    }
    current = candidate;
  }
}

}  // namespace zelvart
