// The PDF output dialog.
#include "output/pdf_output_form.h"

#include "engine/runtime/engine_app.h"
#include "engine/runtime/engine_host.h"
#include "host/globals.h"
#include "output/output_dialogs.h"
#include "panel/com_menu_form.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// Ends the running engine command (focus to the engine window), then starts the command of
// `keys`. A failure of the command is reported by the engine itself; a cancel stays silent.
void SendEngineKeys(const char* keys) {
  engine::EngineApp* engine = Globals().EngineRoot;
  if (engine == nullptr) return;
  engine->ExecCommand("@STOP", nullptr, true);
  if (engine::EngineHost* host = Globals().DraxonX) host->SendKeys(keys);
}

}  // namespace

PDFOut_Form::PDFOut_Form(ui::App& app) : Form(app, "PDFOut_Form") {
  Move(0, 0, 6600, 2700);
  SetCaption(" PDF出力設定");
  Command1.Move(240, 240, 1800, 450);
  Command1.SetCaption("ﾍﾟｰｼﾞ設定");
  Label3.Move(2160, 360, 4200, 240);
  Label3.SetCaption("※必要に応じて設定してください");
  Label1.Move(840, 780, 600, 480);
  Label1.SetCaption("↓");
  Label1.SetFont(ui::Font{"ＭＳ Ｐゴシック", 18, true});
  Command2.Move(240, 1380, 1800, 450);
  Command2.SetCaption("PDF出力");
  Label2.Move(2160, 1320, 4200, 720);
  Label2.SetCaption("※ﾎﾞﾀﾝ押下後は、画面左下のｶﾞｲﾀﾞﾝｽに従って操作してください");
  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
}

void PDFOut_Form::Command1_Click() { SendEngineKeys("%FU"); }

void PDFOut_Form::Command2_Click() {
  SendEngineKeys("%FP");
  Unload();
}

bool HasPrintArea() {
  const engine::EngineDocument* doc = ActiveDrawing();
  return doc != nullptr && DrawingHasPrintArea(*doc);
}

void OpenPdfOutput() {
  ui::App* forms = Globals().Forms;
  if (forms == nullptr) return;
  if (!HasPrintArea()) {
    forms->MsgBox(kNoPdfDataMessage, ui::Buttons::kOk, "警告");
    return;
  }
  ShowOwnedByEngineWindow<PDFOut_Form>();
}

}  // namespace zelvart
