// The asynchronous HTTP client: libcurl transfers on one worker thread, callbacks on the main thread.
#pragma once

#include "engine/Ref.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

class HttpRequest;
class HttpResponse;

class HttpClient {
public:
    // The one client.
    static HttpClient* getInstance();

    // Queues a request; its callback runs in a later dispatchResponses() once the transfer has ended.
    void send(HttpRequest* request);
    // Runs the callbacks of every transfer that has ended, on the calling (main) thread. The Director calls it each
    // tick.
    void dispatchResponses();
    // How many requests are queued, in flight, or waiting for their callback.
    size_t pendingCount() const;
    // Stops the worker without waiting for transfers in flight; their callbacks and any waiting ones are dropped.
    // A later send() starts a new worker.
    void shutdown();

    ~HttpClient();

private:
    struct Worker;
    HttpClient() = default;
    void ensureWorker();
    void run(Worker& worker);

    mutable std::mutex mutex_;
    std::deque<RefPtr<HttpRequest>> requests_;
    std::deque<RefPtr<HttpResponse>> responses_;
    size_t inFlight_ = 0;
    bool stopping_ = false;
    std::unique_ptr<Worker> worker_;
};

} // namespace engine
