// HTTP on the desktop: the transfers of engine/platform/Http.hpp run in libcurl's multi interface.
#include "engine/platform/Http.hpp"

#include "engine/platform/Platform.hpp"

#include <curl/curl.h>

#include <mutex>
#include <string>
#include <vector>

namespace candy {

namespace {

// Drives the network side of Http: launch() turns one Pending into a curl easy handle attached to
// a shared multi handle, and pollTransfers() advances the handles and collects those that ended.
// While curl_multi_perform runs, curl calls onWrite and onProgress, which fill the HttpFetch and
// note in the Transfer why they stopped it. pollTransfers() turns those notes, curl's result and
// the HTTP status into one error text, then gives the Pending to transferEnded(). The curl library
// itself is set up once per process, before the first multi handle is made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

struct Http::Impl {
    // curl keeps raw pointers to this object and to errorText, so each one is held by a
    // unique_ptr: its address stays put while the vector grows or erases.
    struct Transfer {
        CURL* easy = nullptr;
        Pending pending;
        std::size_t cap = 0;
        bool overCap = false;
        bool overBudget = false;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    // Null if curl_multi_init failed; launch() then fails each fetch, so transfers stays empty and
    // pollTransfers() is not reached from poll().
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        HttpFetch& f = *t->pending.fetch;
        // Checked before the append, so body never passes the cap: with a cap of 524288 and 524000
        // bytes received, a chunk of 300 is refused whole.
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
            // Bytes already received were taken from the budget, so they are added back: with 300
            // announced, 200 received and 80 left, 300 > 280 stops the transfer. The budget itself
            // is left unchanged here.
            if (budget && f.expected > f.received + budget->bytesLeft) {
                t->overBudget = true;
                return 1;
            }
        }
        return 0;
    }
};

Http::Http(World& world) : world_(world), impl_(std::make_unique<Impl>()) {
    if (Platform* platform = world.findService<Platform>()) {
        limits_.maxPictureSide = platform->settings().getInt("http.maxPictureSide");
        limits_.maxTransfers = platform->settings().getInt("http.maxTransfers");
    }
    initCurlOnce();
    impl_->multi = curl_multi_init();
}

Http::~Http() {
    // Each easy handle leaves the multi handle before its cleanup, and the multi handle goes last,
    // as curl requires. stop() marks the fetches done because callers may still hold them and
    // wait.
    for (auto& t : impl_->transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        curl_easy_cleanup(t->easy);
        stop(*t->pending.fetch, t->pending.picture);
    }
    impl_->transfers.clear();
    stopWaiting();
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<HttpFetch> Http::runningPicture(std::string_view url) const {
    for (const auto& t : impl_->transfers)
        if (t->pending.picture && t->pending.fetch->url == url) return t->pending.fetch;
    return nullptr;
}

void Http::launch(Pending p) {
    HttpFetch& f = *p.fetch;
    if (!impl_->multi) return fail(p, "no transfer engine");

    auto t = std::make_unique<Impl::Transfer>();
    const HttpLimits& limits = p.limits;
    t->cap = limits.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy) return fail(p, "could not start a transfer");
    // f refers to the shared HttpFetch, which survives this move. limits still refers to p, whose
    // plain numbers a move copies rather than empties. Failures after this point must use
    // t->pending.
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
    // curl calls the progress function only while this option is 0.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Impl::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t.get());
    // Refuses a reply whose announced size is too large; onWrite covers those that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "CandyShopBuilders");
    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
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
    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        // The handle and result are copied out first, since curl's message does not outlive the
        // handle's removal from the multi handle.
        CURL* easy = msg->easy_handle;
        const CURLcode code = msg->data.result;
        for (auto it = impl_->transfers.begin(); it != impl_->transfers.end(); ++it) {
            Impl::Transfer& t = **it;
            if (t.easy != easy) continue;
            HttpFetch& f = *t.pending.fetch;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &f.status);
            // The flags come before curl's code: a transfer stopped by a callback ends with a
            // general write or abort error, which would hide the real reason.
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
            // Taken out before erase destroys the Transfer. The erase also invalidates the
            // iterator, hence the break.
            Pending done = std::move(t.pending);
            impl_->transfers.erase(it);
            transferEnded(std::move(done));
            break;
        }
    }
}

} // namespace candy
