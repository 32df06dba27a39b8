// The control kinds and their event-on-set rules.
#include "ui/controls.h"

#include <algorithm>

#include "platform/collation.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/desktop.h"
#include "ui/event_loop.h"
#include "ui/form.h"

namespace zelvart::ui {

// ---- simple kinds -----------------------------------------------------------------------------

void Button::SetGraphical(bool v) {
  // Setting the flag it already holds sends no change notification. The other style setters in
  // this file begin with the same test.
  if (v == graphical_) return;
  graphical_ = v;
  Changed(ControlProperty::kStyle);
}

// Reached after KeyPress has left the key non-zero. Enter raises Click directly, without the focus
// step that UserClick performs, and other keys do nothing here.
void Button::KeyAction(int key_ascii) {
  if (key_ascii == 13) RaiseClick();
}

void Frame::SetBorder(bool v) {
  if (v == border_) return;
  border_ = v;
  Changed(ControlProperty::kStyle);
}

// Unlike the style setters, this one does not compare first, so each call notifies, even with the
// same four values. The change is reported as geometry, not style.
void Line::SetPoints(Twips x1, Twips y1, Twips x2, Twips y2) {
  x1_ = x1;
  y1_ = y1;
  x2_ = x2;
  y2_ = y2;
  Changed(ControlProperty::kGeometry);
}

void Line::SetBorderColor(Color c) {
  if (c == border_color_) return;
  border_color_ = c;
  Changed(ControlProperty::kStyle);
}

void Line::SetBorderStyle(int s) {
  if (s == border_style_) return;
  border_style_ = s;
  Changed(ControlProperty::kStyle);
}

void Line::SetLineType(int t) {
  if (t == line_type_) return;
  line_type_ = t;
  Changed(ControlProperty::kStyle);
}

void Line::SetBorderWidth(int w) {
  if (w == border_width_) return;
  border_width_ = w;
  Changed(ControlProperty::kStyle);
}

void Image::SetPicture(std::string path) {
  if (path == picture_) return;
  picture_ = std::move(path);
  Changed(ControlProperty::kStyle);
}

void Shape::SetShapeKind(int s) {
  if (s == shape_) return;
  shape_ = s;
  Changed(ControlProperty::kStyle);
}

void Shape::SetFillColor(Color c) {
  if (c == fill_color_) return;
  fill_color_ = c;
  Changed(ControlProperty::kStyle);
}

// The address is stored and announced before the desktop is asked, so LocationUrl() returns the
// new address even when there is no desktop or OpenUrl fails and the result is false.
bool Browser::Navigate(std::string url) {
  url_ = std::move(url);
  Changed(ControlProperty::kUrl);
  Desktop* desktop = app().desktop();
  return desktop != nullptr && desktop->OpenUrl(url_);
}

// ---- text box ---------------------------------------------------------------------------------

namespace {
int CharCount(std::string_view s) { return static_cast<int>(platform::Len(s)); }
}  // namespace

// Equal text returns before the caret is touched. Otherwise the selection is reset before the
// first notification, so a listener never sees an old caret position beyond the end of a shorter
// text. Change comes last because its handler may set the text again, and nothing after it relies
// on the old state.
void TextBox::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  sel_start_ = 0;
  sel_length_ = 0;
  Changed(ControlProperty::kText);
  Changed(ControlProperty::kSelection);
  RaiseChange();
}

// Only negative arguments are refused; values past the end are cut back and still return true.
// With a text of 5 characters, (3, 10) becomes start 3, length 2, and (9, 1) becomes start 5,
// length 0.
bool TextBox::SetSelection(int start, int length) {
  if (start < 0 || length < 0) return false;
  const int n = CharCount(text_);
  // Start must be limited first: the room left for the length, n - start, would be negative for a
  // start beyond the end.
  start = std::min(start, n);
  length = std::min(length, n - start);
  if (start == sel_start_ && length == sel_length_) return true;
  sel_start_ = start;
  sel_length_ = length;
  Changed(ControlProperty::kSelection);
  return true;
}

void TextBox::SelectAll() { SetSelection(0, CharCount(text_)); }

std::string TextBox::SelText() const {
  // Mid counts characters from 1 while sel_start_ counts from 0, hence the + 1.
  return platform::Mid(text_, static_cast<std::size_t>(sel_start_) + 1,
                       static_cast<std::size_t>(sel_length_));
}

void TextBox::SetSelText(std::string_view text) { Insert(text); }

