// Prompt markup parser: every prompt form the commands show, and broken markup kept as text.
#include "engine/runtime/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "probe_command.h"

namespace zelvart::engine {
namespace {

using Kind = PromptPart::Kind;

PromptPart Part(Kind kind, std::string text, int number = 0) {
  PromptPart p;
  p.kind = kind;
  p.text = std::move(text);
  p.number = number;
  return p;
}
PromptPart Text(std::string t) { return Part(Kind::kText, std::move(t)); }
PromptPart Break() { return Part(Kind::kLineBreak, ""); }
PromptPart Button(int n, std::string label) { return Part(Kind::kButton, std::move(label), n); }
PromptPart Field(bool numeric, int w, int max, int k, std::string label, std::string initial) {
  PromptPart p = Part(Kind::kField, std::move(label), k);
  p.numeric = numeric;
  p.width = w;
  p.max_length = max;
  p.initial = std::move(initial);
  return p;
}

struct Case {
  std::string prompt;
  std::vector<PromptPart> parts;
};

TEST(ParsePromptTest, EveryPromptFormTheCommandsShow) {
  const std::vector<Case> cases = {
      {"隅点１を指示", {Text("隅点１を指示")}},
      {"ﾃｷｽﾄﾎﾞｯｸｽを指示後、図面内の文字を指示", {Text("ﾃｷｽﾄﾎﾞｯｸｽを指示後、図面内の文字を指示")}},
      {"要素( 自由曲線, 楕円 )を指示", {Text("要素( 自由曲線, 楕円 )を指示")}},
      {" 個別選択  {MD1 ` 範囲選択 }", {Text(" 個別選択  "), Button(1, " 範囲選択 ")}},
      {"{MD0 ` 個別選択 } 範囲選択  ", {Button(0, " 個別選択 "), Text(" 範囲選択  ")}},
      {"{MD0 ` 個別選択 } 範囲選択", {Button(0, " 個別選択 "), Text(" 範囲選択")}},
      {" 移動モード  {MD6 ` 複写モード }", {Text(" 移動モード  "), Button(6, " 複写モード ")}},
      {"{MD5 ` 移動モード } 複写モード", {Button(5, " 移動モード "), Text(" 複写モード")}},
      {"{MD1 ` 終了 }確認後、終了ﾎﾞﾀﾝを押下",
       {Button(1, " 終了 "), Text("確認後、終了ﾎﾞﾀﾝを押下")}},
      {"{MD2 ` 円:長さ `}  伸縮位置を指示", {Button(2, " 円:長さ "), Text("  伸縮位置を指示")}},
      {"{MD2 ` 円:角度 `}  伸縮位置を指示", {Button(2, " 円:角度 "), Text("  伸縮位置を指示")}},
      {"ここを        {MD0 `コマンド中止}", {Text("ここを        "), Button(0, "コマンド中止")}},
      {"移動位置を指示または移動量を入力\r\n{F15/255D100 ` X = `12.5}   {F15/255D101 ` Y = `-3}",
       {Text("移動位置を指示または移動量を入力"), Break(),
        Field(true, 15, 255, 100, " X = ", "12.5"), Text("   "),
        Field(true, 15, 255, 101, " Y = ", "-3")}},
      {"{S20/255D100 ` 分割数 N = `8}", {Field(false, 20, 255, 100, " 分割数 N = ", "8")}},
      {"追加、削除要素を指示  END→Hit Enter key {S1/10D100 `}",
       {Text("追加、削除要素を指示  END→Hit Enter key "), Field(false, 1, 10, 100, "", "")}},
      {"伸縮の長さ {F10/125 D3 `L = `25}",
       {Text("伸縮の長さ "), Field(true, 10, 125, 3, "L = ", "25")}},
      {"伸縮の角度 {F10/125 D3 `ang = `}",
       {Text("伸縮の角度 "), Field(true, 10, 125, 3, "ang = ", "")}},
      {"a\nb\rc", {Text("a"), Break(), Text("b"), Break(), Text("c")}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParsePrompt(c.prompt).parts, c.parts) << c.prompt;
  }
}

TEST(ParsePromptTest, BrokenMarkupIsShownAsPlainText) {
  const std::vector<std::string> broken = {
      "{MD1 ` 終了 ",          // no closing brace
      "{MDx ` 終了 }",         // no number
      "{MD12 ` 終了 }",        // not a button number
      "{XY1 `a}",              // unknown control
      "{F15255D100 ` X = }",   // no slash
      "{F15/255 100 ` X = }",  // no D
      "{F15/255D ` X = }",     // no field number
      "{MD1 終了}",            // no backtick
      "{MD1 `a`b}",            // text after a button label
      "a } b { c",
      "{MD1 `a\r\n}",  // a control never spans lines
  };
  for (const auto& text : broken) {
    Prompt p = ParsePrompt(text);
    EXPECT_FALSE(p.HasButton(1)) << text;
    EXPECT_EQ(p.FindField(100), nullptr) << text;
    EXPECT_EQ(p.DisplayText(), p.PlainText()) << text;
  }
  EXPECT_EQ(ParsePrompt("{MD1 ` 終了 ").PlainText(), "{MD1 ` 終了 ");
  // A broken brace before a good control leaves the control working.
  Prompt p = ParsePrompt("{oops {MD1 `ok}");
  ASSERT_EQ(p.parts.size(), 2u);
  EXPECT_EQ(p.parts[0], Text("{oops "));
  EXPECT_TRUE(p.HasButton(1));
}

TEST(ParsePromptTest, LookupAndDisplayText) {
  Prompt p = ParsePrompt("伸縮位置を指示\r\n{MD2 ` 円:長さ `} {F10/125 D3 `L = `25}");
  EXPECT_TRUE(p.HasButton(2));
  EXPECT_FALSE(p.HasButton(0));
  ASSERT_NE(p.FindField(3), nullptr);
  EXPECT_TRUE(p.FindField(3)->numeric);
  EXPECT_EQ(p.FindField(100), nullptr);
  EXPECT_EQ(p.DisplayText(), "伸縮位置を指示\n 円:長さ  L = 25");
  EXPECT_EQ(p.PlainText(), "伸縮位置を指示\n ");
}

class EnterFieldTest : public testing::EngineFixture {
 protected:
  // A start step that shows `prompt`, marks field `marked` (0: none) and waits for a point.
  testing::Step Show(const char* prompt, int marked) {
    return [this, prompt, marked](std::int16_t& state, const EngineInput&) {
      app_.SetPrompt(prompt);
      if (marked != 0) app_.SetEnterField(marked);
      app_.SetInputMode(kModePointOrPick, nullptr, kFilterAnyElement);
      state = 0;
    };
  }
  int EnterField() const {
    const PromptPart* field = app_.CurrentPrompt().EnterField();
    return field != nullptr ? field->number : 0;
  }
};

constexpr char kAsksForEnter[] = "追加、削除要素を指示  END→Hit Enter key {S1/10D100 `}";

// Enter over the drawing confirms the field the command marked, and only that one: the words
// of the prompt ("END→Hit Enter key") mark nothing, and the next prompt drops the mark.
TEST_F(EnterFieldTest, EnterConfirmsOnlyTheFieldTheCommandMarked) {
  struct EnterCase {
    const char* prompt;
    int marked;  // the field the command marks; 0: none
    int field;   // the field Enter confirms; 0: none
  };
  const EnterCase cases[] = {
      {kAsksForEnter, 0, 0},  // the words alone take no Enter
      {kAsksForEnter, 100, 100},
      {"移動位置を指示\r\n{F15/255D100 ` X = `0}   {F15/255D101 ` Y = `0}", 101, 101},
      {"伸縮位置を指示\r\n{F10/125 D3 `L = `}", 100, 0},  // a field the prompt lacks
  };
  int n = 0;
  for (const EnterCase& c : cases) {
    SCOPED_TRACE(c.prompt + std::string(" marked ") + std::to_string(c.marked));
    const std::string name = "ASK" + std::to_string(n++);
    probe_.Add(name, {{kStateStart, Show(c.prompt, c.marked)}});
    ASSERT_EQ(drv_.Exec(name), ExecStatus::kOk);
    EXPECT_EQ(EnterField(), c.field);
    EXPECT_EQ(drv_.PromptText(), c.prompt);  // the text stays as the command wrote it
  }
  app_.SetPrompt(kAsksForEnter);
  EXPECT_EQ(EnterField(), 0);
  EXPECT_EQ(ParsePrompt(kAsksForEnter).EnterField(), nullptr);
}

// A command run nested over a marked prompt shows its own; when it ends the caller's prompt
// comes back with its mark.
TEST_F(EnterFieldTest, ANestedCommandGivesTheMarkBack) {
  probe_.Add("ASK", {{kStateStart, Show("点を指示", 0)}, {0, Return(kStateFinish)}});
  probe_.Add("CALLER", {{kStateStart, Show(kAsksForEnter, 100)},
                        {0, [this](std::int16_t&, const EngineInput&) {
                           EXPECT_EQ(app_.ExecCommand("ASK"), ExecStatus::kOk);
                         }}});
  drv_.Exec("CALLER");
  EXPECT_EQ(EnterField(), 100);
  drv_.Point(5, 5);
  EXPECT_EQ(drv_.Running(), "ASK");
  EXPECT_EQ(EnterField(), 0);
  drv_.Point(6, 6);
  EXPECT_EQ(drv_.Running(), "CALLER");
  EXPECT_EQ(drv_.PromptText(), kAsksForEnter);
  EXPECT_EQ(EnterField(), 100);
}

}  // namespace
}  // namespace zelvart::engine
