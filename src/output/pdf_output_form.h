// PDF output: PDFOut_Form starts the engine's own page setup and print commands (the print goes
// to a PDF file where the machine has no printer).
#pragma once

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kNoPdfDataMessage[] = "PDFへの出力ﾃﾞｰﾀがありません!!";

class PDFOut_Form : public ui::Form {
 public:
  explicit PDFOut_Form(ui::App& app);

  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::Label& Label3 = Add<ui::Label>("Label3");
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::Button& Command2 = Add<ui::Button>("Command2");
  ui::Label& Label2 = Add<ui::Label>("Label2");

 private:
  void Command1_Click();
  void Command2_Click();
};

// True when the active drawing holds a print area item.
bool HasPrintArea();
// Shows PDFOut_Form modeless, owned by the engine window, when the drawing holds a print area
// item; otherwise warns.
void OpenPdfOutput();

}  // namespace zelvart
