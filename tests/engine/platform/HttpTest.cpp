/*
 * Runs text fetches against the loopback server and checks that they finish through stepped
 * frames, never inside the call that starts them. A fetch is shared between the service and its
 * caller: the service fills in body, status and error, and the caller polls isDone or waits for it
 * in a routine. Failures of every kind must end the same way, with an error text, an empty body
 * and a logged line.
 */
#include "HttpSteps.hpp"
#include "LoopbackServer.hpp"

#include "engine/platform/Http.hpp"
#include "engine/time/Routine.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

using namespace candy;
using candy::test::kHttpFrameLimit;
using candy::test::LoopbackServer;
using candy::test::stepUntilDone;
using candy::test::TestWorld;

TEST(Http, FetchesTextInTheBackgroundWhileFramesRun) {
    const std::string feed = "<games><count id=\"1\"/></games>";
    LoopbackServer server(feed);
    TestWorld w;
    auto& http = w->service<Http>();
    http.setLimits(candy::test::loopbackLimits());
    auto fetch = http.fetchText(server.url("/feed"));
    EXPECT_FALSE(fetch->isDone); // nothing happens inside the call itself
    EXPECT_EQ(http.activeCount(), 1u);
    const long frames = stepUntilDone(w, fetch);
    ASSERT_TRUE(fetch->isDone);
    EXPECT_LT(frames, kHttpFrameLimit);
    EXPECT_EQ(fetch->error, "");
    EXPECT_EQ(fetch->body, feed);
    EXPECT_EQ(fetch->status, 200);
    EXPECT_EQ(fetch->progress(), 1.0);
    EXPECT_EQ(http.activeCount(), 0u);
}

namespace {
struct Reader : Behaviour {
    std::string url;
    std::string got;
    Routine read() {
        auto fetch = world().service<Http>().fetchText(url);
        co_await untilDone(fetch);
        // A failure also leaves got non-empty, so the waiting loop in the test ends at once and
        // the comparison shows "error".
        got = fetch->error.empty() ? fetch->body : "error";
    }
};
} // namespace

TEST(Http, RoutineWaitsForAFetchWithUntilDone) {
    LoopbackServer server("hello");
    TestWorld w;
    auto* reader = w.node("reader")->addComponent<Reader>();
    reader->url = server.url("/feed");
    w.frames(1);
    reader->startRoutine(reader->read());
    for (long i = 0; i < kHttpFrameLimit && reader->got.empty(); ++i)
        w.frames(1);
    EXPECT_EQ(reader->got, "hello");
}

// Every hostile server ends in one logged error naming the address, while the world keeps
// stepping: the frames far outnumber what the network delivered, so none waited on it.
TEST(Http, HostileServersEndInALoggedErrorWithoutStallingFrames) {
    LoopbackServer server;
    // The port was bound for a moment and released, so connecting to it is refused.
    const std::string refused = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/feed";
    // The text "edirect" matches with a capital or a small r, and an empty text accepts any
    // message. /huge would stream 1024 chunks of 16 KiB, 16 MiB in all, against a cap of 65536
    // bytes. The last two addresses must be turned down for their scheme alone.
    struct Case {
        std::string url;
        std::string error; // part of the error text
    } cases[] = {
        {server.url("/slow"), "timed out"},
        {server.url("/huge"), "larger than 65536 bytes"},
        {server.url("/garbage"), ""},
        {refused, ""},
        {server.url("/loop"), "edirect"},
        {server.url("/missing"), "server answered 404"},
        {"file:///etc/passwd", "not an http or https address"},
        {"ftp://127.0.0.1/x", "not an http or https address"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        TestWorld w;
        auto& http = w->service<Http>();
        http.setLimits(candy::test::loopbackLimits());
        auto fetch = http.fetchText(c.url);
        const long frames = stepUntilDone(w, fetch);
        ASSERT_TRUE(fetch->isDone);
        EXPECT_NE(fetch->error, "");
        EXPECT_NE(fetch->error.find(c.error), std::string::npos) << fetch->error;
        EXPECT_EQ(fetch->body, "");
        EXPECT_TRUE(w.log().contains("HTTP " + c.url + ": " + fetch->error));
        EXPECT_EQ(http.activeCount(), 0u);
        if (c.url == server.url("/slow")) {
            // No earlier count is subtracted, since only one case asks this server for /slow.
            EXPECT_GT(frames, 2L * server.slowBytesSent());
        }
    }
}

TEST(Http, DestroyingTheServiceEndsRunningFetches) {
    LoopbackServer server;
    // Declared outside the block so that it outlives the world and its Http service. Three frames
    // leave the slow reply unfinished, and the service's end must still mark the fetch as done, or
    // whoever holds it would wait forever.
    std::shared_ptr<HttpFetch> fetch;
    {
        TestWorld w;
        fetch = w->service<Http>().fetchText(server.url("/slow"));
        w.frames(3);
    }
    EXPECT_TRUE(fetch->isDone);
    EXPECT_EQ(fetch->error, "stopped");
}
