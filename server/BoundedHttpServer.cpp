/*
 * Runs HTTP connections on top of httplib under limits for head size, request time, idle time and
 * threads. A worker of ConnectionThreads calls process_and_close_socket(), which serves requests
 * in turn and closes the socket at the end. The parser reads through BoundedStream, which counts
 * head bytes, keeps the deadline and records a Fault when a limit is passed; the connection loop
 * then answers if nothing has been sent yet. tlsStream gives code running inside a request access
 * to its stream. Waits for input also watch the listening socket, so stopping the server ends
 * them.
 */
#include "server/BoundedHttpServer.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "server/HttpExchange.h"
#include "server/JsonWriter.h"

namespace server {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Waits are cut into slices so that a stopping listener is noticed quickly.
constexpr int kSliceMs = 100;

// A thread for each connection, made when no idle one is left, up to a cap.
class ConnectionThreads : public httplib::TaskQueue {
  public:
    // `max` caps the threads, not the queue: jobs beyond it wait in jobs_ until a worker is free.
    explicit ConnectionThreads(size_t max) : max_(max) {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(fn));
        // The job just added is counted, and idle_ drops only once a worker has woken. With one
        // idle worker and two quick jobs, the first gives 1 > 1, false, and wakes it; the second
        // gives 2 > 1 and starts a thread, so it does not wait behind the first.
        if (jobs_.size() > idle_ && threads_.size() < max_)
            threads_.emplace_back([this] { work(); });
        else
            wake_.notify_one();
    }

    void shutdown() override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Set under the mutex, so a worker cannot test the flag, miss the change and then
            // sleep through the notification.
            stopping_ = true;
        }
        wake_.notify_all();
        // Joined threads are no longer joinable, so the destructor may call this again after an
        // explicit shutdown.
        for (auto& t : threads_)
            if (t.joinable()) t.join();
    }

  private:
    void work() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            ++idle_;
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            // Waking with an empty queue means stopping. Jobs still queued at shutdown are run
            // first, and shutdown() waits for them.
            if (jobs_.empty()) return;
            auto fn = std::move(jobs_.front());
            jobs_.pop_front();
            // The lock is released while the job runs; a connection can last long, and holding it
            // would block enqueue() and the other workers.
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    const size_t max_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

// One client connection. Reads are buffered; while a request's head is being read, every
// byte handed to the parser is counted, and the head ends at its blank line.
class BoundedStream : public httplib::Stream {
  public:
    BoundedStream(socket_t sock, const HttpLimits& limits, const std::atomic<socket_t>& listener)
        : sock_(sock), limits_(limits), listener_(listener) {}

    // Waits for the first byte of the next request; false when the client is idle too long,
    // has gone, or the listener stops.
    bool waitForRequest() {
        // Bytes left over from the last read may already hold the next request of a pipelining
        // client; polling the socket would miss them.
        if (pos_ < len_) return true;
        const auto until = SteadyClock::now() + std::chrono::seconds(limits_.idleSeconds);
        return waitReadable(until);
    }

    // Resets the state of one request but leaves pos_ and len_ alone, as the buffer may already
    // hold its first bytes. The deadline is fixed here and covers head and body together, so a
    // client sending a byte now and then does not extend it.
    void beginRequest() {
        deadline_ = SteadyClock::now() + std::chrono::seconds(limits_.requestSeconds);
        fault_ = BoundedHttpServer::Fault::None;
        headBytes_ = 0;
        lineBytes_ = 0;
        firstLine_ = true;
        headDone_ = false;
        lastByte_ = 0;
        written_ = 0;
        closeAfter_ = false;
    }

    BoundedHttpServer::Fault fault() const { return fault_; }
    size_t written() const { return written_; }
    // A fault leaves the stream at an unknown point within a request, so the next one could not be
    // found and the connection has to end.
    bool closeAfter() const { return closeAfter_ || fault_ != BoundedHttpServer::Fault::None; }
    void setCloseAfter() { closeAfter_ = true; }

    bool is_readable() const override {
        if (pos_ < len_) return true;
        pollfd p{sock_, POLLIN, 0};
        return ::poll(&p, 1, 0) > 0;
    }
    bool is_writable() const override {
        pollfd p{sock_, POLLOUT, 0};
        return ::poll(&p, 1, limits_.writeSeconds * 1000) > 0;
    }

