// The HTTP client: a curl multi handle on one worker thread, so several transfers run at once and a stuck
// one never delays the others or the shutdown. Replies are queued for the main thread.
#include "engine/HttpClient.h"

#include "engine/HttpRequest.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <vector>

namespace engine {

namespace {

// Carries requests to a worker thread and replies back through two queues guarded by mutex_.
// send() queues a request, starts the worker when there is none and wakes it; run() moves the
// queue into curl's multi handle, drives the transfers and queues their outcomes, failures
// included. Callbacks run inside dispatchResponses(), on its caller's thread, so replies arrive
// only as often as that is called. shutdown() joins the worker and drops what is left without
// calling back; a later send() starts a new worker.
constexpr double kDefaultTimeout = 15;
constexpr size_t kMaxBodyBytes = 16 * 1024 * 1024; // a mad server cannot fill the memory
constexpr int kPollMs = 1000;                      // the worker wakes earlier on every send and on shutdown

// One transfer in flight: the easy handle and what it writes into.
struct Transfer {
    RefPtr<HttpResponse> response;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    bool tooLarge = false;

    ~Transfer()
    {
        curl_slist_free_all(headers);
        if (easy)
            curl_easy_cleanup(easy);
    }
};

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::vector<char>& body = transfer->response->responseData();
    size_t bytes = size * count;
    // The check comes before the copy, so the body never passes 16777216 bytes. Returning less
    // than was offered makes curl abort the transfer, and the flag lets run() name the real reason
    // instead of a write error.
    if (body.size() + bytes > kMaxBodyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    body.insert(body.end(), data, data + bytes);
    return bytes;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<Transfer*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (!line.empty())
        transfer->response->responseHeaders().push_back(std::move(line));
    // The full size is returned even for the blank line that ends the headers, since any other
    // count would abort the transfer.
    return size * count;
}

long millis(double seconds) { return static_cast<long>(seconds * 1000); }

// Sets up the easy handle of a request; false when curl refuses it.
bool prepare(Transfer& t)
{
    HttpRequest* request = t.response->getHttpRequest();
    t.easy = curl_easy_init();
    if (!t.easy)
        return false;
    double timeout = request->getTimeout() > 0 ? request->getTimeout() : kDefaultTimeout;
    // Connecting may not outlast the whole transfer: with a timeout of 10, a connect timeout of 30
    // becomes 10, and an unset one is 10 as well.
    double connectTimeout =
        request->getConnectTimeout() > 0 ? std::min(request->getConnectTimeout(), timeout) : timeout;
    // curl does not copy this list, so the Transfer owns it until the transfer is over.
    for (const std::string& header : request->getHeaders())
        t.headers = curl_slist_append(t.headers, header.c_str());
    bool ok = curl_easy_setopt(t.easy, CURLOPT_URL, request->getUrl().c_str()) == CURLE_OK;
    curl_easy_setopt(t.easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Without this curl may use signals for its timeouts, which does not work in a multithreaded
    // program.
    curl_easy_setopt(t.easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, millis(timeout));
    curl_easy_setopt(t.easy, CURLOPT_CONNECTTIMEOUT_MS, millis(connectTimeout));
    curl_easy_setopt(t.easy, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(t.easy, CURLOPT_WRITEFUNCTION, onBody);
    // curl keeps this address, as it does that of the error buffer, so the Transfer must not move.
    // It lives on the heap, and run() moves only the pointer to it.
    curl_easy_setopt(t.easy, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(t.easy, CURLOPT_HEADERDATA, &t);
    curl_easy_setopt(t.easy, CURLOPT_PRIVATE, &t);
    if (t.headers)
        curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headers);
    if (request->getRequestType() == HttpRequest::Type::POST) {
        const std::vector<char>& body = request->getRequestData();
        curl_easy_setopt(t.easy, CURLOPT_POST, 1L);
        // The size must be set before the copy below, which otherwise takes the body as a
        // null-terminated string.
        curl_easy_setopt(t.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(t.easy, CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : body.data());
    }
    return ok;
}

void globalInit()
{
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!initialised)
        log("libcurl failed to initialise");
}

} // namespace

// The worker's own state. Only the worker touches it while it runs; shutdown() cleans up after the join.
struct HttpClient::Worker {
    CURLM* multi = nullptr;
    std::thread thread;
    std::map<CURL*, std::unique_ptr<Transfer>> active;

    ~Worker()
    {
        // curl wants this order: take the handles out of the multi handle, clean them up, then
        // clean up the multi handle itself.
        for (auto& [easy, transfer] : active)
            curl_multi_remove_handle(multi, easy);
        active.clear();
        if (multi)
            curl_multi_cleanup(multi);
    }
};

HttpClient* HttpClient::getInstance()
{
    static HttpClient instance;
    return &instance;
}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::ensureWorker()
{
    // Called with mutex_ held, so a new worker's first look at the queue waits until send() has
    // added its request.
    if (worker_)
        return;
    globalInit();
    worker_ = std::make_unique<Worker>();
    worker_->multi = curl_multi_init();
    stopping_ = false;
    // The thread gets the Worker itself and not worker_, which shutdown() empties while the thread
    // may still be running.
    worker_->thread = std::thread([this, w = worker_.get()] { run(*w); });
}

void HttpClient::send(HttpRequest* request)
{
    if (!request)
        return;
    {
        std::lock_guard lock(mutex_);
        ensureWorker();
        requests_.push_back(request);
    }
    curl_multi_wakeup(worker_->multi);
}

void HttpClient::run(Worker& w)
{
    std::vector<RefPtr<HttpRequest>> incoming;
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            // Unfinished transfers stay in w.active, where shutdown() finds them after the join.
            if (stopping_)
                return;
            incoming.assign(std::make_move_iterator(requests_.begin()), std::make_move_iterator(requests_.end()));
            requests_.clear();
            // Counted under the same lock that empties the queue, so pendingCount() never misses a
            // request between the two stages.
            inFlight_ += incoming.size();
        }
        for (RefPtr<HttpRequest>& request : incoming) {
            auto transfer = std::make_unique<Transfer>();
            transfer->response = HttpResponse::create(request.get());
            request = nullptr;
            if (!prepare(*transfer) || curl_multi_add_handle(w.multi, transfer->easy) != CURLM_OK) {
                transfer->response->setErrorBuffer("the request could not be set up");
                std::lock_guard lock(mutex_);
                responses_.push_back(std::move(transfer->response));
                --inFlight_;
                continue;
            }
            CURL* easy = transfer->easy;
            w.active[easy] = std::move(transfer);
        }
        incoming.clear();

        int running = 0;
        curl_multi_perform(w.multi, &running);
        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(w.multi, &queued)) {
            if (msg->msg != CURLMSG_DONE)
                continue;
            auto it = w.active.find(msg->easy_handle);
            if (it == w.active.end())
                continue;
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            w.active.erase(it);
            // The result is copied first because msg is no longer valid once the handle is
            // removed.
            CURLcode result = msg->data.result;
            curl_multi_remove_handle(w.multi, transfer->easy);
            HttpResponse* response = transfer->response.get();
            long code = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &code);
            response->setResponseCode(code);
            // Success means that the transfer completed: a 404 reply also counts, so callers must
            // look at the response code.
            response->setSucceed(result == CURLE_OK);
            if (result != CURLE_OK) {
                std::string why = transfer->tooLarge ? "the reply is too large"
                    : transfer->error[0]             ? transfer->error
                                                     : curl_easy_strerror(result);
                response->setErrorBuffer(why);
            }
            std::lock_guard lock(mutex_);
            responses_.push_back(std::move(transfer->response));
            --inFlight_;
        }
        // A wakeup sent before this wait begins is kept and ends it at once, so a request queued
        // during the work above is not left waiting.
        curl_multi_poll(w.multi, nullptr, 0, kPollMs, nullptr);
    }
}

