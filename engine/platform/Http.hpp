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
// A picture (fetchPicture) is decoded once all its bytes are in, in the frame its fetch ends. A
// download or decoding that failed still gives a picture, as a device's platform does: a small
// stand-in, with error saying what went wrong.

#include "engine/core/World.hpp"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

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
    // Bytes decoded into a picture (PNG, JPEG, GIF or BMP within maxPictureSide); see above.
    std::shared_ptr<HttpFetch> fetchPicture(std::string_view url);

    // Fetches still running.
    std::size_t activeCount() const;
    // Advances every running fetch as far as the network allows, never waiting.
    void poll();

    void beginFrame() override { poll(); }

  private:
    struct Impl;
    std::shared_ptr<HttpFetch> start(std::string_view url, bool picture);
    void finish(HttpFetch& fetch, bool picture, int maxPictureSide);
    World& world_;
    HttpLimits limits_;
    std::unique_ptr<Impl> impl_;
};

} // namespace candy
