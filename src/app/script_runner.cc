// A scripted run of the whole program.
#include "app/script_runner.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/script_services.h"
#include "engine/headless/engine_script.h"
#include "engine/headless/input_driver.h"
#include "host/app_folder.h"
#include "host/document_files.h"
#include "host/drawing_wrappers.h"
#include "host/form_state.h"
#include "host/globals.h"
#include "host/named_commands.h"
#include "host/output_target.h"
#include "platform/files.h"
#include "platform/numbers.h"
#include "platform/text.h"
#include "ui/app.h"
#include "ui/controls.h"
#include "ui/event_loop.h"
#include "ui/manual_loop.h"

namespace zelvart::app {
namespace {

class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Line {
  int number = 0;
  std::string text;  // trimmed
  std::string verb;
  std::string rest;  // after the verb, trimmed
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string NextWord(std::string& rest) {
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string word = rest.substr(0, end);
  rest = platform::Trim(rest.substr(end));
  return word;
}

// A word, or a text in double quotes (which may hold blanks or be empty).
std::string NextToken(std::string& rest) {
  if (!rest.empty() && rest.front() == '"') {
    std::size_t close = rest.find('"', 1);
    if (close == std::string::npos) throw LineError("a quoted text is not closed");
    std::string token = rest.substr(1, close - 1);
    rest = platform::Trim(rest.substr(close + 1));
    return token;
  }
  return NextWord(rest);
}

std::vector<Line> SplitLines(std::string_view script) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < script.size()) {
    std::size_t nl = script.find('\n', pos);
    if (nl == std::string_view::npos) nl = script.size();
    std::string raw(script.substr(pos, nl - pos));
    pos = nl + 1;
    ++number;
    if (number == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::string text = platform::Trim(raw);
    if (text.empty() || text.front() == '#') continue;
    Line line;
    line.number = number;
    line.text = text;
    line.rest = text;
    line.verb = NextWord(line.rest);
    lines.push_back(std::move(line));
  }
  return lines;
}

bool IsExpectation(const Line& line, const char* what) {
  if (line.verb != "expect") return false;
  std::string rest = line.rest;
  return NextWord(rest) == what;
}

// Lines the engine's own script reader runs (engine input and engine expectations).
bool IsEngineLine(const Line& line) {
  static const char* kVerbs[] = {"exec",   "point", "pick", "pickat", "button", "field",
                                 "cancel", "move",  "keys", "delete", "answer"};
  for (const char* v : kVerbs) {
    if (line.verb == v) return true;
  }
  if (line.verb == "click") {  // "click BUTTON X Y" (a form click names FORM.CONTROL)
    std::string rest = line.rest;
    return platform::ParseInt(NextWord(rest)).has_value();
  }
  return IsExpectation(line, "prompt") || IsExpectation(line, "running") ||
         IsExpectation(line, "step") || IsExpectation(line, "errors");
}

// Checks only: they do not count as the action that expected boxes and dialogs wait for.
bool IsCheck(const Line& line) {
  return line.verb == "expect" && !IsExpectation(line, "box") && !IsExpectation(line, "dialog");
}

// The manual loop, except that a form shown modal runs the script's next lines until it closes.
class ScriptLoop final : public ui::EventLoop {
 public:
  using ModalRunner = std::function<void(ui::Form& form, const std::function<bool()>& done)>;

  ui::ManualLoop& manual() { return manual_; }
  void SetModalRunner(ModalRunner runner) { modal_ = std::move(runner); }

  std::int64_t NowMs() const override { return manual_.NowMs(); }
  void Post(std::function<void()> event) override { manual_.Post(std::move(event)); }
  void Pump() override { manual_.Pump(); }
  void RunModal(ui::Form& form, const std::function<bool()>& done) override {
    if (modal_) {
      modal_(form, done);
    } else {
      manual_.RunModal(form, done);
    }
  }
  void TimerChanged(ui::Timer& timer) override { manual_.TimerChanged(timer); }
  void TimerRemoved(ui::Timer& timer) override { manual_.TimerRemoved(timer); }

