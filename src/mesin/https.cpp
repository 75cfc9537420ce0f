/*
 * Runs HTTP transfers with curl on detached threads and hands each result back to the frame loop.
 * A start checks the URL, copies the options into a shared State and launches the worker, which
 * fills the response there and posts a task to the main queue; that task emits the result only if
 * the request still holds the same State. Cancelling sets a flag and lets go of the State, so
 * nothing waits for the thread. Bodies collect in memory up to a limit or go to a file in pieces.
 */
#include "mesin/https.h"

#include <SDL.h>
#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "mesin/app.h"
#include "mesin/files.h"
#include "mesin/log.h"
#include "mesin/settings.h"
#include "mesin/tasks.h"

namespace mesin {

namespace {
std::once_flag g_curl_once;

bool is_loopback_host(const std::string& h) {
    return h == "127.0.0.1" || h == "localhost" || h == "[::1]" || h == "::1" || h.rfind("127.", 0) == 0;
}

// Scheme and host of a URL, through curl's own parser.
bool parse_url(const std::string& url, std::string& scheme, std::string& host) {
    CURLU* u = curl_url();
    if (!u) return false;
    // Without a default-scheme flag curl rejects a URL that has no scheme, so "example.org" alone
    // fails here.
    bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    char* s = nullptr;
    char* h = nullptr;
    if (ok) ok = curl_url_get(u, CURLUPART_SCHEME, &s, 0) == CURLUE_OK && curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK;
    if (ok) {
        scheme = s;
        host = h;
    }
    curl_free(s);
    curl_free(h);
    curl_url_cleanup(u);
    return ok;
}
}  // namespace

// Held by shared_ptr from both the request and the worker, so it outlives a request destroyed in
// mid-transfer. The atomics are what both sides use while the transfer runs; the response is read
// only in the task posted after the worker has finished.
struct HttpRequest::State {
    HttpRequest* owner = nullptr;  // touched on the frame loop only
    std::atomic<bool> cancelled{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> total{-1};
    // Worker-side fields.
    std::string url;
    bool to_file = false;
    std::filesystem::path file;
    FILE* fp = nullptr;
    std::vector<uint8_t> piece;  // file downloads: written in 1 MiB pieces
    bool write_failed = false;
    bool too_large = false;
    int64_t max_body = 0;
    double timeout = 0;
    bool loopback_http = false;
    std::string ca_file;
    HttpResponse resp;
};

namespace {
// Returning less than len makes curl stop with CURLE_WRITE_ERROR. The flags set here let
// map_code() tell the reasons apart.
size_t on_write(char* data, size_t size, size_t n, void* user) {
    auto* st = static_cast<HttpRequest::State*>(user);
    size_t len = size * n;
    if (st->cancelled.load()) return 0;
    if (st->to_file) {
        st->piece.insert(st->piece.end(), data, data + len);
        if (st->piece.size() >= HttpRequest::FILE_PIECE) {
            if (std::fwrite(st->piece.data(), 1, st->piece.size(), st->fp) != st->piece.size()) {
                st->write_failed = true;
                return 0;
            }
            st->piece.clear();
        }
    } else {
        // Tested before appending, so the body never exceeds the limit but may reach it: with a
        // limit of 1000 and 900 held, 100 more bytes pass and 101 do not.
        if ((int64_t)(st->resp.body.size() + len) > st->max_body) {
            st->too_large = true;
            return 0;
        }
        st->resp.body.insert(st->resp.body.end(), data, data + len);
    }
    st->received.fetch_add((int64_t)len);
    return len;
}

// Curl calls this even while no data arrives, so a cancel also takes effect during a stall, when
// on_write() is not called. An unknown length comes as 0 and leaves total at -1.
int on_progress(void* user, curl_off_t dltotal, curl_off_t, curl_off_t, curl_off_t) {
    auto* st = static_cast<HttpRequest::State*>(user);
    if (dltotal > 0) st->total.store((int64_t)dltotal);
    return st->cancelled.load() ? 1 : 0;
}

// Adds the certificates of ca_file to the store curl has already prepared. A file that cannot be
// loaded fails the transfer as a TlsError.
CURLcode on_ssl_ctx(CURL*, void* ctx, void* user) {
    auto* st = static_cast<HttpRequest::State*>(user);
    if (st->ca_file.empty()) return CURLE_OK;
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ctx));
    if (!store || X509_STORE_load_file(store, st->ca_file.c_str()) != 1) return CURLE_SSL_CACERT_BADFILE;
    return CURLE_OK;
}

HttpResult map_code(CURLcode c, const HttpRequest::State& st) {
    switch (c) {
        case CURLE_OK: return HttpResult::Success;
        case CURLE_COULDNT_RESOLVE_HOST: return HttpResult::CantResolve;
        case CURLE_COULDNT_CONNECT: return HttpResult::CantConnect;
        case CURLE_OPERATION_TIMEDOUT: return HttpResult::Timeout;
        case CURLE_TOO_MANY_REDIRECTS: return HttpResult::RedirectLimit;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR: return HttpResult::TlsError;
        case CURLE_ABORTED_BY_CALLBACK: return HttpResult::Cancelled;
        case CURLE_WRITE_ERROR:
            if (st.cancelled.load()) return HttpResult::Cancelled;
            if (st.too_large) return HttpResult::BodyTooLarge;
            return HttpResult::FileWriteError;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT: return HttpResult::RequestFailed;
        default: return HttpResult::ConnectionError;
    }
}

void run_request(const std::shared_ptr<HttpRequest::State>& st) {
    HttpResponse& r = st->resp;
    CURL* c = curl_easy_init();
    if (!c) {
        r.result = HttpResult::RequestFailed;
        r.error = "curl could not start";
        return;
    }
    if (st->to_file) {
        st->fp = std::fopen(st->file.c_str(), "wb");
        if (!st->fp) {
            r.result = HttpResult::FileCantOpen;
            r.error = "cannot open " + path_to_utf8(st->file);
            curl_easy_cleanup(c);
            return;
        }
        // A piece is below FILE_PIECE before each append and curl delivers at most
        // CURL_MAX_WRITE_SIZE bytes at once, so the buffer never has to grow.
        st->piece.reserve(HttpRequest::FILE_PIECE + CURL_MAX_WRITE_SIZE);
    }
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(c, CURLOPT_URL, st->url.c_str());
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps curl from using signals for its timeouts, which would not work with several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, st->loopback_http ? "http,https" : "https");
    // Stricter than the first request: even a loopback http URL may only redirect to https.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, (long)HttpRequest::MAX_REDIRECTS);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, on_ssl_ctx);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, st.get());
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Pelwyn");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, 15000L);
    if (st->timeout > 0) curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, (long)(st->timeout * 1000));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_write);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, st.get());
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, st.get());
    CURLcode code = curl_easy_perform(c);
    long status = 0;
    // An HTTP error status is not a curl failure here: a 404 ends as Success with status 404, and
    // its body is kept like any other.
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(c);

    if (st->fp) {
        if (code == CURLE_OK && !st->piece.empty() &&
            std::fwrite(st->piece.data(), 1, st->piece.size(), st->fp) != st->piece.size()) {
            st->write_failed = true;
        }
        // Closing flushes what stdio still buffers, so a full disk may show only now. Success is
        // therefore decided after the close.
        if (std::fclose(st->fp) != 0) st->write_failed = true;
        st->fp = nullptr;
        if (code == CURLE_OK && st->write_failed) code = CURLE_WRITE_ERROR;
    }
    r.result = map_code(code, *st);
    r.status = (int)status;
    r.bytes = st->received.load();
    if (r.result != HttpResult::Success) {
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(code);
        if (st->to_file) remove_file(st->file);
    }
}
}  // namespace

