// Connections on Asio strands, requests parsed by Beast's bare parser: only the method, the target and the body
// are kept, so a connection costs one bounded buffer whatever the client sends, and a slow client costs no thread.
#include "server/HttpServer.h"

#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <algorithm>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace server {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;
using boost::system::error_code;

namespace {

// Serves HTTP on a pool of threads that all run one io_context. accept() admits or refuses each
// connection by the shared counts and gives it a Session, which then loops through readRequest(),
// readMore(), parse() and send() until an error, a refusal or a reply without keep-alive ends it.
// The handler runs on a pool thread and holds it until it returns. A session is kept alive by the
// callbacks it has pending; when the last is gone, its destructor gives back its place in the
// counts. bind() must succeed before run(), which blocks until stop().
constexpr size_t kReadChunk = 4096;
constexpr size_t kDrainLimit = 1024 * 1024;
constexpr int kDrainMs = 1000;
constexpr int kAcceptPauseMs = 50;
constexpr int kListenBacklog = 1024;

// A status without a case falls to the default by its range: 500 gives "Internal Server Error",
// while an unlisted 409 would give "Bad Request".
const char* reasonPhrase(int status)
{
    switch (status) {
    case 100:
        return "Continue";
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    default:
        return status < 500 ? "Bad Request" : "Internal Server Error";
    }
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The sizes are compared first because the three-iterator std::equal would read past a shorter b;
// the casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The path of a request target, percent-decoded; a broken escape stays as it was sent.
std::string decodePath(std::string_view target)
{
    // The query goes before any decoding, so an escaped "%3F" becomes a '?' inside the path
    // instead of starting a query: "/a%3Fb?x=1" gives "/a?b".
    target = target.substr(0, target.find('?'));
    std::string path;
    path.reserve(target.size());
    for (size_t i = 0; i < target.size(); ++i) {
        if (target[i] == '%' && i + 2 < target.size() && hexDigit(target[i + 1]) >= 0 && hexDigit(target[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hexDigit(target[i + 1]) * 16 + hexDigit(target[i + 2])));
            // Skipping both digits makes the decoding a single pass: "%2541" gives "%41", which is
            // not decoded again.
            i += 2;
        } else {
            path.push_back(target[i]);
        }
    }
    return path;
}

// Why the layer itself refused a request, beyond what the parser's error says.
enum class Refusal { None, TooManyFields, TargetTooLong, Encoded, TransferCoding };

// Reads one request: method, target and body are kept; of the other fields only their number and the few
// that change how the body is read are looked at.
class RequestParser : public http::basic_parser<true> {
public:
    // The limits are kept by reference and must outlive the parser; Session passes the server's
    // own. Eager parsing lets one put() go on from the header into the body instead of stopping
    // between them.
    explicit RequestParser(const HttpLimits& limits) : limits_(limits)
    {
        header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
        body_limit(limits.maxBodyBytes);
        eager(true);
    }

    std::string method;
    std::string target;
    std::string body;
    int version = 11;
    bool expectContinue = false;
    Refusal refusal = Refusal::None;

private:
    void on_request_impl(http::verb, boost::beast::string_view methodText, boost::beast::string_view targetText,
                         int httpVersion, error_code& ec) override
    {
        method.assign(methodText.data(), methodText.size());
        version = httpVersion;
        // The method is stored before this check and the target after it, so the log of a target
        // too long shows the method but "-" for the path.
        if (targetText.size() > limits_.maxTargetBytes) {
            refusal = Refusal::TargetTooLong;
            ec = http::error::bad_target;
            return;
        }
        target.assign(targetText.data(), targetText.size());
    }

    void on_response_impl(int, boost::beast::string_view, int, error_code&) override { }

    void on_field_impl(http::field name, boost::beast::string_view, boost::beast::string_view value,
                       error_code& ec) override
    {
        if (++fields_ > limits_.maxHeaderFields) {
            refusal = Refusal::TooManyFields;
            ec = http::error::header_limit;
            return;
        }
        std::string_view text = trim(std::string_view(value.data(), value.size()));
        if (name == http::field::content_encoding && !equalsNoCase(text, "identity"))
            refusal = Refusal::Encoded;
        // Only the single word "chunked" passes, so a list such as "gzip, chunked" is refused as
        // well.
        if (name == http::field::transfer_encoding && !equalsNoCase(text, "chunked")) {
            refusal = Refusal::TransferCoding;
        }
        if (name == http::field::expect && equalsNoCase(text, "100-continue"))
            expectContinue = true;
    }

    // A coded body is refused before a byte of it is read.
    void on_header_impl(error_code& ec) override
    {
        // The error code is the same for every refusal noted by the fields; refusalReply() looks
        // at `refusal` first, so a gzip body still gets 415 and not a plain 400.
        if (refusal != Refusal::None)
            ec = http::error::bad_transfer_encoding;
    }

    void on_body_init_impl(boost::optional<std::uint64_t> const& length, error_code&) override
    {
        // Chunked bodies have no length and grow as they come. The cap keeps a huge Content-Length
        // from reserving more than the largest body taken.
        if (length)
            body.reserve(static_cast<size_t>(std::min<std::uint64_t>(*length, limits_.maxBodyBytes)));
    }

    size_t on_body_impl(boost::beast::string_view data, error_code&) override
    {
        body.append(data.data(), data.size());
        return data.size();
    }

    void on_chunk_header_impl(std::uint64_t, boost::beast::string_view, error_code&) override { }

    size_t on_chunk_body_impl(std::uint64_t, boost::beast::string_view data, error_code&) override
    {
        body.append(data.data(), data.size());
        return data.size();
    }

    void on_finish_impl(error_code&) override { }

    const HttpLimits& limits_;
    size_t fields_ = 0;
};

HttpReply refusalReply(const RequestParser& parser, const error_code& ec)
{
    switch (parser.refusal) {
    case Refusal::TooManyFields:
        return errorReply(431, "too many header fields");
    case Refusal::TargetTooLong:
        return errorReply(414, "path too long");
    case Refusal::Encoded:
        return errorReply(415, "compressed bodies are refused");
    case Refusal::TransferCoding:
        return errorReply(501, "transfer coding not supported");
    case Refusal::None:
        break;
    }
    if (ec == http::error::header_limit)
        return errorReply(431, "header too large");
    if (ec == http::error::body_limit)
        return errorReply(413, "body too large");
    return errorReply(400, "malformed request");
}

std::string formatReply(const HttpReply& reply, bool keepAlive, int version)
{
    std::string out;
    out.reserve(160 + reply.body.size());
    out += "HTTP/1.1 ";
    out += std::to_string(reply.status);
    out += ' ';
    out += reasonPhrase(reply.status);
    out += "\r\n";
    if (!reply.contentType.empty()) {
        out += "Content-Type: ";
        out += reply.contentType;
        out += "\r\n";
    }
    // Sent even for an empty body: on a kept connection the length is how the client finds where
    // this reply ends and the next begins.
    out += "Content-Length: ";
    out += std::to_string(reply.body.size());
    out += "\r\n";
    if (!reply.allow.empty()) {
        out += "Allow: ";
        out += reply.allow;
        out += "\r\n";
    }
    // HTTP/1.1 keeps a connection unless told otherwise and HTTP/1.0 closes it unless told
    // otherwise, so keeping it needs a header only for the older version.
    if (!keepAlive) {
        out += "Connection: close\r\n";
    } else if (version < 11) {
        out += "Connection: keep-alive\r\n";
    }
    out += "\r\n";
    out += reply.body;
    return out;
}

enum class Admission { Admitted, Full, PeerFull };

// Open connections in all and per address.
class ConnectionCount {
public:
    // Counts the connection only when it answers Admitted, so leave() must follow that answer once
    // and no other. The total is checked first, which keeps a full server from adding map entries
    // for new addresses.
    Admission admit(const std::string& peer, const HttpLimits& limits)
    {
        std::lock_guard lock(mutex_);
        if (total_ >= limits.maxConnections)
            return Admission::Full;
        auto [slot, added] = perPeer_.try_emplace(peer, 0);
        if (slot->second >= limits.maxConnectionsPerPeer)
            return Admission::PeerFull;
        ++slot->second;
        ++total_;
        return Admission::Admitted;
    }
    void leave(const std::string& peer)
    {
        std::lock_guard lock(mutex_);
        --total_;
        auto slot = perPeer_.find(peer);
        // Dropping the entry at zero keeps the map to addresses that have a connection open now.
        if (slot != perPeer_.end() && --slot->second <= 0)
            perPeer_.erase(slot);
    }
    int total() const
    {
        std::lock_guard lock(mutex_);
        return total_;
    }

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, int> perPeer_;
    int total_ = 0;
};

class Session;

// Admitted connections, the one silent longest first: a connection moves to the back each time a whole request of
// it has arrived, so the front holds those that have sent nothing whole for longest.
class Silence {
public:
    using Place = std::list<std::weak_ptr<Session>>::iterator;

    Place add(const std::shared_ptr<Session>& session)
    {
        std::lock_guard lock(mutex_);
        return order_.insert(order_.end(), session);
    }
    void heard(Place place)
    {
        std::lock_guard lock(mutex_);
        // Splicing moves the node without copying it, so the Place a session holds stays valid for
        // later calls and for remove().
        order_.splice(order_.end(), order_, place);
    }
    void remove(Place place)
    {
        std::lock_guard lock(mutex_);
        order_.erase(place);
    }
    // The `count` silent longest, sent to the back so the next call picks others.
    std::vector<std::shared_ptr<Session>> longest(size_t count)
    {
        std::vector<std::shared_ptr<Session>> found;
        std::lock_guard lock(mutex_);
        // One turn through the list at most, so a shortage of live sessions cannot make it loop.
        // With A, B, C in order and a count of 2 it answers A and B and leaves C, A, B.
        for (size_t seen = 0, size = order_.size(); seen < size && found.size() < count; ++seen) {
            auto front = order_.begin();
            // A session being destroyed no longer locks but stays listed until its destructor gets
            // this mutex; it is passed over.
            if (auto session = front->lock())
                found.push_back(std::move(session));
            order_.splice(order_.end(), order_, front);
        }
        return found;
    }

private:
    std::mutex mutex_;
    std::list<std::weak_ptr<Session>> order_;
};

} // namespace

HttpReply errorReply(int status, const std::string& reason)
{
    return {status, "text/plain; charset=utf-8", "error: " + reason, ""};
}

struct HttpServer::Impl {
    Impl(HttpLimits limitsIn, int threadsIn, Handler handlerIn, Logger loggerIn)
        : limits(limitsIn), threads(std::max(1, threadsIn)), handler(std::move(handlerIn)), logger(std::move(loggerIn))
    {
    }