// The one place where typed, pasted-in-code and deleted text meets the stored text. It works on
// code points, the unit of the selection, so a multi-byte character is never split. With "abcd",
// start 1 and length 2, inserting "X" gives "aXd" with the caret at 2.
void TextBox::Insert(std::string_view text) {
  std::u32string cps = platform::ToCodePoints(text_);
  const std::u32string add = platform::ToCodePoints(text);
  const auto start = static_cast<std::size_t>(std::min<int>(sel_start_, cps.size()));
  const auto length = std::min<std::size_t>(sel_length_, cps.size() - start);
  cps.replace(start, length, add);
  std::string next = platform::FromCodePoints(cps);
  sel_start_ = static_cast<int>(start + add.size());
  sel_length_ = 0;
  // Compared before text_ is overwritten. Replacing a selection with identical text still
  // collapses the selection, so kSelection is reported regardless, while kText and Change need a
  // real difference.
  const bool changed = next != text_;
  text_ = std::move(next);
  if (changed) Changed(ControlProperty::kText);
  Changed(ControlProperty::kSelection);
  if (changed) RaiseChange();
}

void TextBox::KeyAction(int key_ascii) {
  if (!Typeable()) return;
  if (key_ascii == 8) {
    // Without a selection, backspace selects the character before the caret and lets Insert remove
    // it: caret 3 becomes start 2, length 1, and ends as caret 2. At position 0 there is nothing
    // to delete.
    if (sel_length_ == 0) {
      if (sel_start_ == 0) return;
      sel_start_ -= 1;
      sel_length_ = 1;
    }
    Insert("");
  } else if (key_ascii == 13) {
    if (multi_line_) Insert("\r\n");
  } else if (key_ascii >= 32 && key_ascii != 127) {
    std::string ch;
    platform::AppendUtf8(ch, static_cast<char32_t>(key_ascii));
    Insert(ch);
  }
}

void TextBox::UserType(std::string_view text) {
  UserAction([this, text] {
    // Tested inside the action, after the focus has moved, because a focus handler may have locked
    // the box in the meantime.
    if (Typeable()) Insert(text);
  });
}

void TextBox::UserEdit(std::string text, int sel_start, int sel_length) {
  UserAction([&] {
    if (!Typeable()) return;
    const bool changed = text != text_;
    text_ = std::move(text);
    // Both limits use the new text, and the length depends on the start already clamped: for
    // "abc", selection (2, 5) is stored as (2, 1).
    sel_start_ = std::clamp(sel_start, 0, CharCount(text_));
    sel_length_ = std::clamp(sel_length, 0, CharCount(text_) - sel_start_);
    // A caret move without a text change is stored silently. The selection is not reported back in
    // either case, since it came from the front end.
    if (!changed) return;
    Changed(ControlProperty::kText);
    RaiseChange();
  });
}

// ---- check box and option button --------------------------------------------------------------

bool CheckBox::SetValue(int value) {
  if (value < kUnchecked || value > kGrayed) return false;
  if (value == value_) return true;
  value_ = value;
  Changed(ControlProperty::kValue);
  // Raised after value_ is stored, so the handler reads the new value, and a nested set to that
  // same value ends at the equality test.
  RaiseClick();
  return true;
}

void CheckBox::SetGraphical(bool v) {
  if (v == graphical_) return;
  graphical_ = v;
  Changed(ControlProperty::kStyle);
}

// The new value differs from the old in each case (0 to 1, 1 to 0, 2 to 0), so SetValue raises the
// Click and none is needed here.
void CheckBox::ClickAction() { SetValue(value_ == kUnchecked ? kChecked : kUnchecked); }

// Setting false only clears this button: no other is selected in its place and no Click is raised,
// so a group can end up with none selected.
void OptionButton::SetValue(bool value) {
  if (value == value_) return;
  if (value) {
    for (Control* c : form().Controls()) {
      auto* other = dynamic_cast<OptionButton*>(c);
      // The field is written directly, as SetValue is not needed to clear a neighbour. Buttons
      // lying directly on the form all have a null container and so form one group.
      if (other != nullptr && other != this && other->Container() == Container() && other->value_) {
        other->value_ = false;
        other->Changed(ControlProperty::kValue);
      }
    }
  }
  value_ = value;
  Changed(ControlProperty::kValue);
  if (value) RaiseClick();
}

