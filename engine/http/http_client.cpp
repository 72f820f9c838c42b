#include "engine/http/http_client.h"

#include <algorithm>
#include <utility>

namespace hb {
namespace {

// A fixed delivery waits this much past a request's own time-out before it gives up on the
// transport; the transport enforces the time-out itself, so this only matters if it is stuck.
constexpr auto kDeliveryGrace = std::chrono::seconds(2);

}  // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    // First, while everything it reports into is still here.
    transport_.reset();
}

uint64_t HttpClient::Get(std::string url, const HttpRequestOptions& options, HttpCallback done) {
    uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        callbacks_.push_back(
            {id, std::move(done), polls_ + static_cast<uint64_t>(deliveryPolls_),
             Clock::now() + std::chrono::milliseconds(options.timeoutMs) + kDeliveryGrace});
        if (offline_) {
            finished_.push_back({id, HttpResponse{false, 0, {}, "network is off"}});
            return id;
        }
    }
    if (!transport_) {
        transport_ = MakeHttpTransport(
            [this](uint64_t done, HttpResponse response) { Complete(done, std::move(response)); });
    }
    // Unlocked: a transport may report at once, from inside Start.
    transport_->Start(id, std::move(url), options);
    return id;
}

void HttpClient::Cancel(uint64_t id) {
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(callbacks_.begin(), callbacks_.end(),
                               [id](const Waiting& w) { return w.id == id; });
        if (it == callbacks_.end()) return;
        callbacks_.erase(it);
    }
    if (transport_) transport_->Cancel(id);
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
        auto hasArrived = [&] { return findFinished(id) != finished_.end(); };
        // A transport that cannot answer during the wait would only be waited out: the
        // answer (and those behind it, to keep their order) waits for a later Poll instead.
        const bool canWait = transport_ == nullptr || transport_->AnswersWhileWaiting();
        if (!canWait && !hasArrived() && Clock::now() < due->giveUp) break;
        const bool arrived = answered_.wait_until(lock, due->giveUp, hasArrived);
        HttpResponse response;
        if (arrived) {
            auto f = findFinished(id);
            response = std::move(f->response);
            finished_.erase(f);
        } else {
            response.error = "no answer within the time-out";
        }
        // Only this thread changes callbacks_, so `due` survived the wait.
        HttpCallback done = std::move(due->done);
        callbacks_.erase(due);
        // Unlocked, so the callback may start or cancel requests, and a transport may report
        // from inside Cancel.
        lock.unlock();
        if (!arrived && transport_) transport_->Cancel(id);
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
