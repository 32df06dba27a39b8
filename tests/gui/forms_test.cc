// Forms on screen: one widget per control at its twips position, model changes shown without
// feeding back, user actions reaching the model with the classic events, the close box asking
// the form, owned windows, message boxes with exactly the requested buttons and never over a window
// on its way out, file and folder dialogs, and timers under the model's rules on the Qt loop.
#include <gmock/gmock.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "gui/form_binder.h"
#include "gui/qt_dialogs.h"
#include "gui/qt_loop.h"
#include "gui_fixture.h"
#include "platform/temp_dir.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/scripted_file_dialogs.h"

namespace zelvart::gui {
namespace {

using testing::AnswerWhenShown;
using testing::Key;
using testing::RunEventsUntil;
using testing::Screenshot;
using testing::Take;
using testing::Wait;
using testing::WaitFor;
using testing::WaitUntil;

// A small output dialog of the kind the system shows.
class OutputDialog : public ui::Form {
 public:
  explicit OutputDialog(ui::App& app) : Form(app, "OutputDialog") {
    SetCaption(" 図面出力");
    Move(3000, 2000, 6000, 3900);
    Frame2.SetCaption("出力形式");
    Frame2.Move(120, 120, 2700, 1500);
    Option1.SetCaption("DXF");
    Option1.Move(240, 360, 2000, 300);
    Option2.SetCaption("JWW");
    Option2.Move(240, 720, 2000, 300);
    Check1.SetCaption("図面と同じﾌｫﾙﾀﾞ");
    Check1.Move(240, 1080, 2300, 300);
    Label1.SetCaption("保存先ﾌｫﾙﾀﾞ");
    Label1.Move(3000, 180, 2800, 300);
    Text1.Move(3000, 480, 2800, 360);
    Combo1.Move(3000, 960, 2800, 360);
    Combo1.SetStyle(ui::ComboBox::Style::kDropDownList);
    List1.Move(120, 1740, 5700, 1200);
    Command1.SetCaption("出 力");
    Command1.Move(3000, 3060, 1300, 420);
    Command3.SetCaption("ｷｬﾝｾﾙ");
    Command3.Move(4500, 3060, 1300, 420);
    Command1.OnClick([this] {
      ++outputs;
      Text1.SetText("出力しました");
    });
    Command3.OnClick([this] { Unload(); });
    Combo1.OnClick([this] { ++combo_clicks; });
    Text1.OnChange([this] { ++text_changes; });
    Text1.OnKeyPress([](int& key) {
      if (key == '!') key = 0;  // the box refuses "!"
    });
  }
  int outputs = 0;
  int combo_clicks = 0;
  int text_changes = 0;
  int unloads = 0;

  ui::Frame& Frame2 = Add<ui::Frame>("Frame2");
  ui::OptionButton& Option1 = Add<ui::OptionButton>("Option1", &Frame2);
  ui::OptionButton& Option2 = Add<ui::OptionButton>("Option2", &Frame2);
  ui::CheckBox& Check1 = Add<ui::CheckBox>("Check1", &Frame2);
  ui::Label& Label1 = Add<ui::Label>("Label1");
  ui::TextBox& Text1 = Add<ui::TextBox>("Text1");
  ui::ComboBox& Combo1 = Add<ui::ComboBox>("Combo1");
  ui::ListBox& List1 = Add<ui::ListBox>("List1");
  ui::Button& Command1 = Add<ui::Button>("Command1");
  ui::Button& Command3 = Add<ui::Button>("Command3");

 protected:
  void OnLoad() override {
    Combo1.AddItem("A3");
    Combo1.AddItem("A4");
    List1.AddItem("1 [A-1]");
    List1.AddItem("2 [A-2]");
    Check1.SetValue(1);
  }
  void OnUnload() override { ++unloads; }
};

class Ticker : public ui::Form {
 public:
  explicit Ticker(ui::App& app) : Form(app, "Ticker") {
    Timer1.OnTimer([this] { ++ticks; });
  }
  ui::Timer& Timer1 = Add<ui::Timer>("Timer1");
  int ticks = 0;
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::EnsureApp();
    owner_ = std::make_unique<QWidget>();
    owner_->resize(900, 700);
    owner_->show();
    binder_ = std::make_unique<FormBinder>(forms_, owner_.get());
    forms_.SetBinding(binder_.get());
  }
  void TearDown() override {
    forms_.SetBinding(nullptr);
    binder_.reset();
  }

  QtLoop loop_;
  QtMessageBoxes boxes_;
  ui::ScriptedFileDialogs dialogs_{false};
  ui::App forms_{loop_, boxes_, dialogs_};
  std::unique_ptr<QWidget> owner_;
  std::unique_ptr<FormBinder> binder_;
};

TEST_F(FormsTest, DialogOnScreenMirrorsTheModelAndFeedsUserActionsBack) {
  OutputDialog& form = forms_.Get<OutputDialog>();
  form.SetOwner(ui::WindowRef::EngineWindow());
  form.Show();
  QWidget* window = binder_->WindowOf(form);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitFor([&] { return window->isVisible(); }));
  EXPECT_EQ(window->parentWidget(), owner_.get()) << "owned by the engine window";
  EXPECT_EQ(window->windowTitle(), " 図面出力");