void OptionButton::UserArrow(bool backwards) {
  std::vector<OptionButton*> group;
  for (Control* c : form().Controls()) {
    auto* option = dynamic_cast<OptionButton*>(c);
    // This button is admitted without the focus and view tests, so the search for it below always
    // succeeds and `it + 1` is valid.
    if (option != nullptr && option->Container() == Container() &&
        (option == this || (option->CanReceiveFocus() && PlacedInView(*option)))) {
      group.push_back(option);
    }
  }
  // A stable sort keeps buttons with equal tab indices in the order of the form's control list.
  std::stable_sort(group.begin(), group.end(), [](const OptionButton* a, const OptionButton* b) {
    return a->TabIndex() < b->TabIndex();
  });
  if (backwards) std::reverse(group.begin(), group.end());
  auto it = std::find(group.begin(), group.end(), this);
  // The last entry wraps to the first. For A, B, C in tab order, forward from C gives A; backwards
  // the list is C, B, A, so from A it gives C. A group of one yields this button itself, and
  // nothing happens.
  OptionButton* next = it + 1 == group.end() ? group.front() : *(it + 1);
  if (next != this) next->UserClick();
}

void OptionButton::SetGraphical(bool v) {
  if (v == graphical_) return;
  graphical_ = v;
  Changed(ControlProperty::kStyle);
}

// ---- item lists -------------------------------------------------------------------------------

bool ListTextLess(std::string_view a, std::string_view b) {
  return platform::CompareCollated(a, b) < 0;
}

std::string ListControl::List(int index) const {
  if (index < 0 || index >= ListCount()) return "";
  return items_[static_cast<std::size_t>(index)];
}

// Replaces the text in place. No item hook runs, so ListIndex and the selection flags keep their
// positions.
bool ListControl::SetList(int index, std::string text) {
  if (index < 0 || index >= ListCount()) return false;
  items_[static_cast<std::size_t>(index)] = std::move(text);
  Changed(ControlProperty::kItems);
  return true;
}

void ListControl::SetSorted(bool v) {
  sorted_ = v;
  // A list already in order keeps its selection. Otherwise the rebuild below goes through Clear,
  // which drops it, and AddItem, which notifies once per item.
  if (!v || std::is_sorted(items_.begin(), items_.end(), ListTextLess)) return;
  std::vector<std::string> items = std::move(items_);
  std::stable_sort(items.begin(), items.end(), ListTextLess);
  Clear();
  for (auto& item : items) AddItem(std::move(item));
}

// An explicit index is honoured even in a sorted list; only -1 looks up the sorted place. In a
// sorted list holding "a" and "c", adding "b" gets position 1.
int ListControl::AddItem(std::string text, int index) {
  if (index < -1 || index > ListCount()) return -1;
  std::size_t pos = items_.size();
  if (index >= 0) {
    pos = static_cast<std::size_t>(index);
  } else if (sorted_) {
    pos = static_cast<std::size_t>(
        std::upper_bound(items_.begin(), items_.end(), text, ListTextLess) - items_.begin());
  }
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(pos), std::move(text));
  // The hook runs after the insertion and before the notification, so the selection state matches
  // the longer list by the time kItems is reported.
  ItemInserted(static_cast<int>(pos));
  Changed(ControlProperty::kItems);
  return static_cast<int>(pos);
}

bool ListControl::RemoveItem(int index) {
  if (index < 0 || index >= ListCount()) return false;
  items_.erase(items_.begin() + index);
  ItemRemoved(index);
  Changed(ControlProperty::kItems);
  return true;
}

void ListControl::Clear() {
  items_.clear();
  ItemsCleared();
  Changed(ControlProperty::kItems);
}

void ListControl::SetItems(std::vector<std::string> items) {
  if (sorted_) {  // one collation key per item instead of two per comparison
    std::vector<std::string> sorted;
    sorted.reserve(items.size());
    for (std::size_t i : platform::CollatedOrder(items)) sorted.push_back(std::move(items[i]));
    items = std::move(sorted);
  }
  items_ = std::move(items);
  // Must follow the assignment to items_: the list box sizes its flags from the new item count
  // here.
  ItemsCleared();
  Changed(ControlProperty::kItems);
}

// Compares exact bytes, not the collation used for sorting, so two texts that merely sort as equal
// do not match.
int ListControl::FindItem(std::string_view text) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i] == text) return static_cast<int>(i);
  }
  return -1;
}

// ---- combo box --------------------------------------------------------------------------------

void ComboBox::SetStyle(Style s) {
  if (s == style_) return;
  style_ = s;
  Changed(ControlProperty::kStyle);
}

