#pragma once
// The analytics client: custom events and the user's gender and birth year. Each call is
// appended as one JSON line to "analytics.jsonl" in the data directory of the world's Platform
// (none: calls are only counted), so a run's analytics can be read back; the latest values are
// the script root "$analytics".

#include "engine/core/World.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;

enum class AnalyticsGender { Male, Female, Unspecified };

std::string_view analyticsGenderName(AnalyticsGender gender);

struct AnalyticsState {
    int eventCount = 0; // custom events so far
    std::string lastEvent;
    std::vector<std::string> events;
    std::string gender; // "" until set
    int birthYear = 0;  // 0 until set
    static void bind(ClassBuilder<AnalyticsState>& c);
};

class AnalyticsClient : public WorldService {
  public:
    explicit AnalyticsClient(World& world);

    static constexpr const char* kFileName = "analytics.jsonl";
    // The file that the calls are appended to, or "".
    const std::string& file() const { return path_; }

    void logEvent(std::string_view name);
    void setUserGender(AnalyticsGender gender);
    void setUserBirthYear(int year);

    const AnalyticsState& state() const { return state_; }

  private:
    void append(const std::string& line);

    World& world_;
    std::string path_;
    bool reportedWriteError_ = false;
    AnalyticsState state_;
};

} // namespace candy
