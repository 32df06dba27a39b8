// Qt message boxes and file dialogs.
#include "gui/qt_dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.h"

namespace zelvart::gui {
namespace {

// A message box that can refuse Esc and the close button.
class AnswerBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;
  bool must_answer = false;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (must_answer && event->key() == Qt::Key_Escape) {
      event->accept();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (must_answer) {
      event->ignore();
      return;
    }
    QMessageBox::closeEvent(event);
  }
};

// The window a box or dialog opens over: the owner's window as `parent` gives it, else the active
// window; a hidden window never (an unloaded form's window is hidden on its way out, yet a late
// activation from the window manager can still make it the active one).
QWidget* ParentOf(const OwnerWindow& parent, const ui::WindowRef& owner) {
  auto shown = [](QWidget* w) { return w != nullptr && w->isVisible() ? w : nullptr; };
  QWidget* w = shown(parent ? parent(owner) : nullptr);
  return w != nullptr ? w : shown(QApplication::activeWindow());
}

// Runs a dialog made on the heap and keeps it for the caller, who reads it and deletes it; null
// when the window it was opened over took it along while it was open.
template <typename Dialog>
QPointer<Dialog> RunDialog(Dialog* dialog) {
  QPointer<Dialog> kept(dialog);
  dialog->exec();
  return kept;
}

// The window a box or dialog was opened over takes the activation back when it closes. A window
// manager would hand it to the main window instead (a dialog of the forms is a tool window, which
// it does not fall back to), and what the user types next would land there.
class ActivationBack {
 public:
  explicit ActivationBack(QWidget* over) : window_(over != nullptr ? over->window() : nullptr) {}
  ActivationBack(const ActivationBack&) = delete;
  ActivationBack& operator=(const ActivationBack&) = delete;
  ~ActivationBack() {
    if (window_ && window_->isVisible() && window_->isEnabled()) window_->activateWindow();
  }

 private:
  QPointer<QWidget> window_;
};

// Qt's save dialog asking about the file that will be written: the name chosen becomes that
// file's path through `final_name` only after the dialog has it, so Qt's own question (about the
// name as typed) is off and this one asks about the path made, before the dialog closes.
class SaveFileDialog final : public QFileDialog {
 public:
  SaveFileDialog(QWidget* parent, const QString& title, FinalSaveName final_name)
      : QFileDialog(parent, title), final_name_(std::move(final_name)) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  }
  int Filter() const { return std::max<int>(0, nameFilters().indexOf(selectedNameFilter())); }
  const std::string& path() const { return path_; }

  void accept() override {
    const QStringList files = selectedFiles();
    // A folder typed or picked is entered by Qt's own accept.
    if (files.isEmpty() || QFileInfo(files.front()).isDir()) {
      QFileDialog::accept();
      return;
    }
    const std::string path = final_name_(files.front().toStdString(), Filter());
    if (platform::FileExists(path)) {
      ui::BoxRequest question;
      question.title = windowTitle().toStdString();
      question.text = OverwriteQuestion(path);
      question.buttons = ui::Buttons::kYesNo;
      question.default_button = ui::kSecondButton;
      QtMessageBoxes boxes([this](const ui::WindowRef&) { return this; });
      if (boxes.Show(question) != ui::Answer::kYes) return;
    }
    path_ = path;
    QFileDialog::accept();
  }

 private:
  FinalSaveName final_name_;
  std::string path_;
};

// The type the file list gives a file of the program's own: the system's type database knows
// the program's drawings only by their contents (text). Null for any other file.
std::optional<QString> ProgramFileType(const QString& name) {
  if (name.endsWith(u".zrw", Qt::CaseInsensitive)) return QString::fromUtf8("ZRW 図面");
  return std::nullopt;
}

