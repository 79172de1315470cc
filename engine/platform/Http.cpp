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
        CURL* easy = nullptr;
        Pending pending;
        std::size_t cap = 0;
        bool overCap = false;
        bool overBudget = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        HttpFetch& f = *t->pending.fetch;
        if (f.received + n > t->cap) {
            t->overCap = true;
            return 0; // anything but n aborts the transfer
        }
        if (!takeFromBudget(t->pending.budget.get(), n)) {
            t->overBudget = true;
            return 0;
        }
        f.body.append(data, n);
        f.received += n;
        return n;
    }

    static int onProgress(void* user, curl_off_t total, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        if (total > 0) {
            HttpFetch& f = *t->pending.fetch;
            f.expected = static_cast<std::size_t>(total);
            if (f.expected > t->cap) {
                t->overCap = true;
                return 1; // announced past the cap: stop before reading it
            }
            const HttpBudget* budget = t->pending.budget.get();
            if (budget && f.expected > f.received + budget->bytesLeft) {
                t->overBudget = true;
                return 1;
            }
        }
        return 0;
    }
};

namespace {

std::string overBudgetText() {
    return "over the byte budget of the fetches it was asked with";
}

} // namespace

Http::Http(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    if (Platform* platform = world.findService<Platform>()) {
        limits_.maxPictureSide = platform->settings().getInt("http.maxPictureSide");
        limits_.maxTransfers = platform->settings().getInt("http.maxTransfers");
    }
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

Http::~Http() {
    auto stop = [](HttpFetch& f, bool picture) {
        if (f.isDone) return;
        f.error = "stopped";
        if (picture) {
            f.texture = std::make_shared<Texture>();
            makeFailedPicture(*f.texture);
        }
        f.isDone = true;
    };
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
        stop(*t->pending.fetch, t->pending.picture);
    }
    impl_->transfers.clear();
    for (auto* list : {&queued_, &toDecode_})
        for (Pending& p : *list)
            stop(*p.fetch, p.picture);
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<HttpFetch> Http::fetchText(std::string_view url) {
    return start(url, false, nullptr);
}

std::shared_ptr<HttpFetch> Http::fetchBytes(std::string_view url) {
    return start(url, false, nullptr);
}

std::shared_ptr<HttpFetch> Http::fetchPicture(std::string_view url, std::shared_ptr<HttpBudget> budget) {
    auto sameAddress = [&](const Pending& p) { return p.picture && p.fetch->url == url; };
    for (const auto& t : impl_->transfers)
        if (sameAddress(t->pending)) return t->pending.fetch;
    for (const auto* list : {&queued_, &toDecode_})
        for (const Pending& p : *list)
            if (sameAddress(p)) return p.fetch;
    return start(url, true, std::move(budget));
}

bool Http::takeFromBudget(HttpBudget* budget, std::size_t bytes) {
    if (!budget) return true;
    if (bytes > budget->bytesLeft) {
        budget->bytesLeft = 0; // spent: what waits for it fails at once
        return false;
    }
    budget->bytesLeft -= bytes;
    return true;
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

std::shared_ptr<HttpFetch> Http::start(std::string_view url, bool picture,
                                       std::shared_ptr<HttpBudget> budget) {
    auto fetch = std::make_shared<HttpFetch>();
    fetch->url = std::string(url);
    if (!isWebAddress(url)) {
        fetch->error = "not an http or https address";
        finish(*fetch, picture, limits_.maxPictureSide);
        return fetch;
    }
    queued_.push_back({fetch, picture, std::move(budget), limits_});
    launchQueued();
    return fetch;
}

void Http::launchQueued() {
    const std::size_t slots = static_cast<std::size_t>(std::max(1, limits_.maxTransfers));
    while (!queued_.empty() && impl_->transfers.size() < slots) {
        Pending next = std::move(queued_.front());
        queued_.erase(queued_.begin());
        launch(std::move(next));
    }
}

void Http::launch(Pending p) {
    HttpFetch& f = *p.fetch;
    auto fail = [&](std::string text) {
        f.error = std::move(text);
        finish(f, p.picture, p.limits.maxPictureSide);
    };
    if (p.budget && p.budget->bytesLeft == 0) return fail(overBudgetText());
    if (!impl_->multi) return fail("no transfer engine");

    auto t = std::make_unique<Impl::Transfer>();
    const HttpLimits& limits = p.limits;
    t->cap = limits.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return fail("could not start a transfer");
    t->pending = std::move(p);
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, f.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CandyShopBuilders");
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        Pending back = std::move(t->pending);
        back.fetch->error = "could not start a transfer";
        finish(*back.fetch, back.picture, back.limits.maxPictureSide);
        return;
    }
    ++transfersStarted_;
    impl_->transfers.push_back(std::move(t));
}

void Http::transferEnded(Pending p) {
    if (p.picture && p.fetch->error.empty()) {
        toDecode_.push_back(std::move(p));
        return;
    }
    finish(*p.fetch, p.picture, p.limits.maxPictureSide);
}

std::size_t Http::activeCount() const {
    return impl_->transfers.size() + queued_.size() + toDecode_.size();
}

std::size_t Http::runningCount() const {
    return impl_->transfers.size();
}

void Http::poll() {
    // One picture a frame is decoded: the one whose bytes came in first.
    if (!toDecode_.empty()) {
        Pending p = std::move(toDecode_.front());
        toDecode_.erase(toDecode_.begin());
        finish(*p.fetch, true, p.limits.maxPictureSide);
    }
    if (impl_->transfers.empty()) {
        launchQueued();
        return;
    }
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        for (auto it = impl_->transfers.begin(); it != impl_->transfers.end(); ++it) {
            Impl::Transfer& t = **it;
            if (t.easy != easy) continue;
            HttpFetch& f = *t.pending.fetch;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
            if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
                f.error = "reply larger than " + std::to_string(t.cap) + " bytes";
            } else if (t.overBudget) {
                f.error = overBudgetText();
            } else if (code != CURLE_OK) {
                f.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
            } else if (f.status < 200 || f.status > 299) {
                f.error = "server answered " + std::to_string(f.status);
            }
            curl_multi_remove_handle(impl_->multi, easy);
            curl_easy_cleanup(easy);
            Pending done = std::move(t.pending);
            impl_->transfers.erase(it);
            transferEnded(std::move(done));
            break;
        }
    }
    launchQueued();
}

} // namespace candy
