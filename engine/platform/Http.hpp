#pragma once
// Background fetches of text, bytes and pictures over HTTP. Each fetch runs in libcurl's multi interface and
// is advanced once a frame (beginFrame) without ever waiting on the network: a frame only hands curl what the
// sockets already hold. A fetch shows its end in isDone; then either error holds a text saying what went
// wrong, or body holds the whole reply.
//
//     auto fetch = world.service<Http>().fetchText("http://127.0.0.1:8080/feed.xml");
//     co_await untilDone(fetch);
//     if (!fetch->error.empty()) ...
//
// A picture (fetchPicture) is decoded once all its bytes are in, one picture a frame, so that no
// number of downloads ending together makes one frame long. A download or decoding that failed
// still gives a picture, as a device's platform does: a small stand-in, with error saying what
// went wrong.
//
// What a server (or anyone between it and the game) can ask of the game is bounded here, for
// every transfer backend alike: at most `maxTransfers` transfers run at once (the others wait
// their turn, queued); a picture address already being fetched is not fetched again (the second
// asker shares the first fetch); and fetches may share an HttpBudget of bytes, so that all the
// pictures one feed names together stay under it.

#include "engine/core/World.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace candy {

class Texture;

struct HttpFetch {
    std::string url;
    bool isDone = false;
    std::string error;        // "" when the fetch succeeded
    std::string body;         // the reply as it came (text or bytes)
    long status = 0;          // the HTTP status of the last reply, 0 before one
    std::size_t received = 0; // bytes of body so far
    std::size_t expected = 0; // bytes the server announced, 0 when unknown
    // Pictures only: set when done, the picture or the failed stand-in.
    std::shared_ptr<Texture> texture;
    // 0 … 1: the share of the announced body received (0 while the size is unknown); 1 only
    // once the fetch ended well, so a failed one never reports full progress.
    double progress() const;
};

struct HttpLimits {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 20000;
    std::size_t maxBodyBytes = 512 * 1024;
    long maxRedirects = 3;
    int maxPictureSide = 1024; // pixels; a picture wider or higher fails
    int maxTransfers = 4;      // running at once; more wait in a queue
};

// Bytes that a group of fetches may take together. A fetch that would pass it fails ("over the
// budget"), and so does, at once, one that starts or leaves the queue once it is spent.
struct HttpBudget {
    explicit HttpBudget(std::size_t bytes) : bytesLeft(bytes) {}
    std::size_t bytesLeft;
};

class Http : public WorldService {
  public:
    // Limits from the settings of the world's Platform (http.maxPictureSide), else the defaults.
    explicit Http(World& world);
    ~Http() override;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    // Limits for fetches started from now on.
    void setLimits(const HttpLimits& limits) { limits_ = limits; }
    const HttpLimits& limits() const { return limits_; }

    // Starts fetching an http or https address. Any other address fails at once (done, with an
    // error) and is logged; so are all failures, each as one error line naming the address.
    std::shared_ptr<HttpFetch> fetchText(std::string_view url);
    // The same for bytes of any kind (the body keeps them unchanged).
    std::shared_ptr<HttpFetch> fetchBytes(std::string_view url);
    // Bytes decoded into a picture (PNG, JPEG, GIF or BMP within maxPictureSide); see above. A
    // picture of an address already being fetched (or waiting to be) is that same fetch.
    std::shared_ptr<HttpFetch> fetchPicture(std::string_view url,
                                            std::shared_ptr<HttpBudget> budget = nullptr);

    // Fetches not done yet: running, queued or waiting for their picture to be decoded.
    std::size_t activeCount() const;
    // Transfers running now, and started since the world began (each a connection to a server).
    std::size_t runningCount() const;
    std::uint64_t transfersStarted() const { return transfersStarted_; }
    // Advances every running fetch as far as the network allows, never waiting.
    void poll();

    void beginFrame() override { poll(); }

  private:
    struct Impl;
    struct Pending {
        std::shared_ptr<HttpFetch> fetch;
        bool picture = false;
        std::shared_ptr<HttpBudget> budget;
        HttpLimits limits; // those of the moment it was asked for
    };
    // Shared by every transfer backend (HttpQueue.cpp): the queue, the budget, the decoding.
    std::shared_ptr<HttpFetch> start(std::string_view url, bool picture, std::shared_ptr<HttpBudget> budget);
    // Hands queued fetches to the backend while it runs fewer than maxTransfers.
    void launchQueued();
    // A transfer that ended: a picture waits for its frame to be decoded, the rest end now.
    void transferEnded(Pending pending);
    void finish(HttpFetch& fetch, bool picture, int maxPictureSide);
    // The error of a fetch past its budget, as every backend says it.
    static const char* overBudgetText();
    // Ends a fetch that could not run, with `why` as its error.
    void fail(const Pending& pending, std::string why);
    // Whether `bytes` more fit the fetch's budget (taking them), as every backend asks.
    static bool takeFromBudget(HttpBudget* budget, std::size_t bytes);
    // Ends what waits in the queue or for its decoding as stopped (when the service goes).
    void stopWaiting();
    static void stop(HttpFetch& fetch, bool picture);

    // Each transfer backend's own (Http.cpp with libcurl, HttpBrowser.cpp with the browser's
    // fetch): start one transfer, advance the running ones, find a running picture's fetch.
    void launch(Pending pending);
    void pollTransfers();
    std::shared_ptr<HttpFetch> runningPicture(std::string_view url) const;

    World& world_;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
    std::vector<Pending> queued_;   // first asked, first launched
    std::vector<Pending> toDecode_; // pictures whose bytes are in, one decoded a frame
    std::uint64_t transfersStarted_ = 0;
};

} // namespace candy
