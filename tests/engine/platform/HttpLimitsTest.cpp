// The limits of a fetch, each at its value and one past it: the body cap (announced or not) and
// the number of redirects; and the address forms the fetch takes beside the ones it refuses.

#include "HttpSteps.hpp"
#include "LoopbackServer.hpp"

#include "engine/platform/Http.hpp"
#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace candy;
using candy::test::LoopbackServer;
using candy::test::stepUntilDone;
using candy::test::TestWorld;

namespace {

struct Outcome {
    std::string error, body;
};

Outcome fetch(const std::string& url) {
    TestWorld w;
    auto& http = w->service<Http>();
    http.setLimits(candy::test::loopbackLimits());
    auto f = http.fetchText(url);
    stepUntilDone(w, f);
    EXPECT_TRUE(f->isDone) << url;
    return {f->error, f->body};
}

} // namespace

TEST(HttpLimits, TheBodyCapTakesExactlyItsSizeAndRefusesOneByteMore) {
    const std::size_t cap = candy::test::loopbackLimits().maxBodyBytes;
    LoopbackServer server;
    server.put("/at", std::string(cap, 'a'), "text/plain");
    server.put("/past", std::string(cap + 1, 'p'), "text/plain");
    server.putUnsized("/unsized-at", std::string(cap, 'u'));
    server.putUnsized("/unsized-past", std::string(cap + 1, 'v'));
    struct Case {
        const char* path;
        bool taken;
    } cases[] = {{"/at", true}, {"/past", false}, {"/unsized-at", true}, {"/unsized-past", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Outcome o = fetch(server.url(c.path));
        if (c.taken) {
            EXPECT_EQ(o.error, "");
            EXPECT_EQ(o.body.size(), cap);
        } else {
            EXPECT_EQ(o.error, "reply larger than " + std::to_string(cap) + " bytes");
            EXPECT_EQ(o.body, "");
        }
    }
}

TEST(HttpLimits, ThreeRedirectsAreFollowedAndAFourthIsRefused) {
    ASSERT_EQ(candy::test::loopbackLimits().maxRedirects, 3);
    LoopbackServer server;
    server.put("/end", "arrived", "text/plain");
    // /hop1 is one redirect from the end, /hop4 four.
    server.redirect("/hop1", "/end");
    for (int i = 2; i <= 4; ++i)
        server.redirect("/hop" + std::to_string(i), "/hop" + std::to_string(i - 1));
    Outcome three = fetch(server.url("/hop3"));
    EXPECT_EQ(three.error, "");
    EXPECT_EQ(three.body, "arrived");
    Outcome four = fetch(server.url("/hop4"));
    EXPECT_NE(four.error.find("edirect"), std::string::npos) << four.error;
    EXPECT_EQ(four.body, "");
}

// The scheme is read without regard to case, as addresses are; anything but http and https, in
// any case, is refused before a connection is made.
TEST(HttpLimits, AddressesInAnyCaseOfTheirSchemeAreFetched) {
    LoopbackServer server("feed");
    const std::string rest = "://127.0.0.1:" + std::to_string(server.port()) + "/feed";
    struct Case {
        std::string url;
        bool taken;
    } cases[] = {{"http" + rest, true},         {"HTTP" + rest, true}, {"hTtP" + rest, true},
                 {"FILE:///etc/passwd", false}, {"Ftp" + rest, false}, {"http:" + rest.substr(2), false},
                 {"http" + rest + " x", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Outcome o = fetch(c.url);
        if (c.taken) {
            EXPECT_EQ(o.error, "");
            EXPECT_EQ(o.body, "feed");
        } else {
            EXPECT_NE(o.error, "");
        }
    }
}