    void accept();
    void makeRoom();
    // Widened to 64 bits so the product cannot overflow; 1000 connections at 90 percent give 900,
    // and a tiny limit still gives 1.
    int highWater() const { return std::max(1, int(int64_t(limits.maxConnections) * limits.highWaterPercent / 100)); }

    HttpLimits limits;
    int threads;
    Handler handler;
    Logger logger;
    ConnectionCount connections; // outlives the sessions that the io context destroys
    Silence silence;             // likewise
    std::atomic<int64_t> closedUnderPressure{0};
    net::io_context io;
    tcp::acceptor acceptor{io};
    net::steady_timer acceptPause{io};
    bool bound = false;
};

namespace {

// One client connection: read a request, answer it, and again while the client keeps the connection alive.
// Everything a session does runs on its strand, one step at a time.
class Session : public std::enable_shared_from_this<Session> {
public:
    // `pressed`: opened past the high-water mark, so its request must come sooner.
    Session(tcp::socket socket, HttpServer::Impl& server, std::string peer, Admission admission, bool pressed)
        : socket_(std::move(socket)),
          timer_(socket_.get_executor()),
          server_(server),
          peer_(std::move(peer)),
          admission_(admission),
          buffer_(server.limits.maxHeaderBytes + kReadChunk),
          requestDeadlineMs_(pressed ? std::min(server.limits.requestDeadlineMs, server.limits.pressureDeadlineMs)
                                     : server.limits.requestDeadlineMs),
          idleTimeoutMs_(pressed ? std::min(server.limits.idleTimeoutMs, server.limits.pressureDeadlineMs)
                                 : server.limits.idleTimeoutMs)
    {
    }

