// The outcome of one HttpRequest: whether the transfer completed, the status code, the error text and the body.
#pragma once

#include "engine/HttpRequest.h"
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class HttpResponse : public Ref {
public:
    // An empty response to `request`.
    static RefPtr<HttpResponse> create(HttpRequest* request) { return RefPtr<HttpResponse>(new HttpResponse(request)); }

    // The request this answers.
    HttpRequest* getHttpRequest() const { return request_.get(); }
    // True when the transfer completed, whatever the status code.
    bool isSucceed() const { return succeed_; }
    // The HTTP status code (0 when no reply arrived).
    long getResponseCode() const { return code_; }
    // Why the transfer failed (empty when it completed).
    const char* getErrorBuffer() const { return error_.c_str(); }
    // The body bytes.
    const std::vector<char>& getResponseData() const { return data_; }
    // The body as text.
    std::string getResponseDataString() const { return std::string(data_.begin(), data_.end()); }
    // The raw header lines of the reply.
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }

    // Filled in by the client's worker.
    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(long code) { code_ = code; }
    void setErrorBuffer(const std::string& error) { error_ = error; }
    std::vector<char>& responseData() { return data_; }
    std::vector<std::string>& responseHeaders() { return headers_; }

private:
    explicit HttpResponse(HttpRequest* request) : request_(request) { }

    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    long code_ = 0;
    std::string error_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
};

} // namespace engine
