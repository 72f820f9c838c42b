#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/http/http_transport.h"

namespace hb {
namespace {

// The browser's fetch (emscripten's XMLHttpRequest wrapper). Its callbacks run on the main
// thread from the browser's event loop, between frames, so nothing here needs a lock. The
// browser follows redirects itself, within the page's cross-origin rules.
class FetchTransport final : public HttpTransport {
public:
    explicit FetchTransport(Completion complete) : complete_(std::move(complete)) {}

    ~FetchTransport() override {
        // Closing a fetch in flight reports it as failed; nobody is listening any more.
        const std::vector<Request> open = std::move(requests_);
        requests_.clear();
        for (const Request& r : open) emscripten_fetch_close(r.fetch);
    }

    void Start(uint64_t id, std::string url, const HttpRequestOptions& options) override {
        const std::string_view u = url;
        if (!u.starts_with("http://") && !u.starts_with("https://")) {
            Report(id, HttpResponse{false, 0, {}, "Unsupported protocol"});
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned>(std::max(options.timeoutMs, 1L));
        attr.userData = this;
        attr.onsuccess = OnDone;
        attr.onerror = OnDone;
        requests_.push_back({id, options, emscripten_get_now(), nullptr});
        requests_.back().fetch = emscripten_fetch(&attr, url.c_str());
    }

    void Cancel(uint64_t id) override {
        auto it = Find(id);
        if (it == requests_.end()) return;
        emscripten_fetch_t* fetch = it->fetch;
        requests_.erase(it);
        emscripten_fetch_close(fetch);  // reports nothing: the request is no longer listed
    }

    bool AnswersWhileWaiting() const override { return false; }

private:
    struct Request {
        uint64_t id;
        HttpRequestOptions options;
        double startedMs;
        emscripten_fetch_t* fetch;
    };

    std::vector<Request>::iterator Find(uint64_t id) {
        return std::find_if(requests_.begin(), requests_.end(),
                            [id](const Request& r) { return r.id == id; });
    }

    static void OnDone(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchTransport*>(fetch->userData);
        auto it = std::find_if(self->requests_.begin(), self->requests_.end(),
                               [fetch](const Request& r) { return r.fetch == fetch; });
        if (it == self->requests_.end()) return;  // being closed by Cancel or the destructor
        const Request request = *it;
        self->requests_.erase(it);
        HttpResponse response = Outcome(*fetch, request);
        emscripten_fetch_close(fetch);
        self->Report(request.id, std::move(response));
    }

    static HttpResponse Outcome(const emscripten_fetch_t& fetch, const Request& request) {
        const std::size_t maxBodyBytes = request.options.maxBodyBytes;
        HttpResponse r;
        r.status = fetch.status;
        if (fetch.status == 0) {
            // The browser tells a page nothing more about a failed request, not even whether
            // it timed out; the clock does.
            const double tookMs = emscripten_get_now() - request.startedMs;
            const bool timedOut = tookMs >= static_cast<double>(request.options.timeoutMs);
            r.error = timedOut ? "timed out" : "Couldn't connect to server";
        } else if (fetch.numBytes > maxBodyBytes) {
            r.error = "answer larger than " + std::to_string(maxBodyBytes) + " bytes";
        } else if (r.status < 200 || r.status >= 300) {
            r.error = "HTTP " + std::to_string(r.status);
        } else {
            r.ok = true;
            r.body.assign(fetch.data, static_cast<std::size_t>(fetch.numBytes));
        }
        return r;
    }

    void Report(uint64_t id, HttpResponse response) {
        if (complete_) complete_(id, std::move(response));
    }

    Completion complete_;
    std::vector<Request> requests_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(HttpTransport::Completion complete) {
    return std::make_unique<FetchTransport>(std::move(complete));
}

}  // namespace hb
