// Text of DXF files: byte decoding by code page, the escape forms (\U+XXXX, \M+nXXXX, %%c/%%d/%%p)
// and the removal of MTEXT formatting codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zelvart::engine::io {

// How the bytes of a DXF string are to be read.
enum class DxfCodepage {
  kUtf8,   // R2007 and later, or a file whose bytes read as UTF-8 (platform::ReadsAsUtf8)
  kCp932,  // $DWGCODEPAGE ANSI_932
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
  kGuess,   // anything else or no $DWGCODEPAGE: UTF-8 when the bytes read as UTF-8
            // (platform::ReadsAsUtf8), else CP932 when they are clean CP932, else Latin-1
  kLegacy,  // as kGuess in a file known not to be UTF-8: CP932 when clean, else Latin-1
};

// Maps a $DWGCODEPAGE value ("ANSI_932", "dbcs_932", "ANSI_1252" ...) and the $ACADVER value to
// the decoding the file declares. The reader keeps it unless the file reads as UTF-8.
DxfCodepage CodepageFor(std::string_view dwgcodepage, std::string_view acadver);

// Decodes the raw bytes of one DXF string to UTF-8; escapes are left as they are.
std::string DecodeDxfBytes(std::string_view raw, DxfCodepage codepage);

// A TEXT/ATTRIB string (already UTF-8): resolves \U+XXXX, \M+nXXXX and the %% control codes
// (%%c -> "φ", %%d -> "°", %%p -> "±", %%% -> "%", %%nnn -> that character; the underline and
// overline toggles %%u, %%o, %%k are dropped).
std::string DxfPlainText(std::string_view utf8);

// An MTEXT string (already UTF-8): removes the formatting codes and splits it into paragraphs
// (\P, \N, \X and ^J end a paragraph). Escapes are resolved as in DxfPlainText.
std::vector<std::string> MtextParagraphs(std::string_view utf8);

// Encodes a UTF-8 string for a DXF file written with $DWGCODEPAGE ANSI_932: characters that have
// a CP932 form are written as CP932 bytes, all others as \U+XXXX; line breaks and other control
// characters become blanks (a DXF value is one line).
std::string EncodeDxfCp932(std::string_view utf8);

// True when a name written as a plain DXF string (EncodeDxfCp932) reads back byte for byte: at
// most 255 bytes, no blank at either end, no control character, no "\" or "%" (escape
// starters) and only characters whose CP932 form decodes to themselves.
bool DxfStringKeepsName(std::string_view utf8);

// The key, in a group's extension dictionary, of the XRECORD that carries the group's whole name
// when a plain DXF string cannot (DxfStringKeepsName false): binary chunks (code 310) of the
// name's UTF-8 bytes.
inline constexpr std::string_view kDxfGroupNameKey = "ZELVART_GROUP_NAME";

}  // namespace zelvart::engine::io