  // One widget per control at twips / 15.
  auto* text = qobject_cast<QLineEdit*>(binder_->WidgetOf(form.Text1));
  auto* ok = qobject_cast<QPushButton*>(binder_->WidgetOf(form.Command1));
  auto* combo = qobject_cast<QComboBox*>(binder_->WidgetOf(form.Combo1));
  auto* list = qobject_cast<QListWidget*>(binder_->WidgetOf(form.List1));
  auto* check = qobject_cast<QCheckBox*>(binder_->WidgetOf(form.Check1));
  auto* option2 = qobject_cast<QRadioButton*>(binder_->WidgetOf(form.Option2));
  auto* frame = qobject_cast<QGroupBox*>(binder_->WidgetOf(form.Frame2));
  ASSERT_TRUE(text && ok && combo && list && check && option2 && frame);
  EXPECT_EQ(text->geometry(), QRect(200, 32, 187, 24));
  EXPECT_EQ(option2->parentWidget(), frame);
  EXPECT_EQ(option2->geometry().topLeft(), QPoint(16, 48));
  EXPECT_EQ(frame->title(), "出力形式");
  EXPECT_EQ(combo->count(), 2);
  EXPECT_EQ(list->count(), 2);
  EXPECT_TRUE(check->isChecked()) << "set during Load";
  Screenshot(*window, "form_output_dialog");

  // A click on the button runs its handler; the model's new text shows in the box.
  ok->click();
  EXPECT_EQ(form.outputs, 1);
  EXPECT_EQ(text->text(), "出力しました");
  // Typing goes through KeyPress: the refused key never reaches the text.
  text->setFocus();
  Wait(10);
  Key(text, Qt::Key_X, "x");
  Key(text, Qt::Key_Exclam, "!");
  EXPECT_EQ(form.Text1.Text(), text->text().toStdString());
  EXPECT_EQ(form.Text1.Text().find('!'), std::string::npos);
  EXPECT_NE(form.Text1.Text().find('x'), std::string::npos);
  // The drop-down choice and the option button reach the model with their Click.
  emit combo->activated(1);
  EXPECT_EQ(form.Combo1.ListIndex(), 1);
  EXPECT_EQ(form.combo_clicks, 1);
  option2->click();
  EXPECT_TRUE(form.Option2.Value());
  EXPECT_FALSE(form.Option1.Value());
  // A model change does not come back as a user event.
  const int changes = form.text_changes;
  form.Text1.SetText("D:\\out");
  EXPECT_EQ(text->text(), "D:\\out");
  EXPECT_EQ(form.text_changes, changes + 1);
  form.Command1.SetVisible(false);
  EXPECT_FALSE(ok->isVisible());
  form.Command1.SetVisible(true);
  // Hiding by position: a control parked far off the form is outside the window.
  form.Label1.SetLeft(30000);
  EXPECT_GT(binder_->WidgetOf(form.Label1)->x(), window->width());

  // The close box asks the form, which unloads; its widgets go.
  window->close();
  EXPECT_TRUE(WaitFor([&] { return binder_->WindowOf(form) == nullptr; }));
  EXPECT_TRUE(form.IsUnloaded());
  EXPECT_EQ(form.unloads, 1);
  EXPECT_EQ(binder_->WidgetOf(form.Text1), nullptr);
  forms_.CollectUnloaded();
}

// A drop-down list opens below its box showing every item up to ten rows (a list of keyword
// sets, say), the rest behind a scroll bar.
TEST_F(FormsTest, DropDownListShowsUpToTenRows) {
  OutputDialog& form = forms_.Get<OutputDialog>();
  form.Show();
  auto* combo = qobject_cast<QComboBox*>(binder_->WidgetOf(form.Combo1));
  ASSERT_NE(combo, nullptr);
  ASSERT_TRUE(WaitFor([&] { return combo->isVisible(); })) << "the dialog showing";
  for (const int items : {3, 12}) {
    SCOPED_TRACE(items);
    form.Combo1.Clear();
    for (int i = 0; i < items; ++i) form.Combo1.AddItem("ｷｰﾜｰﾄﾞ" + std::to_string(i + 1));
    form.Combo1.SetListIndex(0);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(WaitFor([&] { return view->isVisible(); })) << "the list opening";
    int whole = 0;
    for (int row = 0; row < items; ++row) {
      whole +=
          view->viewport()->rect().contains(view->visualRect(view->model()->index(row, 0))) ? 1 : 0;
    }
    EXPECT_EQ(whole, std::min(items, 10));
    combo->hidePopup();
    ASSERT_TRUE(WaitFor([&] { return !view->isVisible(); })) << "the list closing";
  }
  form.Unload();
  forms_.CollectUnloaded();
}