 private:
  ui::ManualLoop manual_;
  ModalRunner modal_;
};

ui::Answer ParseAnswer(const std::string& word) {
  if (word == "yes") return ui::Answer::kYes;
  if (word == "no") return ui::Answer::kNo;
  if (word == "ok") return ui::Answer::kOk;
  if (word == "cancel") return ui::Answer::kCancel;
  throw LineError("answer is yes, no, ok or cancel, not \"" + word + "\"");
}

class Session {
 public:
  Session(const ScriptRunOptions& options, std::ostream& err) : options_(options), err_(err) {}

  int Run(std::string_view script);

 private:
  int Fail(int line, const std::string& message) {
    err_ << options_.script_name << ":" << line << ": " << message << "\n";
    return kExitScriptError;
  }
  void Queue(const Line& line);
  // After an action: the boxes and dialogs it showed matched, and every one expected appeared.
  void CheckExpectations();
  void RunAction(const Line& line);
  void RunFormAction(const Line& line);
  // expect text FORM.CONTROL TEXT: the control's text (text and combo boxes) or caption.
  void CheckText(const Line& line);
  // expect enabled|disabled FORM.CONTROL: whether the control takes clicks as far as enabling goes.
  void CheckEnabled(const Line& line);
  // A control of a loaded form; `for_input`: it must take user input now.
  ui::Control& FindControl(const std::string& path, bool for_input = true);
  // One line of the script after start-up (expectations queued, actions run and checked).
  void RunLine(const Line& line);
  // A form shown modal by an action: the next lines act inside it until it closes. A failing
  // line is kept (the engine would otherwise take it for an error of its command) and closes
  // the form, so the action can return.
  void RunModalLines(ui::Form& form, const std::function<bool()>& done);
  void RunFileMenu(std::string rest);
  // The user closes the engine window (modified drawings are offered for saving); false when
  // the window stays open.
  bool Close();

