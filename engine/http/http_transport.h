#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hb {

struct HttpResponse;
struct HttpRequestOptions;

// What moves an HTTP client's bytes: libcurl on a worker thread on the desktop, the browser's
// fetch on the web. The client keeps the bookkeeping (ids, callbacks, delivery order, the
// offline switch); a transport only starts and cancels transfers and reports each outcome
// once, through the completion it was made with, from whichever thread it likes.
class HttpTransport {
public:
    using Completion = std::function<void(uint64_t id, HttpResponse response)>;

    virtual ~HttpTransport() = default;

    // Starts a GET. Only http and https URLs are fetched and redirects are not followed;
    // the options bound the time and the size of the answer.
    virtual void Start(uint64_t id, std::string url, const HttpRequestOptions& options) = 0;
    // Stops a transfer; its outcome may still be reported, and the client drops it.
    virtual void Cancel(uint64_t id) = 0;
    // Whether answers arrive while the main thread waits for them. Where they come only
    // between frames (a browser delivers them from its event loop), the client never waits.
    virtual bool AnswersWhileWaiting() const = 0;
};

// The platform's transport; each build links one definition.
std::unique_ptr<HttpTransport> MakeHttpTransport(HttpTransport::Completion complete);

}  // namespace hb
