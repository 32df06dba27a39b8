// The control kinds: label, text box, button, check box, option button, combo box, list box,
// frame, timer, line, image, shape and browser, with the classic event-on-set rules.
//
// Setting a value in code raises the event a user change raises, synchronously inside the
// setter, and handlers may nest (a Click handler may set its own control again). A set to the
// value the control already holds raises nothing. Check box: Click when Value changes. Option
// button: Click when it becomes selected; selecting clears the other option buttons of the same
// container without events. Combo and list box: Click when ListIndex changes to an index >= 0;
// ListIndex -1 raises nothing. Text box (and editable combo text): Change when Text changes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/control.h"

namespace zelvart::ui {

class Label : public Control {
 public:
  Label(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kLabel, std::move(name), index, container) {}
};

class Button : public Control {
 public:
  Button(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kButton, std::move(name), index, container) {}
  // Graphical style: the back colour shows (a plain button ignores it).
  bool Graphical() const { return graphical_; }
  void SetGraphical(bool v);
  // Design property: the form's cancel button, which Esc presses (Form::UserEscape).
  bool Cancel() const { return cancel_; }
  void SetCancel(bool v) { cancel_ = v; }

 protected:
  // Enter presses the button that has the focus (once its KeyPress left the key).
  void KeyAction(int key_ascii) override;

 private:
  bool graphical_ = false;
  bool cancel_ = false;
};

class Frame : public Control {
 public:
  Frame(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kFrame, std::move(name), index, container) {}
  bool Border() const { return border_; }
  void SetBorder(bool v);

 private:
  bool border_ = true;
};

class TextBox : public Control {
 public:
  TextBox(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kTextBox, std::move(name), index, container) {
    SetBackColor(kSystemWindow);
  }
  const std::string& Text() const { return text_; }
  // Raises Change when the text differs; the caret goes to the start, nothing selected.
  void SetText(std::string text);

  // Selection in characters (code points).
  int SelStart() const { return sel_start_; }
  int SelLength() const { return sel_length_; }
  // Clamped to the text; returns false when a value was out of range.
  bool SetSelection(int start, int length);
  bool SetSelStart(int start) { return SetSelection(start, 0); }
  bool SetSelLength(int length) { return SetSelection(sel_start_, length); }
  void SelectAll();
  std::string SelText() const;
  // Replaces the selection (raises Change when that changes the text); the caret follows it.
  void SetSelText(std::string_view text);

  bool MultiLine() const { return multi_line_; }
  void SetMultiLine(bool v) { multi_line_ = v; }
  bool Locked() const { return locked_; }
  void SetLocked(bool v) { locked_ = v; }
  bool Typeable() const override { return !locked_; }

  // The user types text into the box (focus first, then the selection is replaced).
  void UserType(std::string_view text);
  // The front end's widget now holds `text` after an edit (typing, paste, undo, input method):
  // the box takes it with the caret at `sel_start` (or that selection) and raises Change when it
  // differs.
  void UserEdit(std::string text, int sel_start, int sel_length = 0);

 protected:
  // Printable characters replace the selection, backspace (8) deletes; Enter (13) does nothing
  // in a single-line box.
  void KeyAction(int key_ascii) override;

 private:
  void Insert(std::string_view text);
  std::string text_;
  int sel_start_ = 0;
  int sel_length_ = 0;
  bool multi_line_ = false;
  bool locked_ = false;
};

class CheckBox : public Control {
 public:
  CheckBox(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kCheckBox, std::move(name), index, container) {}
  static constexpr int kUnchecked = 0, kChecked = 1, kGrayed = 2;
  int Value() const { return value_; }
  // 0, 1 or 2 (grey); any other value returns false and changes nothing.
  bool SetValue(int value);
  bool Graphical() const { return graphical_; }
  void SetGraphical(bool v);

 protected:
  // A user click ticks a clear box and clears a ticked or grey one.
  void ClickAction() override;

 private:
  int value_ = kUnchecked;
  bool graphical_ = false;
};

class OptionButton : public Control {
 public:
  OptionButton(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kOptionButton, std::move(name), index, container) {}
  bool Value() const { return value_; }
  void SetValue(bool value);
  bool Graphical() const { return graphical_; }
  void SetGraphical(bool v);
  // An arrow key on the button: the next (or with `backwards` the previous) option button of
  // its group (its container) that the user can take and sees, in tab order and round, takes
  // the focus and is selected, as a click on it selects it.
  void UserArrow(bool backwards);