  const ScriptRunOptions& options_;
  std::ostream& err_;
  ScriptLoop loop_;
  std::vector<Line> lines_;
  std::size_t next_ = 0;
  int modal_failure_line_ = 0;
  std::string modal_failure_;
  ScriptBoxes boxes_;
  ScriptDialogs dialogs_;
  ScriptFrontEnd front_end_;
  std::unique_ptr<ui::App> forms_;
  Draxon_Form* startup_ = nullptr;
  std::unique_ptr<engine::InputDriver> driver_;
  int closed_on_ = 0;
};

void Session::Queue(const Line& line) {
  std::string rest = line.rest;
  std::string what = NextWord(rest);
  if (what == "box") {
    // expect box TITLE TEXT-PART answer yes|no|ok|cancel
    ScriptBoxes::Expectation e;
    e.line = line.number;
    e.title = NextToken(rest);
    std::size_t at = rest.rfind(" answer ");
    if (rest.rfind("answer ", 0) == 0) at = 0;
    if (at == std::string::npos) throw LineError("expect box needs \"answer yes|no|ok|cancel\"");
    std::string answer = rest.substr(at + (at == 0 ? 7 : 8));
    e.answer = ParseAnswer(platform::Trim(answer));
    std::string part = platform::Trim(rest.substr(0, at));
    if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
      part = part.substr(1, part.size() - 2);
    }
    e.text_part = part;
    boxes_.Expect(std::move(e));
  } else if (what == "dialog") {
    // expect dialog open PATH | expect dialog cancel
    std::string kind = NextWord(rest);
    ScriptDialogs::Expectation e;
    e.line = line.number;
    if (kind == "open") {
      if (rest.empty()) throw LineError("expect dialog open needs a path");
      e.answer = rest;
    } else if (kind != "cancel" || !rest.empty()) {
      throw LineError("expect dialog is \"open PATH\" or \"cancel\"");
    }
    dialogs_.Expect(std::move(e));
  }
}

void Session::CheckExpectations() {
  if (!boxes_.Failure().empty()) throw LineError(boxes_.Failure());
  if (!dialogs_.Failure().empty()) throw LineError(dialogs_.Failure());
  if (!front_end_.Failure().empty()) throw LineError(front_end_.Failure());
  if (!boxes_.Pending().empty()) {
    const auto& e = boxes_.Pending().front();
    throw LineError("the box \"" + e.title + "\" / \"" + e.text_part + "\" expected on line " +
                    std::to_string(e.line) + " was not shown");
  }
  if (!dialogs_.Pending().empty()) {
    throw LineError("the dialog expected on line " +
                    std::to_string(dialogs_.Pending().front().line) + " was not shown");
  }
}

ui::Control& Session::FindControl(const std::string& path, bool for_input) {
  std::size_t dot = path.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == path.size()) {
    throw LineError("\"" + path + "\" is not FORM.CONTROL");
  }
  std::string form_name = path.substr(0, dot);
  std::string control = path.substr(dot + 1);
  int index = -1;
  if (!control.empty() && control.back() == ')') {
    std::size_t open = control.find('(');
    std::optional<std::int64_t> i =
        open == std::string::npos
            ? std::nullopt
            : platform::ParseInt(control.substr(open + 1, control.size() - open - 2));
    if (!i) throw LineError("\"" + control + "\" has no valid index");
    index = static_cast<int>(*i);
    control = control.substr(0, open);
  }
  ui::Form* form = forms_->FindForm(form_name);
  if (form == nullptr) throw LineError("the form " + form_name + " is not loaded");
  ui::Control* c = form->Find(control, index);
  if (c == nullptr) throw LineError(form_name + " has no control " + control);
  if (for_input && !c->AcceptsUserInput()) throw LineError(path + " does not take input now");
  return *c;
}

void Session::CheckText(const Line& line) {
  std::string rest = line.rest;
  NextWord(rest);  // "text"
  const std::string path = NextWord(rest);
  const ui::Control& c = FindControl(path, false);
  std::string shown = c.Caption();
  if (const auto* text = dynamic_cast<const ui::TextBox*>(&c)) shown = text->Text();
  if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&c)) shown = combo->Text();
  if (shown != rest) throw LineError(path + " shows \"" + shown + "\", not \"" + rest + "\"");
}

void Session::CheckEnabled(const Line& line) {
  std::string rest = line.rest;
  const bool want = NextWord(rest) == "enabled";
  const std::string path = NextWord(rest);
  if (!rest.empty()) throw LineError("unexpected \"" + rest + "\"");
  if (FindControl(path, false).EffectivelyEnabled() != want) {
    throw LineError(path + " is " + (want ? "disabled" : "enabled"));
  }
}

void Session::RunLine(const Line& line) {
  if (IsExpectation(line, "box") || IsExpectation(line, "dialog")) {
    Queue(line);
    return;
  }
  if (closed_on_ != 0 || forms_->Ended()) {
    throw LineError(
        "the program has already ended" +
        (closed_on_ != 0 ? " (closed on line " + std::to_string(closed_on_) + ")" : std::string()));
  }
  RunAction(line);
  if (!modal_failure_.empty()) return;  // reported by the caller with its own line
  if (!IsCheck(line)) CheckExpectations();
}

void Session::RunModalLines(ui::Form& form, const std::function<bool()>& done) {
  while (!done() && modal_failure_.empty()) {
    if (next_ + 1 >= lines_.size()) {
      modal_failure_line_ = lines_[next_].number;
      modal_failure_ = "the modal form " + form.Name() + " is still open at the end of the script";
      break;
    }
    const Line& line = lines_[++next_];
    try {
      RunLine(line);
    } catch (const ui::ProgramEnded&) {
      throw;
    } catch (const std::exception& e) {
      modal_failure_line_ = line.number;
      modal_failure_ = e.what();
    }
  }
  if (!done()) form.Unload();
}