TEST_F(FormsTest, ButtonThatUnloadsItsOwnFormIsSafe) {
  OutputDialog& form = forms_.Get<OutputDialog>();
  form.Show();
  auto* cancel = qobject_cast<QPushButton*>(binder_->WidgetOf(form.Command3));
  ASSERT_NE(cancel, nullptr);
  cancel->click();
  Wait(20);
  EXPECT_EQ(forms_.Loaded<OutputDialog>(), nullptr);
  forms_.CollectUnloaded();
  // Loaded afresh on the next use.
  OutputDialog& again = forms_.Get<OutputDialog>();
  again.Show();
  EXPECT_EQ(again.outputs, 0);
  QPointer<QWidget> window = binder_->WindowOf(again);
  EXPECT_NE(window, nullptr);
  again.Unload();
  // The window waits for its deferred deletion, but never outlives the binding its widgets call.
  EXPECT_FALSE(window.isNull());
  forms_.SetBinding(nullptr);
  binder_.reset();
  EXPECT_TRUE(window.isNull());
}

TEST_F(FormsTest, MessageBoxHasExactlyTheRequestedButtonsAndTheProgramTitle) {
  struct Seen {
    QString title;
    QStringList buttons;
    bool open_after_escape = false;
  } seen;
  std::optional<AnswerWhenShown> user;
  user.emplace("the Yes/No box", Take<QMessageBox>([&](QMessageBox* box) {
                 seen.title = box->windowTitle();
                 for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
                 Key(box, Qt::Key_Escape);  // a Yes/No box must be answered
                 seen.open_after_escape = box->isVisible();
                 Screenshot(*box, "form_message_box");
                 for (QAbstractButton* b : box->buttons()) {
                   if (b->text().startsWith("いいえ")) b->click();
                 }
               }));
  const ui::Answer answer = forms_.MsgBox("次頁を印刷します!!\r次へ", ui::Buttons::kYesNo);
  EXPECT_EQ(answer, ui::Answer::kNo);
  EXPECT_EQ(seen.title, "ゼルヴァートプロ");
  EXPECT_EQ(seen.buttons, (QStringList{"はい(&Y)", "いいえ(&N)"}));
  EXPECT_TRUE(seen.open_after_escape);
  EXPECT_EQ(BoxText("a\r\nb\rc"), "a\nb\nc");
  // A 10 MB value, or thousands of lines, never make a box larger than the screen.
  const QString cut = BoxText("ﾌｧｲﾙ\r" + std::string(10 << 20, 'x') + "\r末尾");
  EXPECT_EQ(cut, "ﾌｧｲﾙ\n" + QString(200, 'x') + "…\n末尾");
  std::string many;
  for (int i = 0; i < 5000; ++i) many += "line\r\n";
  EXPECT_EQ(BoxText(many + "上書き保存しますか?").count('\n'), 40);
  EXPECT_TRUE(BoxText(many + "上書き保存しますか?").endsWith("line\n…\n上書き保存しますか?"));

  user.emplace("the OK/Cancel box", Take<QMessageBox>([&](QMessageBox* box) {
                 seen.title = box->windowTitle();
                 seen.buttons.clear();
                 for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
                 Key(box, Qt::Key_Escape);  // OK/Cancel: Esc cancels
               }));
  EXPECT_EQ(forms_.MsgBox("保存しますか？", ui::Buttons::kOkCancel, "確認"), ui::Answer::kCancel);
  EXPECT_EQ(seen.title, "確認");
  EXPECT_EQ(seen.buttons, (QStringList{"OK", "ｷｬﾝｾﾙ"}));
}

// A handler that unloads its form and then shows a box: the form's window is hidden and on its way
// out while it may still be the active window, so the box must not be opened over it (the window
// would take the open box with it when it goes). And a window that goes while a box is open over
// it leaves the box's caller with the box's default answer.
TEST_F(FormsTest, ABoxIsNeverOpenedOverAWindowOnItsWayOut) {
  OutputDialog& form = forms_.Get<OutputDialog>();
  form.Show();
  QPointer<QWidget> window = binder_->WindowOf(form);
  ASSERT_TRUE(window);
  form.Unload();
  // The window manager's answer to the activation that Show asked for can come after the unload
  // has hidden the window: the hidden window is then the active one.
  QApplication::setActiveWindow(window);
  QPointer<QWidget> box_parent;
  std::optional<AnswerWhenShown> user;
  user.emplace("the box 作図完了", Take<QMessageBox>([&](QMessageBox* box) {
                 box_parent = box->parentWidget();
                 box->buttons().front()->click();
               }));
  EXPECT_EQ(forms_.MsgBox("作図完了", ui::Buttons::kOk), ui::Answer::kOk);
  EXPECT_TRUE(user->taken());
  EXPECT_TRUE(window.isNull() || box_parent != window.data());
  forms_.CollectUnloaded();

  // The window under an open box goes: the caller gets the default answer, nothing else breaks.
  QPointer<QWidget> doomed = new QWidget;
  doomed->show();
  doomed->activateWindow();
  ASSERT_TRUE(WaitUntil("the new window to be active", [&] { return doomed->isActiveWindow(); }));
  user.emplace("the box 次頁を印刷します!!",
               Take<QMessageBox>([&](QMessageBox*) { delete doomed.data(); }));
  EXPECT_EQ(forms_.MsgBox("次頁を印刷します!!", ui::Buttons::kYesNo), ui::Answer::kYes);
  EXPECT_TRUE(doomed.isNull());
  delete doomed.data();
}