 protected:
  void ClickAction() override { SetValue(true); }

 private:
  bool value_ = false;
  bool graphical_ = false;
};

// Shared item list of combo and list boxes.
class ListControl : public Control {
 public:
  int ListCount() const { return static_cast<int>(items_.size()); }
  // The item text; "" for an index out of range.
  std::string List(int index) const;
  bool SetList(int index, std::string text);
  const std::vector<std::string>& Items() const { return items_; }
  bool Sorted() const { return sorted_; }
  // Design property: sorts the current items and keeps later additions sorted.
  void SetSorted(bool v);
  // Adds an item at `index` (-1: the end, or its sorted place in a sorted list). Returns the
  // index it got, or -1 (nothing added) when `index` is out of range.
  int AddItem(std::string text, int index = -1);
  bool RemoveItem(int index);
  void Clear();
  // Replaces every item at once, as Clear and one AddItem per item would (a sorted list keeps
  // items that compare equal in the given order), with one sort and one change notification.
  void SetItems(std::vector<std::string> items);
  int ListIndex() const { return list_index_; }
  // -1 or a valid index; anything else returns false and changes nothing.
  virtual bool SetListIndex(int index) = 0;
  // Index of the first item equal to `text` (exact), or -1.
  int FindItem(std::string_view text) const;

 protected:
  ListControl(Form& form, ControlKind kind, std::string name, int index, Control* container)
      : Control(form, kind, std::move(name), index, container) {
    SetBackColor(kSystemWindow);
  }
  virtual void ItemInserted(int index) = 0;
  virtual void ItemRemoved(int index) = 0;
  // After Clear or SetItems: items_ holds the new items.
  virtual void ItemsCleared() = 0;

  std::vector<std::string> items_;
  int list_index_ = -1;
  bool sorted_ = false;
};

// The order of sorted lists: the program's one collation (platform/collation.h); a new item goes
// after the items identical to it.
bool ListTextLess(std::string_view a, std::string_view b);

class ComboBox : public ListControl {
 public:
  enum class Style { kDropDownCombo = 0, kSimpleCombo = 1, kDropDownList = 2 };
  ComboBox(Form& form, std::string name, int index, Control* container)
      : ListControl(form, ControlKind::kComboBox, std::move(name), index, container) {}

  Style GetStyle() const { return style_; }
  void SetStyle(Style s);
  bool Editable() const { return style_ != Style::kDropDownList; }
  bool Typeable() const override { return Editable(); }

  const std::string& Text() const { return text_; }
  // Editable styles: sets the text (Change when it differs); the selection stays only when the
  // text is still the selected item's. List-only style: selects the first equal item (as
  // SetListIndex) or returns false and changes nothing when no item equals it.
  bool SetText(std::string text);

  // ListIndex >= 0 selects the item and takes its text, raising Click when the index changes;
  // -1 clears the selection and the text and raises nothing.
  bool SetListIndex(int index) override;

  // The user picks item `index` from the drop-down; Click is raised even for the same item.
  void UserSelect(int index);
  // The user types into an editable combo box (replaces its text, raises Change).
  void UserType(std::string_view text);

 protected:
  void ItemInserted(int index) override;
  void ItemRemoved(int index) override;
  void ItemsCleared() override;

 private:
  Style style_ = Style::kDropDownCombo;
  std::string text_;
};

class ListBox : public ListControl {
 public:
  enum class MultiSelect { kNone = 0, kSimple = 1, kExtended = 2 };
  ListBox(Form& form, std::string name, int index, Control* container)
      : ListControl(form, ControlKind::kListBox, std::move(name), index, container) {}

  MultiSelect GetMultiSelect() const { return multi_select_; }
  // Design property; clears the selection.
  void SetMultiSelect(MultiSelect m);

