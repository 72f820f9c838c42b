/*
 * Runs the HTTP client against a local server on its own thread and checks when callbacks run and
 * what they are given. Get only starts a request; its callback runs from a later Poll, which
 * DrainHttp repeats until nothing is pending. One table covers the outcomes of a plain request,
 * and separate tests cover offline mode, cancelling, fixed delivery, refused schemes, destruction
 * in mid-request and the absence of an installed client.
 */
#include "engine/http/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/http/local_server.h"

namespace hb::test {
namespace {

// One server reply and request limits, with the response they must lead to. `status` is 0 when no
// answer came in time.
struct Case {
    const char* name;
    LocalHttpServer::Reply reply;
    HttpRequestOptions options;
    bool ok;
    long status;
    const char* errorFragment;  // empty when ok
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it a failure would show the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class HttpClientTest : public ::testing::TestWithParam<Case> {};

// Every answer arrives through Poll on the caller's thread, and only the complete 2xx one
// counts as an answer.
TEST_P(HttpClientTest, AnswersArriveThroughPoll) {
    const Case& c = GetParam();
    LocalHttpServer server(c.reply);
    HttpClient client;
    std::optional<HttpResponse> got;
    const std::thread::id caller = std::this_thread::get_id();
    client.Get(server.origin() + "/json", c.options, [&](const HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        got = r;
    });
    EXPECT_FALSE(got) << "a callback ran inside Get";
    ASSERT_TRUE(DrainHttp(client));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->ok, c.ok) << got->error;
    EXPECT_EQ(got->status, c.status);
    if (c.ok) {
        EXPECT_EQ(got->body, c.reply.body);
        EXPECT_TRUE(got->error.empty());
    } else {
        // The body is dropped on failure even when the server sent one, as with \"oops\" in the
        // 500 case.
        EXPECT_TRUE(got->body.empty());
        EXPECT_NE(got->error.find(c.errorFragment), std::string::npos) << got->error;
    }
    // Exactly one request shows that failures are not retried. The timeout case counts too, since
    // the server records the request line before it hangs.
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0], "GET /json HTTP/1.1");
}

HttpRequestOptions Bounded(long timeoutMs, size_t maxBodyBytes) {
    HttpRequestOptions o;
    o.timeoutMs = timeoutMs;
    o.maxBodyBytes = maxBodyBytes;
    return o;
}

// The third field of a reply is `hang`, which with a 300 ms limit forces the time-out. The body
// cap is inclusive: 1024 bytes pass a cap of 1024, while 5000 fail although the status is 200. The
// names become part of the test names, so they must be unique and made of characters GoogleTest
// accepts.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, HttpClientTest,
    ::testing::Values(
        Case{
            "Success", {200, R"({"countryCode":"DE"})", false}, Bounded(5000, 1024), true, 200, ""},
        Case{"ServerError", {500, "oops", false}, Bounded(5000, 1024), false, 500, "HTTP 500"},
        Case{"NotFound", {404, "", false}, Bounded(5000, 1024), false, 404, "HTTP 404"},
        Case{"Timeout", {200, "", true}, Bounded(300, 1024), false, 0, "imed out"},
        Case{"Oversized",
             {200, std::string(5000, 'x'), false},
             Bounded(5000, 1024),
             false,
             200,
             "larger than 1024 bytes"},
        Case{"ExactlyAtTheCap",
             {200, std::string(1024, 'x'), false},
             Bounded(5000, 1024),
             true,
             200,
             ""}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HttpClient, OfflineAndCancelledRequestsNeverReachTheServer) {
    LocalHttpServer server({200, "{}", false});
    HttpClient client;
    client.SetOffline(true);
    std::optional<HttpResponse> offline;
    // Offline requests fail through the same path as others: the callback still waits for a Poll.
    client.Get(server.origin() + "/json", {}, [&](const HttpResponse& r) { offline = r; });
    ASSERT_TRUE(DrainHttp(client));
    ASSERT_TRUE(offline);
    EXPECT_FALSE(offline->ok);
    EXPECT_EQ(offline->error, "network is off");
    EXPECT_TRUE(server.requests().empty());

    // Back on: a cancelled request's callback never runs, the next one still does.
    client.SetOffline(false);
    bool cancelledRan = false;
    const uint64_t id = client.Get(server.origin() + "/json", {},
                                   [&](const HttpResponse&) { cancelledRan = true; });
    // Cancelled before any Poll, so the callback has had no chance to run.
    client.Cancel(id);
    std::optional<HttpResponse> next;
    client.Get(server.origin() + "/json", {}, [&](const HttpResponse& r) { next = r; });
    ASSERT_TRUE(DrainHttp(client));
    EXPECT_FALSE(cancelledRan);
    ASSERT_TRUE(next);
    EXPECT_TRUE(next->ok);
}