void Session::RunFormAction(const Line& line) {
  std::string rest = line.rest;
  std::string path = NextWord(rest);
  if (line.verb == "select" || line.verb == "toggle") {
    // The user opens the list before choosing from it: the click on it moves the focus there
    // and activates its form, whose handlers may refill the list, and the events they queue
    // run. Only then is the item looked for, in the list as the user sees it.
    FindControl(path).UserFocus();
    loop_.Pump();
  }
  ui::Control& c = FindControl(path);
  if (line.verb == "click") {
    if (!rest.empty()) throw LineError("unexpected \"" + rest + "\"");
    c.UserClick();
  } else if (line.verb == "set") {
    // As a disabled control is refused above, so is one a user cannot type into: a locked
    // (read-only) text box, a list-only combo box, any other kind.
    if (!c.Typeable()) throw LineError(path + " takes no typed text");
    if (auto* text = dynamic_cast<ui::TextBox*>(&c)) {
      if (!text->UserFocus()) throw LineError(path + " cannot take the focus");
      text->UserEdit(rest, static_cast<int>(platform::Len(rest)));
    } else if (auto* combo = dynamic_cast<ui::ComboBox*>(&c)) {
      combo->UserType(rest);
    }
  } else if (line.verb == "select" || line.verb == "toggle") {
    auto* list = dynamic_cast<ui::ListControl*>(&c);
    if (list == nullptr) throw LineError(path + " has no items");
    int index = -1;
    for (int i = 0; i < list->ListCount(); ++i) {
      if (list->List(i) == rest) {
        index = i;
        break;
      }
    }
    if (index < 0) throw LineError(path + " has no item \"" + rest + "\"");
    if (auto* combo = dynamic_cast<ui::ComboBox*>(&c)) {
      if (line.verb == "toggle") throw LineError(path + " is not a list box");
      combo->UserSelect(index);
    } else {
      static_cast<ui::ListBox&>(c).UserSelect(index, /*toggle=*/line.verb == "toggle");
    }
  } else {  // key
    std::optional<std::int64_t> code = platform::ParseInt(rest);
    if (!code || *code < 0 || *code > 0xFFFF) throw LineError("key needs a character code");
    c.UserKey(static_cast<int>(*code));
  }
}

bool Session::Close() {
  if (closed_on_ != 0 || startup_ == nullptr || startup_->Closed()) return true;
  if (startup_->Engine() == nullptr) {
    if (startup_->Host() != nullptr) startup_->Host()->WindowClosed();
    return true;
  }
  return CloseEngineWindow(*startup_->Engine(), startup_->Host());
}

void Session::RunFileMenu(std::string rest) {
  // file save | file saveas zrw|dxf PATH: the engine window's 上書き保存 / 名前を付けて保存
  engine::EngineApp& engine = *startup_->Engine();
  engine::EngineDocument* doc = engine.ActiveDocument();
  if (doc == nullptr) throw LineError("no drawing is open");
  const std::string item = NextWord(rest);
  if (item == "save" && rest.empty()) {
    if (doc->FilePath().empty()) throw LineError("the drawing has no file: use file saveas");
    SaveDrawing(engine, *doc);
  } else if (item == "saveas") {
    const std::string filter = NextWord(rest);
    if ((filter != "zrw" && filter != "dxf") || rest.empty()) {
      throw LineError("file saveas needs the filter (zrw or dxf) and a name");
    }
    SaveDrawingAs(engine, *doc, rest,
                  filter == "dxf" ? DrawingFileType::kDxf : DrawingFileType::kNative);
  } else {
    throw LineError("file is \"save\" or \"saveas zrw|dxf PATH\"");
  }
}