  // Single selection: ListIndex is the selected item. Multiple selection: ListIndex is the
  // current position (the item last clicked); setting it moves the position and raises Click
  // but leaves the selection flags alone.
  bool SetListIndex(int index) override;
  bool Selected(int index) const;
  // Single selection: true selects the item (as SetListIndex), false on the selected item
  // clears the selection. Multiple selection: changes the flag and raises Click when it
  // changed. Out of range: false.
  bool SetSelected(int index, bool selected);
  int SelCount() const;

  // The user clicks item `index`. Single selection and extended without `toggle`: that item
  // alone becomes selected; simple, or extended with `toggle` (Ctrl-click): its flag flips.
  // ListIndex becomes `index` and Click is raised.
  void UserSelect(int index, bool toggle = false);
  // The user double-clicks item `index`: the click, then DblClick.
  void UserDblClickItem(int index);
  // The front end's list now shows row `index` as its current row and the rows `selected` as
  // selected, however the user got there (a click, the arrow keys, Home, End, a typed letter, a
  // drag, a Shift+click range). A single-selection list takes `index` as its selection (showing
  // none selected, it keeps the one it has); a list of several rows takes the flags and `index`
  // as its position. Click is raised once when anything changed, and for `clicked` (a click on
  // the row already chosen) as any click raises it.
  void UserSelectRows(int index, std::vector<bool> selected, bool clicked = false);

 protected:
  void ItemInserted(int index) override;
  void ItemRemoved(int index) override;
  void ItemsCleared() override;

 private:
  bool Multi() const { return multi_select_ != MultiSelect::kNone; }
  MultiSelect multi_select_ = MultiSelect::kNone;
  std::vector<bool> selected_;
};

class Timer : public Control {
 public:
  Timer(Form& form, std::string name, int index, Control* container);
  ~Timer() override;
  // Milliseconds between ticks; 0 stops the timer. Negative values are refused.
  int Interval() const { return interval_; }
  bool SetInterval(int ms);
  void OnTimer(Handler h) { timer_ = std::move(h); }
  // Ticking: interval > 0, enabled, form loaded, program not ended.
  bool Armed() const;
  bool Running() const { return running_; }

 protected:
  void EnabledChanged() override;

 private:
  friend class App;
  int interval_ = 0;
  bool running_ = false;
  Handler timer_;
};

class Line : public Control {
 public:
  Line(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kLine, std::move(name), index, container) {}
  Twips X1() const { return x1_; }
  Twips Y1() const { return y1_; }
  Twips X2() const { return x2_; }
  Twips Y2() const { return y2_; }
  void SetPoints(Twips x1, Twips y1, Twips x2, Twips y2);
  Color BorderColor() const { return border_color_; }
  void SetBorderColor(Color c);
  int BorderStyle() const { return border_style_; }  // 1 solid, 2 dash, 3 dot, ...
  void SetBorderStyle(int s);
  // A drawing line type 1..8 (drawn with the drawing view's dash pattern of that type) in place
  // of the border style; 0 (the default) uses the border style.
  int LineType() const { return line_type_; }
  void SetLineType(int t);
  int BorderWidth() const { return border_width_; }
  void SetBorderWidth(int w);

 private:
  Twips x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
  Color border_color_ = 0;
  int border_style_ = 1;
  int border_width_ = 1;
  int line_type_ = 0;
};

class Image : public Control {
 public:
  Image(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kImage, std::move(name), index, container) {}
  const std::string& Picture() const { return picture_; }
  void SetPicture(std::string path);

 private:
  std::string picture_;
};

class Shape : public Control {
 public:
  Shape(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kShape, std::move(name), index, container) {}
  int ShapeKind() const { return shape_; }  // 0 rectangle, 1 square, 2 oval, 3 circle, ...
  void SetShapeKind(int s);
  Color FillColor() const { return fill_color_; }
  void SetFillColor(Color c);

 private:
  int shape_ = 0;
  Color fill_color_ = 0;
};

// A web view. Navigation hands the address to the desktop's browser (App::desktop()).
class Browser : public Control {
 public:
  Browser(Form& form, std::string name, int index, Control* container)
      : Control(form, ControlKind::kBrowser, std::move(name), index, container) {}
  // Returns whether the address could be handed on.
  bool Navigate(std::string url);
  const std::string& LocationUrl() const { return url_; }

 private:
  std::string url_;
};

}  // namespace zelvart::ui
