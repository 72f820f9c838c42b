#include "engine/http/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

namespace hb {

struct HttpClient::Transfer {
    uint64_t id = 0;
    std::string url;
    HttpRequestOptions options;
    CURL* easy = nullptr;
    std::string body;
    bool tooLarge = false;
};

namespace {

// Connecting gets at most this share of the whole time-out, so a dead host fails early.
constexpr long kLongestConnectMs = 3000;
// How long the worker sleeps when nothing wakes it; Get, Cancel and shutdown wake it at once.
constexpr int kIdleWaitMs = 1000;
// A fixed delivery waits this much past a request's own time-out before it gives up on the
// worker; the worker enforces the time-out itself, so this only matters if it is stuck.
constexpr auto kDeliveryGrace = std::chrono::seconds(2);

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const size_t bytes = size * count;
    if (t->body.size() + bytes > t->options.maxBodyBytes) {
        t->tooLarge = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, bytes);
    return bytes;
}

void Configure(HttpClient::Transfer& t) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, t.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, t.options.timeoutMs);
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

HttpResponse Outcome(const HttpClient::Transfer& t, CURLcode result) {
    HttpResponse r;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.status);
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

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    stop_ = true;
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

uint64_t HttpClient::Get(std::string url, const HttpRequestOptions& options, HttpCallback done) {
    std::lock_guard lock(mutex_);
    const uint64_t id = nextId_++;
    callbacks_.push_back(
        {id, std::move(done), polls_ + static_cast<uint64_t>(deliveryPolls_),
         Clock::now() + std::chrono::milliseconds(options.timeoutMs) + kDeliveryGrace});
    if (offline_) {
        finished_.push_back({id, HttpResponse{false, 0, {}, "network is off"}});
        return id;
    }
    if (!worker_.joinable()) {
        GlobalInit();
        multi_ = curl_multi_init();
        worker_ = std::thread([this] { Run(); });
    }
    auto t = std::make_unique<Transfer>();
    t->id = id;
    t->url = std::move(url);
    t->options = options;
    queued_.push_back(std::move(t));
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void HttpClient::Cancel(uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                           [id](const Waiting& w) { return w.id == id; });
    if (it == callbacks_.end()) return;
    callbacks_.erase(it);
    cancelled_.push_back(id);
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpClient::Poll() {
    ++polls_;
    if (deliveryPolls_ > 0) {
        PollFixed();
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        std::swap(finished_, delivering_);
    }
    // Callbacks run unlocked, so one may start or cancel requests.
    for (Finished& f : delivering_) {
        HttpCallback done;
        {
            std::lock_guard lock(mutex_);
            auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                                   [&f](const Waiting& w) { return w.id == f.id; });
            if (it == callbacks_.end()) continue;  // cancelled
            done = std::move(it->done);
            callbacks_.erase(it);
        }
        if (done) done(f.response);
    }
    delivering_.clear();
}

void HttpClient::PollFixed() {
    std::unique_lock lock(mutex_);
    auto findFinished = [this](uint64_t id) {
        return std::find_if(finished_.begin(), finished_.end(),
                            [id](const Finished& f) { return f.id == id; });
    };
    for (;;) {
        // The oldest request that is due; callbacks_ is in request order.
        auto due = std::find_if(callbacks_.begin(), callbacks_.end(),
                                [this](const Waiting& w) { return w.duePoll <= polls_; });
        if (due == callbacks_.end()) break;
        const uint64_t id = due->id;
        const bool arrived = answered_.wait_until(
            lock, due->giveUp, [&] { return findFinished(id) != finished_.end(); });
        HttpResponse response;
        if (arrived) {
            auto f = findFinished(id);
            response = std::move(f->response);
            finished_.erase(f);
        } else {
            response.error = "no answer within the time-out";
            cancelled_.push_back(id);
            if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
        }
        // Only this thread changes callbacks_, so `due` survived the wait.
        HttpCallback done = std::move(due->done);
        callbacks_.erase(due);
        // Unlocked, so the callback may start or cancel requests.
        lock.unlock();
        if (done) done(response);
        lock.lock();
    }
    // Answers to cancelled requests are never handed over.
    std::erase_if(finished_, [this](const Finished& f) {
        return std::none_of(callbacks_.begin(), callbacks_.end(),
                            [&f](const Waiting& w) { return w.id == f.id; });
    });
}

int HttpClient::Pending() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(callbacks_.size());
}

void HttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    while (!stop_) {
        StartQueued(multi);
        DropCancelled(multi);
        int active = 0;
        curl_multi_perform(multi, &active);
        FinishDone(multi);
        curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr);
    }
    for (auto& t : running_) {
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
    }
    running_.clear();
}

void HttpClient::StartQueued(void* multi) {
    std::vector<std::unique_ptr<Transfer>> starting;
    {
        std::lock_guard lock(mutex_);
        starting.swap(queued_);
    }
    for (auto& t : starting) {
        t->easy = curl_easy_init();
        if (t->easy == nullptr) {
            Complete(t->id, HttpResponse{false, 0, {}, "could not start the request"});
            continue;
        }
        Configure(*t);
        curl_multi_add_handle(static_cast<CURLM*>(multi), t->easy);
        running_.push_back(std::move(t));
    }
}

void HttpClient::DropCancelled(void* multi) {
    std::vector<uint64_t> ids;
    {
        std::lock_guard lock(mutex_);
        ids.swap(cancelled_);
    }
    for (uint64_t id : ids) {
        auto it = std::find_if(running_.begin(), running_.end(),
                               [id](const auto& t) { return t->id == id; });
        if (it == running_.end()) continue;
        curl_multi_remove_handle(static_cast<CURLM*>(multi), (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        running_.erase(it);
    }
}

void HttpClient::FinishDone(void* multi) {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(multi), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* done = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &done);
        const CURLcode result = msg->data.result;
        auto it = std::find_if(running_.begin(), running_.end(),
                               [done](const auto& t) { return t.get() == done; });
        if (it == running_.end()) continue;
        HttpResponse response = Outcome(**it, result);
        curl_multi_remove_handle(static_cast<CURLM*>(multi), (*it)->easy);
        curl_easy_cleanup((*it)->easy);
        const uint64_t id = (*it)->id;
        running_.erase(it);
        Complete(id, std::move(response));
    }
}

void HttpClient::Complete(uint64_t id, HttpResponse response) {
    {
        std::lock_guard lock(mutex_);
        finished_.push_back({id, std::move(response)});
    }
    answered_.notify_all();
}

namespace {

HttpClient* installed = nullptr;

HttpClient& Current() {
    if (installed) return *installed;
    // Never started: it is offline from the first request, so it has no worker to stop.
    static HttpClient standIn;
    standIn.SetOffline(true);
    return standIn;
}

}  // namespace

void Http::Install(HttpClient* client) {
    installed = client;
}

uint64_t Http::Get(std::string url, const HttpRequestOptions& options, HttpCallback done) {
    return Current().Get(std::move(url), options, std::move(done));
}

void Http::Cancel(uint64_t id) {
    Current().Cancel(id);
}

void Http::Poll() {
    Current().Poll();
}

HttpClient* Http::Client() {
    return installed;
}

}  // namespace hb