HttpRequest::HttpRequest() = default;

HttpRequest::~HttpRequest() { cancel(); }

HttpStart HttpRequest::check_url(const std::string& url) {
    std::call_once(g_curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    std::string scheme, host;
    if (url.empty() || !parse_url(url, scheme, host) || host.empty()) return HttpStart::BadUrl;
    if (scheme == "https") return HttpStart::Ok;
    if (scheme == "http" && App::is_dev_build() && is_loopback_host(host)) return HttpStart::Ok;
    return HttpStart::NotAllowed;
}

HttpStart HttpRequest::get(const std::string& url) { return _start(url, nullptr); }

HttpStart HttpRequest::download(const std::string& url, const std::filesystem::path& file) {
    return _start(url, &file);
}

HttpStart HttpRequest::_start(const std::string& url, const std::filesystem::path* file) {
    // The state stays until the completion task has run, so a new start is refused even when the
    // worker is already done.
    if (_state) return HttpStart::Busy;
    HttpStart ok = check_url(url);
    if (ok != HttpStart::Ok) return ok;
    auto st = std::make_shared<State>();
    st->owner = this;
    st->url = url;
    st->to_file = file != nullptr;
    if (file) st->file = *file;
    // Options are copied, so the worker never reads the request object or the settings.
    st->max_body = _max_body;
    st->timeout = _timeout;
    std::string scheme, host;
    parse_url(url, scheme, host);
    st->loopback_http = scheme == "http";
    st->ca_file = _ca_file_set ? _ca_file : settings().get_text("unduh", "ca_file", "");
    _state = st;
    std::thread([st] {
        run_request(st);
        Tasks::main().post([st] {
            HttpRequest* owner = st->owner;
            if (!owner || owner->_state != st) return;  // cancelled or replaced: dropped
            // Released before emitting, so a handler of completed can start the next transfer on
            // this request without getting Busy.
            owner->_state.reset();
            owner->completed.emit(st->resp);
        });
    }).detach();
    return HttpStart::Ok;
}

// No completed signal follows, even when the worker has finished and its task is waiting: that
// task finds owner null.
void HttpRequest::cancel() {
    if (!_state) return;
    _state->cancelled.store(true);
    _state->owner = nullptr;
    _state.reset();
}

int64_t HttpRequest::downloaded_bytes() const { return _state ? _state->received.load() : 0; }
int64_t HttpRequest::body_size() const { return _state ? _state->total.load() : -1; }

bool open_in_browser(const std::string& url) {
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
    // refused as control characters.
    for (char ch : url)
        if ((unsigned char)ch < 0x20) return false;
    return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace mesin
