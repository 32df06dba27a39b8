// The drawing export dialog.
#include "output/zumen_save_form.h"

#include "engine/runtime/engine_app.h"
#include "host/document_files.h"
#include "host/globals.h"
#include "host/ini_access.h"
#include "output/output_dialogs.h"
#include "output/pdf_output_form.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/app.h"

namespace zelvart {
namespace {

// The remembered export folder lives under this section and key. OnLoad reads it and
// Command2_Click stores it after a folder has been picked.
constexpr char kSection[] = "InputData";
constexpr char kFolderKey[] = "ZumenSave_Form_DXFHolder";

// A file type of the dialog: its option, name, extension and save-as type code.
struct FileType {
  const char* option;
  const char* name;
  const char* extension;
  int type;
};
// The option names are looked up as controls of the form, so each entry needs an option button of
// that name. Command1_Click takes the first entry whose button is on and falls back to the first
// entry, DXF.
constexpr FileType kFileTypes[] = {
    {"Option1", "DXF", ".DXF", 3},
    {"Option2", "JWW", ".JWW", 8},
    {"Option3", "JWC", ".JWC", 5},
    {"Option6", "DWG", ".DWG", 4},
};
constexpr int kDxfType = 3;

// The folder of a drawing's path; "/" for a drawing at the root.
std::string DrawingFolder(const std::string& path) {
  // An empty folder is turned into "/" only when the path itself starts with "/". For a drawing
  // without a path it stays empty, which the timer takes as nothing to show.
  const std::string folder = platform::FolderOf(path);
  return folder.empty() && !path.empty() && path.front() == '/' ? "/" : folder;
}

}  // namespace

std::string DrawingExportPath(const std::string& folder_text, const std::string& drawing_path,
                              const std::string& extension) {
  // Closing separators are stripped down to the last character, so a root folder survives as "/".
  // With "/work/", "/home/a/plan.v2.dwg" and ".DXF" the result is "/work/plan.v2.DXF".
  std::string folder = platform::Trim(folder_text);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  std::string name = platform::FileName(drawing_path);
  // Only the part from the last dot goes. A dot in first place does not count, so a name like
  // ".dwg" stays whole instead of becoming empty.
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) {
    name.erase(dot);
  }
  if (folder.empty() || name.empty()) return "";
  // The root already is its own separator, so the name is appended directly. A lone "\" is treated
  // as the same root.
  return folder == "/" || folder == "\\" ? "/" + name + extension
                                         : platform::JoinPath(folder, name + extension);
}

ZumenSave_Form::ZumenSave_Form(ui::App& app) : Form(app, "ZumenSave_Form") {
  Move(0, 0, 6000, 4200);
  SetCaption(" 図面出力");
  Option5.Move(240, 120, 5400, 300);
  Option5.SetCaption("PDF に出力します");
  Option4.Move(240, 480, 5400, 300);
  Option4.SetCaption("DXF, JWW, JWC 形式で出力します");
  Label36.Move(480, 900, 1200, 240);
  Label36.SetCaption("ﾌｧｲﾙ種別");
  Frame2.Move(480, 1140, 5160, 480);
  Option1.Move(120, 120, 1080, 300);
  Option1.SetCaption("DXF");
  Option2.Move(1320, 120, 1080, 300);
  Option2.SetCaption("JWW");
  Option3.Move(2520, 120, 1080, 300);
  Option3.SetCaption("JWC");
  Option6.Move(3720, 120, 1080, 300);
  Option6.SetCaption("DWG");
  Label1.Move(480, 1800, 1800, 240);
  Label1.SetCaption("保存先ﾎﾙﾀﾞ名");
  Text1.Move(480, 2040, 4200, 330);
  Command2.Move(4800, 2040, 840, 330);
  Command2.SetCaption("参照");
  Check1.Move(480, 2520, 5160, 300);
  Check1.SetCaption("図面と同じﾎﾙﾀﾞに保存する");
  Command1.Move(2760, 3240, 1320, 450);
  Command1.SetCaption("出 力");
  Command3.Move(4320, 3240, 1320, 450);
  Command3.SetCaption("ｷｬﾝｾﾙ");
  Command3.SetCancel(true);

  Command1.OnClick([this] { Command1_Click(); });
  Command2.OnClick([this] { Command2_Click(); });
  Command3.OnClick([this] { Unload(); });
  for (ui::OptionButton* o : {&Option1, &Option2, &Option3, &Option4, &Option5, &Option6}) {
    o->OnClick([this] { Command1.SetFocus(); });
  }
  Check1.OnClick([this] { Command1.SetFocus(); });
  Timer1.OnTimer([this] { Timer1_Timer(); });
}

