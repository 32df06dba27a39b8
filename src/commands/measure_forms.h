// The result windows of the measuring commands: Kyori_Form (distance, its horizontal and
// vertical parts and the direction angle) and Youso_Form (geometry, length, layer and groups of
// an element). Each is filled before it is shown modal and unloaded by its OK button.
#pragma once

#include "ui/control_array.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

class Kyori_Form : public ui::Form {
 public:
  explicit Kyori_Form(ui::App& app);

  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::Label& Label2 = Add<ui::Label>("Label2");
  ui::Label& Label3 = Add<ui::Label>("Label3");
  ui::Label& Label4 = Add<ui::Label>("Label4");
  ui::ControlArray<ui::Label> Label5 = AddArray<ui::Label>("Label5", 4);  // the four values
  ui::Button& Command1 = Add<ui::Button>("Command1");                     // OK
};

class Youso_Form : public ui::Form {
 public:
  explicit Youso_Form(ui::App& app);

  ui::Label& Label1 = Add<ui::Label>("Label1");        // geometry
  ui::Label& Label3 = Add<ui::Label>("Label3");        // length and layer
  ui::Label& Label2 = Add<ui::Label>("Label2");        // group names
  ui::Button& Command1 = Add<ui::Button>("Command1");  // OK
};

}  // namespace zelvart
