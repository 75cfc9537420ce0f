// HTTPS requests on libcurl, each on its own worker thread; completion and
// progress reach the frame loop (through Tasks::main().pump).
//
// Safety: certificates are always verified (the system's store, plus the
// extra CA file named by the setting "ca_file" of section "unduh", for a
// private data server); only https is spoken, except plain http to a
// loopback address in development builds; at most 3 redirects, to https.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mesin/signal.h"

namespace mesin {

enum class HttpResult : int {
    Success = 0,
    CantConnect = 1,
    CantResolve = 2,
    ConnectionError = 3,
    TlsError = 4,
    BodyTooLarge = 5,
    RequestFailed = 6,
    FileCantOpen = 7,
    FileWriteError = 8,
    RedirectLimit = 9,
    Timeout = 10,
    Cancelled = 11,
};

struct HttpResponse {
    HttpResult result = HttpResult::RequestFailed;
    int status = 0;             // HTTP status of the last response, 0 when none
    std::vector<uint8_t> body;  // memory requests only
    int64_t bytes = 0;          // body bytes received
    std::string error;          // one line for logs, empty on success
};

// Why a request could not even be started.
enum class HttpStart { Ok, Busy, BadUrl, NotAllowed };

class HttpRequest {
public:
    static constexpr size_t FILE_PIECE = 1 << 20;  // downloads are written in 1 MiB pieces
    static constexpr int MAX_REDIRECTS = 3;

    HttpRequest();
    ~HttpRequest();  // cancels a running request; its result is never delivered
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Seconds for the whole request; 0 switches the time-out off.
    void set_timeout(double seconds) { _timeout = seconds; }
    // Largest body kept in memory (memory requests), default 64 MiB.
    void set_max_body(int64_t bytes) { _max_body = bytes; }
    // Extra CA file trusted besides the system's store; by default the
    // setting "ca_file" of section "unduh" is read at each start.
    void set_ca_file(const std::string& path) { _ca_file = path; _ca_file_set = true; }

    // GET into memory.
    HttpStart get(const std::string& url);
    // GET straight into `file` (created or replaced; removed again when the
    // request fails or is cancelled).
    HttpStart download(const std::string& url, const std::filesystem::path& file);
    void cancel();
    bool busy() const { return _state != nullptr; }

    // Readable on the frame loop at any time while busy.
    int64_t downloaded_bytes() const;
    int64_t body_size() const;  // -1 while unknown

    // Delivered on the frame loop.
    Signal<const HttpResponse&> completed;

    // The URL check used by get/download (exposed for tests and callers).
    static HttpStart check_url(const std::string& url);

    struct State;  // shared with the request's worker thread

private:
    HttpStart _start(const std::string& url, const std::filesystem::path* file);
    std::shared_ptr<State> _state;
    double _timeout = 0;
    int64_t _max_body = 64 << 20;
    std::string _ca_file;
    bool _ca_file_set = false;
};

// Opens an http or https URL in the system browser; false for any other
// scheme or when the system cannot.
bool open_in_browser(const std::string& url);

}  // namespace mesin
