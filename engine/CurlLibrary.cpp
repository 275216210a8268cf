// libcurl's entry points that the HTTP client calls, opened on the first request: libcurl and the TLS, LDAP and
// Kerberos libraries it pulls in cost the start-up several milliseconds before any request is made. Without the
// library every call fails the way libcurl reports its own failures.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "engine/SharedLibrary.h"

#include <cstdarg>

namespace {

engine::SharedLibrary& curl()
{
    // Never destroyed: the singletons' destructors still call in at exit.
    static engine::SharedLibrary* library = new engine::SharedLibrary(GRUMBO_CURL_SONAME);
    return *library;
}

} // namespace

extern "C" {

CURLcode curl_global_init(long flags)
{
    static auto* real = curl().function<decltype(curl_global_init)>("curl_global_init");
    return real ? real(flags) : CURLE_FAILED_INIT;
}

CURL* curl_easy_init(void)
{
    static auto* real = curl().function<decltype(curl_easy_init)>("curl_easy_init");
    return real ? real() : nullptr;
}

void curl_easy_cleanup(CURL* easy)
{
    static auto* real = curl().function<decltype(curl_easy_cleanup)>("curl_easy_cleanup");
    if (real)
        real(easy);
}

CURLcode curl_easy_setopt(CURL* easy, CURLoption option, ...)
{
    static auto* real = curl().function<decltype(curl_easy_setopt)>("curl_easy_setopt");
    if (!real)
        return CURLE_FAILED_INIT;
    // The option's number says the type of its one argument, as libcurl itself reads it.
    va_list args;
    va_start(args, option);
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = real(easy, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_OFF_T)
        result = real(easy, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_BLOB)
        result = real(easy, option, va_arg(args, curl_off_t));
    else
        result = real(easy, option, va_arg(args, void*));
    va_end(args);
    return result;
}

CURLcode curl_easy_getinfo(CURL* easy, CURLINFO info, ...)
{
    static auto* real = curl().function<decltype(curl_easy_getinfo)>("curl_easy_getinfo");
    if (!real)
        return CURLE_FAILED_INIT;
    // Every piece of information is written through one pointer.
    va_list args;
    va_start(args, info);
    CURLcode result = real(easy, info, va_arg(args, void*));
    va_end(args);
    return result;
}

const char* curl_easy_strerror(CURLcode code)
{
    static auto* real = curl().function<decltype(curl_easy_strerror)>("curl_easy_strerror");
    return real ? real(code) : "the HTTP library is missing";
}

curl_slist* curl_slist_append(curl_slist* list, const char* text)
{
    static auto* real = curl().function<decltype(curl_slist_append)>("curl_slist_append");
    return real ? real(list, text) : nullptr;
}

void curl_slist_free_all(curl_slist* list)
{
    static auto* real = curl().function<decltype(curl_slist_free_all)>("curl_slist_free_all");
    if (real)
        real(list);
}

CURLM* curl_multi_init(void)
{
    static auto* real = curl().function<decltype(curl_multi_init)>("curl_multi_init");
    return real ? real() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi)
{
    static auto* real = curl().function<decltype(curl_multi_cleanup)>("curl_multi_cleanup");
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* easy)
{
    static auto* real = curl().function<decltype(curl_multi_add_handle)>("curl_multi_add_handle");
    return real ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* easy)
{
    static auto* real = curl().function<decltype(curl_multi_remove_handle)>("curl_multi_remove_handle");
    return real ? real(multi, easy) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running)
{
    static auto* real = curl().function<decltype(curl_multi_perform)>("curl_multi_perform");
    return real ? real(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued)
{
    static auto* real = curl().function<decltype(curl_multi_info_read)>("curl_multi_info_read");
    return real ? real(multi, queued) : nullptr;
}

CURLMcode curl_multi_poll(CURLM* multi, curl_waitfd extra[], unsigned extraCount, int timeoutMs, int* ready)
{
    static auto* real = curl().function<decltype(curl_multi_poll)>("curl_multi_poll");
    return real ? real(multi, extra, extraCount, timeoutMs, ready) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_wakeup(CURLM* multi)
{
    static auto* real = curl().function<decltype(curl_multi_wakeup)>("curl_multi_wakeup");
    return real ? real(multi) : CURLM_BAD_HANDLE;
}

} // extern "C"