// The file and folder dialogs return what the user picked there, and nothing on Cancel.
TEST_F(FormsTest, FileAndFolderDialogsReturnThePickedPath) {
  zelvart::testing::TempDir dir;
  const std::string file = dir.Put("plates.dxf", "0\nEOF\n");
  QtFileDialogs dialogs;
  // Answers the next dialog as soon as it is up, as a user would: types `path` into the name box
  // and accepts, or cancels (an empty path).
  std::optional<AnswerWhenShown> user;
  auto answer = [&](const std::string& path) {
    user.emplace("the file dialog", Take<QFileDialog>([path](QFileDialog* dialog) {
                   auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                   if (path.empty() || name == nullptr) {
                     dialog->reject();
                     return;
                   }
                   name->setText(QString::fromStdString(path));
                   static_cast<QDialog*>(dialog)->accept();  // as the dialog's own button does
                 }));
  };
  ui::OpenFileRequest open;
  open.title = "図面を開く";
  open.initial_folder = dir.path();
  open.filters = {{"DXF", "*.dxf"}};
  answer(file);
  EXPECT_EQ(dialogs.OpenFile(open), file);
  answer("");
  EXPECT_EQ(dialogs.OpenFile(open), "");

  const std::string out = dir.File("出力");
  std::filesystem::create_directory(out);
  ui::BrowseFolderRequest folder{ui::WindowRef::None(), "保存先ﾌｫﾙﾀﾞ", dir.path()};
  answer(out);
  EXPECT_EQ(dialogs.BrowseFolder(folder), std::optional<std::string>(out));
  answer("");
  EXPECT_EQ(dialogs.BrowseFolder(folder), std::nullopt);
}

// The program speaks Japanese in Qt's own dialogs too: a file's date and size in the file
// dialog's list read as a Japanese user reads them, under the column names Qt's Japanese texts
// give, whatever the locale of the system the program runs on.
// A `take` for AnswerWhenShown: the file dialog's list handed to `answer`, or a failure and the
// dialog closed when it has none.
std::function<bool(QWidget*)> TakeFileList(std::function<void(QFileDialog*, QTreeView*)> answer) {
  return Take<QFileDialog>([answer = std::move(answer)](QFileDialog* dialog) {
    auto* view = dialog->findChild<QTreeView*>("treeView");
    if (view == nullptr) {
      ADD_FAILURE() << "the file dialog has no file list";
      dialog->reject();
      return;
    }
    answer(dialog, view);
  });
}

TEST_F(FormsTest, AFileDialogShowsDatesAndSizesAsAJapaneseUserReadsThem) {
  zelvart::testing::TempDir dir;
  const std::string file = dir.Put("sample.zrw", std::string(838, 'x'));
  {
    QFile touched(QString::fromStdString(file));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(QDateTime(QDate(2024, 12, 13), QTime(9, 5)),
                                    QFileDevice::FileModificationTime));
  }
  QString header, size, date;
  AnswerWhenShown user("the file dialog", TakeFileList([&](QFileDialog* dialog, QTreeView* view) {
                         QAbstractItemModel* list = view->model();
                         QModelIndex row;
                         EXPECT_TRUE(WaitUntil("the folder's file in the list", [&] {
                           const QModelIndex root = view->rootIndex();
                           for (int r = 0; r < list->rowCount(root); ++r) {
                             if (list->index(r, 0, root).data() == "sample.zrw") {
                               row = list->index(r, 0, root);
                             }
                           }
                           return row.isValid();
                         }));
                         if (row.isValid()) {
                           header = list->headerData(3, Qt::Horizontal).toString();
                           size = row.siblingAtColumn(1).data().toString();
                           date = row.siblingAtColumn(3).data().toString();
                           Screenshot(*dialog, "file_dialog_dates");
                         }
                         dialog->reject();
                       }));
  ui::OpenFileRequest open;
  open.title = "図面を開く";
  open.initial_folder = dir.path();
  open.filters = {{"ZRW", "*.zrw"}};
  QtFileDialogs dialogs;
  EXPECT_EQ(dialogs.OpenFile(open), "");
  EXPECT_EQ(header.toStdString(), "更新日");
  EXPECT_EQ(date.toStdString(), "2024/12/13 9:05");
  EXPECT_EQ(size.toStdString(), "838 バイト");
}

