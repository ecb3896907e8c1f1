#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "engine/network/LoopbackHttpServer.h"

namespace quorvel_test {

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port; the number it chose is read back with getsockname
    // below.
    addr.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listenFd_, 16) != 0) {
        std::abort();
    }
    socklen_t len = sizeof addr;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The flag goes up first, so the polling loops leave at their next 20 ms timeout. The accept
    // thread is joined before the list is taken, so no connection thread can be added afterwards.
    stopping_ = true;
    acceptThread_.join();
    ::close(listenFd_);
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Joining happens outside the lock, because serve() needs the same mutex to record its
        // request and would otherwise deadlock with this join.
        connections.swap(connections_);
    }
    for (auto& t : connections) t.join();
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// extraHeaders is either empty or whole header lines that each end in CRLF, since the blank line
// that closes the head follows it directly.
std::string LoopbackHttpServer::reply(int status, const std::string& body,
                                      const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Status\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        connections_.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    std::string in;
    Request req;
    size_t headEnd = std::string::npos;
    size_t contentLength = 0;
    char buf[8192];
    while (!stopping_) {
        // A head of 100 bytes with Content-Length 5 is complete at 100 + 4 + 5 = 109 bytes, the 4
        // being the blank line's CRLF pair.
        if (headEnd != std::string::npos && in.size() >= headEnd + 4 + contentLength) break;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0) continue;
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        in.append(buf, static_cast<size_t>(n));
        // The search covers everything received so far, so a separator split over two recv calls
        // is still found.
        if (headEnd == std::string::npos && (headEnd = in.find("\r\n\r\n")) != std::string::npos) {
            std::string head = in.substr(0, headEnd);
            for (size_t pos = 0; (pos = head.find("\r\n", pos)) != std::string::npos;) {
                pos += 2;
                if (strncasecmp(head.c_str() + pos, "Content-Length:", 15) == 0) {
                    contentLength = std::strtoul(head.c_str() + pos + 15, nullptr, 10);
                }
            }
        }
    }
    if (headEnd != std::string::npos) {
        req.head = in.substr(0, headEnd);
        req.body = in.substr(headEnd + 4);
        req.method = req.head.substr(0, req.head.find(' '));
        size_t t = req.head.find(' ') + 1;
        // For "GET /a HTTP/1.1" t is 4 and the next space is at 6, which gives "/a".
        req.target = req.head.substr(t, req.head.find(' ', t) - t);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(req);
        }
        // A handler that returns no value keeps the connection open without a reply until the
        // server stops, which lets a client's timeout be tested.
        if (auto out = handler_(req)) {
            const char* data = out->data();
            size_t left = out->size();
            while (left > 0 && !stopping_) {
                // MSG_NOSIGNAL turns a closed peer into an error return; otherwise SIGPIPE could
                // end the test process.
                ssize_t n = ::send(fd, data, left, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                data += n;
                left -= static_cast<size_t>(n);
            }
        } else {
            while (!stopping_) ::usleep(10000);  // connected and silent
        }
    }
    ::close(fd);
}

}  // namespace quorvel_test
