#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/http/http_transport.h"

namespace hb {

// What a finished GET hands back. `ok` is true only for a complete answer with a 2xx status;
// anything else (no connection, a time-out, an HTTP error status, an answer over the size
// cap, the network switched off, a cancelled client) carries a one-line `error` that is
// fit for the log.
struct HttpResponse {
    bool ok = false;
    long status = 0;  // the HTTP status, 0 when no answer arrived
    std::string body;
    std::string error;
};

// Bounds of one request. Every request is bounded: outside answers are never trusted to end
// by themselves or to stay small.
struct HttpRequestOptions {
    long timeoutMs = 5000;             // the whole exchange, connection included
    std::size_t maxBodyBytes = 65536;  // a longer answer fails the request
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// Asynchronous HTTP GET. Requests are made and answered on the main thread: the platform's
// transport (http_transport.h) only moves bytes, and Poll(), called once per frame, runs the
// callbacks of the requests that have finished since the last call. A callback therefore
// never runs inside Get() and never on a transport's thread.
//
// By default an answer is handed over at the first Poll after it arrived, so which frame sees
// it depends on the network's speed. With a fixed delivery delay every answer is handed over
// at exactly the Nth Poll after its request instead, Poll waiting for a late one (never longer
// than its time-out), so a run's frames are the same however fast the network is. Where the
// transport cannot answer while the main thread waits (the browser), a late answer is handed
// over at the first Poll after it arrived, still in request order.
//
// Only http and https URLs are fetched and redirects are not followed, so a URL built from
// a setting cannot be turned into a file read or a hop to another host.
class HttpClient {
public:
    HttpClient();
    // Cancels what is still running; no callback runs after this.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET; the id can cancel it. While the client is offline the request fails
    // with "network is off", delivered by the next Poll() like any other answer.
    uint64_t Get(std::string url, const HttpRequestOptions& options, HttpCallback done);
    // The callback of that request will not run. Unknown or finished ids are ignored.
    void Cancel(uint64_t id);
    // Runs the callbacks of finished requests, in the order they finished. Allocates nothing
    // when nothing has finished, so it is safe to call every frame.
    void Poll();

    // Answers are handed over at the `polls`th Poll after their request, in the order the
    // requests were made; 0 hands each over as soon as it arrives. Set before any request.
    void SetFixedDelivery(int polls) { deliveryPolls_ = polls; }

    // Switches the network off for requests made from now on (`net off` in scripts).
    void SetOffline(bool offline) { offline_ = offline; }
    bool offline() const { return offline_; }

    // Requests started and not yet delivered or cancelled.
    int Pending() const;

private:
    struct Finished {
        uint64_t id;
        HttpResponse response;
    };
    using Clock = std::chrono::steady_clock;
    struct Waiting {
        uint64_t id;
        HttpCallback done;
        uint64_t duePoll;          // with a fixed delivery delay: the Poll that hands it over
        Clock::time_point giveUp;  // when a fixed delivery stops waiting for the worker
    };

    void Complete(uint64_t id, HttpResponse response);
    void PollFixed();

    mutable std::mutex mutex_;
    std::vector<Finished> finished_;    // filled by the transport
    std::vector<Finished> delivering_;  // main thread, swapped with finished_
    std::vector<Waiting> callbacks_;    // in request order; main thread only
    std::condition_variable answered_;  // a request finished
    uint64_t nextId_ = 1;
    uint64_t polls_ = 0;
    int deliveryPolls_ = 0;
    std::atomic<bool> offline_{false};
    // Made at the first request that goes out, so a client that stays offline has none.
    // Main thread only; the transport reports through Complete().
    std::unique_ptr<HttpTransport> transport_;
};

// The client the game's code uses. The app owns it and installs it; with none installed an
// offline stand-in answers every request with "network is off", so tests and tools that
// need no network never reach one by accident.
class Http {
public:
    static void Install(HttpClient* client);
    static uint64_t Get(std::string url, const HttpRequestOptions& options, HttpCallback done);
    static void Cancel(uint64_t id);
    static void Poll();
    // The installed client, or null.
    static HttpClient* Client();
};

}  // namespace hb
