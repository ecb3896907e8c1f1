#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

#include "RawConnection.h"

namespace servertest {

RawConnection::RawConnection(int port, const std::string& source) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) return;
    timeval guard{60, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &guard, sizeof guard);
    if (!source.empty()) {
        // Binding before connect fixes the address the server sees as its peer; sin_port stays 0,
        // so the kernel picks a free port.
        sockaddr_in from{};
        from.sin_family = AF_INET;
        inet_pton(AF_INET, source.c_str(), &from.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

RawConnection::~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
}

bool RawConnection::send(const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        // The kernel may take only part of the bytes, hence the offset. MSG_NOSIGNAL turns a
        // closed peer into an error return; a SIGPIPE would end the test process.
        const ssize_t n = ::send(fd_, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n <= 0) return false;
        off += static_cast<size_t>(n);
    }
    return true;
}

bool RawConnection::hasReplyNow() const {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0;
}

RawReply RawConnection::readReply() {
    RawReply r;
    std::string& in = pending_;
    auto more = [&] {
        char buf[4096];
        const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        if (n <= 0) return false;
        in.append(buf, static_cast<size_t>(n));
        return true;
    };
    size_t headEnd;
    while ((headEnd = in.find("\r\n\r\n")) == std::string::npos)
        if (!more()) return r;
    // Keeps the last header's own "\r\n", so every line the loop below cuts out has an end to
    // find.
    const std::string head = in.substr(0, headEnd + 2);
    if (head.compare(0, 9, "HTTP/1.1 ") != 0 || head.size() < 12) return r;
    r.status = std::atoi(head.c_str() + 9);
    size_t length = 0;
    for (size_t at = head.find("\r\n"); at != std::string::npos && at + 2 < head.size();) {
        const size_t end = head.find("\r\n", at + 2);
        const std::string line = head.substr(at + 2, end - at - 2);
        if (strncasecmp(line.c_str(), "Content-Length:", 15) == 0)
            length = static_cast<size_t>(std::strtoul(line.c_str() + 15, nullptr, 10));
        at = end;
    }
    in.erase(0, headEnd + 4);
    while (in.size() < length)
        if (!more()) break;
    r.body = in.substr(0, length);
    in.erase(0, std::min(length, in.size()));
    return r;
}

}  // namespace servertest