void ZumenSave_Form::OnLoad() {
  activated_ = false;
  Option4.SetValue(true);
  // Option1 sits inside Frame2 and Option4 on the form itself, so both are on together: one picks
  // drawing output over PDF, the other the file type.
  Option1.SetValue(true);
  Check1.SetValue(ui::CheckBox::kChecked);
  const std::string remembered = ReadIniValue(kSection, kFolderKey);
  // The length is counted in characters, not bytes. An empty or one-character entry, "/" included,
  // gives way to the general save folder.
  Text1.SetText(platform::ToCodePoints(remembered).size() < 2 ? Globals().SaveFolder : remembered);
}

void ZumenSave_Form::OnActivate() {
  // The timer is started once per load. Later activations change nothing until OnLoad clears the
  // flag.
  if (activated_) return;
  Timer1.SetInterval(200);
  activated_ = true;
}

// While the box is checked, each tick writes the active drawing's folder into Text1, so the text
// follows a change of drawing and replaces what was typed. Once it is cleared, the last folder
// stays as a starting point and browsing is enabled.
void ZumenSave_Form::Timer1_Timer() {
  const bool same_folder = Check1.Value() == ui::CheckBox::kChecked;
  Command2.SetEnabled(!same_folder);
  if (!same_folder) return;
  if (engine::EngineDocument* doc = ActiveDrawing()) {
    const std::string folder = DrawingFolder(doc->FilePath());
    if (!folder.empty()) Text1.SetText(folder);
  }
}

void ZumenSave_Form::Command2_Click() {
  ui::BrowseFolderRequest request;
  request.owner = ui::WindowRef::Of(*this);
  request.initial_folder = platform::Trim(Text1.Text());
  if (std::optional<std::string> folder = app().BrowseFolderDialog(request)) {
    // The result is cut at the first NUL. Without one, find gives npos and substr keeps the whole
    // string.
    Text1.SetText(folder->substr(0, folder->find('\0')));
    WriteIniValueOrReport(kSection, kFolderKey, Text1.Text());
  }
}

void ZumenSave_Form::Command1_Click() {
  // PDF output needs no drawing check here, so this branch comes before the lookup of the active
  // drawing.
  if (!Option4.Value()) {
    OpenPdfOutput();
    Unload();
    return;
  }
  engine::EngineDocument* doc = ActiveDrawing();
  engine::EngineApp* engine = Globals().EngineRoot;
  if (doc == nullptr || engine == nullptr) return;
  const FileType* chosen = &kFileTypes[0];
  for (const FileType& t : kFileTypes) {
    if (const auto* o = FindAs<ui::OptionButton>(t.option); o && o->Value()) {
      chosen = &t;
      break;
    }
  }
  // Only DXF has a writer here: the others are refused before anything is written.
  if (chosen->type != kDxfType) {
    app().MsgBox(
        std::string(kDrawingExportUnsupportedHead) + chosen->name + "\r\r" + kDrawingExportOnlyDxf,
        ui::Buttons::kOk, "警告");
    return;
  }
  // Testing the drawing's name first means that an empty path further down can only come from a
  // blank folder text, so each message fits its cause.
  if (platform::FileName(doc->FilePath()).empty()) {
    app().MsgBox(kDrawingExportNoPathMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  const std::string path = DrawingExportPath(Text1.Text(), doc->FilePath(), chosen->extension);
  if (path.empty()) {
    app().MsgBox(kDrawingExportNoFolderMessage, ui::Buttons::kOk, "ｴﾗｰ報告");
    return;
  }
  // Our DXF holds only what we read and write: replacing the drawing's own file asks first, and
  // the write asks again when the file holds what the reader left out.
  if (platform::SameFile(path, doc->FilePath()) &&
      app().MsgBox(kDrawingExportOverwriteQuestion, ui::Buttons::kYesNo,
                   kDrawingExportOverwriteTitle, ui::kSecondButton) != ui::Answer::kYes) {
    // Any answer but yes ends here with nothing written and the dialog still open, so another
    // folder can be chosen.
    return;
  }
  // A kept file or a failed save (reported by the engine) leaves the dialog open.
  if (WriteDrawing(*engine, *doc, path, DrawingWrite::kCopy) != WriteOutcome::kWritten) return;
  app().MsgBox(kDrawingExportDoneMessage, ui::Buttons::kOk, "確認");
  Unload();
}

void OpenDrawingExportDialog() { ShowOwnedByEngineWindow<ZumenSave_Form>(); }

}  // namespace zelvart
