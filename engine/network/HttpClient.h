#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

namespace engine {

// Asynchronous HTTP over libcurl. Transfers run on a small pool of worker threads; each
// reply is handed to engine::MainQueue, so callbacks run on the main thread when the
// director (or a test) runs the queue, never on a worker. Only http and https are spoken,
// certificates are always verified, and a reply larger than the size limit fails instead of
// growing without bound. A redirect is followed only by a request that asks for it
// (HttpRequest::setFollowRedirects); otherwise the redirect reply itself is delivered.
//
// Time-outs are process-wide and apply to requests sent after they are set: the connect
// time-out bounds the connection phase (TLS handshake included), the read time-out bounds how
// long the transfer may go without receiving or sending a byte once connected, and a total
// cap bounds the whole transfer.
class HttpClient {
  public:
    static constexpr std::size_t kDefaultMaxResponseBytes = 8u << 20;

    static HttpClient* getInstance();
    // Stops the workers (aborting transfers in flight), joins them and drops the client. The
    // callbacks of requests not delivered by then are never run. Call on the main thread.
    static void destroyInstance();

    // Queues the request; the client keeps its own reference until the reply is delivered.
    void send(HttpRequest* request);

    void setTimeoutForConnect(int seconds);
    int getTimeoutForConnect() const;
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const;
    void setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read);
    void setTotalTimeLimit(std::chrono::milliseconds total);
    void setMaxResponseBytes(std::size_t bytes);

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    struct Job;

  private:
    HttpClient();
    ~HttpClient();
    void startWorkers();
    void stopWorkers();
    void workerLoop();

    static constexpr int kWorkers = 4;

    std::atomic<long long> connectMs_{10000};
    std::atomic<long long> readMs_{10000};
    std::atomic<long long> totalMs_{60000};
    std::atomic<std::size_t> maxBytes_{kDefaultMaxResponseBytes};

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Job>> queue_;
    // Requests whose transfers were abandoned at shutdown; released on the main thread.
    std::vector<HttpRequest*> abandoned_;
    // Replies posted to the main queue and not yet delivered. Shared with the posted tasks so
    // that a client destroyed first can release their requests and turn the tasks into no-ops.
    struct Deliveries;
    std::shared_ptr<Deliveries> deliveries_;
    std::atomic<bool> stopping_{false};
    std::vector<std::thread> workers_;
};

}  // namespace engine
