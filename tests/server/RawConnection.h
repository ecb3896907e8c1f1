#pragma once
// A client socket on loopback that sends exactly the bytes it is given, for requests no HTTP
// client library would send: trickled heads, endless lines, other source addresses.
#include <string>

namespace servertest {

struct RawReply {
    int status = 0;  // 0: no status line came back
    std::string body;
};

class RawConnection {
  public:
    // Connects to 127.0.0.1:port, from `source` (any loopback address) when given.
    explicit RawConnection(int port, const std::string& source = {});
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    // Sends all of `bytes`; false when the server has closed the connection.
    bool send(const std::string& bytes);
    // True when a byte (or the end) can be read right now, without waiting.
    bool hasReplyNow() const;
    // Reads one reply (status line, headers, Content-Length body). Waits for it; a generous
    // receive timeout only keeps a broken server from hanging the test.
    RawReply readReply();

  private:
    int fd_ = -1;
    std::string pending_;
};

}  // namespace servertest