bool ComboBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  const std::string text = index >= 0 ? items_[static_cast<std::size_t>(index)] : std::string();
  // Both must match for an early exit: in an editable combo the text may have been edited away
  // from the item, and selecting the same index again then restores it without a Click.
  if (index == list_index_ && text == text_) return true;
  const bool index_changed = index != list_index_;
  list_index_ = index;
  if (index_changed) Changed(ControlProperty::kListIndex);
  if (text != text_) {
    text_ = text;
    Changed(ControlProperty::kText);
  }
  // The text taken from the item raises no Change; Click is the only event of a selection.
  if (index_changed && index >= 0) RaiseClick();
  return true;
}

bool ComboBox::SetText(std::string text) {
  if (!Editable()) {
    const int index = FindItem(text);
    if (index < 0) return false;
    return SetListIndex(index);
  }
  if (text == text_) return true;
  text_ = std::move(text);
  if (list_index_ >= 0 && items_[static_cast<std::size_t>(list_index_)] != text_) {
    // Written directly because SetListIndex(-1) would also clear the text just set. With "red"
    // selected, setting "re" leaves ListIndex -1 and Text "re".
    list_index_ = -1;
    Changed(ControlProperty::kListIndex);
  }
  Changed(ControlProperty::kText);
  RaiseChange();
  return true;
}

void ComboBox::UserSelect(int index) {
  UserAction([this, index] {
    if (index < 0 || index >= ListCount()) return;
    // SetListIndex raises Click itself when the index changes, so the explicit RaiseClick is left
    // to the same-item case and the user gets exactly one.
    if (index != list_index_) {
      SetListIndex(index);
      return;
    }
    SetListIndex(index);  // takes the item's text back if the user had edited it
    RaiseClick();
  });
}

void ComboBox::UserType(std::string_view text) {
  UserAction([this, text] {
    if (Typeable()) SetText(std::string(text));
  });
}

void ComboBox::ItemInserted(int index) {
  // Keeps the index on the same item: with 2 selected, an insertion at 1 or 2 makes it 3, one at 3
  // leaves it. An index of -1 is below any insertion point and stays.
  if (list_index_ >= index) {
    ++list_index_;
    Changed(ControlProperty::kListIndex);
  }
}

void ComboBox::ItemRemoved(int index) {
  if (list_index_ == index) {
    list_index_ = -1;
    Changed(ControlProperty::kListIndex);
    // An editable combo keeps the removed item's text as free text. A list-only combo may not show
    // text without a selected item, so it is cleared.
    if (!Editable() && !text_.empty()) {
      text_.clear();
      Changed(ControlProperty::kText);
    }
  } else if (list_index_ > index) {
    --list_index_;
    Changed(ControlProperty::kListIndex);
  }
}

void ComboBox::ItemsCleared() {
  if (list_index_ != -1) {
    list_index_ = -1;
    Changed(ControlProperty::kListIndex);
  }
  if (!text_.empty()) {
    text_.clear();
    Changed(ControlProperty::kText);
  }
}

// ---- list box ---------------------------------------------------------------------------------

void ListBox::SetMultiSelect(MultiSelect m) {
  if (m == multi_select_) return;
  multi_select_ = m;
  selected_.assign(items_.size(), false);
  list_index_ = -1;
  Changed(ControlProperty::kStyle);
}

bool ListBox::SetListIndex(int index) {
  if (index < -1 || index >= ListCount()) return false;
  if (index == list_index_) return true;
  // In single selection the flag travels with ListIndex, old one off and new one on, so at most
  // one flag is set. In multiple selection only the position moves.
  if (!Multi()) {
    if (list_index_ >= 0) selected_[static_cast<std::size_t>(list_index_)] = false;
    if (index >= 0) selected_[static_cast<std::size_t>(index)] = true;
    Changed(ControlProperty::kSelected);
  }
  list_index_ = index;
  Changed(ControlProperty::kListIndex);
  if (index >= 0) RaiseClick();
  return true;
}

bool ListBox::Selected(int index) const {
  if (index < 0 || index >= ListCount()) return false;
  return selected_[static_cast<std::size_t>(index)];
}

bool ListBox::SetSelected(int index, bool selected) {
  if (index < 0 || index >= ListCount()) return false;
  // In single selection, clearing an item that is not the selected one succeeds without any effect
  // or event.
  if (!Multi()) {
    if (selected) return SetListIndex(index);
    if (list_index_ == index) SetListIndex(-1);
    return true;
  }
  if (selected_[static_cast<std::size_t>(index)] == selected) return true;
  selected_[static_cast<std::size_t>(index)] = selected;
  Changed(ControlProperty::kSelected);
  // In multiple selection Click follows clearing a flag as well as setting it, and ListIndex does
  // not move.
  RaiseClick();
  return true;
}