// The file list of a file dialog with the modified date and the size in the program's locale
// ("2024/12/13 9:05", "838 バイト"), a folder's type in Japanese ("フォルダ", as Qt's Japanese
// texts name a folder elsewhere; Qt's file model has no translation of its own for it) and the
// program's own files' types (`ProgramFileType`). The other columns, sorting and everything else
// come from Qt's file model unchanged.
class ProgramLocaleFileDetails final : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    // Qt's file model: name, size, type, date
    constexpr int kSizeColumn = 1, kTypeColumn = 2, kDateColumn = 3;
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || index.column() == 0) {
      return QIdentityProxyModel::data(index, role);
    }
    const QModelIndex file = mapToSource(index);
    if (index.column() == kDateColumn) {
      return QLocale().toString(files->lastModified(file), QLocale::ShortFormat);
    }
    const bool folder = files->isDir(file) && !files->fileInfo(file).isRoot();
    if (index.column() == kTypeColumn && folder) return QString::fromUtf8("フォルダ");
    if (index.column() == kTypeColumn && !files->isDir(file)) {
      const std::optional<QString> own = ProgramFileType(files->fileInfo(file).fileName());
      if (own) return *own;
    }
    if (index.column() == kSizeColumn && !files->isDir(file)) {
      return QLocale().formattedDataSize(files->size(file));
    }
    return QIdentityProxyModel::data(index, role);  // a folder has no size shown
  }
};

// What the widenings of a file dialog have asked of the window manager: the places across and
// the widths the dialog may stand at until the manager has answered them all, and the centre
// they keep.
constexpr char kWidenedPlaces[] = "zelvartWidenedPlaces";
constexpr char kWidenedWidths[] = "zelvartWidenedWidths";
constexpr char kWidenedCentre[] = "zelvartWidenedCentre";

// Sizes each column of a file dialog's detailed list to its header and the texts of its rows (those
// in view and the next, up to the header's precision of a thousand) and widens the dialog until
// the list shows the columns side by side, as far as the screen allows. A dialog centred on its
// parent stays centred. A busy window manager answers the requests to size and place a dialog
// late, one after the other: until it has answered the last one, the dialog can stand at any
// place asked for with any width asked for, the ones it had before among them. Standing so, its
// centre is the one the widenings gave it (a dialog the user moved or widened stands elsewhere,
// and its own centre counts).
void FitFileColumns(QFileDialog& dialog) {
  auto* view = dialog.findChild<QTreeView*>("treeView");
  if (view == nullptr || view->model() == nullptr) return;
  QHeaderView& header = *view->header();
  view->doItemsLayout();  // rows the model has just added count too
  // Each column as wide as its contents, the last one too (a header stretching it would give it
  // the view's whole width).
  const bool stretch = header.stretchLastSection();
  header.setStretchLastSection(false);
  header.resizeSections(QHeaderView::ResizeToContents);
  const int columns = header.length();
  header.setStretchLastSection(stretch);
  // Room for the vertical scroll bar whether it shows yet or not: more rows may still come.
  QScrollBar& bar = *view->verticalScrollBar();
  const int bar_room =
      bar.isVisible() ? 0 : view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &bar);
  const int missing = columns - (view->viewport()->width() - bar_room);
  if (missing <= 0) return;
  const QScreen* screen = dialog.screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : QRect();
  const QRect frame = dialog.frameGeometry();
  const int decoration = frame.width() - dialog.width();
  int width = dialog.width() + missing;
  if (room.isValid()) width = std::min(width, room.width() - decoration);
  if (width <= dialog.width()) return;
  QVariantList places = dialog.property(kWidenedPlaces).toList();
  QVariantList widths = dialog.property(kWidenedWidths).toList();
  // Qt shows what was asked at once and the manager's late answers after it, so the dialog can
  // stand at the last place asked for and then at an earlier one: every one asked for counts
  // until the dialog stands elsewhere. The manager may place the frame a pixel off the place
  // asked for.
  const auto among = [](const QVariantList& asked_for, int value) {
    return std::any_of(asked_for.begin(), asked_for.end(),
                       [value](const QVariant& v) { return std::abs(v.toInt() - value) <= 2; });
  };
  const bool asked = among(places, dialog.x()) && among(widths, dialog.width());
  if (!asked) {
    places = {dialog.x()};
    widths = {dialog.width()};
  }
  const int centre =
      asked ? dialog.property(kWidenedCentre).toInt() : dialog.x() + dialog.width() / 2;
  int x = centre - width / 2;
  if (room.isValid()) {
    x = std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - width - decoration));
  }
  places.append(x);
  widths.append(width);
  dialog.setProperty(kWidenedPlaces, places);
  dialog.setProperty(kWidenedWidths, widths);
  dialog.setProperty(kWidenedCentre, centre);
  // The size, then the place, as two requests: a window manager asked for both at once can report
  // the new size before it has moved the frame, and Qt then keeps the old place as the dialog's.
  dialog.resize(width, dialog.height());
  dialog.move(x, dialog.y());
}

