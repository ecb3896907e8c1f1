#pragma once
// The HTTP listener. cpp-httplib parses requests and writes replies, but over a connection of
// our own that bounds what one client may take before its request is whole: the request line
// and headers together may hold only so many bytes (nothing past that is kept; the client gets
// 414 or 431), the whole request must arrive within a deadline (408), and every connection has
// a thread of its own up to a generous cap, so clients that trickle their requests or keep
// idle connections cannot take the threads the others need.
#include <httplib.h>

#include <atomic>
#include <cstddef>

namespace server {

struct HttpLimits {
    size_t maxHeadBytes = 32 * 1024;   // request line and headers together
    size_t maxBodyBytes = 256 * 1024;  // form bodies, whatever their encoding
    int requestSeconds = 10;           // from a request's first byte until it is whole
    int idleSeconds = 5;               // a kept-alive connection waiting for its next request
    int writeSeconds = 10;             // a reply the client does not read
    size_t requestsPerConnection = 10000;
    size_t maxThreads = 512;  // connections beyond this wait for a thread
};

class BoundedHttpServer : public httplib::Server {
  public:
    // What went wrong while the current request on this thread was read.
    enum class Fault { None, RequestLineTooLong, HeadTooLarge, TimedOut };

    explicit BoundedHttpServer(HttpLimits limits);
    const HttpLimits& limits() const { return limits_; }

    // For handlers running on a connection thread: the fault of the request being read, and a
    // way to close the connection after the reply (a body left partly unread).
    static Fault currentFault();
    static void closeAfterReply();

  private:
    bool process_and_close_socket(socket_t sock) override;

    HttpLimits limits_;
};

}  // namespace server
