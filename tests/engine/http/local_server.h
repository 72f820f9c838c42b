#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/http/http_client.h"

namespace hb::test {

// A one-connection-at-a-time HTTP server on 127.0.0.1 and a free port, answering every
// request with the reply set for it. `hang` holds the connection open without answering,
// which is what a stuck service looks like; `raw` is sent as it is in place of a well-formed
// answer (garbage, a redirect, a body without a length); `dripMs` sends the answer one byte
// at a time with that pause between bytes, as a service on a dying link does.
class LocalHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool hang = false;
        std::string raw = {};
        int dripMs = 0;
    };

    // Whether this build can serve at all: a WebAssembly build has neither listening sockets
    // nor threads, so a test that needs a server skips there (HB_NEEDS_LOCAL_SERVER).
#if defined(__EMSCRIPTEN__)
    static constexpr bool kAvailable = false;
#else
    static constexpr bool kAvailable = true;
#endif

    explicit LocalHttpServer(Reply reply) : reply_(std::move(reply)) {
        listen_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(listen_, 4);
        socklen_t len = sizeof addr;
        getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        thread_.join();
        close(listen_);
    }

    std::string origin() const {
        return "http://127.0.0.1:" + std::to_string(port_);
    }
    // The request lines received ("GET /json HTTP/1.1"), oldest first.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    bool Readable(int fd) const {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, 20) > 0;
    }
    void Serve() {
        while (!stop_) {
            if (!Readable(listen_)) continue;
            const int fd = accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            Handle(fd);
            close(fd);
        }
    }
    void Handle(int fd) {
        std::string head;
        char buffer[1024];
        while (!stop_ && head.find("\r\n\r\n") == std::string::npos) {
            if (!Readable(fd)) continue;
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<size_t>(n));
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(head.substr(0, head.find("\r\n")));
        }
        if (reply_.hang) {
            // Until the client gives up (the peer closes) or the test ends.
            while (!stop_) {
                if (Readable(fd) && recv(fd, buffer, sizeof buffer, 0) <= 0) return;
            }
            return;
        }
        const std::string text =
            !reply_.raw.empty()
                ? reply_.raw
                : "HTTP/1.1 " + std::to_string(reply_.status) +
                      " Reply\r\nContent-Type: application/json\r\nContent-Length: " +
                      std::to_string(reply_.body.size()) + "\r\nConnection: close\r\n\r\n" +
                      reply_.body;
        size_t sent = 0;
        while (sent < text.size() && !stop_) {
            const size_t chunk = reply_.dripMs > 0 ? 1 : text.size() - sent;
            const ssize_t n = send(fd, text.data() + sent, chunk, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
            if (reply_.dripMs > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(reply_.dripMs));
            }
        }
    }

    Reply reply_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// Polls the client until nothing is pending, giving up after a generous real-time guard so
// a broken client fails the test instead of hanging it.
inline bool DrainHttp(HttpClient& client, const std::function<void()>& eachStep = {}) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (client.Pending() > 0) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        client.Poll();
        if (eachStep) eachStep();
    }
    return true;
}

}  // namespace hb::test

// Skips the running test where no local server can run; put it first in the test or SetUp.
#define HB_NEEDS_LOCAL_SERVER()                                                       \
    do {                                                                              \
        if (!::hb::test::LocalHttpServer::kAvailable) {                               \
            GTEST_SKIP() << "this build cannot run a local HTTP server (no sockets)"; \
        }                                                                             \
    } while (false)