// Sizes the columns of a file dialog's list again whenever the list shows another folder, however
// the user moved there (a typed path, a double click, the address box, back, up): as the dialog
// moves to it, with the rows the folder has then, and once Qt's file model has read it in the
// background. A folder read before (the file name box's completion reads the folders typed into
// it) is not always read again, so the move itself must refit.
void FitFileColumnsInEveryFolder(QFileDialog& dialog, QFileSystemModel& files) {
  // Once the dialog has shown the folder's rows (laid out, sorted, filtered).
  auto fit_soon = [&dialog] {
    QTimer::singleShot(0, &dialog, [&dialog] { FitFileColumns(dialog); });
  };
  QObject::connect(&files, &QFileSystemModel::rootPathChanged, &dialog, fit_soon);
  QObject::connect(&files, &QFileSystemModel::directoryLoaded, &dialog, fit_soon);
}

// Puts the file list above in front of each file dialog's model as the dialog shows, and sizes
// its columns then and in every folder the list shows after (`FitFileColumnsInEveryFolder`).
// Only Qt's own dialog (the program asks for it everywhere) has a list of its own to show it in.
class FileDialogDetails final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) {
      auto* dialog = qobject_cast<QFileDialog*>(watched);
      if (dialog != nullptr && dialog->testOption(QFileDialog::DontUseNativeDialog)) {
        if (dialog->proxyModel() == nullptr) {
          dialog->setProxyModel(new ProgramLocaleFileDetails(dialog));
        }
        auto* files = dialog->findChild<QFileSystemModel*>();
        if (files != nullptr && !dialog->property(kFitting).toBool()) {
          dialog->setProperty(kFitting, true);
          FitFileColumnsInEveryFolder(*dialog, *files);
        }
        FitFileColumns(*dialog);
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr char kFitting[] = "zelvartFitsColumns";
};

}  // namespace

void ShowFileDetailsInProgramLocale(QApplication& app) {
  app.installEventFilter(new FileDialogDetails(&app));
}

int TitleBarWidth(const QString& title) {
  // The room beside the title text: the window's icon and its buttons (close, and on many themes
  // minimise and maximise) with the margins between them.
  constexpr int kDecorationPx = 120;
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);  // window managers' themes set the active title in bold
  return QFontMetrics(font).horizontalAdvance(title) + kDecorationPx;
}

QString BoxText(const std::string& text) {
  // A box is read, not scrolled: a huge value (a 10 MB line of a damaged file) is cut so the
  // box stays on the screen with its buttons. Of too many lines the last stays, below the cut:
  // a question's question.
  constexpr qsizetype kLineChars = 200;
  constexpr qsizetype kLines = 40;
  QString s = QString::fromStdString(text);
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');
  QStringList lines = s.split('\n');
  if (lines.size() > kLines) {
    const QString last = lines.back();
    lines.resize(kLines - 1);
    lines << QString::fromUtf8("…") << last;
  }
  for (QString& line : lines) {
    if (line.size() > kLineChars) line = line.left(kLineChars) + QString::fromUtf8("…");
  }
  return lines.join('\n');
}

QString FilterString(const std::vector<ui::FileFilter>& filters) {
  QStringList parts;
  for (const ui::FileFilter& f : filters) {
    QString patterns = QString::fromStdString(f.patterns);
    patterns.replace(';', ' ');
    parts << QString::fromStdString(f.description) + " (" + patterns + ")";
  }
  return parts.join(";;");
}

