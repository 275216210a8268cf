// The game's one way to talk to the game server: addresses, request forms, tags, callbacks and the log lines.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/HttpRequest.h"
#include "engine/Ref.h"

namespace engine {
class HttpResponse;
}

class ServerRequest {
public:
    using Callback = engine::HttpRequest::Callback;
    using Fields = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kDefaultBaseUrl = "http://127.0.0.1:8470";

    static constexpr const char* kGetTime = "/api/gettime.php";
    static constexpr const char* kCreateUser = "/api/create_user.php";
    static constexpr const char* kChangeUser = "/api/change_user.php";
    static constexpr const char* kScoreUpload = "/api/score_upload.php";
    static constexpr const char* kGetRanking = "/api/get_ranking.php";
    static constexpr const char* kGetOwabi = "/api/getowabi.php";
    static constexpr const char* kGetAllOwabi = "/api/get_all_owabi.php";
    static constexpr const char* kRetOwabi = "/api/retowabi.php";
    static constexpr const char* kRetAllOwabi = "/api/ret_all_owabi.php";

    static constexpr const char* kTagCheckTime = "check time";
    static constexpr const char* kTagSendName = "send name";
    static constexpr const char* kTagGetRanking = "get ranking";
    static constexpr const char* kTagGetOwabi = "get owabi";
    static constexpr const char* kTagGetAllOwabi = "get all owabi";
    static constexpr const char* kTagRetOwabi = "ret owabi";

    // Sets the server's base address (the --server option); answers false and keeps the old one unless it is
    // an http:// or https:// address with a host. A trailing "/" is dropped.
    static bool setBaseUrl(const std::string& url);
    // The base address in use.
    static const std::string& getBaseUrl();
    // The full address of a path.
    static std::string urlFor(const char* path);
    // Seconds a request may take; 0 leaves the HTTP client's default.
    static void setTimeout(double seconds);

    // Sends a request: GET without a body for the time path, POST of the form-encoded fields for all others.
    // `target` is kept alive until `callback` has run on the main thread.
    static engine::RefPtr<engine::HttpRequest> send(const char* path, const Fields& fields, const char* tag,
                                                    engine::Ref* target, Callback callback);

    // Whether a finished request brought a reply to read: the transfer completed with a 2xx status. Anything else
    // (no connection, a time-out, a proxy's error page) is a transport failure.
    static bool succeeded(engine::HttpResponse* response);

    // Logs the common lines of a finished request and answers the reply body as text.
    static std::string logResponse(engine::HttpResponse* response);

    // The request forms, field names in the order the server expects.
    static Fields createUser(const std::string& name, const std::string& uuid);
    static Fields changeUser(const std::string& name, const std::string& uid);
    // With appver 2 for a best just set; without it for a waiting score.
    static Fields scoreUpload(int uno, int world, int area, int stage, int score, bool justSet);
    static Fields rankingTop(int world, int area, int stage, int from);
    static Fields rankingAround(int world, int area, int stage, int uno);
    static Fields rankingOwn(int world, int area, int stage, int uno);
    static Fields owabi(int uno);
    static Fields retOwabi(int uno, int ono);
};
