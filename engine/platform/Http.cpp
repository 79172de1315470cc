/*
 * Downloads over HTTP on one curl multi handle that all running transfers share. A new fetch has
 * its address checked and gets a curl easy handle; poll then moves the transfers on, with curl
 * calling back into onWrite and onProgress, and passes each one that ended to finish. Caller and
 * transfer share the HttpFetch, so the caller sees bytes arrive in the same object. isDone is set
 * last, when error, body and texture are final.
 */
#include "engine/platform/Http.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/render/PictureHeader.hpp"
#include "engine/render/Texture.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace candy {

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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
    // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and be
    // refused as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace

double HttpFetch::progress() const {
    if (isDone && error.empty()) return 1.0;
    if (expected == 0) return 0.0;
    const double share = static_cast<double>(received) / static_cast<double>(expected);
    // With all 300 of 300 bytes in but the transfer not yet ended, this gives the largest double
    // below 1 instead of 1.
    return std::min(share, std::nextafter(1.0, 0.0));
}

// Curl keeps raw pointers to a Transfer and its errorText, so each lives on the heap at a fixed
// address while the vector of owners grows or shrinks.
struct Http::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        std::shared_ptr<HttpFetch> fetch;
        std::size_t cap = 0;
        bool overCap = false;
        bool picture = false;
        int maxPictureSide = 0;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        // Tested before appending, so body never outgrows the cap: at a cap of 524288 with 524000
        // received, a chunk of 500 is refused whole.
        if (t->fetch->received + n > t->cap) {
            t->overCap = true;
            return 0; // anything but n aborts the transfer
        }
        t->fetch->body.append(data, n);
        t->fetch->received += n;
        return n;
    }

    static int onProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // The total stays 0 while the server has announced no size; onWrite alone then enforces
        // the cap.
        if (total > 0) {
            t->fetch->expected = static_cast<std::size_t>(total);
            if (t->fetch->expected > t->cap) {
                t->overCap = true;
                return 1; // announced past the cap: stop before reading it
            }
        }
        return 0;
    }
};

Http::Http(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    if (Platform* platform = world.findService<Platform>())
        limits_.maxPictureSide = platform->settings().getInt("http.maxPictureSide");
    // Global setup has to come before the first multi or easy handle is made.
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

// Callers may still hold fetches that are running, so each is ended with an error and isDone,
// which lets a waiting loop stop. Easy handles are detached and freed before the multi handle they
// belong to.
Http::~Http() {
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
        t->fetch->error = "stopped";
        if (t->picture) {
            t->fetch->texture = std::make_shared<Texture>();
            makeFailedPicture(*t->fetch->texture);
        }
        t->fetch->isDone = true;
    }
    impl_->transfers.clear();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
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
    if (!impl_->multi) return fail("no transfer engine");

    auto t = std::make_unique<Impl::Transfer>();
    t->fetch = fetch;
    // The limits are copied per transfer, so a later setLimits leaves running fetches as they are.
    t->cap = limits_.maxBodyBytes;
    t->picture = picture;
    t->maxPictureSide = limits_.maxPictureSide;
    t->easy = curl_easy_init();
    if (!t->easy) return fail("could not start a transfer");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, fetch->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed, so the target's protocol is limited too; otherwise the check on the
    // first address would not cover it.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits_.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    // Curl calls the progress callback only when NOPROGRESS is off.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Varargs do no conversion, so the value must be passed as exactly curl_off_t.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CandyShopBuilders");
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        return fail("could not start a transfer");
    }
    impl_->transfers.push_back(std::move(t));
    return fetch;
}

std::size_t Http::activeCount() const {
    return impl_->transfers.size();
}

void Http::poll() {
    if (impl_->transfers.empty()) return;
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        // Copied out now, because removing the handle below invalidates msg.
        const CURLcode code = msg->data.result;
        for (auto it = impl_->transfers.begin(); it != impl_->transfers.end(); ++it) {
            Impl::Transfer& t = **it;
            if (t.easy != easy) continue;
            HttpFetch& f = *t.fetch;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
            // Tested first: an abort by our own callbacks reaches here as a general curl error,
            // which would hide the real reason.
            if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
                f.error = "reply larger than " + std::to_string(t.cap) + " bytes";
            } else if (code != CURLE_OK) {
                f.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
            } else if (f.status < 200 || f.status > 299) {
                // Curl counts a 404 as a successful transfer, so the status needs its own test.
                f.error = "server answered " + std::to_string(f.status);
            }
            curl_multi_remove_handle(impl_->multi, easy);
            curl_easy_cleanup(easy);
            // Ownership moves out before the erase, which keeps the fetch alive for finish; the
            // loop must then break, as the iterator is no longer valid.
            std::unique_ptr<Impl::Transfer> done = std::move(*it);
            impl_->transfers.erase(it);
            finish(*done->fetch, done->picture, done->maxPictureSide);
            break;
        }
    }
}

} // namespace candy
