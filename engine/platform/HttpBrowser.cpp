// HTTP in the browser: the transfers of engine/platform/Http.hpp carried by the browser's own
// fetch, with the same limits and errors as the desktop's libcurl (Http.cpp); the queue, the
// budgets and the decoding are shared (HttpQueue.cpp). Callbacks come between frames; a transfer
// that ended is handed on in the next frame's poll, as on the desktop.
#include "engine/platform/Http.hpp"

#include "engine/platform/Platform.hpp"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <string>
#include <vector>

namespace candy {

namespace {

// emscripten_fetch_close frees a transfer but leaves its request running (this emscripten does
// not abort it): the request's handlers would later write into the freed memory, and a reply of
// any size would still be copied whole into the game's memory. So a transfer stopped before its
// end is cut off here, its handlers first.
void abortRequest(emscripten_fetch_t* f) {
    EM_ASM(
        {
            var xhr = Fetch.xhrs[$0 - 1];
            if (!xhr) return;
            xhr.onload = xhr.onerror = xhr.ontimeout = xhr.onprogress = xhr.onreadystatechange = null;
            xhr.abort();
        },
        f->id);
}

} // namespace

struct Http::Impl {
    struct Transfer {
        emscripten_fetch_t* handle = nullptr;
        Pending pending;
        std::size_t cap = 0;
        bool overCap = false;
        bool ended = false;
        bool failed = false;
    };
    std::vector<std::unique_ptr<Transfer>> transfers;

    static Transfer* of(emscripten_fetch_t* f) { return static_cast<Transfer*>(f->userData); }

    static void onProgress(emscripten_fetch_t* f) {
        Transfer* t = of(f);
        if (!t) return;
        HttpFetch& fetch = *t->pending.fetch;
        if (f->totalBytes > 0) fetch.expected = static_cast<std::size_t>(f->totalBytes);
        fetch.received = static_cast<std::size_t>(f->dataOffset + f->numBytes);
        if (fetch.expected > t->cap || fetch.received > t->cap) {
            // At once, before the rest arrives: the reply is refused in the next frame's poll.
            t->overCap = true;
            abortRequest(f);
        }
    }
    static void onEnd(emscripten_fetch_t* f, bool failed) {
        Transfer* t = of(f);
        if (!t) return;
        t->ended = true;
        t->failed = failed;
        HttpFetch& fetch = *t->pending.fetch;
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
    if (Platform* platform = world.findService<Platform>()) {
        limits_.maxPictureSide = platform->settings().getInt("http.maxPictureSide");
        limits_.maxTransfers = platform->settings().getInt("http.maxTransfers");
    }
}

Http::~Http() {
    for (auto& t : impl_->transfers) {
        t->handle->userData = nullptr;
        if (!t->ended) abortRequest(t->handle);
        emscripten_fetch_close(t->handle);
        stop(*t->pending.fetch, t->pending.picture);
    }
    impl_->transfers.clear();
    stopWaiting();
}

std::shared_ptr<HttpFetch> Http::runningPicture(std::string_view url) const {
    for (const auto& t : impl_->transfers)
        if (t->pending.picture && t->pending.fetch->url == url) return t->pending.fetch;
    return nullptr;
}

void Http::launch(Pending p) {
    HttpFetch& f = *p.fetch;
    auto t = std::make_unique<Impl::Transfer>();
    t->cap = p.limits.maxBodyBytes;
    const long timeoutMs = p.limits.totalTimeoutMs;
    t->pending = std::move(p);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutMs);
    attr.userData = t.get();
    attr.onsuccess = &Impl::onSuccess;
    attr.onerror = &Impl::onError;
    attr.onprogress = &Impl::onProgress;
    t->handle = emscripten_fetch(&attr, f.url.c_str());
    if (!t->handle) {
        fail(t->pending, "could not start a transfer");
        return;
    }
    ++transfersStarted_;
    impl_->transfers.push_back(std::move(t));
}

std::size_t Http::runningCount() const {
    return impl_->transfers.size();
}

void Http::pollTransfers() {
    auto& transfers = impl_->transfers;
    for (auto it = transfers.begin(); it != transfers.end();) {
        Impl::Transfer& t = **it;
        if (!t.ended && !t.overCap) {
            ++it;
            continue;
        }
        HttpFetch& f = *t.pending.fetch;
        if (t.overCap) {
            f.body.clear();
            f.error = "reply larger than " + std::to_string(t.cap) + " bytes";
        } else if (t.failed && f.status == 0) {
            f.error = "could not reach the server (or it took longer than " +
                      std::to_string(t.pending.limits.totalTimeoutMs) + " ms)";
        } else if (f.status < 200 || f.status > 299) {
            f.error = "server answered " + std::to_string(f.status);
        } else if (!takeFromBudget(t.pending.budget.get(), f.body.size())) {
            f.body.clear();
            f.error = overBudgetText();
        }
        t.handle->userData = nullptr;
        if (!t.ended) abortRequest(t.handle);
        emscripten_fetch_close(t.handle);
        Pending done = std::move(t.pending);
        it = transfers.erase(it);
        transferEnded(std::move(done));
    }
}

} // namespace candy
