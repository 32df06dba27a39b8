// The panel's openers of the two rule editors: the keyword rules editor (設  定) and the colour
// and line-type dialog (線色線種変更 and the figure-category swatches), each handed what it
// needs of the panel.
#include "engine/runtime/engine_app.h"
#include "host/app_folder.h"
#include "host/globals.h"
#include "panel/com_menu_form.h"
#include "panel/installation_profile.h"
#include "panel/panel_request.h"
#include "panel/screen_control.h"
#include "rules/colour_line_type_form.h"
#include "rules/keyword_editor_form.h"
#include "ui/app.h"

namespace zelvart {

void ComMenu_Form::OpenKeywordEditor() {
  KeywordEditorLink link;
  link.boxes = KeywordBoxes();
  link.apply_screen_control = [this](ui::Form& form) {
    zelvart::ApplyScreenControlFile(form, AppFolder(), Globals().LayoutNumber, LayoutOption());
  };
  link.part_name_caption = GetLayoutLabel(Globals().LayoutNumber, "部品名");
  link.closed = [] { PanelRequest().KeywordSetsChanged = "1"; };
  KeyWord_Form::Open(app(), std::move(link));
}

void ComMenu_Form::OpenColourDialog(const std::string& code) {
  PanelRequest().CategoryCode = code;
  ColourDialogLink link;
  link.code = code;
  for (const ColourCategory& category : ColourCategories()) {
    if (code != category.code) continue;
    link.box = category.box;
    link.swatch = category.swatch;
    link.key = category.key;
  }
  link.write_setting = [this](std::string_view key, std::string_view value) {
    WriteSetting(key, value);
  };
  link.start_command = [](std::string_view command) {
    if (engine::EngineApp* engine = Globals().EngineRoot) engine->ExecCommand(command);
  };
  app().Get<ColorLStyleSetForm>().Open(std::move(link));
}

}  // namespace zelvart
