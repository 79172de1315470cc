#pragma once
// A small HTTP server on 127.0.0.1 for tests, on its own thread. It answers one connection at a
// time by the path asked for:
//   /feed     the text given to the constructor (so does any path ending in .xml)
//   /slow     announces 4000 bytes and sends one every few milliseconds
//   /huge     streams far more than any cap, with no length announced
//   /garbage  bytes that are no HTTP reply
//   /loop     a redirect to itself
//   any path given to put(): the bytes given with it
//   any path given to putUnsized(): the bytes given with it, their length not announced
//   any path given to redirect(): a redirect to the address given with it
// The thread waits only on its own sockets (poll with short time-outs), serves a bounded number
// of connections and stops when the server is destroyed.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace candy::test {

class LoopbackServer {
  public:
    explicit LoopbackServer(std::string feed = {}) : feed_(std::move(feed)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 8) != 0)
            return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { run(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listen_ >= 0) ::close(listen_);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // Serves `body` at `path` from now on (a picture, a second feed).
    void put(const std::string& path, std::string body, std::string contentType = "image/png") {
        std::lock_guard<std::mutex> lock(routesMutex_);
        routes_[path] = {std::move(body), std::move(contentType)};
    }
    // Serves `body` at `path` with no length announced: the end of the connection ends it.
    void putUnsized(const std::string& path, std::string body) {
        std::lock_guard<std::mutex> lock(routesMutex_);
        unsized_[path] = std::move(body);
    }
    // Answers `path` with a redirect to `location` from now on.
    void redirect(const std::string& path, std::string location) {
        std::lock_guard<std::mutex> lock(routesMutex_);
        redirects_[path] = std::move(location);
    }
    int connections() const { return connections_; }
    // Requests for `path` so far.
    int requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(routesMutex_);
        auto it = requests_.find(path);
        return it == requests_.end() ? 0 : it->second;
    }
    int slowBytesSent() const { return slowBytes_; }

    // A port on 127.0.0.1 that nothing listens on.
    static int closedPort() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(s);
        return ntohs(addr.sin_port);
    }

  private:
    static constexpr int kMaxConnections = 64;

    void run() {
        while (!stop_ && connections_ < kMaxConnections) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(listen_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            serve(c);
            ::close(c);
        }
    }

    // Sends all of text unless the client went away or the server stops.
    bool send(int c, const std::string& text) {
        std::size_t done = 0;
        while (done < text.size() && !stop_) {
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            if (p.revents & (POLLERR | POLLHUP)) return false;
            ssize_t n = ::send(c, text.data() + done, text.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return done == text.size();
    }

    // True while the client keeps the connection open (waits up to ms for news from it).
    bool clientStillThere(int c, int ms) {
        pollfd p{c, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) return true;
        char b;
        return ::recv(c, &b, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    void serve(int c) {
        std::string request;
        for (int tries = 0; tries < 100 && request.find("\r\n\r\n") == std::string::npos && !stop_; ++tries) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            char buf[1024];
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<std::size_t>(n));
        }
        auto space = request.find(' ');
        std::string path = space == std::string::npos
                               ? ""
                               : request.substr(space + 1, request.find(' ', space + 1) - space - 1);
        const std::string head = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: text/xml\r\n";
        std::pair<std::string, std::string> route;
        bool routed = false;
        std::string unsized, location;
        {
            std::lock_guard<std::mutex> lock(routesMutex_);
            ++requests_[path];
            if (auto it = routes_.find(path); it != routes_.end()) {
                route = it->second;
                routed = true;
            }
            if (auto it = unsized_.find(path); it != unsized_.end()) unsized = it->second;
            if (auto it = redirects_.find(path); it != redirects_.end()) location = it->second;
        }
        if (!location.empty()) {
            send(c, "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: " + location +
                        "\r\nContent-Length: 0\r\n\r\n");
        } else if (!unsized.empty()) {
            send(c, head + "\r\n" + unsized);
        } else if (routed) {
            send(c, "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Type: " + route.second +
                        "\r\nContent-Length: " + std::to_string(route.first.size()) + "\r\n\r\n" +
                        route.first);
        } else if (path == "/feed" || (path.size() > 4 && path.ends_with(".xml"))) {
            send(c, head + "Content-Length: " + std::to_string(feed_.size()) + "\r\n\r\n" + feed_);
        } else if (path == "/slow") {
            if (!send(c, head + "Content-Length: 4000\r\n\r\n")) return;
            for (int i = 0; i < 4000 && !stop_; ++i) {
                if (!send(c, "x")) return;
                ++slowBytes_;
                if (!clientStillThere(c, 5)) return;
            }
        } else if (path == "/huge") {
            if (!send(c, head + "\r\n")) return;
            const std::string chunk(16 * 1024, 'h');
            for (int i = 0; i < 1024 && !stop_; ++i)
                if (!send(c, chunk)) return;
        } else if (path == "/garbage") {
            send(c, std::string("\x01\x02\xff\xfe not a reply at all \x7f\r\n\r\n", 30));
        } else if (path == "/loop") {
            send(c,
                 "HTTP/1.1 302 Found\r\nConnection: close\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        } else {
            send(c, "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
        }
    }

    std::string feed_;
    mutable std::mutex routesMutex_;
    std::map<std::string, std::pair<std::string, std::string>> routes_; // path: body, content type
    std::map<std::string, std::string> unsized_;                        // path: body
    std::map<std::string, std::string> redirects_;                      // path: location
    std::map<std::string, int> requests_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::atomic<int> slowBytes_{0};
    std::thread thread_;
};

} // namespace candy::test