ui::Answer QtMessageBoxes::Show(const ui::BoxRequest& request) {
  QWidget* over = ParentOf(parent_, request.owner);
  const ActivationBack back(over);
  auto* made = new AnswerBox(over);
  AnswerBox& box = *made;
  const QString title =
      request.title.empty() ? QString(kProgramTitle) : QString::fromStdString(request.title);
  box.setWindowTitle(title);
  box.setText(BoxText(request.text));
  box.setTextFormat(Qt::PlainText);
  struct Choice {
    QPushButton* button;
    ui::Answer answer;
  };
  std::vector<Choice> choices;
  auto add = [&](const char* label, QMessageBox::ButtonRole role, ui::Answer answer) {
    choices.push_back({box.addButton(QString::fromUtf8(label), role), answer});
  };
  switch (request.buttons) {
    case ui::Buttons::kOk:
      add("OK", QMessageBox::AcceptRole, ui::Answer::kOk);
      box.setEscapeButton(choices[0].button);
      break;
    case ui::Buttons::kOkCancel:
      add("OK", QMessageBox::AcceptRole, ui::Answer::kOk);
      add("ｷｬﾝｾﾙ", QMessageBox::RejectRole, ui::Answer::kCancel);
      box.setEscapeButton(choices[1].button);
      break;
    case ui::Buttons::kYesNo:
      add("はい(&Y)", QMessageBox::YesRole, ui::Answer::kYes);
      add("いいえ(&N)", QMessageBox::NoRole, ui::Answer::kNo);
      box.must_answer = true;
      box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
      break;
  }
  const std::size_t def = request.default_button == 1 && choices.size() > 1 ? 1 : 0;
  box.setDefaultButton(choices[def].button);
  // A box sizes itself by its text and buttons; a short text under a longer title would leave the
  // window manager too little room and it would cut the title to "…". A row as wide as the title
  // bar needs keeps the box at least that wide.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->addItem(new QSpacerItem(TitleBarWidth(title), 0, QSizePolicy::Minimum), grid->rowCount(),
                  0, 1, std::max(1, grid->columnCount()));
  }
  const std::unique_ptr<AnswerBox> done(RunDialog(made).data());
  if (done != nullptr) {
    for (const Choice& c : choices) {
      if (done->clickedButton() == c.button) return c.answer;
    }
  }
  return ui::DefaultAnswer(request);
}

std::string OverwriteQuestion(const std::string& path) {
  return path + "\rは既に存在します。上書きしますか?";
}

std::string AskSaveFile(ui::App* forms, QWidget* parent, const QString& title,
                        const QString& folder, const QStringList& filters, int* filter,
                        const QString& proposed, const FinalSaveName& final_name) {
  const ui::App::HeldDialog held(forms);
  const ActivationBack back(parent);
  auto* dialog = new SaveFileDialog(parent, title, final_name);
  if (!folder.isEmpty()) dialog->setDirectory(folder);
  dialog->setNameFilters(filters);
  if (filter != nullptr && *filter >= 0 && *filter < filters.size()) {
    dialog->selectNameFilter(filters[*filter]);
  }
  if (!proposed.isEmpty()) dialog->selectFile(proposed);
  const std::unique_ptr<SaveFileDialog> done(RunDialog(dialog).data());
  if (done == nullptr || done->result() != QDialog::Accepted) return "";
  if (filter != nullptr) *filter = done->Filter();
  return done->path();
}

std::string QtFileDialogs::OpenFile(const ui::OpenFileRequest& request) {
  QWidget* over = ParentOf(parent_, request.owner);
  if (request.for_saving) {
    // The file gets the request's extension before the user is asked about it. The forms hold
    // the dialog already (ui::App::OpenFileDialog).
    const std::string ext = request.extension;
    return AskSaveFile(nullptr, over, QString::fromStdString(request.title),
                       QString::fromStdString(request.initial_folder),
                       FilterString(request.filters).split(";;"), nullptr, QString(),
                       [ext](const std::string& chosen, int) {
                         return ext.empty() ? chosen : platform::WithExtension(chosen, ext);
                       });
  }
  const ActivationBack back(over);
  auto* dialog = new QFileDialog(over, QString::fromStdString(request.title),
                                 QString::fromStdString(request.initial_folder),
                                 FilterString(request.filters));
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(request.must_exist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  const std::unique_ptr<QFileDialog> done(RunDialog(dialog).data());
  if (done == nullptr || done->result() != QDialog::Accepted || done->selectedFiles().isEmpty()) {
    return "";
  }
  return done->selectedFiles().front().toStdString();
}

std::optional<std::string> QtFileDialogs::BrowseFolder(const ui::BrowseFolderRequest& request) {
  QWidget* over = ParentOf(parent_, request.owner);
  const ActivationBack back(over);
  auto* dialog = new QFileDialog(over, QString::fromStdString(request.title),
                                 QString::fromStdString(request.initial_folder));
  dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  dialog->setFileMode(QFileDialog::Directory);
  const std::unique_ptr<QFileDialog> done(RunDialog(dialog).data());
  if (done == nullptr || done->result() != QDialog::Accepted || done->selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return done->selectedFiles().front().toStdString();
}

}  // namespace zelvart::gui
