// A small HTTP server on the loopback address for tests of downloads: it serves one connection
// at a time on a port of its own and hands each request's path to the test's handler.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace zelvart::testing {

class LoopbackServer {
 public:
  // Answers one request: the connection, the request's path and the server itself (for the
  // send helpers).
  using Handler = std::function<void(int fd, const std::string& path, LoopbackServer& server)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(fd_, 8);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

  // The status line and headers of a response with a body of `length` bytes.
  static std::string Head(int status, const std::string& reason, std::size_t length) {
    return "HTTP/1.1 " + std::to_string(status) + " " + reason +
           "\r\nContent-Length: " + std::to_string(length) + "\r\nConnection: close\r\n\r\n";
  }
  static bool SendAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    return true;
  }
  // Keeps the connection open, answering nothing, until the client gives up or the server stops.
  void WaitForClientToLeave(int fd) const {
    char buf[256];
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0) return;
    }
  }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) continue;
      // A client that stops reading cannot hold a send for ever.
      const timeval send_limit{kClientLimitSeconds, 0};
      ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &send_limit, sizeof send_limit);
      std::string path;
      if (ReadRequestPath(client, path)) handler_(client, path, *this);
      ::close(client);
    }
  }
  // Reads the request's head; gives up when the server stops or the client sends nothing for
  // kClientLimitSeconds, so that a silent client never holds the server (or its destructor).
  bool ReadRequestPath(int fd, std::string& path) const {
    std::string request;
    char buf[1024];
    int idle_ms = 0;
    while (request.find("\r\n\r\n") == std::string::npos) {
      if (stop_ || idle_ms >= kClientLimitSeconds * 1000) return false;
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) {
        idle_ms += 20;
        continue;
      }
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return false;
      request.append(buf, static_cast<std::size_t>(n));
      idle_ms = 0;
    }
    const std::size_t start = request.find(' ');
    if (start == std::string::npos) return false;
    const std::size_t end = request.find(' ', start + 1);
    path = request.substr(start + 1, end == std::string::npos ? end : end - start - 1);
    return true;
  }

  static constexpr int kClientLimitSeconds = 10;
  Handler handler_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zelvart::testing