// The texts of a file list's visible rows and header that its columns cut, as "column: text";
// empty when every one shows whole. A cell's text has the style's margin on either side of it,
// beside the icon in the name column; a header's text has the header's margins and the sort
// indicator's room.
std::vector<std::string> CutTexts(QTreeView& view) {
  std::vector<std::string> cut;
  QHeaderView& header = *view.header();
  const QStyle& style = *view.style();
  const int text_margin = style.pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
  const int header_margin = style.pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
  const int indicator =
      header.isSortIndicatorShown()
          ? style.pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, &header) + header_margin
          : 0;
  QAbstractItemModel& list = *view.model();
  const QModelIndex root = view.rootIndex();
  for (int c = 0; c < header.count(); ++c) {
    if (header.isSectionHidden(c)) continue;
    const QString title = list.headerData(c, Qt::Horizontal).toString();
    if (header.sectionSize(c) <
        QFontMetrics(header.font()).horizontalAdvance(title) + 2 * header_margin + indicator) {
      cut.push_back(std::to_string(c) + ": header " + title.toStdString());
    }
    for (int r = 0; r < list.rowCount(root); ++r) {
      const QModelIndex cell = list.index(r, c, root);
      const QString text = cell.data().toString();
      int need = QFontMetrics(view.font()).horizontalAdvance(text) + 2 * text_margin;
      if (c == 0) need += view.iconSize().width() + 2 * text_margin;
      if (view.visualRect(cell).width() < need) {
        cut.push_back(std::to_string(c) + ": " + text.toStdString());
      }
    }
  }
  return cut;
}

// The texts a file dialog shows the user in words of its own (its labels, buttons, tips, menu
// entries and column names) that have a word with no Japanese in it.
std::vector<std::string> NonJapaneseTexts(QFileDialog& dialog, QTreeView& view) {
  QStringList texts;
  for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
  for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    texts << button->text() << button->toolTip();
  }
  for (QAction* action : dialog.findChildren<QAction*>()) texts << action->text();
  for (int c = 0; c < view.header()->count(); ++c) {
    texts << view.model()->headerData(c, Qt::Horizontal).toString();
  }
  std::vector<std::string> english;
  for (const QString& text : texts) {
    for (const QString& word : text.split(' ', Qt::SkipEmptyParts)) {
      if (std::none_of(word.begin(), word.end(), [](QChar ch) { return ch.unicode() > 127; })) {
        english.push_back(text.toStdString());
        break;
      }
    }
  }
  return english;
}

// What a file dialog's list shows: each row's texts by the row's name, the texts its columns cut,
// the dialog's words that are not Japanese, and how the list and the dialog stand.
struct ListSeen {
  std::map<QString, std::vector<QString>> rows;
  std::vector<std::string> cut, english;
  int list_width = 0, view_width = 0;
  bool scrolls = true;  // the list has a horizontal scroll bar
  int off_centre = 0;   // how far the dialog's centre is from its window's, across

  // The text of the row `name` in column `column`; empty when the list has no such cell.
  QString Cell(const QString& name, std::size_t column) const {
    const auto row = rows.find(name);
    return row != rows.end() && column < row->second.size() ? row->second[column] : QString();
  }
};

// Waits until the list shows the folder `folder` with the rows `names` (and their types), every
// column whole and the dialog centred on `owner`, and returns what it shows then (or at the end of
// the wait, which fails).
ListSeen SeeList(QFileDialog& dialog, QTreeView& view, const QWidget& owner, const QString& folder,
                 const std::vector<QString>& names) {
  ListSeen seen;
  QAbstractItemModel& list = *view.model();
  EXPECT_TRUE(WaitUntil("the list to show " + folder.toStdString() + " with its types", [&] {
    seen.rows.clear();
    const QModelIndex root = view.rootIndex();
    if (root.data(QFileSystemModel::FilePathRole).toString() != folder) return false;
    for (int r = 0; r < list.rowCount(root); ++r) {
      const QModelIndex row = list.index(r, 0, root);
      if (row.siblingAtColumn(2).data().toString().isEmpty()) continue;
      for (int col = 0; col < list.columnCount(root); ++col) {
        seen.rows[row.data().toString()].push_back(row.siblingAtColumn(col).data().toString());
      }
    }
    return seen.rows.size() == names.size();
  }));
  EXPECT_TRUE(WaitUntil("every column to show its texts whole", [&] {
    seen.cut = CutTexts(view);
    seen.list_width = view.header()->length();
    seen.view_width = view.viewport()->width();
    seen.scrolls = view.horizontalScrollBar()->isVisible();
    seen.off_centre = dialog.geometry().center().x() - owner.geometry().center().x();
    return seen.cut.empty() && seen.list_width <= seen.view_width && !seen.scrolls &&
           std::abs(seen.off_centre) <= 2;
  }));
  seen.english = NonJapaneseTexts(dialog, view);
  return seen;
}

// Every column of `seen` whole, side by side in the dialog centred on its window, its rows those
// named, each with its four texts, and every word of the dialog Japanese.
void ExpectWhole(const ListSeen& seen, const std::vector<QString>& names) {
  EXPECT_THAT(seen.cut, ::testing::IsEmpty());
  EXPECT_LE(seen.list_width, seen.view_width) << "the list is wider than its view";
  EXPECT_FALSE(seen.scrolls) << "the list scrolls sideways";
  EXPECT_LE(std::abs(seen.off_centre), 2)
      << "widened, the dialog is no longer centred on its window";
  EXPECT_THAT(seen.english, ::testing::IsEmpty());
  for (const QString& name : names) {
    const auto row = seen.rows.find(name);
    ASSERT_NE(row, seen.rows.end()) << name.toStdString();
    EXPECT_EQ(row->second.size(), 4u) << name.toStdString();
  }
}

