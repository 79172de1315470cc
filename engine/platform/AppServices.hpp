#pragma once
// What the game asks of the device: quit, open an address, who and where it runs, today's date and
// whether the screen may sleep. Identity comes from Settings, read at each call, so a value the
// runner changes after start-up (headless turns the browser off) takes effect at once.

#include <string>
#include <string_view>
#include <vector>

namespace candy {

class Log;
class Settings;

struct Date {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const Date&) const = default;
};

class AppServices {
  public:
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystem = -2;

    AppServices(const Settings& settings, Log& log);

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // False where the program cannot end itself: a page in a browser would only stop on its last
    // frame, so the game offers no way out there.
    static constexpr bool canQuit() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }

    // Opens http, https and store addresses (market, amzn, itms-apps) in the system's handler,
    // never through a shell. Any other address, or one holding a space or control character, is
    // refused with an error line. Allowed addresses are recorded in openedURLs() and handed on only
    // when app.openUrlInBrowser is set. False when refused or when the system could not open it.
    bool openURL(std::string_view url);
    // Whether openURL would hand the address on (its scheme, its host, no space or control
    // character): a browser page that opens a link within a tap asks this first.
    static bool isOpenable(std::string_view url);
    // Whether the address's scheme is one openURL may open (http, https or a store's); an
    // address of any other scheme can never open, whatever follows it.
    static bool hasOpenableScheme(std::string_view url);
    const std::vector<std::string>& openedURLs() const {
        return openedURLs_;
    }

    std::string bundleIdentifier() const;
    std::string platformName() const;
    bool isDevelopmentBuild() const;

    // The local calendar date, unless a test or play script fixed it.
    Date today() const;
    // Fixes the date; a date that does not exist is refused with an error line.
    bool setToday(Date date);

    // Seconds of idleness before the screen sleeps, or kSleepNever / kSleepSystem.
    void setScreenSleepTimeout(int timeout);
    int screenSleepTimeout() const {
        return screenSleepTimeout_;
    }

  private:
    const Settings& settings_;
    Log& log_;
    bool quitRequested_ = false;
    std::vector<std::string> openedURLs_;
    bool todayFixed_ = false;
    Date fixedToday_;
    int screenSleepTimeout_ = kSleepSystem;
};

} // namespace candy
