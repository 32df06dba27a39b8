// Decoding text of a character set the C library's converter (iconv) knows, to UTF-8.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace zelvart::platform {

// A converter from one character set to UTF-8, opened once and used for many strings. Not to be
// shared between threads.
class TextDecoder {
 public:
  // `charset` as iconv names it ("GBK", "CP949", "BIG5").
  explicit TextDecoder(const char* charset);
  ~TextDecoder();
  TextDecoder(const TextDecoder&) = delete;
  TextDecoder& operator=(const TextDecoder&) = delete;

  // False when the C library has no converter for the character set.
  bool Available() const { return available_; }

  // Decodes `bytes` to UTF-8. A byte that does not begin a character of the set (or begins one
  // the input ends inside) becomes U+FFFD, is counted, and decoding goes on at the next byte, so
  // a stray lead byte never swallows the character after it. Without a converter every byte
  // beyond ASCII is such a byte.
  DecodeResult Decode(std::string_view bytes);

 private:
  void* converter_;  // an iconv_t
  bool available_;
};

}  // namespace zelvart::platform