    ~Session()
    {
        // Refused sessions were never counted or listed, and their place_ was never set, so only
        // admitted ones give anything back.
        if (admission_ == Admission::Admitted) {
            server_.silence.remove(place_);
            server_.connections.leave(peer_);
        }
    }

    void start()
    {
        if (admission_ == Admission::Full) {
            refuse(errorReply(503, "too many connections"));
        } else if (admission_ == Admission::PeerFull) {
            refuse(errorReply(429, "too many connections from this address"));
        } else {
            // Done here and not in the constructor because shared_from_this() works only once a
            // shared_ptr owns the session. The place must be set before reading, since parse()
            // moves it.
            place_ = server_.silence.add(shared_from_this());
            readRequest();
        }
    }

    net::any_io_executor executor() { return socket_.get_executor(); }

    // Closes the connection to make room unless it is being answered; runs on the session's strand.
    void closeIfWaiting()
    {
        // Closing aborts the pending read, whose handler then lets the session end. writing_ is
        // false again once the reply is out, so a connection that is only draining may be closed
        // too.
        if (writing_ || !socket_.is_open())
            return;
        ++server_.closedUnderPressure;
        disarm();
        close();
    }

private:
    using Clock = std::chrono::steady_clock;

    // A time-out cancels the pending operation; its handler then sees timedOut_.
    void arm(Clock::time_point when)
    {
        timedOut_ = false;
        timer_.expires_at(when);
        // A timer that has already expired cannot be cancelled: its callback may be queued with no
        // error. The generation tells it apart, so a late callback does not cancel the operation
        // that came after.
        timer_.async_wait([self = shared_from_this(), generation = ++timerGeneration_](const error_code& ec) {
            if (ec || generation != self->timerGeneration_)
                return;
            self->timedOut_ = true;
            error_code ignored;
            self->socket_.cancel(ignored);
        });
    }

