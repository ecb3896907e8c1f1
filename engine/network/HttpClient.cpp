/*
 * Runs HTTP requests with libcurl on worker threads and hands the results back on the main thread.
 * send copies a request into a Job and queues it; a worker takes the job, runs perform, and posts
 * a task to MainQueue that calls deliver, which builds the response and calls the request's
 * callback. Reference counts change outside the workers: send retains, and the release comes from
 * the posted task, from stopWorkers or from the destructor. The job queue and the abandoned list
 * are guarded by mutex_, while finished requests awaiting delivery sit in a separately locked set
 * that can outlive the client.
 */
#include "engine/network/HttpClient.h"

#include <curl/curl.h>

#include <string>
#include <unordered_set>

#include "engine/core/MainQueue.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

// 256u << 10 is 262144 bytes. The limit covers the headers of one reply, because onHeader empties
// its buffer at each status line.
constexpr std::size_t kMaxHeaderBytes = 256u << 10;
constexpr long kMaxRedirects = 5;

// No lock guards this pointer, so creating, destroying and delivering belong on one thread. The
// workers reach the client through their captured this instead.
HttpClient* instance = nullptr;

}  // namespace

// Everything a worker needs, copied from the request on the main thread so that the
// worker never touches the reference-counted objects.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // retained; released on the main thread only
    HttpRequest::Type type = HttpRequest::Type::Unknown;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    bool followRedirects = false;
    long long connectMs = 0;
    long long readMs = 0;
    long long totalMs = 0;
    std::size_t maxBytes = 0;
};

// Requests whose transfer has ended but whose main-thread task has not run yet. Whoever removes an
// entry, the task or the client's destructor, takes over its release. Posted tasks share ownership
// of this object, so they can still look here after the client is gone.
struct HttpClient::Deliveries {
    std::mutex mutex;
    std::unordered_set<HttpRequest*> pending;
};

