// The windows of the forms and the message boxes under a window manager: a form whose controls
// stand at fixed places keeps its size (the manager is told it cannot be resized), and a box is
// at least as wide as its title needs, so the manager shows the title whole.
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>
#include <cstdio>
#include <fstream>
#include <string>

#include "app/program_folder.h"
#include "engine/document.h"
#include "engine/io/drawing_files.h"
#include "gui/qt_dialogs.h"
#include "gui_fixture.h"
#include "host/document_files.h"
#include "panel/com_menu_form.h"
#include "platform/temp_dir.h"
#include "real_input.h"
#include "rules/keyword_editor_form.h"
#include "support/command_output.h"

namespace zelvart::gui {
namespace {

using testing::AnswerWhenShown;
using testing::Take;
using testing::WaitUntil;

// The size hints the program gave the window manager for window `w` (xprop's lines).
std::string SizeHints(const QWidget* w) {
  char id[32];
  std::snprintf(id, sizeof id, "0x%llx", static_cast<unsigned long long>(w->winId()));
  return zelvart::testing::RunCommandLine(std::string("xprop -id ") + id + " WM_NORMAL_HINTS")
      .output;
}

class FormWindowsTest : public testing::RealInputTest {
 protected:
  void SetUp() override {
    RealInputTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    if (std::system("command -v xprop >/dev/null 2>&1") != 0) {
      if (!qEnvironmentVariableIsEmpty("ZELVART_REQUIRE_WINDOW_TESTS")) FAIL() << "no xprop";
      GTEST_SKIP() << "no xprop";
    }
    drawing_ = testing::SaveTestDrawing(dir_);
  }