void Session::RunAction(const Line& line) {
  if (line.verb == "exec") {
    // A command only the program starts is refused as the コマンド: line refuses it.
    std::string rest = line.rest;
    const std::string name = NextWord(rest);
    if (IsProgramOnlyCommand(name)) {
      RunNamedCommand(*startup_->Engine(), name);
      throw LineError(ProgramOnlyCommandRefusal(name));
    }
  }
  if (IsEngineLine(line)) {
    const std::size_t reported = front_end_.errors.size();
    engine::EngineScriptResult r = engine::RunEngineScript(line.text, *driver_, &front_end_);
    // A failed line names the engine's own reason when it gave one (a save that failed ...).
    if (!r.ok && front_end_.errors.size() > reported) {
      throw LineError(r.message + ": " + front_end_.errors.back());
    }
    if (!r.ok) throw LineError(r.message);
    return;
  }
  if (IsExpectation(line, "text")) {
    CheckText(line);
    return;
  }
  if (IsExpectation(line, "enabled") || IsExpectation(line, "disabled")) {
    CheckEnabled(line);
    return;
  }
  std::string rest = line.rest;
  if (line.verb == "open") {
    if (rest.empty()) throw LineError("open needs a path");
    const std::size_t reported = front_end_.errors.size();
    if (OpenDrawingFile(*startup_->Engine(), rest) == OpenOutcome::kUnreadable) {
      // The engine's reason ("図面を開けませんでした: PATH" and why), as the box says it.
      throw LineError(front_end_.errors.size() > reported ? front_end_.errors.back()
                                                          : "the drawing was not opened");
    }
  } else if (line.verb == "save") {
    if (rest.empty()) throw LineError("save needs a path");
    engine::EngineApp& engine = *startup_->Engine();
    engine::EngineDocument* doc = engine.ActiveDocument();
    if (doc == nullptr) throw LineError("no drawing is open");
    WriteDrawing(engine, *doc, rest, DrawingWrite::kCopy);
  } else if (line.verb == "draw") {
    // draw line X1 Y1 X2 Y2: one line through the drawing wrappers, one undo step.
    if (NextWord(rest) != "line") throw LineError("draw knows \"line X1 Y1 X2 Y2\"");
    double v[4];
    for (double& x : v) {
      std::optional<double> d = platform::ParseDouble(NextWord(rest));
      if (!d) throw LineError("draw line needs four numbers");
      x = *d;
    }
    if (!rest.empty()) throw LineError("unexpected \"" + rest + "\"");
    engine::EngineDocument* doc = startup_->Engine()->ActiveDocument();
    if (doc == nullptr) throw LineError("no drawing is open");
    if (DrawLine(v[0], v[1], v[2], v[3], 1, 1) == 0) throw LineError("the line was not drawn");
    doc->CommitEdit();
  } else if (line.verb == "advance") {
    std::optional<std::int64_t> ms = platform::ParseInt(rest);
    if (!ms || *ms < 0) throw LineError("advance needs milliseconds");
    loop_.manual().Advance(*ms);
  } else if (line.verb == "file") {
    RunFileMenu(rest);
  } else if (line.verb == "close") {
    if (!rest.empty()) throw LineError("unexpected \"" + rest + "\"");
    if (Close()) closed_on_ = line.number;
  } else if (line.verb == "click" || line.verb == "set" || line.verb == "select" ||
             line.verb == "toggle" || line.verb == "key") {
    RunFormAction(line);
  } else {
    throw LineError("unknown action \"" + line.verb + "\"");
  }
}

