// The form-state store.
#include "host/form_state.h"

#include <optional>

#include "host/text_utils.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {
namespace {

// Remembers control values in one process-wide vector keyed by form name and control name.
// SaveFormState goes from control to record, choosing by the control's name and confirming by its
// type; RestoreFormState goes from record to control and looks at the type alone. The lookup takes
// the first match, so a key stays unique only because both writers search before they append.
std::vector<FormStateRecord>& Store() {
  static std::vector<FormStateRecord> store;
  return store;
}

enum class StoredKind { kNone, kCombo, kText, kList, kShape, kOption, kCheck, kImage };

StoredKind KindByName(std::string_view name) {
  // The order decides when a name holds two of the parts, and case counts. A check box named
  // "CheckList1" meets "List" before "Check", gets kList, and is then skipped on saving because
  // its type gives kCheck.
  static const std::pair<const char*, StoredKind> kOrder[] = {
      {"Combo", StoredKind::kCombo}, {"Text", StoredKind::kText},     {"List", StoredKind::kList},
      {"Shape", StoredKind::kShape}, {"Option", StoredKind::kOption}, {"Check", StoredKind::kCheck},
      {"Image", StoredKind::kImage}};
  for (const auto& [part, kind] : kOrder) {
    if (name.find(part) != std::string_view::npos) return kind;
  }
  return StoredKind::kNone;
}

StoredKind KindByType(ui::ControlKind kind) {
  switch (kind) {
    case ui::ControlKind::kComboBox:
      return StoredKind::kCombo;
    case ui::ControlKind::kTextBox:
      return StoredKind::kText;
    case ui::ControlKind::kListBox:
      return StoredKind::kList;
    case ui::ControlKind::kShape:
      return StoredKind::kShape;
    case ui::ControlKind::kOptionButton:
      return StoredKind::kOption;
    case ui::ControlKind::kCheckBox:
      return StoredKind::kCheck;
    case ui::ControlKind::kImage:
      return StoredKind::kImage;
    default:
      return StoredKind::kNone;
  }
}

std::string JoinItems(const ui::ListControl& list) { return platform::Join(list.Items(), ","); }

// Writes the fields the control's kind stores into the record.
void Fill(FormStateRecord& r, const ui::Control& c, StoredKind kind) {
  // The downcasts below hold only because SaveFormState has already checked that the control's
  // type gives this same kind.
  switch (kind) {
    case StoredKind::kCombo: {
      const auto& combo = static_cast<const ui::ComboBox&>(c);
      r.Value = combo.Text();
      r.Extra = JoinItems(combo);
      break;
    }
    case StoredKind::kText:
      r.Value = static_cast<const ui::TextBox&>(c).Text();
      break;
    case StoredKind::kList:
      r.Value = JoinItems(static_cast<const ui::ListBox&>(c));
      break;
    case StoredKind::kShape:
      r.Value = c.Tag();
      // Top comes first, and RestoreShape reads the pieces in the same order: Top 300 and Left
      // 1200 give "300,1200".
      r.Extra = std::to_string(c.Top()) + "," + std::to_string(c.Left());
      break;
    case StoredKind::kOption:
      r.Value = static_cast<const ui::OptionButton&>(c).Value() ? "1" : "0";
      break;
    case StoredKind::kCheck:
      // The box's value is a number, not a flag: a value of 2 is stored as "0" and so comes back
      // as 0.
      r.Value = static_cast<const ui::CheckBox&>(c).Value() == 1 ? "1" : "0";
      break;
    case StoredKind::kImage:
      r.Value = c.Tag();
      break;
    case StoredKind::kNone:
      break;
  }
}

// Selects the first item equal to `value`, else item 0; an empty list stays unselected.
void SelectFixedItem(ui::ListControl& list, const std::string& value) {
  if (list.ListCount() == 0) return;
  for (int i = 0; i < list.ListCount(); ++i) {
    if (list.List(i) == value) {
      list.SetListIndex(i);
      return;
    }
  }
  list.SetListIndex(0);
}

void RestoreCombo(ui::ComboBox& combo, const FormStateRecord& r) {
  if (combo.Tag() == "9") {
    SelectFixedItem(combo, r.Value);
    return;
  }
  combo.Clear();
  std::vector<std::string> pieces = SplitToArray(r.Extra, ",");
  // The box is already cleared here, so without pieces it stays empty and the stored text is not
  // put back.
  if (pieces.empty()) return;
  for (const std::string& p : pieces) combo.AddItem(p);
  // Searching from the end makes the last duplicate win: items "A,B,A" with Value "A" select index
  // 2, where SelectFixedItem would select 0.
  for (int i = static_cast<int>(pieces.size()) - 1; i >= 0; --i) {
    if (pieces[static_cast<std::size_t>(i)] == r.Value) {
      combo.SetListIndex(i);
      return;
    }
  }
  // Reached when the stored text is none of the items, as with typed text; only this style gets it
  // back.
  if (combo.GetStyle() == ui::ComboBox::Style::kDropDownCombo) combo.SetText(r.Value);
}

void RestoreList(ui::ListBox& list, const FormStateRecord& r) {
  if (list.Tag() == "9") {
    SelectFixedItem(list, r.Value);
    return;
  }
  list.Clear();
  // Only the items come back; which of them was selected is not part of the record.
  for (const std::string& p : SplitToArray(r.Value, ",")) list.AddItem(p);
}

void RestoreShape(ui::Control& shape, const FormStateRecord& r) {
  shape.SetTag(r.Value);
  std::vector<std::string> pieces = SplitToArray(r.Extra, ",");
  // The tag is set before this test, so it is restored even when the position is unusable.
  if (pieces.size() < 2) return;
  std::optional<std::int64_t> top = platform::ParseInt(platform::Trim(pieces[0]));
  std::optional<std::int64_t> left = platform::ParseInt(platform::Trim(pieces[1]));
  // Parsing to 64 bits lets an oversized number be caught before the narrowing casts. Both values
  // are tested before either is applied, so "300,x" does not move the shape halfway.
  if (!top || !left || *top < INT32_MIN || *top > INT32_MAX || *left < INT32_MIN ||
      *left > INT32_MAX) {
    return;  // not a position: the shape stays where it is
  }
  shape.SetTop(static_cast<ui::Twips>(*top));
  shape.SetLeft(static_cast<ui::Twips>(*left));
}

}  // namespace

