// Text primitives: CP932 <-> UTF-8 at file edges, character helpers by code point,
// half-width <-> full-width conversion and display width.
//
// Strings are UTF-8 std::string everywhere inside the program. Positions and lengths in the
// character helpers count Unicode code points, 1-based where the classic string functions were
// (Left/Mid/Right/InStr), so code ported from them reads the same.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart::platform {

// ---- CP932 ------------------------------------------------------------------------------------

// Builds the CP932 lookup tables now; they are otherwise built on first use (encoding,
// decoding, display width), which costs some milliseconds. Called once at program start-up so
// that no later operation pays for them. Safe to call again or from several threads.
void PrepareTextTables();

struct DecodeResult {
  std::string text;         // UTF-8
  std::size_t invalid = 0;  // bytes that became U+FFFD
};

struct EncodeResult {
  std::string bytes;           // CP932
  std::size_t unmappable = 0;  // characters written as "?"
};

// Decodes CP932 bytes to UTF-8. A byte that is not a character becomes U+FFFD and is counted;
// a lead byte whose next byte does not complete a character (or that ends the input) becomes
// U+FFFD alone and the next byte is read afresh, so a stray lead byte never swallows a line end.
// Decoding never stops early.
DecodeResult DecodeCp932(std::string_view bytes);

// Encodes UTF-8 to CP932. A character without a CP932 form (or an invalid UTF-8 sequence) is
// written as "?" and counted.
EncodeResult EncodeCp932(std::string_view utf8);

// True when the UTF-8 text has a CP932 form for every character.
bool IsCp932Encodable(std::string_view utf8);

// The encodings a line file of the system may come in. The system writes CP932; a file the user
// saved with another editor may be UTF-8 (with or without a byte-order mark) or UTF-16 with a
// byte-order mark, and is written back in the form it was read in.
enum class TextForm { kCp932, kUtf8, kUtf8Bom, kUtf16Le, kUtf16Be };

// Whether bytes for which CP932 is declared or customary are read as UTF-8 instead: they are
// valid UTF-8 and either hold a character at U+2000 or above (Japanese text in UTF-8 always
// does: signs, kana, kanji, full-width forms and half-width katakana alike) or are not valid
// CP932. Bytes that read both ways with only characters below U+2000 stay CP932: CP932
// half-width katakana often pair up as two-byte UTF-8 ("ﾃｽﾄｱ" is C3 BD C4 B1, "ýı"), and
// level-2 kanji led by E0 or E1 as three-byte UTF-8 for U+0800-U+1FFF ("燿ア" is E0 A0 83 41),
// scripts no Japanese file holds. ASCII alone stays CP932. Every reader of the system's files
// that may hold either decides by this.
bool ReadsAsUtf8(std::string_view bytes);

// Whether bytes for which a single-byte page (Windows 1252 and its like) is declared are CP932
// Japanese text instead: every byte beyond ASCII belongs to a CP932 character that is either
// double-byte and outside the user-defined area (kana, kanji and the signs of the JIS rows) or a
// half-width katakana, and at least one double-byte character has both its bytes at 0x80 or
// above. Japanese text nearly always holds one (hiragana, most kanji: "枚" is 96 87), while text
// of a single-byte page pairs up into CP932 characters only by chance and then with an ASCII
// second byte ("é" before "l" is E9 6C); half-width katakana alone ("°" and "±" are B0 and B1
// in 1252) are never taken for Japanese.
bool ReadsAsCp932Japanese(std::string_view bytes);

// Reading a line-oriented file of the system: a UTF-16 byte-order mark (either order) gives
// UTF-16; a UTF-8 BOM gives UTF-8 when the rest is valid UTF-8; BOM-less bytes are UTF-8 when
// ReadsAsUtf8 says so; anything else is CP932. Lines end at CR LF, LF or a lone CR; a final line
// without terminator is kept; a final empty line is not produced.
struct TextLines {
  std::vector<std::string> lines;
  std::size_t invalid = 0;  // decoding replacements (U+FFFD), see DecodeCp932
  TextForm form = TextForm::kCp932;
  bool binary = false;  // control characters other than tab and the line ends: not a text file
  // Whether the text is what the file holds: a file that is not is never written back.
  bool Decoded() const { return invalid == 0 && !binary; }
};
TextLines SplitFileLines(std::string_view bytes);