    void disarm()
    {
        ++timerGeneration_;
        timer_.cancel();
    }

    void readRequest()
    {
        parser_.emplace(server_.limits);
        headerScanned_ = 0;
        headerLines_ = 0;
        continueSent_ = false;
        // Bytes left from the last read belong to a request the client sent without waiting for
        // the reply. They must be parsed at once, as no further read may bring anything; with an
        // empty buffer the idle time-out runs instead.
        requestStarted_ = buffer_.size() > 0;
        if (requestStarted_) {
            deadline_ = Clock::now() + std::chrono::milliseconds(requestDeadlineMs_);
            parse();
        } else {
            arm(Clock::now() + std::chrono::milliseconds(idleTimeoutMs_));
            readMore();
        }
    }

    void readMore()
    {
        size_t room = buffer_.max_size() - buffer_.size();
        // A line the parser cannot finish stays in the buffer, and one long enough fills it.
        // Capping the read below at the room left keeps prepare() from throwing.
        if (room == 0) {
            refuse(errorReply(431, "header too large"));
            return;
        }
        socket_.async_read_some(buffer_.prepare(std::min(room, kReadChunk)),
                                [self = shared_from_this()](const error_code& ec, size_t n) { self->onRead(ec, n); });
    }

    void onRead(const error_code& ec, size_t n)
    {
        if (ec) {
            disarm();
            // An idle connection or a client gone closes quietly; a request cut off by its deadline is told.
            if (timedOut_ && requestStarted_) {
                refuse(errorReply(408, "request timed out"));
            } else {
                close();
            }
            return;
        }
        buffer_.commit(n);
        if (!requestStarted_) {
            requestStarted_ = true;
            // Set once, at the request's first byte; parse() arms the timer with this same instant
            // after each read, so a client trickling bytes gets no extra time.
            deadline_ = Clock::now() + std::chrono::milliseconds(requestDeadlineMs_);
        }
        parse();
    }

    void parse()
    {
        error_code ec;
        // Must come before put() and consume(), which take away bytes the count still needs to
        // see.
        if (!parser_->is_header_done())
            countHeaderLines();
        size_t used = parser_->put(buffer_.data(), ec);
        buffer_.consume(used);
        // Consumed bytes leave the front of the buffer, so the scan position moves back with them:
        // 300 scanned and 200 used leaves 100 already counted.
        headerScanned_ -= std::min(used, headerScanned_);
        if (ec == http::error::need_more || (!ec && !parser_->is_done())) {
            // The extra one is the request line: with a limit of 100, the 102nd line is refused.
            // Checked only while the header is unfinished, so line breaks of a body that came
            // along do not matter.
            if (!parser_->is_header_done() && headerLines_ > server_.limits.maxHeaderFields + 1) {
                disarm();
                refuse(errorReply(431, "too many header fields"));
                return;
            }
            // The client may be holding its body back until it gets this line; the flag keeps it
            // from being sent again with each part of the body.
            if (parser_->is_header_done() && parser_->expectContinue && !continueSent_) {
                continueSent_ = true;
                sendContinue();
                return;
            }
            arm(deadline_);
            readMore();
            return;
        }
        disarm();
        if (ec) {
            refuse(refusalReply(*parser_, ec));
            return;
        }
        server_.silence.heard(place_);
        HttpRequest request{std::move(parser_->method), decodePath(parser_->target), std::move(parser_->body), peer_};
        HttpReply reply;
        try {
            // An exception leaving this callback would come out of io.run() on a pool thread, so
            // one derived from std::exception becomes a 500 and the thread goes on.
            reply = server_.handler(request);
        } catch (const std::exception&) {
            reply = errorReply(500, "server");
        }
        method_ = std::move(request.method);
        path_ = std::move(request.path);
        send(reply, parser_->keep_alive());
    }