    ssize_t read(char* ptr, size_t size) override {
        // Once a fault is recorded further reads fail, which keeps the parser from going on with a
        // request that is already refused.
        if (fault_ != BoundedHttpServer::Fault::None || size == 0) return -1;
        if (pos_ == len_) {
            const ssize_t got = fill();
            if (got <= 0) return got;
        }
        size_t n = std::min(size, len_ - pos_);
        // Body bytes skip the count; their size is bounded by the payload limit set in the
        // constructor.
        if (!headDone_) n = countHead(n);
        // A zero here means the head limit was passed. It is returned as -1, because 0 would read
        // as an orderly end of the stream.
        if (n == 0) return -1;
        std::memcpy(ptr, buf_ + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }

    // May send less than asked, and callers must loop as refuse() does. The sum in written_ tells
    // the connection loop whether a reply has begun. MSG_NOSIGNAL turns a vanished client into an
    // error return instead of SIGPIPE.
    ssize_t write(const char* ptr, size_t size) override {
        pollfd p{sock_, POLLOUT, 0};
        if (::poll(&p, 1, limits_.writeSeconds * 1000) <= 0) return -1;
        const ssize_t n = ::send(sock_, ptr, size, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) written_ += static_cast<size_t>(n);
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        address(::getpeername, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        address(::getsockname, ip, port);
    }
    socket_t socket() const override { return sock_; }

    // A refusal written by us when the parser gave up before it could answer; then the
    // connection is wound down so that the client can read it.
    void refuse(int status, const std::string& code) {
        const std::string body = errorJson(code);
        const std::string head = "HTTP/1.1 " + std::to_string(status) + " " + reasonPhrase(status) +
                                 "\r\nContent-Type: " + kJsonType +
                                 "\r\nContent-Length: " + std::to_string(body.size()) +
                                 "\r\nConnection: close\r\n\r\n";
        const std::string all = head + body;
        size_t off = 0;
        while (off < all.size()) {
            const ssize_t n = write(all.data() + off, all.size() - off);
            if (n <= 0) break;
            off += static_cast<size_t>(n);
        }
    }

    // Half-closes, then reads and drops what the client still sends for a short while, so
    // that closing with unread bytes does not reset the connection before the client has read
    // its reply. Nothing read here is kept.
    void windDown() {
        ::shutdown(sock_, SHUT_WR);
        const auto until = SteadyClock::now() + std::chrono::seconds(1);
        size_t dropped = 0;
        char sink[4096];
        // Both bounds are needed: the second limits a slow sender and the 4 MiB a fast one. A
        // stopping listener ends the loop as well.
        while (dropped < 4 * 1024 * 1024 && waitReadable(until)) {
            const ssize_t n = ::recv(sock_, sink, sizeof sink, MSG_DONTWAIT);
            if (n <= 0) break;
            dropped += static_cast<size_t>(n);
        }
    }

  private:
    // Polls in slices until data arrives or `until` passes: with 250 ms left it waits up to 100,
    // 100 and then 50 ms, checking the listener before each. An interrupted poll is retried. A
    // true result may also mean a hang-up, which the following recv() reports.
    bool waitReadable(SteadyClock::time_point until) {
        for (;;) {
            if (listener_.load() == INVALID_SOCKET) return false;
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - SteadyClock::now())
                    .count();
            if (left <= 0) return false;
            pollfd p{sock_, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(std::min<long long>(left, kSliceMs)));
            if (r > 0) return true;
            if (r < 0 && errno != EINTR) return false;
        }
    }

    ssize_t fill() {
        if (!waitReadable(deadline_)) {
            // A wait cut short by a stopping server is not the client's fault, so no timeout is
            // recorded and no 408 is sent.
            if (listener_.load() != INVALID_SOCKET) fault_ = BoundedHttpServer::Fault::TimedOut;
            return -1;
        }
        const ssize_t n = ::recv(sock_, buf_, sizeof buf_, MSG_DONTWAIT);
        if (n <= 0) return n < 0 && errno == EAGAIN ? -1 : n;
        // Overwriting from the start loses nothing, as read() calls this only when the buffer is
        // used up.
        pos_ = 0;
        len_ = static_cast<size_t>(n);
        return n;
    }

    // Hands out at most `n` head bytes, stopping after the blank line that ends the head;
    // 0 when the head has grown past its limit.
    size_t countHead(size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (++headBytes_ > limits_.maxHeadBytes) {
                fault_ = firstLine_ ? BoundedHttpServer::Fault::RequestLineTooLong
                                    : BoundedHttpServer::Fault::HeadTooLarge;
                return 0;
            }
            const char c = buf_[pos_ + i];
            ++lineBytes_;
            if (c == '\n') {
                // In "GET / HTTP/1.1\r\n\r\n" the first '\n' ends the request line and resets
                // lineBytes_; the next '\r' and '\n' make it 2, which ends the head. lastByte_
                // lives in the object so that the pair is still recognised when split between two
                // reads.
                if (!firstLine_ && lineBytes_ == 2 && lastByte_ == '\r') {
                    headDone_ = true;
                    // Stops right after the blank line, so body bytes in the same buffer stay for
                    // the next read and are not counted as head.
                    return i + 1;
                }
                firstLine_ = false;
                lineBytes_ = 0;
            }
            lastByte_ = c;
        }
        return n;
    }