// Moves a file dialog to the folder `path` as a user does: its path `typed` (from the folder shown)
// as the file name, ending in "/", so that the box lists the folder's files to complete the name
// with (its file model has read the folder then), and Enter once the list is there.
void TypeFolder(QFileDialog& dialog, const QString& typed, const QString& path) {
  auto* edit = dialog.findChild<QLineEdit*>("fileNameEdit");
  auto* files = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(edit, nullptr) << "the file dialog has no file name box";
  ASSERT_NE(files, nullptr) << "the file dialog has no file model";
  // The user types into the box of the active dialog. The dialog selects the file the box names
  // as it is typed; typed into a box without the focus, each name on the way ("出力") would stay
  // selected as well, and Enter would open the first of them.
  ASSERT_TRUE(WaitUntil("the window manager to activate the file dialog",
                        [&] { return dialog.isActiveWindow(); }));
  edit->setFocus();
  ASSERT_TRUE(edit->hasFocus()) << "the file name box did not take the focus";
  bool read = false, settled = false;
  const QMetaObject::Connection reading =
      QObject::connect(files, &QFileSystemModel::directoryLoaded, edit, [&](const QString& folder) {
        if (folder != path || read) return;
        read = true;
        // Posted after whatever the model's signal posted.
        QTimer::singleShot(0, edit, [&] { settled = true; });
      });
  edit->selectAll();
  for (const QChar ch : typed + "/") Key(edit, Qt::Key_unknown, ch);  // QTest types ASCII only
  EXPECT_TRUE(WaitUntil("the file name box's completion to read " + path.toStdString(),
                        [&] { return settled; }));
  QObject::disconnect(reading);
  // Enter in the completion list would only close it. Once the list is closed, Enter in the box
  // moves the dialog there and then.
  QAbstractItemView& completions = *edit->completer()->popup();
  if (completions.isVisible()) QTest::keyClick(&completions, Qt::Key_Escape);
  ASSERT_TRUE(WaitUntil("the completion list to close", [&] { return !completions.isVisible(); }));
  QTest::keyClick(edit, Qt::Key_Return);
  const QString target = QDir(path).canonicalPath();
  EXPECT_TRUE(WaitUntil("Enter to move the dialog to " + path.toStdString(),
                        [&] { return QDir(dialog.directory()).canonicalPath() == target; }));
}

// Double-clicks the row `name` of a file list.
void DoubleClickRow(QTreeView& view, const QString& name) {
  const QModelIndex root = view.rootIndex();
  for (int r = 0; r < view.model()->rowCount(root); ++r) {
    const QModelIndex row = view.model()->index(r, 0, root);
    if (row.data().toString() != name) continue;
    view.scrollTo(row);
    const QPoint at = view.visualRect(row).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return;
  }
  ADD_FAILURE() << "no row " << name.toStdString() << " to double-click";
}

// Clicks the file dialog's tool button `name` ("backButton", "toParentButton").
void ClickTool(QFileDialog& dialog, const char* name) {
  auto* button = dialog.findChild<QToolButton*>(name);
  ASSERT_NE(button, nullptr) << "the file dialog has no " << name;
  button->click();
}

