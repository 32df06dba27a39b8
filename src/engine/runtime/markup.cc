// Prompt markup parser.
#include "engine/runtime/markup.h"

#include <optional>

namespace zelvart::engine {
namespace {

// Turns a prompt string into a list of parts and answers questions about that list. ParsePrompt
// scans once from left to right, collects plain text between text_start and i, and offers each
// brace pair to ParseControl, which either returns a whole button or field or refuses it. The
// number and blank readers share one index and advance it past what they consume. The Prompt
// methods then search the finished parts in order or join them into strings.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void SkipBlanks(std::string_view s, size_t& i) {
  while (i < s.size() && s[i] == ' ') ++i;
}

// Reads 1..6 decimal digits.
std::optional<int> ReadNumber(std::string_view s, size_t& i) {
  size_t start = i;
  int value = 0;
  while (i < s.size() && IsDigit(s[i]) && i - start < 6) value = value * 10 + (s[i++] - '0');
  // A seventh digit refuses the number instead of splitting it, and six digits keep the value
  // within int.
  if (i == start || (i < s.size() && IsDigit(s[i]))) return std::nullopt;
  return value;
}

// Parses the inside of one pair of braces (without them). nullopt when it is not markup.
std::optional<PromptPart> ParseControl(std::string_view body) {
  // For example, "F8/10 D2 `L`5" gives a numeric field of width 8, maximum length 10, number 2,
  // label "L" and initial value "5".
  PromptPart part;
  size_t i = 0;
  if (body.substr(0, 2) == "MD") {
    part.kind = PromptPart::Kind::kButton;
    i = 2;
    auto n = ReadNumber(body, i);
    // One digit's worth of values only, since button numbers double as event codes 0 to 9: "MD12"
    // is refused.
    if (!n || *n > 9) return std::nullopt;
    part.number = *n;
  } else if (!body.empty() && (body[0] == 'F' || body[0] == 'S')) {
    part.kind = PromptPart::Kind::kField;
    part.numeric = body[0] == 'F';
    i = 1;
    auto w = ReadNumber(body, i);
    if (!w || i >= body.size() || body[i] != '/') return std::nullopt;
    ++i;
    auto max = ReadNumber(body, i);
    SkipBlanks(body, i);
    if (!max || i >= body.size() || body[i] != 'D') return std::nullopt;
    ++i;
    auto k = ReadNumber(body, i);
    if (!k) return std::nullopt;
    part.width = *w;
    part.max_length = *max;
    part.number = *k;
  } else {
    return std::nullopt;
  }
  SkipBlanks(body, i);
  if (i == body.size()) return part;  // no label at all
  if (body[i] != '`') return std::nullopt;
  ++i;
  std::string_view rest = body.substr(i);
  size_t tick = rest.find('`');
  if (tick == std::string_view::npos) {
    // Without a closing backtick the rest is the label and the initial value stays empty.
    part.text = std::string(rest);
  } else {
    part.text = std::string(rest.substr(0, tick));
    std::string_view after = rest.substr(tick + 1);
    if (part.kind == PromptPart::Kind::kField) {
      // Everything after the second backtick is the value, further backticks included.
      part.initial = std::string(after);
    } else if (!after.empty()) {
      return std::nullopt;  // a button has nothing after its label
    }
  }
  return part;
}

void AppendText(std::vector<PromptPart>& parts, std::string_view text) {
  // Controls that touch each other or a line break get no empty part between them.
  if (text.empty()) return;
  if (!parts.empty() && parts.back().kind == PromptPart::Kind::kText) {
    parts.back().text.append(text);
    return;
  }
  PromptPart part;
  part.text = std::string(text);
  parts.push_back(std::move(part));
}

}  // namespace

Prompt ParsePrompt(std::string_view text) {
  Prompt prompt;
  auto& parts = prompt.parts;
  size_t i = 0;
  size_t text_start = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      AppendText(parts, text.substr(text_start, i - text_start));
      PromptPart line_break;
      line_break.kind = PromptPart::Kind::kLineBreak;
      parts.push_back(std::move(line_break));
      // CR LF counts as one break, while "\r\r" makes two and so shows a blank line.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      text_start = i;
      continue;
    }
    if (c == '{') {
      size_t close = text.find('}', i + 1);
      size_t next_open = text.find('{', i + 1);
      size_t line_end = text.find_first_of("\r\n", i + 1);
      // The pair must close before another brace opens and before the line ends. In "{a {MD1}" the
      // first brace therefore stays text and the scan still finds the button.
      if (close != std::string_view::npos &&
          (next_open == std::string_view::npos || close < next_open) &&
          (line_end == std::string_view::npos || close < line_end)) {
        // On refusal text_start stays put, so the brace and what follows it end up in the
        // surrounding text.
        if (auto control = ParseControl(text.substr(i + 1, close - i - 1))) {
          AppendText(parts, text.substr(text_start, i - text_start));
          parts.push_back(std::move(*control));
          i = close + 1;
          text_start = i;
          continue;
        }
      }
    }
    ++i;
  }
  AppendText(parts, text.substr(text_start));
  return prompt;
}

const PromptPart* Prompt::EnterField() const {
  for (const PromptPart& part : parts) {
    // ParsePrompt leaves confirms_enter false, so a freshly parsed prompt yields null here.
    if (part.kind == PromptPart::Kind::kField && part.confirms_enter) return &part;
  }
  return nullptr;
}

bool Prompt::HasButton(int n) const {
  for (const auto& p : parts) {
    if (p.kind == PromptPart::Kind::kButton && p.number == n) return true;
  }
  return false;
}

const PromptPart* Prompt::FindField(int k) const {
  for (const auto& p : parts) {
    // If two fields share a number, the first one in the prompt is returned.
    if (p.kind == PromptPart::Kind::kField && p.number == k) return &p;
  }
  return nullptr;
}

std::string Prompt::DisplayText() const {
  std::string out;
  for (const auto& p : parts) {
    switch (p.kind) {
      case PromptPart::Kind::kLineBreak:
        out += '\n';
        break;
      case PromptPart::Kind::kField:
        out += p.text;
        out += p.initial;
        break;
      default:
        out += p.text;
    }
  }
  return out;
}

std::string Prompt::PlainText() const {
  std::string out;
  for (const auto& p : parts) {
    // Labels and values are left out: "a{MD1 `b`}c" gives "ac" here but "abc" from DisplayText.
    if (p.kind == PromptPart::Kind::kText) out += p.text;
    if (p.kind == PromptPart::Kind::kLineBreak) out += '\n';
  }
  return out;
}

}  // namespace zelvart::engine
