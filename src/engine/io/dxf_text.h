// Text of DXF files: byte decoding by code page, the escape forms (\U+XXXX, \M+nXXXX, %%c/%%d/%%p)
// and the removal of MTEXT formatting codes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zelvart::engine::io {

// How the bytes of a DXF string are to be read.
enum class DxfCodepage {
  kUtf8,   // R2007 and later, or a file whose bytes read as UTF-8 (platform::ReadsAsUtf8)
  kCp932,  // $DWGCODEPAGE ANSI_932, or CP932 Japanese under a single-byte page
  // The single-byte Windows pages $DWGCODEPAGE names: ANSI_874 and ANSI_1250 .. ANSI_1258.
  kAnsi874,
  kAnsi1250,
  kAnsi1251,
  kAnsi1252,
  kAnsi1253,
  kAnsi1254,
  kAnsi1255,
  kAnsi1256,
  kAnsi1257,
  kAnsi1258,
  // The double-byte pages of Chinese and Korean, read through the C library's converter.
  kAnsi936,  // GBK
  kAnsi949,  // CP949 (Unified Hangul Code)
  kAnsi950,  // Big5
  kGuess,    // UTF-8 when the bytes read as UTF-8 (platform::ReadsAsUtf8), else CP932 when they
             // are clean CP932, else Latin-1
  kLegacy,   // as kGuess in a file known not to be UTF-8: CP932 when clean, else Latin-1
};

// How a file's strings are read, decided once per file (CodepageFor).
struct DxfTextReading {
  DxfCodepage codepage = DxfCodepage::kLegacy;
  // Why the strings are not read in the page the header names, for the open warning.
  enum class Against {
    kNone,        // they are, or the header names none
    kUtf8,        // the bytes read as UTF-8
    kCp932,       // a single-byte page is named, the bytes are CP932 Japanese
    kUnreadable,  // a page nothing here decodes is named and the file holds bytes beyond ASCII:
                  // read as kLegacy
  } against = Against::kNone;
};

// The one decision how a DXF file's strings are read, from the header's $DWGCODEPAGE ("ANSI_932",
// "dbcs_932", "ANSI_1252" ...) and $ACADVER values and the bytes of the whole file:
// - R2007 and later (their strings are UTF-8 whatever the page says), or a page "UTF8": UTF-8;
// - an older file whose bytes read as UTF-8 (platform::ReadsAsUtf8): UTF-8, some converters write
//   it under any page;
// - a single-byte page whose bytes are CP932 Japanese (platform::ReadsAsCp932Japanese): CP932,
//   some writers name 1252 whatever they write;
// - ANSI_932: CP932; a single-byte page, ANSI_936, ANSI_949, ANSI_950: that page (the last three
//   while the C library has their converters);
// - no page, or one nothing here decodes: kLegacy.
DxfTextReading CodepageFor(std::string_view dwgcodepage, std::string_view acadver,
                           std::string_view file_bytes);

// The name of a page as an open warning gives it ("UTF-8", "ANSI_932", "ANSI_1252" ...).
std::string_view DxfCodepageName(DxfCodepage codepage);

// What decoding could not read as the file wrote it, summed over the strings of a file.
struct DxfUnreadCharacters {
  std::int64_t invalid = 0;  // bytes that are no character of the page: each became U+FFFD
  std::int64_t latin1 = 0;   // characters kGuess or kLegacy took as Latin-1, a last guess
};

// Decodes the raw bytes of one DXF string to UTF-8; escapes are left as they are. `unread`, when
// given, has what could not be read as written added to it.
std::string DecodeDxfBytes(std::string_view raw, DxfCodepage codepage,
                           DxfUnreadCharacters* unread = nullptr);

// A TEXT/ATTRIB string (already UTF-8): resolves \U+XXXX, \M+nXXXX and the %% control codes
// (%%c -> "φ", %%d -> "°", %%p -> "±", %%% -> "%", %%nnn -> that character; the underline and
// overline toggles %%u, %%o, %%k are dropped).
std::string DxfPlainText(std::string_view utf8);

// An MTEXT string (already UTF-8): removes the formatting codes and splits it into paragraphs
// (\P, \N, \X and ^J end a paragraph). Escapes are resolved as in DxfPlainText. A value code
// (\A, \C, \c, \H, \Q, \T, \W) ends with its number, ";" or not; a font or paragraph code
// (\f, \F, \p) runs to its ";", and one cut off before it (by a brace, the next code or the end)
// is added to `unterminated`, when given: the text it ran over is lost. A stack (\S) reads as the
// number it shows: "upper/lower" for a fraction ("/", "#"), "upper lower" for a stack without a
// bar ("^"), set apart by a blank from a digit before or after it: 2{\S1#2;}" reads 2 1/2",
// 12{\S+0.1^ -0.2;} reads 12 +0.1 -0.2.
std::vector<std::string> MtextParagraphs(std::string_view utf8,
                                         std::int64_t* unterminated = nullptr);

// Encodes a UTF-8 string for a DXF file written with $DWGCODEPAGE ANSI_932: characters that have
// a CP932 form are written as CP932 bytes, all others as \U+XXXX; line breaks and other control
// characters become blanks (a DXF value is one line).
std::string EncodeDxfCp932(std::string_view utf8);

// A DXF table entry name (a layer's, a text style's) for a UTF-8 name: as EncodeDxfCp932, but
// the characters a table name may not hold (< > / \ " : ; ? * | = `) become "_", and so does the
// "\" of the escape of a character without a CP932 form, as other readers take a name's "\U+"
// literally ("钢板" becomes "_U+94A2板"). CP932 second bytes "\",
// "|" and "`" stay ("構" is 8D 5C, "鋼" 8D 7C).
std::string EncodeDxfTableName(std::string_view utf8);

// The characters of a name that EncodeDxfTableName cannot carry: those without a CP932 form
// (U+FFFD, the mark of what was not read, aside).
std::int64_t DxfTableNameLosses(std::string_view utf8);

// True when a name written as a plain DXF string (EncodeDxfCp932) reads back byte for byte: at
// most 255 bytes, no blank at either end, no control character, no "\" or "%" (escape
// starters) and only characters whose CP932 form decodes to themselves.
bool DxfStringKeepsName(std::string_view utf8);

// The key, in a group's extension dictionary, of the XRECORD that carries the group's whole name
// when a plain DXF string cannot (DxfStringKeepsName false): binary chunks (code 310) of the
// name's UTF-8 bytes.
inline constexpr std::string_view kDxfGroupNameKey = "ZELVART_GROUP_NAME";

}  // namespace zelvart::engine::io