namespace {

struct Result {
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::string header;
    std::string error;
};

// State of one transfer, shared by perform and the three curl callbacks. curl calls them on the
// thread that runs curl_easy_perform, so the plain fields need no lock; stopping is atomic because
// another thread sets it.
struct Transfer {
    CURL* curl = nullptr;
    const HttpClient::Job* job = nullptr;
    const std::atomic<bool>* stopping = nullptr;
    Result* result = nullptr;
    // curl reports a callback's refusal with a general code, so these two flags keep the real
    // reason for perform's error text.
    bool tooLarge = false;
    bool readTimedOut = false;
    bool connected = false;
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    Clock::time_point lastActivity = Clock::now();
};

// Counts the bytes as they arrive, so the limit also holds for a reply that announces no length.
// With maxBytes 1000 and 900 bytes held, a chunk of 200 makes 1100 and ends the transfer, and none
// of that chunk is stored.
size_t onBody(char* ptr, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->result->data.size() + n > t->job->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    t->result->data.insert(t->result->data.end(), ptr, ptr + n);
    return n;
}

size_t onHeader(char* ptr, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string_view line(ptr, n);
    // A new status line starts the headers of the next reply (after a redirect or a 100).
    if (line.starts_with("HTTP/")) t->result->header.clear();
    if (t->result->header.size() + n > kMaxHeaderBytes) {
        t->tooLarge = true;
        return 0;
    }
    t->result->header.append(ptr, n);
    return n;
}

// Called by curl while the transfer runs (at least about once a second when idle): enforces
// the read time-out as "no byte moved for that long since the connection was made".
int onProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal,
               curl_off_t ulNow) {
    auto* t = static_cast<Transfer*>(user);
    // A non-zero return makes curl abort, which is how stopWorkers cuts short a transfer that is
    // already running.
    if (t->stopping->load()) return 1;
    const auto now = Clock::now();
    if (!t->connected) {
        curl_off_t connectTime = 0;
        curl_easy_getinfo(t->curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        // The connect time stays 0 until a connection exists. Until then the connect time-out is
        // in charge, and the read clock starts on the first call after connecting.
        if (connectTime <= 0) return 0;
        t->connected = true;
        t->lastActivity = now;
    }
    // Movement in either direction restarts the clock, so a long upload is not taken for a silent
    // server. With readMs 5000 and the last movement seen at 12 s, the first call at 17 s or later
    // ends the transfer.
    if (dlNow != t->lastDown || ulNow != t->lastUp) {
        t->lastDown = dlNow;
        t->lastUp = ulNow;
        t->lastActivity = now;
        return 0;
    }
    if (now - t->lastActivity >= std::chrono::milliseconds(t->job->readMs)) {
        t->readTimedOut = true;
        return 1;
    }
    return 0;
}

// Runs one job to its end on the calling worker, blocking it meanwhile. Failures come back in the
// Result as succeed false with an error text.
Result perform(const HttpClient::Job& job, const std::atomic<bool>& stopping) {
    Result result;
    if (job.type == HttpRequest::Type::Unknown) {
        result.error = "request method not set";
        return result;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.error = "cannot create a transfer";
        return result;
    }
    Transfer t;
    t.curl = curl;
    t.job = &job;
    t.stopping = &stopping;
    t.result = &result;

    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects get the same restriction as the first address, so a server cannot send the client
    // on to a file or another protocol.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    if (job.followRedirects) {
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    }
    // Without this curl may use signals for name-lookup time-outs, which does not work with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.connectMs));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(job.totalMs));
    // Refuses a reply early when its announced length is already too large; onBody covers the
    // rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.maxBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);

    const bool hasBody = !job.body.empty();
    switch (job.type) {
        case HttpRequest::Type::Get:
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
            break;
        case HttpRequest::Type::Post:
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            break;
        case HttpRequest::Type::Put:
            // This changes just the method word. When there is a body, the POSTFIELDS options
            // below make curl send it.
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
            break;
        case HttpRequest::Type::Delete:
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
        case HttpRequest::Type::Unknown:
            break;
    }
    // A body on a GET is ignored: handing it to curl would silently turn the GET into a POST.
    if (job.type == HttpRequest::Type::Post || (hasBody && job.type != HttpRequest::Type::Get)) {
        // The size is given explicitly so that a body may contain zero bytes. curl keeps the
        // pointer without copying, so job.body must stay unchanged until the transfer ends. A POST
        // with no body comes here too, as curl would otherwise try to read one from its input
        // callback.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(job.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, hasBody ? job.body.data() : "");
    }

    curl_slist* headers = nullptr;
    for (const auto& line : job.headers) headers = curl_slist_append(headers, line.c_str());
    // No waiting for "100 Continue" before a larger body: not every server sends one.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    CURLcode rc = curl_easy_perform(curl);
    // Must be read before the cleanup destroys the handle. The header list is freed after the
    // transfer because curl uses it in place.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.code);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // Success means the exchange completed, whatever the status: a 404 arrives with succeed true
    // and code 404.
    if (rc == CURLE_OK) {
        result.succeed = true;
        return result;
    }
    // A partial body is dropped, but the code and headers received so far stay in the result.
    result.data.clear();
    if (t.readTimedOut) {
        result.error = "read time-out: nothing received for " + std::to_string(job.readMs) + " ms";
    } else if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.error = "reply larger than " + std::to_string(job.maxBytes) + " bytes";
    } else if (errorBuffer[0] != '\0') {
        result.error = errorBuffer;
    } else {
        result.error = curl_easy_strerror(rc);
    }
    return result;
}

// Runs on the main thread while the request is still retained. The callback is looked up now, not
// at send time, so one set in between is the one called.
void deliver(HttpRequest* request, Result& result) {
    auto response = makeRef<HttpResponse>(request);
    response->setSucceed(result.succeed);
    response->setResponseCode(result.code);
    response->setResponseData(std::move(result.data));
    response->setResponseHeader(std::move(result.header));
    response->setErrorBuffer(std::move(result.error));
    // Copied so that a callback that replaces the request's own callback stays alive.
    if (auto callback = request->getResponseCallback()) callback(instance, response.get());
}

}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!instance) instance = new HttpClient();
    return instance;
}

