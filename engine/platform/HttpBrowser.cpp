// The browser's HTTP: the same fetches, limits and errors as the desktop's libcurl (Http.cpp),
// carried by the browser's own fetch. Its callbacks come between frames; a fetch that ended is
// finished (decoded, logged) in the next frame's poll, as on the desktop.
#include "engine/platform/Http.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/render/PictureHeader.hpp"
#include "engine/render/Texture.hpp"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace candy {

namespace {

bool isWebAddress(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i) {
            char c = url[i];
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            if (c != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace

double HttpFetch::progress() const {
    if (isDone && error.empty()) return 1.0;
    if (expected == 0) return 0.0;
    const double share = static_cast<double>(received) / static_cast<double>(expected);
    return std::min(share, std::nextafter(1.0, 0.0));
}

struct Http::Impl {
    struct Transfer {
        emscripten_fetch_t* handle = nullptr;
        std::shared_ptr<HttpFetch> fetch;
        std::size_t cap = 0;
        bool overCap = false;
        bool ended = false;
        bool failed = false;
        bool picture = false;
        int maxPictureSide = 0;
    };
    std::vector<std::unique_ptr<Transfer>> transfers;

    static Transfer* of(emscripten_fetch_t* f) { return static_cast<Transfer*>(f->userData); }

    static void onProgress(emscripten_fetch_t* f) {
        Transfer* t = of(f);
        if (!t) return;
        if (f->totalBytes > 0) t->fetch->expected = static_cast<std::size_t>(f->totalBytes);
        t->fetch->received = static_cast<std::size_t>(f->dataOffset + f->numBytes);
        if (t->fetch->expected > t->cap || t->fetch->received > t->cap) t->overCap = true;
    }
    static void onEnd(emscripten_fetch_t* f, bool failed) {
        Transfer* t = of(f);
        if (!t) return;
        t->ended = true;
        t->failed = failed;
        HttpFetch& fetch = *t->fetch;
        fetch.status = f->status;
        if (!failed && f->data && f->numBytes > 0) {
            if (static_cast<std::size_t>(f->numBytes) > t->cap)
                t->overCap = true;
            else
                fetch.body.assign(f->data, static_cast<std::size_t>(f->numBytes));
        }
        fetch.received = fetch.body.size();
    }
    static void onSuccess(emscripten_fetch_t* f) { onEnd(f, false); }
    static void onError(emscripten_fetch_t* f) { onEnd(f, true); }
};

Http::Http(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    if (Platform* platform = world.findService<Platform>())
        limits_.maxPictureSide = platform->settings().getInt("http.maxPictureSide");
}

Http::~Http() {
    for (auto& t : impl_->transfers) {
        t->handle->userData = nullptr;
        emscripten_fetch_close(t->handle);
        t->fetch->error = "stopped";
        if (t->picture) {
            t->fetch->texture = std::make_shared<Texture>();
            makeFailedPicture(*t->fetch->texture);
        }
        t->fetch->isDone = true;
    }
    impl_->transfers.clear();
}

std::shared_ptr<HttpFetch> Http::fetchText(std::string_view url) {
    return start(url, false);
}

std::shared_ptr<HttpFetch> Http::fetchBytes(std::string_view url) {
    return start(url, false);
}

std::shared_ptr<HttpFetch> Http::fetchPicture(std::string_view url) {
    return start(url, true);
}

// Ends a fetch: a picture's bytes are decoded (or give way to the failed picture), and every
// failure is logged once.
void Http::finish(HttpFetch& f, bool picture, int maxPictureSide) {
    if (picture) {
        f.texture = std::make_shared<Texture>();
        std::string decodeError;
        if (!f.error.empty())
            makeFailedPicture(*f.texture);
        else if (!decodeDownloadedPicture(f.body, maxPictureSide, *f.texture, decodeError))
            f.error = decodeError;
    }
    if (!f.error.empty()) {
        f.body.clear();
        world_.log().error("HTTP " + f.url + ": " + f.error);
    }
    f.isDone = true;
}

std::shared_ptr<HttpFetch> Http::start(std::string_view url, bool picture) {
    auto fetch = std::make_shared<HttpFetch>();
    fetch->url = std::string(url);
    auto fail = [&](std::string text) {
        fetch->error = std::move(text);
        finish(*fetch, picture, limits_.maxPictureSide);
        return fetch;
    };
    if (!isWebAddress(url)) return fail("not an http or https address");

    auto t = std::make_unique<Impl::Transfer>();
    t->fetch = fetch;
    t->cap = limits_.maxBodyBytes;
    t->picture = picture;
    t->maxPictureSide = limits_.maxPictureSide;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(limits_.totalTimeoutMs);
    attr.userData = t.get();
    attr.onsuccess = &Impl::onSuccess;
    attr.onerror = &Impl::onError;
    attr.onprogress = &Impl::onProgress;
    t->handle = emscripten_fetch(&attr, fetch->url.c_str());
    if (!t->handle) return fail("could not start a transfer");
    impl_->transfers.push_back(std::move(t));
    return fetch;
}

std::size_t Http::activeCount() const {
    return impl_->transfers.size();
}

void Http::poll() {
    auto& transfers = impl_->transfers;
    for (auto it = transfers.begin(); it != transfers.end();) {
        Impl::Transfer& t = **it;
        if (!t.ended && !t.overCap) {
            ++it;
            continue;
        }
        HttpFetch& f = *t.fetch;
        if (t.overCap) {
            f.body.clear();
            f.error = "reply larger than " + std::to_string(t.cap) + " bytes";
        } else if (t.failed && f.status == 0) {
            f.error = "could not reach the server (or it took longer than " +
                      std::to_string(limits_.totalTimeoutMs) + " ms)";
        } else if (f.status < 200 || f.status > 299) {
            f.error = "server answered " + std::to_string(f.status);
        }
        t.handle->userData = nullptr;
        emscripten_fetch_close(t.handle);
        std::unique_ptr<Impl::Transfer> done = std::move(*it);
        it = transfers.erase(it);
        finish(*done->fetch, done->picture, done->maxPictureSide);
    }
}

} // namespace candy
