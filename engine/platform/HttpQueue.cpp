// What every transfer backend shares: the checks of an address, the queue that keeps at most
// maxTransfers running, one fetch per picture address, the byte budgets, and the decoding of one
// picture a frame. The backends (Http.cpp, HttpBrowser.cpp) only run transfers.
#include "engine/platform/Http.hpp"

#include "engine/render/PictureHeader.hpp"
#include "engine/render/Texture.hpp"

#include <algorithm>
#include <cmath>
#include <string>

namespace candy {

namespace {

// Takes each fetch from request to finished result, around whatever backend moves the bytes.
// start() checks the address and queues a Pending, launchQueued() passes it to launch() when a
// slot is free, and the backend returns it through transferEnded(). Pictures then wait in
// toDecode_ for poll(), while other fetches go straight to finish(), which sets isDone. Failures
// on this path also end in finish(), so waiting callers are released; stop() does the same at
// shutdown without logging.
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
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative, compare
    // below a space and be refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

} // namespace

double HttpFetch::progress() const {
    if (isDone && error.empty()) return 1.0;
    if (expected == 0) return 0.0;
    const double share = static_cast<double>(received) / static_cast<double>(expected);
    // Capped at the largest double below 1, so 300 of 300 bytes still reads as unfinished until
    // isDone is set.
    return std::min(share, std::nextafter(1.0, 0.0));
}

std::shared_ptr<HttpFetch> Http::fetchText(std::string_view url) {
    return start(url, false, nullptr);
}

std::shared_ptr<HttpFetch> Http::fetchBytes(std::string_view url) {
    return start(url, false, nullptr);
}

std::shared_ptr<HttpFetch> Http::fetchPicture(std::string_view url, std::shared_ptr<HttpBudget> budget) {
    // Addresses are compared as exact text. The asker that joins an existing fetch gets that
    // fetch's budget and limits, and its own budget is not charged. A picture that is already done
    // is in none of these places, so it is fetched again.
    if (auto running = runningPicture(url)) return running;
    for (const auto* list : {&queued_, &toDecode_})
        for (const Pending& p : *list)
            if (p.picture && p.fetch->url == url) return p.fetch;
    return start(url, true, std::move(budget));
}

bool Http::takeFromBudget(HttpBudget* budget, std::size_t bytes) {
    if (!budget) return true;
    // With 100 bytes left, a request for 60 leaves 40; a further request for 50 fails and sets the
    // budget to 0.
    if (bytes > budget->bytesLeft) {
        budget->bytesLeft = 0; // spent: what waits for it fails at once
        return false;
    }
    budget->bytesLeft -= bytes;
    return true;
}

void Http::stop(HttpFetch& f, bool picture) {
    if (f.isDone) return;
    f.error = "stopped";
    if (picture) {
        f.texture = std::make_shared<Texture>();
        makeFailedPicture(*f.texture);
    }
    f.isDone = true;
}

void Http::stopWaiting() {
    for (auto* list : {&queued_, &toDecode_})
        for (Pending& p : *list)
            stop(*p.fetch, p.picture);
    queued_.clear();
    toDecode_.clear();
}

// Ends a fetch: a picture's bytes are decoded (or give way to the failed picture), and every
// failure is logged once.
void Http::finish(HttpFetch& f, bool picture, int maxPictureSide) {
    if (picture) {
        // The texture is set even when the download failed, so a picture fetch that is done has
        // one.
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

const char* Http::overBudgetText() {
    return "over the byte budget of the fetches it was asked with";
}

void Http::fail(const Pending& p, std::string why) {
    p.fetch->error = std::move(why);
    finish(*p.fetch, p.picture, p.limits.maxPictureSide);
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
    // limits_ is copied here, so a later setLimits() does not alter a fetch that is already
    // queued.
    queued_.push_back({fetch, picture, std::move(budget), limits_});
    launchQueued();
    return fetch;
}

void Http::launchQueued() {
    // At least one slot, so a setting of 0 cannot stall the queue and a negative one cannot become
    // a huge unsigned count.
    const std::size_t slots = static_cast<std::size_t>(std::max(1, limits_.maxTransfers));
    while (!queued_.empty() && runningCount() < slots) {
        Pending next = std::move(queued_.front());
        queued_.erase(queued_.begin());
        // Tested on leaving the queue, since other fetches may have spent the shared budget
        // meanwhile. A fetch that fails takes no slot, so the loop goes on to the next.
        if (next.budget && next.budget->bytesLeft == 0)
            fail(next, overBudgetText());
        else
            launch(std::move(next));
    }
}

void Http::transferEnded(Pending p) {
    // A picture with an error has nothing to decode, so it skips the wait and finishes now.
    if (p.picture && p.fetch->error.empty()) {
        toDecode_.push_back(std::move(p));
        return;
    }
    finish(*p.fetch, p.picture, p.limits.maxPictureSide);
}

std::size_t Http::activeCount() const {
    return runningCount() + queued_.size() + toDecode_.size();
}

void Http::poll() {
    // One picture a frame is decoded: the one whose bytes came in first.
    if (!toDecode_.empty()) {
        // Decoding comes before pollTransfers(), so a picture whose bytes arrive in this call is
        // decoded in a later one.
        Pending p = std::move(toDecode_.front());
        toDecode_.erase(toDecode_.begin());
        finish(*p.fetch, true, p.limits.maxPictureSide);
    }
    if (runningCount() > 0) pollTransfers();
    // Comes last so that slots freed by transfers that just ended are filled in the same call.
    launchQueued();
}

} // namespace candy
