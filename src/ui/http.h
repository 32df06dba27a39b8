// HTTP GET of an address into a file, behind an interface; the real one uses libcurl.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zelvart::ui {

struct HttpResult {
  bool ok = false;
  long status = 0;         // HTTP status; 0 when no response arrived
  std::int64_t bytes = 0;  // body bytes written (on success)
  std::string error;       // why it failed; "" on success
};

class Http {
 public:
  virtual ~Http() = default;
  // Fetches `url` into `path`. The body is streamed into a temporary file beside `path` and
  // renamed over it only when the whole body arrived with a 2xx status; on any failure
  // (unreachable, timeout, non-2xx, write error) the old file at `path` is left as it was.
  // `on_block` runs after each block received (a caller may let events run there).
  virtual HttpResult GetToFile(const std::string& url, const std::string& path,
                               const std::function<void()>& on_block = {}) = 0;
};

struct CurlHttpOptions {
  long connect_timeout_ms = 5000;
  long total_timeout_ms = 20000;
  std::string user_agent = "Zelvart";
};

class CurlHttp final : public Http {
 public:
  explicit CurlHttp(CurlHttpOptions options = {});
  HttpResult GetToFile(const std::string& url, const std::string& path,
                       const std::function<void()>& on_block = {}) override;

 private:
  CurlHttpOptions options_;
};

}  // namespace zelvart::ui
