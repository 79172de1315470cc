/*
 * Records each analytics call twice: in state_, which scripts can read, and as one JSON line in a
 * file. The state is updated before the line is written, so it stays right even when there is no
 * file or the write fails.
 */
#include "engine/ads/AnalyticsClient.hpp"

#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace candy {

std::string_view analyticsGenderName(AnalyticsGender gender) {
    switch (gender) {
    case AnalyticsGender::Male:
        return "Male";
    case AnalyticsGender::Female:
        return "Female";
    case AnalyticsGender::Unspecified:
        return "Unspecified";
    }
    return "Unspecified";
}

void AnalyticsState::bind(ClassBuilder<AnalyticsState>& c) {
    c.field("eventCount", &AnalyticsState::eventCount);
    c.field("lastEvent", &AnalyticsState::lastEvent);
    c.field("events", &AnalyticsState::events);
    c.field("gender", &AnalyticsState::gender);
    c.field("birthYear", &AnalyticsState::birthYear);
}

AnalyticsClient::AnalyticsClient(World& world) : world_(world) {
    const std::string& dir = world.service<Platform>().dataDir();
    // Without a data directory path_ stays empty, and append returns at once.
    if (!dir.empty()) path_ = dir + "/" + kFileName;
    // The root is given the address of state_, so this object must outlive its use there.
    world.service<ScriptRoots>().add("analytics", &state_,
                                     ClassRegistry::instance().find(typeid(AnalyticsState)));
}

void AnalyticsClient::logEvent(std::string_view name) {
    ++state_.eventCount;
    state_.lastEvent = std::string(name);
    state_.events.push_back(state_.lastEvent);
    // The JSON dump escapes line breaks within a name, so a call still takes exactly one line.
    append(nlohmann::json{{"call", "event"}, {"name", name}}.dump());
}

void AnalyticsClient::setUserGender(AnalyticsGender gender) {
    // An explicit Unspecified is stored as that word, which keeps it apart from the empty string
    // of a gender not yet set.
    state_.gender = std::string(analyticsGenderName(gender));
    append(nlohmann::json{{"call", "userGender"}, {"gender", state_.gender}}.dump());
}

void AnalyticsClient::setUserBirthYear(int year) {
    state_.birthYear = year;
    append(nlohmann::json{{"call", "userBirthYear"}, {"year", year}}.dump());
}

void AnalyticsClient::append(const std::string& line) {
    if (path_.empty()) return;
    // Opened per call: the calls are rare, and every line is on disk the moment it is made.
    std::FILE* f = std::fopen(path_.c_str(), "ab");
    bool ok = f != nullptr;
    if (f) {
        ok = std::fputs((line + "\n").c_str(), f) >= 0;
        // fclose stands first so that the file is closed even after a failed write. Its result
        // counts too, as buffered data may only fail to reach the file here.
        ok = std::fclose(f) == 0 && ok;
    }
    // Only the first failure is logged, but later calls still try to write.
    if (!ok && !reportedWriteError_) {
        reportedWriteError_ = true;
        world_.log().error("Analytics: cannot append to " + path_);
    }
}

} // namespace candy