int Session::Run(std::string_view script) {
  lines_ = SplitLines(script);
  const std::vector<Line>& lines = lines_;
  ResetGlobals();
  ClearFormStateStore();
  SetOutputTargetSource({});
  SetAppFolder(options_.app_folder);

  forms_ = std::make_unique<ui::App>(loop_, boxes_, dialogs_);
  loop_.manual().Attach(forms_.get());
  front_end_.SetForms(forms_.get());
  front_end_.write_pdf = options_.write_pdf;
  if (!front_end_.write_pdf) {
    front_end_.write_pdf = [](engine::EngineDocument&, const std::string&,
                              const std::vector<engine::PrintRequest>&, std::string* error) {
      if (error) *error = "PDF output is not part of this build";
      return false;
    };
  }
  startup_ = &forms_->Get<Draxon_Form>();
  startup_->Configure(&front_end_, options_.hooks);

  std::size_t next = 0;
  int startup_line = lines.empty() ? 1 : lines.front().number;
  try {
    // Boxes and dialogs expected before the first action are those of start-up.
    for (; next < lines.size() &&
           (IsExpectation(lines[next], "box") || IsExpectation(lines[next], "dialog"));
         ++next) {
      startup_line = lines[next].number;
      Queue(lines[next]);
    }
  } catch (const LineError& e) {
    return Fail(lines[next].number, e.what());
  }

  // Start-up is the first action: the boxes and dialogs it shows must be the expected ones;
  // expectations it leaves are for the next action.
  Draxon_Form::LoadOutcome outcome = Draxon_Form::LoadOutcome::kRunning;
  std::string startup_error;
  try {
    startup_->Form_Initialize(options_.drawing);
    outcome = startup_->Form_Load(options_.drawing);
  } catch (const ui::ProgramEnded&) {
  } catch (const std::exception& e) {
    startup_error = e.what();
  }
  if (outcome == Draxon_Form::LoadOutcome::kMissingFile) {
    // What start-up said in its box (the file is missing, or the name is a folder's).
    err_ << "zelvart: "
         << (boxes_.Shown().empty() ? "ﾌｧｲﾙが存在しません <" + options_.drawing + ">"
                                    : boxes_.Shown().back().text)
         << "\n";
    return kExitStartupEnded;
  }
  if (startup_error.empty()) startup_error = boxes_.Failure();
  if (startup_error.empty()) startup_error = dialogs_.Failure();
  if (!startup_error.empty()) return Fail(startup_line, "start-up: " + startup_error);
  driver_ = std::make_unique<engine::InputDriver>(*startup_->Engine(), startup_->Host());
  loop_.SetModalRunner(
      [this](ui::Form& form, const std::function<bool()>& done) { RunModalLines(form, done); });

  for (next_ = next; next_ < lines.size(); ++next_) {
    const Line& line = lines[next_];
    try {
      RunLine(line);
      if (!modal_failure_.empty()) return Fail(modal_failure_line_, modal_failure_);
    } catch (const ui::ProgramEnded&) {
      if (!IsCheck(line)) {
        try {
          CheckExpectations();
        } catch (const std::exception& e) {
          return Fail(line.number, e.what());
        }
      }
    } catch (const std::exception& e) {
      return Fail(line.number, e.what());
    }
  }
  if (!boxes_.Pending().empty() || !dialogs_.Pending().empty()) {
    int line =
        !boxes_.Pending().empty() ? boxes_.Pending().front().line : dialogs_.Pending().front().line;
    return Fail(line, "the script ends before the expected box or dialog was shown");
  }
  const int last_line = lines.empty() ? 1 : lines.back().number;
  try {
    Close();
    CheckExpectations();
  } catch (const ui::ProgramEnded&) {
  } catch (const std::exception& e) {
    return Fail(last_line, std::string("closing at the end of the script: ") + e.what());
  }
  driver_.reset();
  return kExitOk;
}

}  // namespace

int RunScript(std::string_view script, const ScriptRunOptions& options, std::ostream& err) {
  int code;
  {
    Session session(options, err);
    code = session.Run(script);
  }
  ResetGlobals();
  SetOutputTargetSource({});
  return code;
}

}  // namespace zelvart::app