int ListBox::SelCount() const {
  return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void ListBox::UserSelect(int index, bool toggle) {
  UserAction([this, index, toggle] {
    if (index < 0 || index >= ListCount()) return;
    const auto i = static_cast<std::size_t>(index);
    if (!Multi()) {
      if (index != list_index_) {
        SetListIndex(index);
      } else {
        RaiseClick();
      }
      return;
    }
    // With items 0 and 2 selected in an extended list, a plain click on 1 leaves only 1, and a
    // toggle click leaves all three.
    if (multi_select_ == MultiSelect::kSimple || toggle) {
      selected_[i] = !selected_[i];
    } else {
      selected_.assign(items_.size(), false);
      selected_[i] = true;
    }
    // Assigned directly, since SetListIndex would raise a Click of its own besides the one below.
    list_index_ = index;
    Changed(ControlProperty::kSelected);
    Changed(ControlProperty::kListIndex);
    RaiseClick();
  });
}

void ListBox::UserDblClickItem(int index) {
  UserAction([this, index] {
    if (index < 0 || index >= ListCount()) return;
    UserSelect(index);
    // The Click handler has run by now and may have disabled the list, opened a message box or
    // moved the selection; DblClick is then dropped.
    if (AcceptsUserInput() && list_index_ == index) RaiseDblClick();
  });
}

void ListBox::UserSelectRows(int index, std::vector<bool> selected, bool clicked) {
  UserAction([&] {
    if (index < -1 || index >= ListCount()) return;
    if (!Multi()) {
      // A front end showing no current row leaves the existing selection in place, and the
      // comparison below then finds no change.
      if (index < 0) index = list_index_;
      if (index != list_index_) {
        SetListIndex(index);
      } else if (clicked && index >= 0) {
        RaiseClick();
      }
      return;
    }
    // Brings the flags to one per item, missing rows counting as unselected, so the comparison and
    // the stored vector fit items_.
    selected.resize(items_.size(), false);
    const bool changed = index != list_index_ || selected != selected_;
    if (changed) {
      selected_ = std::move(selected);
      list_index_ = index;
      Changed(ControlProperty::kSelected);
      Changed(ControlProperty::kListIndex);
    }
    if (changed || clicked) RaiseClick();
  });
}

void ListBox::ItemInserted(int index) {
  // selected_ holds one flag per item at the same index, so it must grow and shrink with items_. A
  // new item starts unselected.
  selected_.insert(selected_.begin() + index, false);
  if (list_index_ >= index) {
    ++list_index_;
    Changed(ControlProperty::kListIndex);
  }
}

void ListBox::ItemRemoved(int index) {
  selected_.erase(selected_.begin() + index);
  if (list_index_ == index) {
    list_index_ = -1;
    Changed(ControlProperty::kListIndex);
  } else if (list_index_ > index) {
    --list_index_;
    Changed(ControlProperty::kListIndex);
  }
}

void ListBox::ItemsCleared() {
  // Sized from items_ as it is now: empty after Clear, one cleared flag per new item after
  // SetItems.
  selected_.assign(items_.size(), false);
  if (list_index_ != -1) {
    list_index_ = -1;
    Changed(ControlProperty::kListIndex);
  }
}

// ---- timer ------------------------------------------------------------------------------------

Timer::Timer(Form& form, std::string name, int index, Control* container)
    : Control(form, ControlKind::kTimer, std::move(name), index, container) {
  SetTabStop(false);
  // Makes the timer known to the event loop; with interval 0 it is not yet armed.
  app().loop().TimerChanged(*this);
}

// Takes the timer out of the event loop, so the application and its loop must still exist when a
// timer is destroyed.
Timer::~Timer() { app().loop().TimerRemoved(*this); }

bool Timer::SetInterval(int ms) {
  if (ms < 0) return false;
  if (ms == interval_) return true;
  interval_ = ms;
  Changed(ControlProperty::kTimer);
  // Called after interval_ is stored, so Armed() already answers for the new value. An interval of
  // 0 is accepted and makes Armed() false.
  app().loop().TimerChanged(*this);
  return true;
}

bool Timer::Armed() const {
  return interval_ > 0 && Enabled() && form().IsLoaded() && !app().Ended();
}

// Enabled is one of the conditions in Armed(), so the loop has to be told when it changes, just as
// for the interval.
void Timer::EnabledChanged() {
  Changed(ControlProperty::kTimer);
  app().loop().TimerChanged(*this);
}

}  // namespace zelvart::ui
