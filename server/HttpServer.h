// The HTTP/1.1 layer: event-driven connections with hard limits, no thread tied to a client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace server {

// What one connection may cost. Every limit refuses with a status and a one-line "error: ..." body.
struct HttpLimits {
    size_t maxHeaderBytes = 8192;    // request line and header fields together (431)
    size_t maxHeaderFields = 64;     // header fields in one request (431)
    size_t maxTargetBytes = 2048;    // request target (414)
    size_t maxBodyBytes = 4096;      // body bytes as received, chunked ones included (413)
    int requestDeadlineMs = 10'000;  // from the first byte of a request to its last (408)
    int idleTimeoutMs = 5'000;       // a kept-alive connection waiting for its next request is closed
    int writeTimeoutMs = 5'000;      // a reply the client does not take in this time closes the connection
    int maxConnections = 8192;       // open connections in all (503)
    int maxConnectionsPerPeer = 128; // open connections from one address (429)
    int highWaterPercent = 80;       // past this share of maxConnections the longest silent are closed
    int pressureDeadlineMs = 1'000;  // request deadline and idle time-out of connections opened past it
};

// One request as the handler sees it: the path is percent-decoded and has no query.
struct HttpRequest {
    std::string method;
    std::string path;
    std::string body;
    std::string peer;
};

struct HttpReply {
    int status = 200;
    std::string contentType;
    std::string body;
    std::string allow; // the Allow field of a 405, else empty
};

// One line of the access log: every reply, refusals of the HTTP layer included.
struct HttpLogEntry {
    const std::string& peer;
    const std::string& method; // "-" when the request line never arrived whole
    const std::string& path;   // "-" likewise
    int status;
    size_t bodyBytes;
    std::string_view refusal; // the reason when the HTTP layer itself refused, else empty
};

class HttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;
    using Logger = std::function<void(const HttpLogEntry&)>;

    HttpServer(HttpLimits limits, int threads, Handler handler, Logger logger);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds to host:port (port 0 picks a free one); answers the bound port or -1.
    int bind(const std::string& host, int port);

    // Serves on the worker threads until stop(); answers false when nothing was bound.
    bool run();

    // Stops run() from any thread.
    void stop();

    // Open connections now, for tests and the operator.
    int openConnections() const;

    // Connections closed so far to make room, past the high-water mark.
    int64_t closedUnderPressure() const;

    struct Impl; // the io context, the acceptor and the connection count, shared with the sessions

private:
    std::unique_ptr<Impl> impl_;
};

// The reply of a refusal: the status and "error: " followed by the reason.
HttpReply errorReply(int status, const std::string& reason);

} // namespace server
