// The result windows of the measuring commands.
#include "commands/measure_forms.h"

namespace zelvart {

Kyori_Form::Kyori_Form(ui::App& app) : Form(app, "Kyori_Form") {
  Move(0, 0, 4200, 2700);
  SetCaption("距離測定");
  // The index ties a caption, its text and its value in Label5 together, and cmdKYORI_Proc fills
  // Label5 in this same order. A row moved here must be moved there too.
  ui::Label* captions[] = {&Label1, &Label2, &Label3, &Label4};
  const char* texts[] = {"水平距離 =", "垂直距離 =", "斜 距 離 =", "方 向 角 ="};
  for (int i = 0; i < 4; ++i) {
    captions[i]->Move(240, 200 + 380 * i, 1300, 300);
    captions[i]->SetCaption(texts[i]);
    Label5[i].Move(1600, 200 + 380 * i, 2200, 300);
    Label5[i].SetCaption("0");
  }
  Command1.Move(2600, 1760, 1200, 400);
  Command1.SetCaption("OK");
  Command1.OnClick([this] { Unload(); });
}

Youso_Form::Youso_Form(ui::App& app) : Form(app, "Youso_Form") {
  Move(0, 0, 7800, 3600);
  SetCaption("要素情報");
  Label1.Move(240, 200, 7200, 300);
  Label3.Move(240, 560, 7200, 300);
  // Higher than the other labels because GroupNameLines puts each piece of the names on a line of
  // its own.
  Label2.Move(240, 920, 7200, 1600);
  Command1.Move(6240, 2640, 1200, 400);
  Command1.SetCaption("OK");
  Command1.OnClick([this] { Unload(); });
}

}  // namespace zelvart
