// The screen control file.
#include "panel/screen_control.h"

#include <optional>

#include "host/write_failures.h"
#include "panel/installation_profile.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "rules/program_file_lines.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {
namespace {

// Applies one layout's control file to one form. Each line is stripped of its comment, split and
// matched by layout key and form name; a control entry then takes effect at once, while the
// "Cursor" and "TabIndex" lists are only stored. The tab order is set after the last line, so a
// later "TabIndex" line replaces an earlier one. The "Cursor" list goes back to the caller in the
// result, as do the reasons for skipped entries.
std::optional<ui::Twips> TwipsField(const std::vector<std::string>& fields, std::size_t i) {
  if (i >= fields.size()) return std::nullopt;
  std::optional<std::int64_t> v = platform::ParseInt(fields[i]);
  if (!v) {
    std::optional<double> d = platform::ParseDouble(fields[i]);
    // Bounds the number before the cast below, because converting a double that does not fit the
    // integer type is undefined. The narrower 32-bit range is checked afterwards.
    if (!d || *d < -2e9 || *d > 2e9) return std::nullopt;
    v = static_cast<std::int64_t>(platform::RoundHalfEven(*d));
  }
  if (*v < INT32_MIN || *v > INT32_MAX) return std::nullopt;
  return static_cast<ui::Twips>(*v);
}

bool KeyMatches(const std::string& key, std::int32_t layout_number,
                std::string_view layout_option) {
  // A key with "-" is compared as text: "8-2" fits layout 8 with option 2 only, and "8-" fits when
  // no option is selected. A plain "8" is compared as a number and fits layout 8 under whatever
  // option.
  if (key.find('-') != std::string::npos) {
    return key == std::to_string(layout_number) + "-" + std::string(layout_option);
  }
  std::optional<double> number = platform::ParseDouble(key);
  return number && *number == static_cast<double>(layout_number);
}

bool TakesTabOrderPart(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::kComboBox:
    case ui::ControlKind::kButton:
    case ui::ControlKind::kListBox:
    case ui::ControlKind::kTextBox:
    case ui::ControlKind::kOptionButton:
    case ui::ControlKind::kCheckBox:
      return true;
    // Kinds not listed here keep their tab stop when a tab order is applied.
    default:
      return false;
  }
}

// Applies one control entry; the reason when it was skipped.
std::optional<std::string> ApplyControlEntry(ui::Form& form, const std::vector<std::string>& f) {
  ui::Control* control = form.Find(f[2]);
  if (control == nullptr) return "no control " + f[2];
  const std::optional<ui::Twips> left = TwipsField(f, 4), top = TwipsField(f, 5),
                                 width = TwipsField(f, 6), height = TwipsField(f, 7);
  // Positions and caption are both checked before the control is touched, so a refused entry
  // leaves it entirely unchanged. A width or height of 0 must still be written out, since a
  // missing field refuses the entry.
  if (!left || !top || !width || !height) return "positions missing or not numbers";
  const std::string& value = f[3];
  auto* text_box = dynamic_cast<ui::TextBox*>(control);
  if (!value.empty() && text_box == nullptr && !control->HasCaption()) {
    return f[2] + " has no caption";
  }
  if (!value.empty()) {
    if (text_box != nullptr) {
      // A box that already holds text keeps it, but the entry still moves the box.
      if (platform::Trim(text_box->Text()).empty()) text_box->SetText(value);
    } else {
      control->SetCaption(value);
    }
  }
  control->Move(*left, *top, *width > 0 ? *width : control->Width(),
                *height > 0 ? *height : control->Height());
  return std::nullopt;
}

}  // namespace

std::string ScreenControlFilePath(const std::string& app_folder, std::int32_t layout_number) {
  return platform::JoinPath(app_folder, "frm",
                            "f" + std::to_string(layout_number) + "-Display.txt");
}

ScreenControlResult ApplyScreenControlFile(ui::Form& form, const std::string& app_folder,
                                           std::int32_t layout_number,
                                           std::string_view layout_option) {
  ScreenControlResult result;
  const std::string path = ScreenControlFilePath(app_folder, layout_number);
  const std::optional<std::string> bytes =
      platform::FileExists(path) ? platform::ReadFile(path) : std::nullopt;
  if (!bytes) {
    // Every form of the panel reads the file: its absence is one fault, named once.
    if (FirstReportOf("screen control " + path)) {
      form.app().MsgBox(std::string(kScreenControlMissingMessage) + "\r" + path, ui::Buttons::kOk,
                        kProfileErrorTitle);
    }
    return result;
  }
  result.file_found = true;
  const std::vector<std::string> lines = ProgramFileLines(*bytes);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string line = lines[n];
    if (const std::size_t quote = line.find('\''); quote != std::string::npos) {
      line.resize(quote);
    }
    if (platform::Trim(line).empty()) continue;
    std::vector<std::string> fields = platform::Split(line, ",");
    for (std::string& field : fields) field = platform::Trim(field);
    if (fields.size() < 3) continue;
    if (!KeyMatches(fields[0], layout_number, layout_option) || fields[1] != form.Name()) {
      continue;
    }
    const std::string where = "line " + std::to_string(n + 1) + ": ";
    // ApplyControlEntry reads f[3] without a length check, so the value field must exist. A
    // "Cursor" or "TabIndex" line that ends after its name therefore stores an empty list.
    fields.resize(std::max<std::size_t>(fields.size(), 4));
    if (fields[2] == "Cursor") {
      result.enter_key_order = fields[3];
    } else if (fields[2] == "TabIndex") {
      result.tab_order_list = fields[3];
    } else if (std::optional<std::string> why = ApplyControlEntry(form, fields)) {
      result.skipped.push_back(where + *why);
    }
  }
  if (!result.tab_order_list.empty()) {
    for (ui::Control* c : form.Controls()) {
      if (TakesTabOrderPart(c->Kind())) c->SetTabStop(false);
    }
    int d = 0;
    for (const std::string& name : platform::Split(result.tab_order_list, "$")) {
      ui::Control* c = form.Find(platform::Trim(name));
      if (c == nullptr) {
        result.skipped.push_back("tab order: no control " + name);
        continue;
      }
      // The index advances only for controls that are found: "A$B$C" without a control B gives A
      // index 0 and C index 1.
      c->SetTabStop(true);
      c->SetTabIndex(d++);
    }
  }
  return result;
}

}  // namespace zelvart