// Every file dialog of the program shows each column whole, widened as far as its list needs:
// the name, the whole date and size, the type; a folder's type and every word of the dialog are
// Japanese, and the program's drawings have a type of their own. The first folder holds a file
// of each kind the program opens and writes, and folders; the list keeps its columns whole in
// the folders the user moves to after it (by a typed path, a double click, back and up): one of
// names longer than any before, one of short names (the columns narrow), and back.
TEST_F(FormsTest, AFileDialogShowsEveryColumnWholeAndInJapanese) {
  zelvart::testing::TempDir dir;
  const QString drawing = "工場棟 柱脚詳細図 第3回改訂 2026年12月.dxf";  // wider than the list
  const QString long_folder = "出力/長い名前";
  const QString long_drawing =
      "第二工場 西棟 大梁継手詳細図 ボルト配置 第4回改訂 客先承認済み 最終.dxf";
  const QString long_plates = "第二工場 西棟 大梁継手 プレート一覧 第4回改訂 客先承認済み 最終.zrw";
  const QString long_inner = "第二工場 西棟 受領図面 差し替え用 客先承認済み 2026年12月 最終版";
  const QString first = QString::fromStdString(dir.path());
  const QString second = first + "/" + long_folder;
  const QString inner = second + "/" + long_inner;
  std::filesystem::create_directories((inner + "/旧").toStdString());
  const QDateTime saved(QDate(2026, 12, 13), QTime(21, 23));
  for (const std::string& file :
       {dir.Put(drawing.toStdString(), std::string(14500, '0')),
        dir.Put("plates.zrw", std::string(838, '\0')), dir.Put("部材リスト.csv", "1,2,3\n"),
        dir.Put((long_folder + "/" + long_drawing).toStdString(), std::string(1234567, '0')),
        dir.Put((long_folder + "/" + long_plates).toStdString(), "[図面]\r\n版=3\r\n"),
        dir.Put((long_folder + "/" + long_inner + "/柱.dxf").toStdString(), "0\nEOF\n")}) {
    QFile touched(QString::fromStdString(file));
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(saved, QFileDevice::FileModificationTime));
  }
  std::filesystem::create_directory(dir.File("出力"));
  std::filesystem::create_directory(dir.File("csv"));
  const std::vector<QString> all = {drawing, "plates.zrw", "部材リスト.csv", "出力", "csv"};

  QtFileDialogs dialogs;
  ui::OpenFileRequest open;
  open.title = "図面読込";
  open.initial_folder = dir.path();
  open.filters = {{"すべてのファイル", "*.*"}};
  ui::OpenFileRequest save = open;
  save.title = "PDFファイル";
  save.for_saving = true;
  save.must_exist = false;
  const ui::BrowseFolderRequest folder{ui::WindowRef::None(), "CSV出力先", dir.path()};
  // A move to another folder and the rows the list shows there.
  struct Move {
    const char* how;
    std::function<void(QFileDialog&, QTreeView&)> move;
    QString folder;
    std::vector<QString> rows;
  };
  const std::vector<QString> second_rows = {long_drawing, long_plates, long_inner};
  const std::vector<QString> inner_rows = {"柱.dxf", "旧"};
  const std::vector<Move> typed_moves = {
      {"typed", [&](QFileDialog& d, QTreeView&) { TypeFolder(d, long_folder, second); }, second,
       second_rows},
      {"double click", [&](QFileDialog&, QTreeView& v) { DoubleClickRow(v, long_inner); }, inner,
       inner_rows},
      {"back", [&](QFileDialog& d, QTreeView&) { ClickTool(d, "backButton"); }, second,
       second_rows},
  };
  // Down by double clicks and up again; `files`: the list shows files, not just folders.
  auto clicked_moves = [&](bool files) {
    auto shown = [&](std::vector<QString> rows) {
      if (!files)
        rows.erase(std::remove_if(rows.begin(), rows.end(),
                                  [](const QString& name) { return name.contains('.'); }),
                   rows.end());
      return rows;
    };
    return std::vector<Move>{
        {"double click",
         [&](QFileDialog&, QTreeView& v) { DoubleClickRow(v, "出力"); },
         first + "/出力",
         {"長い名前"}},
        {"double click", [&](QFileDialog&, QTreeView& v) { DoubleClickRow(v, "長い名前"); }, second,
         shown(second_rows)},
        {"double click", [&](QFileDialog&, QTreeView& v) { DoubleClickRow(v, long_inner); }, inner,
         shown(inner_rows)},
        {"up", [&](QFileDialog& d, QTreeView&) { ClickTool(d, "toParentButton"); }, second,
         shown(second_rows)},
    };
  };
  const std::vector<Move> folder_moves = clicked_moves(false), window_moves = clicked_moves(true);
  struct Case {
    const char* name;
    std::function<void()> show;
    std::vector<QString> rows;  // the names the list shows
    const std::vector<Move>& moves;
  };
  const std::vector<Case> cases = {
      {"open", [&] { dialogs.OpenFile(open); }, all, typed_moves},
      {"save", [&] { dialogs.OpenFile(save); }, all, window_moves},
      {"folder", [&] { dialogs.BrowseFolder(folder); }, {"出力", "csv"}, folder_moves},
      // The engine window's own dialogs are Qt's static ones.
      {"window_save",
       [&] {
         QFileDialog::getSaveFileName(owner_.get(), "名前を付けて保存", first,
                                      "すべてのファイル (*)", nullptr,
                                      QFileDialog::DontUseNativeDialog);
       },
       all, window_moves},
  };
  // The types the system gives the files the program does not name itself.
  const QFileIconProvider system_types;
  // The window manager has framed and placed the window the dialogs centre on.
  ASSERT_TRUE(WaitUntil("the owner window to be active", [&] { return owner_->isActiveWindow(); }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerWhenShown user(
        "the file dialog", TakeFileList([&](QFileDialog* dialog, QTreeView* view) {
          ListSeen seen = SeeList(*dialog, *view, *owner_, first, c.rows);
          Screenshot(*dialog, std::string("file_dialog_columns_") + c.name);
          ExpectWhole(seen, c.rows);
          EXPECT_EQ(seen.Cell("出力", 2).toStdString(), "フォルダ");
          if (c.rows == all) {
            EXPECT_EQ(seen.Cell(drawing, 1).toStdString(), "14.16 KiB");
            const QString dxf = QString::fromStdString(dir.File(drawing.toStdString()));
            EXPECT_EQ(seen.Cell(drawing, 2).toStdString(),
                      system_types.type(QFileInfo(dxf)).toStdString());
            EXPECT_EQ(seen.Cell(drawing, 3).toStdString(), "2026/12/13 21:23");
            EXPECT_EQ(seen.Cell("plates.zrw", 1).toStdString(), "838 バイト");
            EXPECT_EQ(seen.Cell("plates.zrw", 2).toStdString(), "ZRW 図面");
          }
          for (const Move& m : c.moves) {
            SCOPED_TRACE(std::string(m.how) + " to " + m.folder.toStdString());
            m.move(*dialog, *view);
            seen = SeeList(*dialog, *view, *owner_, m.folder, m.rows);
            Screenshot(*dialog, std::string("file_dialog_columns_") + c.name + "_" + m.how);
            ExpectWhole(seen, m.rows);
            if (m.folder != second || c.rows != all) continue;
            EXPECT_EQ(seen.Cell(long_drawing, 1).toStdString(), "1.18 MiB");
            EXPECT_EQ(seen.Cell(long_plates, 2).toStdString(), "ZRW 図面")
                << "a drawing is not just text";
            EXPECT_EQ(seen.Cell(long_inner, 2).toStdString(), "フォルダ");
          }
          dialog->reject();
        }));
    c.show();
  }
}