    void address(int (*get)(int, sockaddr*, socklen_t*), std::string& ip, int& port) const {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        // Cleared first, so a failed lookup yields an empty address and port 0. The numeric flags
        // below avoid a name lookup over the network.
        ip.clear();
        port = 0;
        if (get(sock_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
        char host[NI_MAXHOST];
        char serv[NI_MAXSERV];
        if (getnameinfo(reinterpret_cast<sockaddr*>(&addr), len, host, sizeof host, serv,
                        sizeof serv, NI_NUMERICHOST | NI_NUMERICSERV) == 0) {
            ip = host;
            port = std::atoi(serv);
        }
    }

    socket_t sock_;
    // Both references point into the server object, which has to outlive the stream.
    const HttpLimits& limits_;
    const std::atomic<socket_t>& listener_;
    char buf_[4096];
    size_t pos_ = 0;
    size_t len_ = 0;
    SteadyClock::time_point deadline_{};
    BoundedHttpServer::Fault fault_ = BoundedHttpServer::Fault::None;
    size_t headBytes_ = 0;
    size_t lineBytes_ = 0;
    bool firstLine_ = true;
    bool headDone_ = false;
    char lastByte_ = 0;
    size_t written_ = 0;
    bool closeAfter_ = false;
};

// Set only while process_request() runs on this thread, and null otherwise; currentFault() and
// closeAfterReply() then report no fault or do nothing.
thread_local BoundedStream* tlsStream = nullptr;

}  // namespace

BoundedHttpServer::BoundedHttpServer(HttpLimits limits) : limits_(limits) {
    // The cap is captured by value; httplib takes ownership of the queue returned here.
    new_task_queue = [max = limits_.maxThreads] { return new ConnectionThreads(max); };
    set_payload_max_length(limits_.maxBodyBytes);
    set_read_timeout(limits_.requestSeconds, 0);
    set_write_timeout(limits_.writeSeconds, 0);
    set_keep_alive_timeout(limits_.idleSeconds);
    set_keep_alive_max_count(limits_.requestsPerConnection);
}

BoundedHttpServer::Fault BoundedHttpServer::currentFault() {
    return tlsStream ? tlsStream->fault() : Fault::None;
}

void BoundedHttpServer::closeAfterReply() {
    if (tlsStream) tlsStream->setCloseAfter();
}

bool BoundedHttpServer::process_and_close_socket(socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    bool ok = false;
    {
        BoundedStream stream(sock, limits_, svr_sock_);
        // With a limit of 3, `left` runs 3, 2, 1, and at 1 the parser is told that this is the
        // last request, so the reply can announce the close.
        for (size_t left = limits_.requestsPerConnection; left > 0; --left) {
            if (!stream.waitForRequest()) break;
            stream.beginRequest();
            tlsStream = &stream;
            bool closed = false;
            ok = process_request(stream, left == 1, closed, nullptr);
            tlsStream = nullptr;
            const Fault fault = stream.fault();
            // Once part of a reply has gone out a second one would corrupt it, so a fault after
            // that point just ends the connection.
            if (fault != Fault::None && stream.written() == 0) {
                // The parser gave up without a word (it does so on a request line it could not
                // read): answer for it.
                if (fault == Fault::TimedOut)
                    stream.refuse(408, refusalCode(408));
                else if (fault == Fault::RequestLineTooLong)
                    stream.refuse(414, refusalCode(414));
                else
                    stream.refuse(431, refusalCode(431));
            }
            if (stream.closeAfter()) {
                // Winding down before the final close lets a client that is still sending read the
                // refusal or last reply.
                stream.windDown();
                break;
            }
            if (!ok || closed) break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    // Holds the result of the last request handled, or false when none arrived.
    return ok;
}

}  // namespace server