void HttpClient::destroyInstance() {
    delete instance;
    instance = nullptr;
}

HttpClient::HttpClient() : deliveries_(std::make_shared<Deliveries>()) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

// The workers must end first: after that nobody adds to the pending set or uses curl. Tasks still
// in the main queue then find their entry gone and return without a callback.
HttpClient::~HttpClient() {
    stopWorkers();
    std::lock_guard<std::mutex> lock(deliveries_->mutex);
    for (auto* request : deliveries_->pending) request->release();
    deliveries_->pending.clear();
    curl_global_cleanup();
}

void HttpClient::setTimeoutForConnect(int seconds) {
    connectMs_ = static_cast<long long>(seconds) * 1000;
}
int HttpClient::getTimeoutForConnect() const {
    // Whole seconds, rounded down: 2500 ms set through setTimeouts reads back as 2.
    return static_cast<int>(connectMs_.load() / 1000);
}
void HttpClient::setTimeoutForRead(int seconds) {
    readMs_ = static_cast<long long>(seconds) * 1000;
}
int HttpClient::getTimeoutForRead() const {
    return static_cast<int>(readMs_.load() / 1000);
}
void HttpClient::setTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds read) {
    connectMs_ = connect.count();
    readMs_ = read.count();
}
void HttpClient::setTotalTimeLimit(std::chrono::milliseconds total) {
    totalMs_ = total.count();
}
void HttpClient::setMaxResponseBytes(std::size_t bytes) {
    maxBytes_ = bytes;
}

// A null request is ignored. Settings and request data are copied here, so later changes affect
// later sends, not this one.
void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    request->retain();
    auto job = std::make_unique<Job>();
    job->request = request;
    job->type = request->getRequestType();
    job->url = request->getUrl();
    job->headers = request->getHeaders();
    job->body = request->getRequestData();
    job->followRedirects = request->getFollowRedirects();
    job->connectMs = connectMs_;
    job->readMs = readMs_;
    job->totalMs = totalMs_;
    job->maxBytes = maxBytes_;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(job));
    }
    // Called after the block above has closed, since startWorkers locks the same non-recursive
    // mutex.
    startWorkers();
    wake_.notify_one();
}

// Threads start with the first send. After stopWorkers has emptied the list, another send clears
// the flag and starts a new set.
void HttpClient::startWorkers() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!workers_.empty()) return;
    stopping_ = false;
    for (int i = 0; i < kWorkers; ++i) workers_.emplace_back([this] { workerLoop(); });
}

// Setting the flag under the mutex keeps a worker from missing the wake-up between its check and
// its sleep. The joins run without the lock, because workers need it to leave. Requests still
// queued or abandoned are then released without a callback.
void HttpClient::stopWorkers() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& w : workers_) w.join();
    workers_.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& job : queue_) job->request->release();
    queue_.clear();
    for (auto* request : abandoned_) request->release();
    abandoned_.clear();
}

void HttpClient::workerLoop() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        auto result = std::make_shared<Result>(perform(*job, stopping_));
        // A result that ends during a stop is dropped even if it succeeded. The request is parked
        // for stopWorkers to release, as this thread must not touch its count.
        if (stopping_) {
            std::lock_guard<std::mutex> lock(mutex_);
            abandoned_.push_back(job->request);
            continue;
        }
        HttpRequest* request = job->request;
        {
            std::lock_guard<std::mutex> lock(deliveries_->mutex);
            // Inserted before the post, or the main thread could run the task first and find no
            // entry.
            deliveries_->pending.insert(request);
        }
        MainQueue::instance().post([request, result, deliveries = deliveries_] {
            {
                std::lock_guard<std::mutex> lock(deliveries->mutex);
                // Gone when the client was destroyed first and released it.
                if (deliveries->pending.erase(request) == 0) return;
            }
            // The lock is already released here, so a callback may destroy the client, whose
            // destructor takes the same mutex.
            deliver(request, *result);
            request->release();
        });
    }
}

}  // namespace engine
