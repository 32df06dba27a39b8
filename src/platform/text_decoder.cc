// Character-set decoding through iconv, one byte of U+FFFD at a time where the input is broken.
#include "platform/text_decoder.h"

#include <iconv.h>

#include <cerrno>
#include <string>

namespace zelvart::platform {

TextDecoder::TextDecoder(const char* charset)
    : converter_(reinterpret_cast<void*>(iconv_open("UTF-8", charset))),
      available_(converter_ != reinterpret_cast<void*>(iconv_t(-1))) {}

TextDecoder::~TextDecoder() {
  if (Available()) iconv_close(reinterpret_cast<iconv_t>(converter_));
}

DecodeResult TextDecoder::Decode(std::string_view bytes) {
  DecodeResult r;
  const auto replace = [&r] {
    r.text += "\xEF\xBF\xBD";
    ++r.invalid;
  };
  if (!Available()) {
    for (char c : bytes) {
      if (static_cast<unsigned char>(c) < 0x80) {
        r.text += c;
      } else {
        replace();
      }
    }
    return r;
  }
  const auto cd = reinterpret_cast<iconv_t>(converter_);
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  // Two input bytes give at most one character of four UTF-8 bytes in the double-byte sets;
  // a set that gives more asks for room (E2BIG) and gets it.
  std::string out(bytes.size() * 2 + 16, '\0');
  std::size_t written = 0;
  char* in = const_cast<char*>(bytes.data());
  std::size_t in_left = bytes.size();
  while (in_left > 0) {
    char* out_at = out.data() + written;
    std::size_t out_left = out.size() - written;
    const std::size_t done = iconv(cd, &in, &in_left, &out_at, &out_left);
    written = out.size() - out_left;
    if (done != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    // EILSEQ or EINVAL: the byte at `in` begins no character (of those left).
    r.text.append(out, 0, written);
    written = 0;
    replace();
    ++in;
    --in_left;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  r.text.append(out, 0, written);
  return r;
}

}  // namespace zelvart::platform