    // The parser counts a field only once the line after it has come, and folded lines not at all, so a flood of
    // short lines would only meet the size limit: every line of the header is counted as it arrives (the request
    // line is one of them).
    void countHeaderLines()
    {
        auto held = static_cast<const char*>(buffer_.data().data());
        for (; headerScanned_ < buffer_.size(); ++headerScanned_)
            headerLines_ += held[headerScanned_] == '\n';
    }

    void sendContinue()
    {
        // Static because async_write() keeps only a view of the bytes, which must live until the
        // callback runs.
        static const std::string line = "HTTP/1.1 100 Continue\r\n\r\n";
        arm(deadline_);
        net::async_write(socket_, net::buffer(line), [self = shared_from_this()](const error_code& ec, size_t) {
            if (ec) {
                self->disarm();
                self->close();
                return;
            }
            self->readMore();
        });
    }

    void refuse(const HttpReply& reply)
    {
        // The log gets the reason without the prefix: "error: header too large" gives "header too
        // large". The min keeps substr() from throwing on a body shorter than the prefix.
        refusal_ = reply.body.substr(std::min(reply.body.size(), std::string_view("error: ").size()));
        if (parser_ && !parser_->method.empty())
            method_ = parser_->method;
        if (parser_ && !parser_->target.empty())
            path_ = decodePath(parser_->target);
        // A refusal never keeps the connection, as it may be unknown where the next request would
        // begin in the stream.
        send(reply, false);
    }

    void send(const HttpReply& reply, bool keepAlive)
    {
        if (server_.logger)
            server_.logger({peer_, method_, path_, reply.status, reply.body.size(), refusal_});
        method_ = "-";
        path_ = "-";
        refusal_.clear();
        // A member, not a local, since the asynchronous write reads it after send() has returned.
        // Connections turned away at admission have no parser and are answered as HTTP/1.1.
        out_ = formatReply(reply, keepAlive, parser_ ? parser_->version : 11);
        arm(Clock::now() + std::chrono::milliseconds(server_.limits.writeTimeoutMs));
        writing_ = true;
        net::async_write(socket_, net::buffer(out_),
                         [self = shared_from_this(), keepAlive](const error_code& ec, size_t) {
                             self->writing_ = false;
                             self->disarm();
                             if (ec) {
                                 self->close();
                             } else if (keepAlive) {
                                 self->readRequest();
                             } else {
                                 self->lingerClose();
                             }
                         });
    }

    // Closing with unread bytes would reset the connection and could lose the reply just sent: stop sending,
    // read and drop what the client still sends for a short while, then close.
    void lingerClose()
    {
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        buffer_.clear();
        // Armed once for the whole drain, so a client that keeps sending cannot stretch it beyond
        // a second.
        arm(Clock::now() + std::chrono::milliseconds(kDrainMs));
        drain();
    }

    void drain()
    {
        // The bytes are never committed, so the buffer stays empty and each read reuses the same
        // space.
        socket_.async_read_some(buffer_.prepare(kReadChunk),
                                [self = shared_from_this()](const error_code& ec, size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > kDrainLimit) {
                                        self->disarm();
                                        self->close();
                                        return;
                                    }
                                    self->drain();
                                });
    }

    void close()
    {
        error_code ignored;
        socket_.close(ignored);
    }