// This is the live store, not a snapshot: a later append may move the records, so do not keep
// references to them.
const std::vector<FormStateRecord>& FormStateRecords() { return Store(); }

std::int32_t FormStateCount() { return static_cast<std::int32_t>(Store().size()); }

void ClearFormStateStore() { Store().clear(); }

int FindFormStateRecord(std::string_view form_name, std::string_view control_name) {
  const std::vector<FormStateRecord>& store = Store();
  for (std::size_t i = 0; i < store.size(); ++i) {
    if (store[i].FormName == form_name && store[i].ControlName == control_name) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int PutFormStateRecord(const FormStateRecord& record) {
  int index = FindFormStateRecord(record.FormName, record.ControlName);
  if (index >= 0) {
    Store()[static_cast<std::size_t>(index)] = record;
    return index;
  }
  if (FormStateCount() >= kMaxFormStateRecords) return -1;
  Store().push_back(record);
  return FormStateCount() - 1;
}

void SaveFormState(const ui::Form& form) {
  for (const ui::Control* c : form.Controls()) {
    StoredKind kind = KindByName(c->Name());
    if (kind == StoredKind::kNone || KindByType(c->Kind()) != kind) continue;
    // A record saved earlier under this key stays, and RestoreFormState would still apply it.
    if (kind == StoredKind::kCombo && c->Tag() == "1") continue;
    int index = FindFormStateRecord(form.Name(), c->Name());
    if (index < 0) {
      // Goes on instead of stopping, because later controls may already have records that can
      // still be updated.
      if (FormStateCount() >= kMaxFormStateRecords) continue;
      Store().push_back(FormStateRecord{form.Name(), c->Name(), "", ""});
      index = FormStateCount() - 1;
    }
    // Addressed by index after the append, since push_back may have moved the records.
    Fill(Store()[static_cast<std::size_t>(index)], *c, kind);
  }
}

std::int16_t RestoreFormState(ui::Form& form) {
  std::int16_t result = 0;
  for (ui::Control* c : form.Controls()) {
    int index = FindFormStateRecord(form.Name(), c->Name());
    if (index < 0) continue;
    // Set as soon as a record is found, before the type is known, so it counts even for a type the
    // switch ignores.
    result = 1;
    // A copy: restoring raises the control's events, whose handlers may save the form again.
    const FormStateRecord r = Store()[static_cast<std::size_t>(index)];
    switch (c->Kind()) {
      case ui::ControlKind::kComboBox:
        RestoreCombo(static_cast<ui::ComboBox&>(*c), r);
        break;
      case ui::ControlKind::kTextBox:
        static_cast<ui::TextBox&>(*c).SetText(r.Value);
        break;
      case ui::ControlKind::kListBox:
        RestoreList(static_cast<ui::ListBox&>(*c), r);
        break;
      case ui::ControlKind::kShape:
        RestoreShape(*c, r);
        break;
      case ui::ControlKind::kOptionButton:
        static_cast<ui::OptionButton&>(*c).SetValue(r.Value == "1");
        break;
      case ui::ControlKind::kCheckBox:
        static_cast<ui::CheckBox&>(*c).SetValue(r.Value == "1" ? 1 : 0);
        break;
      case ui::ControlKind::kImage:
        c->SetTag(r.Value);
        break;
      default:
        break;
    }
  }
  return result;
}

}  // namespace zelvart
