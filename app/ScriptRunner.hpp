#pragma once
// Runs a play script against a headless world, stepping it frame by frame.
// Exit codes: 0 all expectations held, 1 an expectation failed, 2 the script itself is bad.

#include "app/PlayScript.hpp"
#include "app/Selector.hpp"
#include "engine/core/Log.hpp"

#include <functional>
#include <memory>
#include <optional>

namespace candy {

class World;

struct ScriptHost {
    World* world = nullptr;
    std::function<void()> frame;                                // steps one 1/60 s frame
    std::function<int()> activeScene;                           // build index, -1 when none
    std::function<std::optional<int>(const std::string&)> pref; // persistent store value
    std::function<bool(Node&, Vector2&)> screenPoint;           // where the pointer goes for a node
    std::shared_ptr<MemoryLogSink> log;
    std::function<void(const std::string&)> report;  // failure and dump text
    std::function<World*()> restart;                 // a new run on the same data (null: failed)
    std::function<void(const std::string&)> narrate; // a line of the story (null: to the log)
    std::function<void(const std::string& node, const std::string& spoken)> cast; // names in the story
};

class ScriptRunner {
  public:
    explicit ScriptRunner(ScriptHost host) : host_(std::move(host)), selector_(host_.world) {}
    int run(const PlayScript& script);

  private:
    struct Outcome {
        int code = 0;
        std::string message;
    };
    Outcome runLine(const ScriptLine& line);
    // Evaluates "SUBJECT OP VALUE": true/false, with what the subject read as (or why it did not).
    bool check(const std::vector<ScriptToken>& args, size_t& used, std::string& got, std::string& what,
               Outcome& bad);
    bool pointAt(const std::string& selector, Vector2& out, std::string& error);
    void frames(int n);
    Outcome fail(const std::string& message) { return {1, message}; }
    Outcome bad(const std::string& message) { return {2, message}; }

    ScriptHost host_;
    Selector selector_;
    std::uint64_t logCursor_ = 0; // the log line after the last until-log match
    const PlayScript* script_ = nullptr;
    int line_ = 0;
};

Json scriptValue(const ScriptToken& token);

} // namespace candy
