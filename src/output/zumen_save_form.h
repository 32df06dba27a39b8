// ZumenSave_Form: writes the whole open drawing as a DXF file into a chosen folder or the
// drawing's own folder, or hands over to PDF output. JWW, JWC and DWG are refused with a warning.
#pragma once

#include <string>

#include "ui/controls.h"
#include "ui/form.h"

namespace zelvart {

inline constexpr char kDrawingExportDoneMessage[] = "出力完了!!";
inline constexpr char kDrawingExportOverwriteQuestion[] = "上書き保存しますか？";
inline constexpr char kDrawingExportOverwriteTitle[] = "上書き保存確認";
inline constexpr char kDrawingExportNoFolderMessage[] = "保存先ﾎﾙﾀﾞが存在しません!!";
inline constexpr char kDrawingExportNoPathMessage[] = "図面のﾌｧｲﾙ名がないため出力できません!!";
// Followed by the type's name; then kDrawingExportOnlyDxf.
inline constexpr char kDrawingExportUnsupportedHead[] = "このﾌﾟﾛｸﾞﾗﾑは次の形式で書き込めません: ";
inline constexpr char kDrawingExportOnlyDxf[] = "DXF形式なら出力できます。";

// The export file's path: the folder text trimmed (one closing "/" or "\" allowed), the base
// name of `drawing_path` (its file name up to the last "."; the whole name without one) and
// `extension`. "" when the folder text or the drawing's name is empty.
std::string DrawingExportPath(const std::string& folder_text, const std::string& drawing_path,
                              const std::string& extension);

class ZumenSave_Form : public ui::Form {
 public:
  explicit ZumenSave_Form(ui::App& app);

  bool Activated() const { return activated_; }

  ui::OptionButton& Option5 = Add<ui::OptionButton>("Option5");
  ui::OptionButton& Option4 = Add<ui::OptionButton>("Option4");
  ui::Label& Label36 = Add<ui::Label>("Label36");
  ui::Frame& Frame2 = Add<ui::Frame>("Frame2");
  ui::OptionButton& Option1 = Add<ui::OptionButton>("Option1", &Frame2);
  ui::OptionButton& Option2 = Add<ui::OptionButton>("Option2", &Frame2);
  ui::OptionButton& Option3 = Add<ui::OptionButton>("Option3", &Frame2);
  ui::OptionButton& Option6 = Add<ui::OptionButton>("Option6", &Frame2);
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::Button& Command2 = Add<ui::Button>("Command2");
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1");
  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::Button& Command3 = Add<ui::Button>("Command3");
  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");

 protected:
  void OnLoad() override;
  void OnActivate() override;

 private:
  void Timer1_Timer();
  void Command1_Click();
  void Command2_Click();

  bool activated_ = false;
};

// Shows the export dialog modeless, owned by the engine window (brings an open one forward).
void OpenDrawingExportDialog();

}  // namespace zelvart