// With a fixed delay the Poll that hands an answer over is counted from its request, not from
// when the bytes came: an early answer waits for its Poll, a late one is waited for there.
TEST(HttpClient, AFixedDeliveryHandsEachAnswerOverOnItsOwnPoll) {
    LocalHttpServer server({200, "{}", false});
    HttpClient client;
    // A request's answer is due on the third Poll after it. \"first\" is made before Poll 1 and so
    // is due on Poll 3; \"offline\" is made after Poll 1 and is due on Poll 4.
    client.SetFixedDelivery(3);
    int polls = 0;
    std::vector<std::pair<std::string, int>> got;  // which request, on which Poll
    auto poll = [&] {
        ++polls;
        client.Poll();
    };
    auto record = [&](std::string name) {
        // `name` is copied because it is gone when the outer lambda returns; `got` and `polls` are
        // references, so the count is read when the answer is delivered.
        return [&got, &polls, name](const HttpResponse&) { got.emplace_back(name, polls); };
    };
    client.Get(server.origin() + "/json", {}, record("first"));
    poll();
    const uint64_t cancelled = client.Get(server.origin() + "/json", {}, record("cancelled"));
    client.SetOffline(true);
    client.Get(server.origin() + "/json", {}, record("offline"));  // failed at once
    client.Cancel(cancelled);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the first answer is in
    poll();
    // Two Polls have run. The first answer has had time to arrive and the offline failure was
    // known at once, yet neither is due.
    EXPECT_TRUE(got.empty());
    poll();
    poll();
    using Got = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(got, (Got{{"first", 3}, {"offline", 4}}));
    // The cancelled request has left neither an entry in `got` nor a pending count.
    EXPECT_EQ(client.Pending(), 0);

    // An answer that is late is waited for: here the server never answers, so the Poll
    // that is due waits out the request's own time-out.
    LocalHttpServer silent({200, "", true});
    client.SetOffline(false);
    // The very next Poll is due, so that one call blocks for up to about 300 ms and then delivers
    // the time-out.
    client.SetFixedDelivery(1);
    std::optional<HttpResponse> late;
    client.Get(silent.origin() + "/json", Bounded(300, 1024),
               [&](const HttpResponse& r) { late = r; });
    client.Poll();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->error, "timed out");
}

TEST(HttpClient, OnlyWebAddressesAreFetched) {
    HttpClient client;
    std::optional<HttpResponse> got;
    // A scheme that is not for the web must fail through the callback, with none of the file's
    // content in the body.
    client.Get("file:///etc/hostname", {}, [&](const HttpResponse& r) { got = r; });
    ASSERT_TRUE(DrainHttp(client));
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->ok);
    EXPECT_TRUE(got->body.empty());
}

TEST(HttpClient, DestroyingTheClientMidRequestRunsNoCallback) {
    LocalHttpServer server({200, "", true});
    // Declared outside the block so that it outlives the client, whose destructor is where a stray
    // callback could run.
    bool ran = false;
    {
        HttpClient client;
        // The server hangs and the limit is 10 s, so the request is still under way when the
        // client is destroyed.
        client.Get(server.origin() + "/json", Bounded(10000, 1024),
                   [&](const HttpResponse&) { ran = true; });
        client.Poll();
    }
    EXPECT_FALSE(ran);
}

TEST(HttpClient, WithoutAnInstalledClientRequestsFailAsOffline) {
    Http::Install(nullptr);
    std::optional<HttpResponse> got;
    Http::Get("http://127.0.0.1:9/json", {}, [&](const HttpResponse& r) { got = r; });
    // One Poll is enough, as the failure needs no network and is ready at once.
    Http::Poll();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->error, "network is off");
}

}  // namespace
}  // namespace hb::test
