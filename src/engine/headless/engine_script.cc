// Engine input scripts.
#include "engine/headless/engine_script.h"

#include <optional>
#include <vector>

#include "platform/numbers.h"

namespace zelvart::engine {
namespace {

// Runs a text script against an InputDriver, one line at a time, and stops at the first line that
// fails. RunEngineScript cuts the text into lines and hands each to RunLine, which takes the verb
// and then lets NextWord, Number and Integer consume arguments from the front of one shared view,
// `rest`. Faults travel as exceptions: LineError from the code here, InputDriverError from the
// driver. RunEngineScript catches them and turns them into a line number and message.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Carriage returns are dropped at the end only, so a script with \r\n line ends reads like one
// with \n.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && (IsBlank(s.back()) || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Splits off the first word; `rest` gets the remainder with leading blanks removed.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  std::size_t end = 0;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string_view word = rest.substr(0, end);
  // Trimming here means an empty `rest` tells callers that no argument is left; NoMore and the
  // short form of pick rely on it.
  rest = Trim(rest.substr(end));
  return word;
}

// A malformed line, a failed command or an unmet expectation. It carries no line number, since
// RunEngineScript adds that.
class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

double Number(std::string_view& rest, const char* what) {
  std::string_view word = NextWord(rest);
  std::optional<double> v = platform::ParseDouble(word);
  if (!v) throw LineError(std::string(what) + ": \"" + std::string(word) + "\" is not a number");
  return *v;
}

int Integer(std::string_view& rest, const char* what) {
  std::string_view word = NextWord(rest);
  std::optional<std::int64_t> v = platform::ParseInt(word);
  // The limits make the cast to int below lossless. They are symmetric, so -2147483648 is rejected
  // too.
  if (!v || *v < -2147483647 || *v > 2147483647) {
    throw LineError(std::string(what) + ": \"" + std::string(word) + "\" is not a whole number");
  }
  return static_cast<int>(*v);
}

// The plain text of a prompt: each line trimmed, empty lines dropped, joined by " | ".
std::string PromptLines(const Prompt& prompt) {
  std::string out;
  // Held in a local because `rest` and `line` are views into it.
  std::string plain = prompt.PlainText();
  std::string_view rest = plain;
  while (true) {
    std::size_t nl = rest.find('\n');
    // Without a newline nl is npos and substr takes all that is left, so the last line is handled
    // before the loop ends. "Line \n\n Give a point" becomes "Line | Give a point".
    std::string_view line = Trim(rest.substr(0, nl));
    if (!line.empty()) {
      if (!out.empty()) out += " | ";
      out += line;
    }
    if (nl == std::string_view::npos) break;
    rest = rest.substr(nl + 1);
  }
  return out;
}

void NoMore(std::string_view rest) {
  if (!rest.empty()) throw LineError("unexpected \"" + std::string(rest) + "\"");
}

void Exec(InputDriver& driver, std::string_view name, const EngineArgList* args) {
  ExecStatus st = driver.Exec(name, args);
  // Any status but kOk stops the script, a cancelled command included.
  if (st != ExecStatus::kOk) {
    const char* why = st == ExecStatus::kUnknownCommand ? "no such command"
                      : st == ExecStatus::kCancelled    ? "cancelled"
                                                        : "failed";
    throw LineError(std::string(name) + ": " + why);
  }
}

// An input for a command when no command runs is a fault of the script, not an input to drop.
void Given(InputStatus status, std::string_view what) {
  // Refusals need no case here, because the driver in strict mode has already thrown for them. The
  // click and cancel verbs do not pass through here, so an ignored one does not stop the script.
  if (status == InputStatus::kIgnored) {
    throw LineError(std::string(what) + ": no command is running");
  }
}

void RunLine(std::string_view line, InputDriver& driver, HeadlessFrontEnd* fe) {
  std::string_view rest = line;
  std::string_view verb = NextWord(rest);
  if (verb == "open" || verb == "delete") {
    if (rest.empty()) throw LineError(std::string(verb) + " needs a path");
    EngineArgList args;
    // The whole remainder is the path, so it may contain blanks without quotes: "open my
    // plans/a.zrw" passes "my plans/a.zrw".
    args.SetItem(0, std::string(rest));
    Exec(driver, verb == "open" ? "%CreateZRW_" : "%DeleteModel", &args);
  } else if (verb == "exec") {
    std::string_view name = NextWord(rest);
    if (name.empty()) throw LineError("exec needs a command name");
    NoMore(rest);
    Exec(driver, name, nullptr);
  } else if (verb == "move" || verb == "point" || verb == "pickat") {
    double x = Number(rest, "x");
    double y = Number(rest, "y");
    NoMore(rest);
    if (verb == "move") {
      driver.Move(x, y);
    } else if (verb == "point") {
      Given(driver.Point(x, y), verb);
    } else {
      Given(driver.PickAt(x, y), verb);
    }
  } else if (verb == "pick") {
    int id = Integer(rest, "id");
    // With an id alone the driver works out the point from the element; otherwise both coordinates
    // are read.
    if (rest.empty()) {
      Given(driver.Pick(id), verb);
    } else {
      double x = Number(rest, "x");
      double y = Number(rest, "y");
      NoMore(rest);
      Given(driver.Pick(id, x, y), verb);
    }
  } else if (verb == "click") {
    int button = Integer(rest, "button");
    double x = Number(rest, "x");
    double y = Number(rest, "y");
    NoMore(rest);
    driver.Click(button, x, y);
  } else if (verb == "button") {
    int n = Integer(rest, "button");
    NoMore(rest);
    Given(driver.Button(n), verb);
  } else if (verb == "field") {
    int k = Integer(rest, "field");
    // The remainder goes in as it stands, inner blanks included, and may be empty, so there is no
    // NoMore check.
    Given(driver.Field(k, rest), verb);
  } else if (verb == "cancel") {
    NoMore(rest);
    driver.Cancel();
  } else if (verb == "keys") {
    if (!driver.Keys(rest))
      throw LineError("keys \"" + std::string(rest) + "\" are not understood");
  } else if (verb == "close") {
    NoMore(rest);
    driver.Close();
  } else if (verb == "answer") {
    if (fe == nullptr) throw LineError("answer needs the headless front end");
    std::string_view a = NextWord(rest);
    NoMore(rest);
    if (a == "save") {
      // Answers are queued, so this line has to come before the one that makes the engine ask; a
      // question that finds the queue empty is answered with discard.
      fe->QueueSaveAnswer(SaveChoice::kSave);
    } else if (a == "discard") {
      fe->QueueSaveAnswer(SaveChoice::kDiscard);
    } else if (a == "cancel") {
      fe->QueueSaveAnswer(SaveChoice::kCancel);
    } else {
      throw LineError("answer is save, discard or cancel");
    }
  } else if (verb == "expect") {
    std::string_view what = NextWord(rest);
    if (what == "prompt") {
      std::string shown = PromptLines(driver.CurrentPrompt());
      // Compared exactly, apart from blanks at the ends. With no text given, the prompt must have
      // no plain text.
      if (shown != rest) throw LineError("prompt is \"" + shown + "\"");
    } else if (what == "running") {
      std::string running = driver.Running();
      // Running() is empty when no command runs, so a missing NAME matches just that case.
      if (running != rest) {
        throw LineError(running.empty() ? "no command runs" : "running is " + running);
      }
    } else if (what == "step") {
      int step = Integer(rest, "step");
      NoMore(rest);
      if (driver.Step() != step) throw LineError("step is " + std::to_string(driver.Step()));
    } else if (what == "errors") {
      if (fe == nullptr) throw LineError("expect errors needs the headless front end");
      int n = Integer(rest, "count");
      NoMore(rest);
      // Counts all of the front end's recorded errors, which no script action clears. After
      // "expect errors 1", one more error needs "expect errors 2".
      if (static_cast<int>(fe->errors.size()) != n) {
        throw LineError(std::to_string(fe->errors.size()) + " errors reported" +
                        (fe->errors.empty() ? "" : ", last: " + fe->errors.back()));
      }
    } else {
      throw LineError("unknown expectation \"" + std::string(what) + "\"");
    }
  } else {
    throw LineError("unknown action \"" + std::string(verb) + "\"");
  }
}

}  // namespace

EngineScriptResult RunEngineScript(std::string_view script, InputDriver& driver,
                                   HeadlessFrontEnd* front_end) {
  // Stays on after the script ends; a caller that wants lenient input has to switch it back.
  driver.SetStrict(true);
  EngineScriptResult result;
  int number = 0;
  while (!script.empty()) {
    std::size_t nl = script.find('\n');
    std::string_view line = Trim(script.substr(0, nl));
    // A final newline leaves an empty view, so it does not count as a further line.
    script = nl == std::string_view::npos ? std::string_view() : script.substr(nl + 1);
    ++number;
    if (line.empty() || line.front() == '#') continue;
    try {
      // What earlier lines did to the engine stays done when a later one fails.
      RunLine(line, driver, front_end);
    } catch (const std::exception& e) {  // LineError, InputDriverError
      result.ok = false;
      result.line = number;
      result.message = e.what();
      return result;
    }
  }
  return result;
}

}  // namespace zelvart::engine