// Why a file whose text did not decode (TextLines::Decoded) is left as it is, written after the
// file's quoted path in an error message.
inline constexpr char kUndecodedFileReason[] = "を書き換えません: 読み取れない文字があります";

// Joins lines with CR LF after each line and encodes them in `form` (CP932 is the system's file
// form; a UTF-8 or UTF-16 form gets its byte-order mark back, kUtf8 none).
EncodeResult JoinFileLines(const std::vector<std::string>& lines, TextForm form = TextForm::kCp932);

// The bytes of a file the system writes: `cp932`, the lines encoded as CP932, when every
// character had a CP932 form; else the lines as UTF-8 with its byte-order mark (every reader
// takes it), so that nothing typed is lost.
std::string Cp932OrUtf8Bom(EncodeResult cp932, const std::vector<std::string>& lines);

// ---- characters (code points) -----------------------------------------------------------------

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or truncation). Runs
// of ASCII are checked eight bytes at a time, so a large file that is mostly ASCII is quick.
bool IsValidUtf8(std::string_view s);

// Decodes UTF-8 to code points; an invalid sequence yields U+FFFD per offending byte.
std::u32string ToCodePoints(std::string_view utf8);
std::string FromCodePoints(std::u32string_view cps);
void AppendUtf8(std::string& out, char32_t cp);

std::size_t Len(std::string_view s);                   // code points
std::string Left(std::string_view s, std::size_t n);   // first n code points
std::string Right(std::string_view s, std::size_t n);  // last n code points
// Mid(s, start) / Mid(s, start, n): start is 1-based; start past the end gives "".
std::string Mid(std::string_view s, std::size_t start);
std::string Mid(std::string_view s, std::size_t start, std::size_t n);
// InStr: 1-based position of the first occurrence of `what` at or after code point `start`
// (1-based); 0 when not found. An empty `what` returns `start` when start <= Len(s) + 1.
std::size_t InStr(std::string_view s, std::string_view what, std::size_t start = 1);
// Replaces every non-overlapping occurrence, left to right. An empty `what` leaves s unchanged.
std::string Replace(std::string_view s, std::string_view what, std::string_view with);
std::string Trim(std::string_view s);              // ASCII blanks (space, tab) at both ends
std::string_view TrimmedView(std::string_view s);  // the same part of s, without a copy
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);
std::string UCase(std::string_view s);  // ASCII letters only
std::string LCase(std::string_view s);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Splits at every occurrence of the delimiter: "a,,b" -> {"a", "", "b"}, "" -> {""},
// "a," -> {"a", ""}. An empty delimiter returns {s}.
std::vector<std::string> Split(std::string_view s, std::string_view delimiter);
std::string Join(const std::vector<std::string>& items, std::string_view delimiter);

// ---- width ------------------------------------------------------------------------------------

// Full width: ASCII 0x21-0x7E -> U+FF01-FF5E, blank -> U+3000, half-width katakana -> full-width
// katakana with a following voiced / semi-voiced mark combined (ｶﾞ -> ガ, ﾊﾟ -> パ, ｳﾞ -> ヴ).
std::string ToFullWidth(std::string_view s);
// The code points of ToFullWidth(s), appended to `out` (for searching without UTF-8).
void AppendFullWidthCodePoints(std::string_view s, std::u32string& out);
// One step of the full-width conversion over code points (as ToCodePoints gives them): the
// full-width form of cps[i], with `used` set to the code points it takes (2 when a half-width
// katakana combines with the voiced or semi-voiced mark after it, else 1).
char32_t FullWidthAt(std::u32string_view cps, std::size_t i, std::size_t& used);
// Half width: the reverse; combined voiced katakana split into base + mark (ガ -> ｶﾞ).
// Characters without a half-width form are left as they are.
std::string ToHalfWidth(std::string_view s);
// Width-insensitive equality: both sides converted to full width.
bool EqualsWidthInsensitive(std::string_view a, std::string_view b);

// Display width of one code point: its CP932 byte count (1 for ASCII and half-width katakana,
// 2 for other CP932 characters); a character outside CP932 counts 2, a control character 1.
int CharDisplayWidth(char32_t cp);
// Sum of CharDisplayWidth over the text.
std::size_t DisplayWidth(std::string_view s);

namespace text_internal {
// True when the CP932 tables in use equal tables built with the converter reset before every
// character (the reference way); for tests.
bool Cp932TablesMatchReference();
}  // namespace text_internal

}  // namespace zelvart::platform
