// One HTTP request for the HttpClient: address, method, body, headers, tag, time-outs and the completion callback.
#pragma once

#include "engine/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    // A new GET request with the default time-outs.
    static RefPtr<HttpRequest> create() { return RefPtr<HttpRequest>(new HttpRequest()); }

    // The full address, scheme included.
    void setUrl(const std::string& url) { url_ = url; }
    const std::string& getUrl() const { return url_; }
    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    // The body sent with a POST (any bytes).
    void setRequestData(const char* data, size_t size) { data_.assign(data, data + size); }
    const std::vector<char>& getRequestData() const { return data_; }
    // Extra header lines such as "Content-Type: text/plain".
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    // A name the callback can tell requests apart by.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Seconds the whole transfer may take before it fails (default 15).
    void setTimeout(double seconds) { timeout_ = seconds; }
    double getTimeout() const { return timeout_; }
    // Seconds the connection may take to open (default 10, never more than the whole time-out).
    void setConnectTimeout(double seconds) { connectTimeout_ = seconds; }
    double getConnectTimeout() const { return connectTimeout_; }

    // Runs `callback` on the main thread when the transfer ends; `target` is kept alive until then.
    void setResponseCallback(Ref* target, Callback callback)
    {
        target_ = target;
        callback_ = std::move(callback);
    }
    // The object kept alive for the callback, or null.
    Ref* getTarget() const { return target_.get(); }
    const Callback& getCallback() const { return callback_; }
    // Lets go of the callback and its target (after it has run, or when the reply is dropped).
    void clearCallback()
    {
        callback_ = nullptr;
        target_ = nullptr;
    }

private:
    HttpRequest() = default;

    std::string url_;
    Type type_ = Type::GET;
    std::vector<char> data_;
    std::vector<std::string> headers_;
    std::string tag_;
    double timeout_ = 15;
    double connectTimeout_ = 10;
    RefPtr<Ref> target_;
    Callback callback_;
};

} // namespace engine