void HttpClient::dispatchResponses()
{
    std::deque<RefPtr<HttpResponse>> ready;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole queue lets callbacks run without the lock, so they can call send();
        // replies that come in meanwhile wait for the next call.
        ready.swap(responses_);
    }
    for (RefPtr<HttpResponse>& response : ready) {
        HttpRequest* request = response->getHttpRequest();
        HttpRequest::Callback callback = request->getCallback();
        // This reference keeps the target alive through the callback, even though the request's
        // callback is cleared first.
        RefPtr<Ref> target = request->getTarget();
        request->clearCallback();
        if (callback)
            callback(this, response.get());
    }
}

size_t HttpClient::pendingCount() const
{
    std::lock_guard lock(mutex_);
    return requests_.size() + inFlight_ + responses_.size();
}

void HttpClient::shutdown()
{
    std::unique_ptr<Worker> worker;
    std::deque<RefPtr<HttpRequest>> requests;
    std::deque<RefPtr<HttpResponse>> responses;
    {
        std::lock_guard lock(mutex_);
        if (!worker_)
            return;
        stopping_ = true;
        worker = std::move(worker_);
    }
    // The wakeup ends a poll that could last another second, and the join happens without mutex_,
    // which the worker needs to see stopping_.
    curl_multi_wakeup(worker->multi);
    worker->thread.join();
    {
        std::lock_guard lock(mutex_);
        requests.swap(requests_);
        responses.swap(responses_);
        inFlight_ = 0;
    }
    // After the join no other thread uses these transfers. Clearing the callbacks here covers all
    // three stages: in flight, still queued, and answered but not dispatched.
    for (auto& [easy, transfer] : worker->active)
        transfer->response->getHttpRequest()->clearCallback();
    for (RefPtr<HttpRequest>& request : requests)
        request->clearCallback();
    for (RefPtr<HttpResponse>& response : responses)
        response->getHttpRequest()->clearCallback();
}

} // namespace engine
