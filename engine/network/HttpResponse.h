#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/network/HttpRequest.h"

namespace engine {

// The outcome of one transfer, handed to the request's callback on the main thread.
// isSucceed() says the transfer itself completed (a reply of any status arrived in full);
// time-outs, refused connections, over-size replies and disallowed addresses are failures
// with the reason in getErrorBuffer(). The status code is 0 when no reply arrived.
class HttpResponse : public Ref {
  public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeed_; }
    long getResponseCode() const { return code_; }
    const std::vector<char>& getResponseData() const { return data_; }
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // The reply's status line and header lines as received (of the last reply when the
    // request followed redirects).
    const std::string& getResponseHeader() const { return header_; }
    const std::string& getErrorBuffer() const { return error_; }

    void setSucceed(bool v) { succeed_ = v; }
    void setResponseCode(long code) { code_ = code; }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeader(std::string header) { header_ = std::move(header); }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }

  private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::vector<char> data_;
    std::string header_;
    std::string error_;
};

}  // namespace engine
