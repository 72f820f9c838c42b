/*
 * Runs HTTP GET requests through libcurl on one worker thread. Start and Cancel only fill lists
 * under mutex_ and wake the worker, which takes those lists over, drives the transfers and reports
 * results through complete_. The easy handles and running_ belong to the worker alone, so they
 * need no lock. Completions arrive on the worker thread, and a request that is cancelled or cut
 * off by shutdown gets none.
 */
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "engine/http/http_client.h"
#include "engine/http/http_transport.h"

namespace hb {
namespace {

// Connecting gets at most this share of the whole time-out, so a dead host fails early.
constexpr long kLongestConnectMs = 3000;
// How long the worker sleeps when nothing wakes it; Start, Cancel and shutdown wake it at once.
constexpr int kIdleWaitMs = 1000;

// Curl keeps the address of a Transfer for OnBody and FinishDone, so it must not move while
// running; holding it by unique_ptr lets the vectors grow or shrink around it.
struct Transfer {
    uint64_t id = 0;
    std::string url;
    HttpRequestOptions options;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
};

void GlobalInit() {
    // Several transports may start at once, and curl_global_init is not thread-safe in every build
    // of libcurl.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Checked before appending, so the body never grows past the limit, even when the server
    // announced no length.
    if (t->body.size() + bytes > t->options.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, bytes);
    return bytes;
}

void Configure(Transfer& t) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so a 302 comes back from Outcome as the error "HTTP 302".
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for time-outs, which is unsuitable in a program with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.options.timeoutMs);
    // With a time-out of 10000 ms connecting may take 3000; with 2000 it may take the full 2000.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(t.options.timeoutMs, kLongestConnectMs));
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.options.maxBodyBytes));
    // A proxy from the environment has no business relaying loopback traffic.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Huebrawl");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
}

HttpResponse Outcome(const Transfer& t, CURLcode result) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
    // Tested first because the abort in OnBody reaches here as a plain write error, which would
    // hide the real cause.
    if (t.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        r.error = "answer larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        r.error = "timed out";
    } else if (result != CURLE_OK) {
        // Not curl's detailed text: it counts the milliseconds spent ("after 2 ms"), so the
        // same failure would read differently from run to run, in the log and in the dump.
        r.error = curl_easy_strerror(result);
    } else if (r.status < 200 || r.status >= 300) {
        r.error = "HTTP " + std::to_string(r.status);
    } else {
        r.ok = true;
        r.body = t.body;
    }
    return r;
}

// libcurl's multi interface on one worker thread, so a time-out or a shutdown never waits on
// a stuck connection. The worker starts with the first request.
class CurlTransport final : public HttpTransport {
public:
    explicit CurlTransport(Completion complete) : complete_(std::move(complete)) {}

    ~CurlTransport() override {
        // The order matters: the flag is set before the wake-up so the worker sees it, and the
        // multi handle is freed only after the join, when nothing uses it any more.
        stop_ = true;
        if (multi_) curl_multi_wakeup(multi_);
        if (worker_.joinable()) worker_.join();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Start(uint64_t id, std::string url, const HttpRequestOptions& options) override {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) {
            GlobalInit();
            // Set before the thread exists and unchanged until it has been joined, so the worker
            // can read multi_ without the lock.
            multi_ = curl_multi_init();
            worker_ = std::thread([this] { Run(); });
        }
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->url = std::move(url);
        t->options = options;
        queued_.push_back(std::move(t));
        // curl_multi_wakeup is made to be called from another thread while the worker waits in
        // curl_multi_poll.
        curl_multi_wakeup(multi_);
    }

    void Cancel(uint64_t id) override {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(id);
        if (multi_) curl_multi_wakeup(multi_);
    }

    bool AnswersWhileWaiting() const override { return true; }

private:
    void Run() {
        while (!stop_) {
            // Queued requests go first, so one that was both started and cancelled before this
            // turn is already in running_ when DropCancelled looks for it.
            StartQueued();
            DropCancelled();
            int active = 0;
            curl_multi_perform(multi_, &active);
            FinishDone();
            // A wake-up sent while the loop was busy makes this poll return at once, so a new
            // request does not sit out the idle wait.
            curl_multi_poll(multi_, nullptr, 0, kIdleWaitMs, nullptr);
        }
        for (auto& t : running_) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
        }
        running_.clear();
    }

    void StartQueued() {
        std::vector<std::unique_ptr<Transfer>> starting;
        {
            // The lock covers only the swap. complete_ is called below without it, so a callback
            // that calls Start or Cancel does not deadlock.
            std::lock_guard lock(mutex_);
            starting.swap(queued_);
        }
        for (auto& t : starting) {
            t->easy = curl_easy_init();
            if (t->easy == nullptr) {
                complete_(t->id, HttpResponse{false, 0, {}, "could not start the request"});
                continue;
            }
            Configure(*t);
            curl_multi_add_handle(multi_, t->easy);
            running_.push_back(std::move(t));
        }
    }

    void DropCancelled() {
        std::vector<uint64_t> ids;
        {
            std::lock_guard lock(mutex_);
            ids.swap(cancelled_);
        }
        for (uint64_t id : ids) {
            auto it = std::find_if(running_.begin(), running_.end(),
                                   [id](const auto& t) { return t->id == id; });
            // The request may have finished before its cancellation was handled; there is nothing
            // left to drop then.
            if (it == running_.end()) continue;
            curl_multi_remove_handle(multi_, (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            running_.erase(it);
        }
    }

    void FinishDone() {
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* done = nullptr;
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
            // Copied out now, because the message is no longer valid once its handle is removed
            // from multi_.
            const CURLcode result = msg->data.result;
            auto it = std::find_if(running_.begin(), running_.end(),
                                   [done](const auto& t) { return t.get() == done; });
            if (it == running_.end()) continue;
            HttpResponse response = Outcome(**it, result);
            curl_multi_remove_handle(multi_, (*it)->easy);
            curl_easy_cleanup((*it)->easy);
            // Saved before the erase destroys the Transfer. The callback comes last, when the
            // request has left running_ and its handle is freed.
            const uint64_t id = (*it)->id;
            running_.erase(it);
            complete_(id, std::move(response));
        }
    }

    Completion complete_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> queued_;   // started by the client, not yet by curl
    std::vector<std::unique_ptr<Transfer>> running_;  // worker only
    std::vector<uint64_t> cancelled_;                 // to drop at the worker's next turn
    // Atomic because the destructor sets it without taking mutex_.
    std::atomic<bool> stop_{false};
    CURLM* multi_ = nullptr;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<HttpTransport> MakeHttpTransport(HttpTransport::Completion complete) {
    return std::make_unique<CurlTransport>(std::move(complete));
}

}  // namespace hb
