// Message boxes and file dialogs of the forms model shown as Qt dialogs.
#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/app.h"
#include "ui/file_dialogs.h"
#include "ui/message_boxes.h"

namespace zelvart::gui {

// The title of boxes that name none.
inline constexpr char kProgramTitle[] = "ゼルヴァートプロ";

// The widget of the window a request's owner names (null: none shown, the active window then).
using OwnerWindow = std::function<QWidget*(const ui::WindowRef& owner)>;

// Boxes with exactly the requested buttons; CR LF and lone CRs become line breaks; a Yes/No box
// has no Esc and no close button (the user must answer).
class QtMessageBoxes final : public ui::MessageBoxes {
 public:
  // `parent` gives the window the box belongs to: it is transient for it and centred on it.
  explicit QtMessageBoxes(OwnerWindow parent = {}) : parent_(std::move(parent)) {}
  ui::Answer Show(const ui::BoxRequest& request) override;

 private:
  OwnerWindow parent_;
};

class QtFileDialogs final : public ui::FileDialogs {
 public:
  explicit QtFileDialogs(OwnerWindow parent = {}) : parent_(std::move(parent)) {}
  std::string OpenFile(const ui::OpenFileRequest& request) override;
  std::optional<std::string> BrowseFolder(const ui::BrowseFolderRequest& request) override;

 private:
  OwnerWindow parent_;
};

// The question a save dialog asks before it replaces the file `path` (its title is the dialog's).
std::string OverwriteQuestion(const std::string& path);

// The name a save dialog's choice is written to: the name chosen and the index of the filter
// chosen in, the file's path out (an extension added, say).
using FinalSaveName = std::function<std::string(const std::string& chosen, int filter)>;

// Qt's own save-file dialog over `parent` in `folder` with `filters` (`filter` chosen first, and
// on return the one chosen) proposing `proposed`: the chosen name's file is `final_name`'s, and
// that file, when it exists, is the one the user is asked about (OverwriteQuestion, "いいえ" keeps
// the dialog open), never the name as typed. The file's path, "" on cancel. While it is open the
// dialog is the innermost modal window of `forms` (ui::App::HeldDialog; null: no forms to hold it
// in, or the caller holds it already).
std::string AskSaveFile(ui::App* forms, QWidget* parent, const QString& title,
                        const QString& folder, const QStringList& filters, int* filter,
                        const QString& proposed, const FinalSaveName& final_name);

// The box text as shown: CR LF and lone CR become "\n"; a line longer than 200 characters is
// cut (with "…"), and of more than 40 lines those from the 40th to the last but one give way to
// one "…".
QString BoxText(const std::string& text);
// The least width of a box whose title is `title`: the title in the title bar's (bold) font and
// the room of the window manager's decoration beside it.
int TitleBarWidth(const QString& title);
// The Qt filter string of a filter list ("desc (*.a *.b);;...").
QString FilterString(const std::vector<ui::FileFilter>& filters);

// Makes every Qt file dialog of the program (the forms', the window's own) show the files' dates
// and sizes in the program's locale (QLocale's default), as a Japanese user reads them, and a
// folder's type in Japanese. Qt's file list takes them from the system's locale, which the
// environment sets before the program runs. Each column of the list is as wide as its texts, the
// dialog as wide as the columns (as far as the screen allows).
void ShowFileDetailsInProgramLocale(QApplication& app);

}  // namespace zelvart::gui
