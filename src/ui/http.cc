// HTTP GET into a file with libcurl: bounded timeouts, 2xx only, temporary file and rename.
#include "ui/http.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <mutex>
#include <vector>

#include "platform/files.h"

namespace zelvart::ui {

namespace {

// Downloads an address over HTTP into a file, so that the target path changes only after a
// complete 2xx reply. GetToFile opens a temporary file and hands its Sink to libcurl; WriteBody
// then runs inside curl_easy_perform for the blocks received, writing them and calling the
// caller's hook. Failures in the callback are parked in the Sink and read once the transfer ends.
// The constructor triggers libcurl's global setup, which runs once however many CurlHttp objects
// are built.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Sink {
  int fd = -1;
  std::int64_t bytes = 0;
  bool write_failed = false;
  std::string write_error;
  const std::function<void()>* on_block = nullptr;
  // An exception thrown by on_block (ProgramEnded from a pump, say) must not cross libcurl's C
  // frames: it is kept here, the transfer is aborted, and it is rethrown afterwards.
  std::exception_ptr pending;
};

// libcurl aborts the transfer when the callback reports fewer bytes than it was given, so both
// failure paths return 0.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  size_t done = 0;
  while (done < n) {
    // write() may take only part of the block: if 10000 of 16384 bytes go out, the next pass
    // starts at data + 10000 with 6384 left.
    const ssize_t w = ::write(sink->fd, data + done, n - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      sink->write_failed = true;
      sink->write_error = std::strerror(errno);
      return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    done += static_cast<size_t>(w);
  }
  sink->bytes += static_cast<std::int64_t>(n);
  if (sink->on_block != nullptr && *sink->on_block) {
    try {
      (*sink->on_block)();
    } catch (...) {
      sink->pending = std::current_exception();
      return 0;
    }
  }
  return n;
}

}  // namespace

CurlHttp::CurlHttp(CurlHttpOptions options) : options_(std::move(options)) { GlobalInit(); }

HttpResult CurlHttp::GetToFile(const std::string& url, const std::string& path,
                               const std::function<void()>& on_block) {
  HttpResult result;
  if (url.empty() || path.empty()) {
    result.error = "no address or no file given";
    return result;
  }
  std::string folder = platform::FolderOf(path);
  if (folder.empty()) folder = ".";
  // Kept in the target's folder because rename() cannot move a file across file systems. A target
  // named list.txt gets .list.txt.part plus six characters.
  std::string temp = platform::JoinPath(folder, "." + platform::FileName(path) + ".partXXXXXX");
  // mkstemp overwrites the six X characters in place, so it needs a writable, NUL-terminated
  // buffer.
  std::vector<char> temp_name(temp.begin(), temp.end());
  temp_name.push_back('\0');
  Sink sink;
  sink.fd = ::mkstemp(temp_name.data());
  if (sink.fd < 0) {
    result.error = "cannot create a temporary file in " + folder + ": " + std::strerror(errno);
    return result;
  }
  temp.assign(temp_name.data());
  sink.on_block = &on_block;

  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    ::close(sink.fd);
    ::unlink(temp.c_str());
    result.error = "cannot start the HTTP library";
    return result;
  }
  char error_buffer[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.total_timeout_ms);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // Only web addresses: a download address must never read a local file.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for its timeouts, which matters where several threads run.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, options_.user_agent.c_str());
  // No cached copy: always the server's current file.
  struct curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  result.status = status;
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);

  // A local write failure is reported first, because libcurl itself would only say that the write
  // callback failed.
  if (code != CURLE_OK) {
    result.error = sink.write_failed         ? "cannot write " + temp + ": " + sink.write_error
                   : error_buffer[0] != '\0' ? std::string(error_buffer)
                                             : std::string(curl_easy_strerror(code));
  } else if (status < 200 || status > 299) {
    // curl_easy_perform returns CURLE_OK for a 404 too, with its page already written to the
    // temporary file, so the status is tested separately.
    result.error = "the server answered HTTP " + std::to_string(status);
  } else if (::fsync(sink.fd) != 0) {
    result.error = "cannot write " + temp + ": " + std::strerror(errno);
  }
  // Closed on success and failure alike; a close error is recorded only if nothing failed earlier,
  // so the first cause is kept.
  if (::close(sink.fd) != 0 && result.error.empty()) {
    result.error = "cannot write " + temp + ": " + std::strerror(errno);
  }
  if (result.error.empty() && std::rename(temp.c_str(), path.c_str()) != 0) {
    result.error = "cannot replace " + path + ": " + std::strerror(errno);
  }
  if (sink.pending) {
    ::unlink(temp.c_str());
    // Rethrown only here, after the curl handle, header list and descriptor have been released.
    std::rethrow_exception(sink.pending);
  }
  if (!result.error.empty()) {
    ::unlink(temp.c_str());
    return result;
  }
  ::chmod(path.c_str(), 0644);
  result.ok = true;
  result.bytes = sink.bytes;
  return result;
}

}  // namespace zelvart::ui
