// Request building and the common callback log. Every value is percent-encoded, so a nickname with "+", "="
// or blanks reaches the server as typed.
#include "Classes/ServerRequest.h"

#include <cstring>
#include <string>

#include "engine/HttpClient.h"
#include "engine/HttpResponse.h"
#include "engine/Log.h"
#include "engine/Net.h"

namespace {

std::string& baseUrl()
{
    // Built on first use, so a caller never meets it unset. The reference handed out is how
    // setBaseUrl() replaces the value for later requests.
    static std::string url = ServerRequest::kDefaultBaseUrl;
    return url;
}

double& timeout()
{
    // 0 means no limit has been chosen, and send() then leaves the request's own timeouts alone.
    static double seconds = 0;
    return seconds;
}

bool hasHostAfter(const std::string& url, const char* scheme)
{
    size_t length = std::strlen(scheme);
    return url.compare(0, length, scheme) == 0 && url.size() > length && url[length] != '/';
}

} // namespace

bool ServerRequest::setBaseUrl(const std::string& url)
{
    std::string trimmed = url;
    while (!trimmed.empty() && trimmed.back() == '/')
        trimmed.pop_back();
    // A refused address leaves the earlier base in force.
    if (!hasHostAfter(trimmed, "http://") && !hasHostAfter(trimmed, "https://"))
        return false;
    baseUrl() = trimmed;
    return true;
}

const std::string& ServerRequest::getBaseUrl() { return baseUrl(); }

// Joined as they are, with no slash put between. Since setBaseUrl() strips trailing slashes, the
// path has to bring its own.
std::string ServerRequest::urlFor(const char* path) { return baseUrl() + path; }

void ServerRequest::setTimeout(double seconds) { timeout() = seconds; }

engine::RefPtr<engine::HttpRequest> ServerRequest::send(const char* path, const Fields& fields, const char* tag,
                                                        engine::Ref* target, Callback callback)
{
    auto request = engine::HttpRequest::create();
    request->setUrl(urlFor(path));
    // The time request is the one sent as GET, and its fields are ignored. Every other path posts
    // its fields as a form.
    if (std::strcmp(path, kGetTime) == 0) {
        request->setRequestType(engine::HttpRequest::Type::GET);
    } else {
        std::string body = engine::formBody(fields);
        request->setRequestType(engine::HttpRequest::Type::POST);
        request->setRequestData(body.data(), body.size());
    }
    request->setTag(tag);
    // One limit serves both the connection and the whole request. Zero or a negative value sets
    // neither.
    if (timeout() > 0) {
        request->setTimeout(timeout());
        request->setConnectTimeout(timeout());
    }
    // The target travels with the callback because a callback may point into it: ScoreUpload's
    // holds its owner by bare pointer and needs it alive when the reply comes. The callback is
    // moved from here and must not be used afterwards.
    request->setResponseCallback(target, std::move(callback));
    // Handed over last, once the address, body, limits and callback are all set.
    engine::HttpClient::getInstance()->send(request);
    return request;
}

bool ServerRequest::succeeded(engine::HttpResponse* response)
{
    // A completed transfer is not enough: a 404 page arrives intact but falls outside 200 to 299
    // and counts as a failure. The response must not be null.
    long status = response->getResponseCode();
    return response->isSucceed() && status >= 200 && status < 300;
}

std::string ServerRequest::logResponse(engine::HttpResponse* response)
{
    engine::HttpRequest* request = response->getHttpRequest();
    std::string body = response->getResponseDataString();
    engine::log("http request completed");
    engine::log("url     :%s", request->getUrl().c_str());
    engine::log("tag     :%s", request->getTag().c_str());
    engine::log("status  :%d", static_cast<int>(response->getResponseCode()));
    // Tells two failures apart: a transfer that broke has its own error text, while one that
    // completed with a bad status has only the number.
    if (!response->isSucceed()) {
        engine::log("error buffer : %s", response->getErrorBuffer());
    } else if (!succeeded(response)) {
        engine::log("error buffer : HTTP status %d", static_cast<int>(response->getResponseCode()));
    }
    engine::log("ret message => %s", body.c_str());
    // The body comes back after a failure too, so callers must also ask succeeded() before
    // believing it, as ScoreUpload does.
    return body;
}

ServerRequest::Fields ServerRequest::createUser(const std::string& name, const std::string& uuid)
{
    // Values stay raw in these builders. send() encodes them through formBody(), so encoding here
    // would do it twice.
    return {{"name", name}, {"uuid", uuid}};
}

ServerRequest::Fields ServerRequest::changeUser(const std::string& name, const std::string& uid)
{
    return {{"name", name}, {"uid", uid}};
}

ServerRequest::Fields ServerRequest::scoreUpload(int uno, int world, int area, int stage, int score, bool justSet)
{
    Fields fields = {{"uno", std::to_string(uno)},
                     {"world", std::to_string(world)},
                     {"area", std::to_string(area)},
                     {"stage", std::to_string(stage)},
                     {"score", std::to_string(score)}};
    // ScoreUpload passes true for a new best and false for a score from the waiting queue, so
    // queued scores go without "appver".
    if (justSet)
        fields.emplace_back("appver", "2");
    return fields;
}

ServerRequest::Fields ServerRequest::rankingTop(int world, int area, int stage, int from)
{
    return {{"world", std::to_string(world)},
            {"area", std::to_string(area)},
            {"stage", std::to_string(stage)},
            {"from", std::to_string(from)}};
}

ServerRequest::Fields ServerRequest::rankingAround(int world, int area, int stage, int uno)
{
    // Built on the own-entry form, so a field changed there changes here too; "my50" is all that
    // sets the two apart.
    Fields fields = rankingOwn(world, area, stage, uno);
    fields.emplace_back("my50", "1");
    return fields;
}

ServerRequest::Fields ServerRequest::rankingOwn(int world, int area, int stage, int uno)
{
    return {{"world", std::to_string(world)},
            {"area", std::to_string(area)},
            {"stage", std::to_string(stage)},
            {"uno", std::to_string(uno)}};
}

ServerRequest::Fields ServerRequest::owabi(int uno) { return {{"uno", std::to_string(uno)}}; }

ServerRequest::Fields ServerRequest::retOwabi(int uno, int ono)
{
    return {{"uno", std::to_string(uno)}, {"ono", std::to_string(ono)}};
}
