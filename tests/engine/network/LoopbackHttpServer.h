#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quorvel_test {

// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, for the client's tests: each
// connection's request is read in full and handed to the handler, whose raw bytes are
// written back before the connection closes. A handler that answers nothing leaves the
// connection open and silent until the server is destroyed.
class LoopbackHttpServer {
  public:
    struct Request {
        std::string method;
        std::string target;
        std::string head;  // request line and header lines
        std::string body;
    };
    using Handler = std::function<std::optional<std::string>(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();

    int port() const { return port_; }
    std::string url(const std::string& path) const;
    std::vector<Request> requests() const;

    // A complete reply with a Content-Length.
    static std::string reply(int status, const std::string& body,
                             const std::string& extraHeaders = {});

  private:
    void acceptLoop();
    void serve(int fd);

    Handler handler_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<Request> requests_;
};

}  // namespace quorvel_test