  zelvart::testing::ProgramFolder app_;
  zelvart::testing::TempDir dir_;
  std::string drawing_;
};

// The keyword editor and the panel: the window's least and largest sizes are its size, so neither
// the manager nor a drag at its edge makes it smaller (cutting off OK and the side buttons) or
// larger (uncovering the parked file pane); a size the model sets still applies.
TEST_F(FormWindowsTest, FormsKeepTheirSize) {
  WindowOptions options;
  options.app_folder = app_.path();
  options.drawing = drawing_;
  auto session = testing::StartWindow(options);
  ComMenu_Form* panel = session->forms().Loaded<ComMenu_Form>();
  ASSERT_NE(panel, nullptr);
  ClickOn(session->binder().WidgetOf(panel->Command5));
  KeyWord_Form* editor = nullptr;
  ASSERT_TRUE(WaitUntil("the keyword editor to show", [&] {
    editor = session->forms().Loaded<KeyWord_Form>();
    QWidget* w = editor != nullptr ? session->binder().WindowOf(*editor) : nullptr;
    return w != nullptr && w->isVisible();
  }));
  for (ui::Form* form : std::initializer_list<ui::Form*>{editor, panel}) {
    SCOPED_TRACE(form->Name());
    QWidget* window = session->binder().WindowOf(*form);
    const QSize size = window->size();
    EXPECT_EQ(window->minimumSize(), size);
    EXPECT_EQ(window->maximumSize(), size);
    const std::string wh = std::to_string(size.width()) + " by " + std::to_string(size.height());
    std::string hints;
    EXPECT_TRUE(WaitUntil("the size hints of the window", [&] {
      hints = SizeHints(window);
      return hints.find("program specified minimum size: " + wh) != std::string::npos &&
             hints.find("program specified maximum size: " + wh) != std::string::npos;
    })) << hints;
  }
  // The model's own change of size (the panel's header frame opening reaches below it on
  // layout 10; here the editor made taller) still applies.
  QWidget* window = session->binder().WindowOf(*editor);
  const int height = window->height();
  session->forms().Entry([&] { editor->SetHeight(editor->Height() + 300); });
  EXPECT_TRUE(WaitUntil("the editor's window to follow the model",
                        [&] { return window->height() == height + session->binder().PxY(300); }));
}

// A box with a short text under a longer title ("保存しました!!" under 「保存確認」 and longer
// ones): the box is wider than the title in the title bar's bold font with room for the manager's
// icon and three buttons beside it.
TEST_F(FormWindowsTest, ABoxIsAtLeastAsWideAsItsTitle) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QFontMetrics metrics(font);
  QtMessageBoxes boxes;
  for (const char* title : {"保存確認", "上書き保存確認", "切板発注書の書式の確認とﾃﾝﾌﾟﾚｰﾄ"}) {
    SCOPED_TRACE(title);
    int width = 0;
    AnswerWhenShown answer(std::string("the box ") + title,
                           Take<QMessageBox>(
                               [&](QMessageBox* box) {
                                 width = box->width();
                                 testing::Screenshot(*box, "message_box_title");
                                 box->accept();
                               },
                               [](QMessageBox* box) { return box->isActiveWindow(); }));
    ui::BoxRequest request;
    request.text = "保存しました!!";
    request.title = title;
    boxes.Show(request);
    const QString text = QString::fromUtf8(title);
    EXPECT_GE(width, metrics.horizontalAdvance(text) + 4 * metrics.height())
        << "title " << metrics.horizontalAdvance(text) << " px";
  }
}

// The opening of a drawing that drops fifteen kinds, and the question before a save over its
// file: each box names every kind, one a line, and stands whole on the screen.
TEST_F(FormWindowsTest, BoxesNamingManyDroppedKindsFitTheScreen) {
  const char* kinds[] = {"3DFACE", "3DSOLID", "ACAD_TABLE", "BODY",  "HATCH",
                         "IMAGE",  "LEADER",  "MESH",       "MLINE", "MULTILEADER",
                         "RAY",    "REGION",  "SOLID",      "TRACE", "WIPEOUT"};
  std::string entities = "0\nLINE\n8\n0\n11\n100\n";
  for (const char* kind : kinds) entities += "0\n" + std::string(kind) + "\n8\n0\n";
  zelvart::testing::TempDir dir;
  const std::string path =
      dir.Put("kinds.dxf", "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n");
  const engine::io::OpenDrawingResult opened = engine::io::OpenDrawing(path);
  ASSERT_TRUE(opened.ok()) << opened.error;
  QtMessageBoxes boxes;
  struct Shown {
    const char* name;
    std::string text;
    ui::Buttons buttons;
  };
  const Shown shown[] = {
      {"open_warning_15_kinds", engine::io::OpenWarningsMessage(opened), ui::Buttons::kOk},
      {"save_question_15_kinds", ReadLossQuestion(*opened.document, path), ui::Buttons::kYesNo},
  };
  for (const Shown& box_shown : shown) {
    SCOPED_TRACE(box_shown.name);
    QString text;
    QRect frame, room;
    AnswerWhenShown answer(std::string("the box ") + box_shown.name,
                           Take<QMessageBox>(
                               [&](QMessageBox* box) {
                                 text = box->text();
                                 frame = box->frameGeometry();
                                 room = box->screen()->availableGeometry();
                                 testing::Screenshot(*box, box_shown.name);
                                 box->done(0);
                               },
                               [](QMessageBox* box) { return box->isActiveWindow(); }));
    ui::BoxRequest request;
    request.text = box_shown.text;
    request.title = "警告";
    request.buttons = box_shown.buttons;
    boxes.Show(request);
    ASSERT_TRUE(answer.taken());
    for (const char* kind : kinds) {
      EXPECT_TRUE(text.contains(QString("\n%1 1 件").arg(kind))) << kind << "\n"
                                                                 << text.toStdString();
    }
    EXPECT_TRUE(room.contains(frame)) << "box " << frame.width() << "x" << frame.height()
                                      << " on a screen of " << room.width() << "x" << room.height();
  }
}

}  // namespace
}  // namespace zelvart::gui