    tcp::socket socket_;
    net::steady_timer timer_;
    HttpServer::Impl& server_;
    std::string peer_;
    Admission admission_;
    boost::beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    std::string out_;
    std::string method_ = "-";
    std::string path_ = "-";
    std::string refusal_;
    Silence::Place place_;
    int requestDeadlineMs_;
    int idleTimeoutMs_;
    bool writing_ = false;
    Clock::time_point deadline_;
    uint64_t timerGeneration_ = 0;
    size_t drained_ = 0;
    size_t headerScanned_ = 0;
    size_t headerLines_ = 0;
    bool timedOut_ = false;
    bool requestStarted_ = false;
    bool continueSent_ = false;
};

// no_descriptors is this process's own limit, while ENFILE is the whole system's; the latter is
// compared by its raw value.
bool isResourceShortage(const error_code& ec)
{
    return ec == net::error::no_descriptors || ec == net::error::no_buffer_space || ec == net::error::no_memory ||
        ec.value() == ENFILE;
}

} // namespace

void HttpServer::Impl::accept()
{
    // Each accepted socket gets a strand of its own, so its callbacks never overlap though several
    // threads run the context. Only one accept is pending at a time: the callback starts the next
    // as its last step.
    acceptor.async_accept(net::make_strand(io), [this](const error_code& ec, tcp::socket socket) {
        if (!acceptor.is_open())
            return;
        if (ec) {
            // Out of descriptors: wait a moment for connections to end instead of spinning on the backlog.
            if (isResourceShortage(ec)) {
                acceptPause.expires_after(std::chrono::milliseconds(kAcceptPauseMs));
                acceptPause.async_wait([this](const error_code&) { accept(); });
            } else {
                accept();
            }
            return;
        }
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        error_code peerError;
        tcp::endpoint endpoint = socket.remote_endpoint(peerError);
        if (!peerError) {
            std::string peer = endpoint.address().to_string();
            Admission admission = connections.admit(peer, limits);
            // Taken after admit(), so the count includes this connection if it was admitted; one
            // refused as Full is not counted but may still find the mark passed and make room for
            // later ones.
            bool pressed = connections.total() > highWater();
            std::make_shared<Session>(std::move(socket), *this, std::move(peer), admission, pressed)->start();
            if (pressed)
                makeRoom();
        }
        accept();
    });
}

// Past the high-water mark each new connection closes two of those silent longest, so a crowd that holds its
// sockets open without finishing a request gives way to clients that send theirs at once.
void HttpServer::Impl::makeRoom()
{
    // The sessions run on other strands, so each is closed by a task posted to its own; the
    // shared_ptr keeps it alive until then.
    for (const std::shared_ptr<Session>& session : silence.longest(2))
        net::post(session->executor(), [session] { session->closeIfWaiting(); });
}

HttpServer::HttpServer(HttpLimits limits, int threads, Handler handler, Logger logger)
    : impl_(std::make_unique<Impl>(limits, threads, std::move(handler), std::move(logger)))
{
}

HttpServer::~HttpServer() = default;

int HttpServer::bind(const std::string& host, int port)
{
    error_code ec;
    tcp::resolver resolver(impl_->io);
    auto results = resolver.resolve(host, std::to_string(port), tcp::resolver::numeric_service, ec);
    if (ec || results.empty())
        return -1;
    tcp::endpoint endpoint = *results.begin();
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        acceptor.bind(endpoint, ec);
    if (!ec)
        acceptor.listen(kListenBacklog, ec);
    if (ec) {
        error_code ignored;
        acceptor.close(ignored);
        return -1;
    }
    impl_->bound = true;
    // Asked from the socket, since port 0 lets the system choose.
    return acceptor.local_endpoint().port();
}

bool HttpServer::run()
{
    if (!impl_->bound)
        return false;
    impl_->accept();
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread is one of the pool: 8 threads make 7 workers plus the
    // caller.
    for (int i = 1; i < impl_->threads; ++i)
        workers.emplace_back([this] { impl_->io.run(); });
    impl_->io.run();
    for (auto& worker : workers)
        worker.join();
    return true;
}

// Makes every io.run() return without finishing pending work; connections still open are dropped
// when Impl is destroyed.
void HttpServer::stop() { impl_->io.stop(); }

int HttpServer::openConnections() const { return impl_->connections.total(); }

int64_t HttpServer::closedUnderPressure() const { return impl_->closedUnderPressure.load(); }

} // namespace server