// A busy window manager answers the dialog's requests late, one after the other, and can report
// a width asked for before at the place asked for since. A dialog widened for one folder and
// standing so (narrower, at the place of the widening) widens for the next folder about the centre
// it was given, and stays centred on its window.
TEST_F(FormsTest, AFileDialogStaysCentredWhileTheWindowManagerReportsAnEarlierWidth) {
  zelvart::testing::TempDir dir;
  const QString first = QString::fromStdString(dir.path());
  const QString wide = "第二工場 西棟 大梁継手詳細図 ボルト配置 第4回改訂 客先承認済み 最終.dxf";
  const QString wider =
      "第二工場 西棟 大梁継手詳細図 ボルト配置 第5回改訂 客先承認済み 差し替え用 最終版.dxf";
  const QString received = first + "/受領図面", replaced = received + "/差し替え";
  std::filesystem::create_directories(replaced.toStdString());
  dir.Put(("受領図面/" + wide).toStdString(), "0\nEOF\n");
  dir.Put(("受領図面/差し替え/" + wider).toStdString(), "0\nEOF\n");

  QtFileDialogs dialogs;
  ui::OpenFileRequest open;
  open.title = "図面読込";
  open.initial_folder = dir.path();
  open.filters = {{"すべてのファイル", "*.*"}};
  ASSERT_TRUE(WaitUntil("the owner window to be active", [&] { return owner_->isActiveWindow(); }));
  AnswerWhenShown user(
      "the file dialog", TakeFileList([&](QFileDialog* dialog, QTreeView* view) {
        ExpectWhole(SeeList(*dialog, *view, *owner_, first, {"受領図面"}), {"受領図面"});
        const int before = dialog->width();
        DoubleClickRow(*view, "受領図面");
        ExpectWhole(SeeList(*dialog, *view, *owner_, received, {wide, "差し替え"}),
                    {wide, "差し替え"});
        ASSERT_GT(dialog->width(), before) << "the first folder's names did not widen the dialog";
        // The width from before the widening, reported at the widened dialog's place.
        dialog->resize(before, dialog->height());
        ASSERT_TRUE(WaitUntil("the dialog to be as narrow as before",
                              [&] { return dialog->width() == before; }));
        DoubleClickRow(*view, "差し替え");
        ExpectWhole(SeeList(*dialog, *view, *owner_, replaced, {wider}), {wider});
        dialog->reject();
      }));
  dialogs.OpenFile(open);
}

TEST_F(FormsTest, TimersTickOnTheQtLoopAndHoldWhileABoxIsOpen) {
  Ticker& ticker = forms_.Get<Ticker>();
  QElapsedTimer ticking;
  ticking.start();
  ticker.Timer1.SetInterval(30);
  ASSERT_TRUE(WaitUntil("two ticks", [&] { return ticker.ticks >= 2; }));
  Wait(100);
  // Ticks coalesce: never more than the time allows.
  EXPECT_LE(ticker.ticks, ticking.elapsed() / 30 + 1);

  int during_box = -1;
  const int before_box = ticker.ticks;
  QElapsedTimer open;
  AnswerWhenShown user("the box 集計完了!!", [&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    if (box == nullptr) return false;
    if (!open.isValid()) open.start();
    if (open.elapsed() < 250) return false;  // kept open for a few of the timer's intervals
    during_box = ticker.ticks - before_box;
    box->buttons().front()->click();
    return true;
  });
  forms_.MsgBox("集計完了!!", ui::Buttons::kOk, "確認");
  EXPECT_EQ(during_box, 0) << "no tick while the box is open";
  const int after_box = ticker.ticks;
  EXPECT_TRUE(WaitFor([&] { return ticker.ticks > after_box; })) << "ticking again afterwards";

  ticker.Timer1.SetInterval(0);
  const int stopped = ticker.ticks;
  Wait(100);
  EXPECT_EQ(ticker.ticks, stopped);

  // A posted event runs after the current one, inside the model's dispatch.
  bool ran = false;
  loop_.Post([&] { ran = true; });
  EXPECT_FALSE(ran);
  EXPECT_TRUE(WaitFor([&] { return ran; }));
  ticker.Unload();
}

}  // namespace
}  // namespace zelvart::gui
