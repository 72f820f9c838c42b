// The browser's HTTP transport, over emscripten_fetch: the browser moves the bytes and calls
// back from its event loop, between frames, so no frame ever waits on the network. The
// browser follows redirects by itself (a page cannot forbid it), and a cross-origin URL
// answers only when its server allows this page (CORS); either way the game sees an
// ordinary answer or an ordinary failure.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/http/http_transport.h"

namespace hb {
namespace {

bool FetchableUrl(const std::string& url) {
    return url.starts_with("http://") || url.starts_with("https://");
}

HttpResponse Outcome(const emscripten_fetch_t& fetch, const HttpRequestOptions& options) {
    HttpResponse r;
    r.status = fetch.status;
    if (fetch.numBytes > options.maxBodyBytes) {
        r.error = "answer larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (fetch.status == 0) {
        // All a page learns of a failed connection, a time-out or a cross-origin refusal.
        r.error = "no answer (no connection, timed out or refused cross-origin)";
    } else if (fetch.status < 200 || fetch.status >= 300) {
        r.error = "HTTP " + std::to_string(fetch.status);
    } else {
        r.ok = true;
        r.body.assign(fetch.data, static_cast<size_t>(fetch.numBytes));
    }
    return r;
}

class FetchTransport final : public HttpTransport {
public:
    explicit FetchTransport(Completion complete) : complete_(std::move(complete)) {}
    // Closing a running fetch aborts it, and its callbacks never come.
    ~FetchTransport() override {
        for (Transfer& t : running_) emscripten_fetch_close(t.fetch);
    }

    void Start(uint64_t id, std::string url, const HttpRequestOptions& options) override {
        if (!FetchableUrl(url)) {
            complete_(id, HttpResponse{false, 0, {}, "only http and https URLs are fetched"});
            return;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, options.timeoutMs));
        attr.userData = this;
        attr.onsuccess = Done;
        attr.onerror = Done;
        emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
        if (fetch) running_.push_back({id, options, fetch});
    }

    void Cancel(uint64_t id) override {
        auto it = Find([id](const Transfer& t) { return t.id == id; });
        if (it == running_.end()) return;
        emscripten_fetch_close(it->fetch);
        running_.erase(it);
    }

    bool AnswersWhileWaiting() const override { return false; }

private:
    struct Transfer {
        uint64_t id;
        HttpRequestOptions options;
        emscripten_fetch_t* fetch;
    };

    template <class Pred>
    std::vector<Transfer>::iterator Find(Pred pred) {
        return std::find_if(running_.begin(), running_.end(), pred);
    }

    static void Done(emscripten_fetch_t* fetch) {
        auto* self = static_cast<FetchTransport*>(fetch->userData);
        auto it = self->Find([fetch](const Transfer& t) { return t.fetch == fetch; });
        if (it == self->running_.end()) {
            emscripten_fetch_close(fetch);
            return;
        }
        const Transfer transfer = *it;
        self->running_.erase(it);
        HttpResponse response = Outcome(*fetch, transfer.options);
        emscripten_fetch_close(fetch);
        self->complete_(transfer.id, std::move(response));
    }

    Completion complete_;
    std::vector<Transfer> running_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(HttpTransport::Completion complete) {
    return std::make_unique<FetchTransport>(std::move(complete));
}

}  // namespace hb
