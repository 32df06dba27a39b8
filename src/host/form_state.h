// The form-state store: control values remembered by form name and control name while the
// program runs, taken from a form (SaveFormState) and put back into it (RestoreFormState).
//
// Kinds, decided on saving by the first of these substrings in the control's name and on
// restoring by the control's type: "Combo" (Value = text, Extra = items joined by ","),
// "Text" (text), "List" (items joined by ","), "Shape" (Value = Tag, Extra = "Top,Left"),
// "Option" ("1" on, "0" off), "Check" ("1" checked, else "0"), "Image" (Tag). A combo box whose
// Tag is "1" is never saved; a combo or list box whose Tag is "9" keeps its own items and is
// restored by selection only. A control whose type does not match the kind its name gives is
// left out. Labels, buttons, frames and timers are never stored.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart {
namespace ui {
class Form;
}  // namespace ui

struct FormStateRecord {
  std::string FormName;
  std::string ControlName;
  std::string Value;
  std::string Extra;
  friend bool operator==(const FormStateRecord&, const FormStateRecord&) = default;
};

// At most this many records; further new keys are not stored (existing ones still update).
inline constexpr int kMaxFormStateRecords = 32767;

// The store, in the order keys were first saved. (FormName, ControlName) is unique.
const std::vector<FormStateRecord>& FormStateRecords();
std::int32_t FormStateCount();
// Empties the store (opening another drawing does this before its saved inputs are read).
void ClearFormStateStore();
// Stores a whole record (the saved-inputs loader): replaces the record of the same key or
// appends it. Returns its index, or -1 when the store is full.
int PutFormStateRecord(const FormStateRecord& record);

// The first index whose form and control names equal the arguments exactly; -1 when none.
int FindFormStateRecord(std::string_view form_name, std::string_view control_name);

// Remembers the value of every stored kind of control of the form (collection order). A record
// that exists is updated; fields its kind does not write keep their content.
void SaveFormState(const ui::Form& form);
// Puts the remembered values back (collection order); 1 when at least one control of the form
// has a record, else 0.
std::int16_t RestoreFormState(ui::Form& form);

}  // namespace zelvart
