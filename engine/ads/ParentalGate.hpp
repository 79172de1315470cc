#pragma once
// The grown-ups' gate in front of everything that leaves the game: links to stores and web pages.
// A child who taps a promotion or a rate button meets a short task first that a four-year-old
// cannot do alone: a number from ten to ninety-nine written in words ("Type the number
// forty-seven"), to be typed on a pad of ten number keys, then a second, different one. Only the
// second number typed right hands the address to AppServices::openURL (which itself allows http,
// https and store addresses only). Any wrong key closes the gate at once and opens nothing, as the
// big close button and the back key (Escape) do, so a child who taps keys at random gets through
// one showing in ten thousand; a reading grown-up needs four taps. The gate takes the back key
// while it shows, so the game under it never sees it. Two small dots under the title show how
// many numbers are done; the figures typed so far show under the question. Every outcome is logged.
//
// An address that no platform could open (javascript:, intent:, file: and any scheme but http,
// https and the stores') is refused before the gate shows, with one line: a grown-up is never
// asked to answer for nothing.
//
// The gate is a screen-space canvas of its own on the persistent root, sorted above everything,
// the platform's overlays (shown ads) included (Canvas::kAboveOverlays), and raised above any
// canvas that climbed near it each time it shows. A see-through cover over the whole screen takes
// every touch while it shows, so nothing under it is pressed; game time goes on. It is built from
// engine user-interface nodes in code; with an asset root it shows our own sprites, without one
// plain colours.
//
// The same gate stands in front of the grown-ups' own screens inside the game (runAfterGate): what
// waits behind it runs only once both numbers are typed right, and any other ending runs nothing.
//
// Play scripts see it as "$gate": showing, question, url, progress (numbers done this showing, 0
// or 1), typed (the figures typed of the number asked), outcome ("right" (the first number; asked
// the second), "opened", "passed" (into a grown-ups' screen), "refused", "failed", "closed"). The keys are
// named "GateKey" + their figure (GateKey0 … GateKey9), the close button "GateClose", the dots "GateStep0"
// and "GateStep1".

#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class ParentalGate;
class Canvas;

enum class GateOutcome { None, Opened, Refused, Right, Failed, Closed, Passed };

// What scripts read as $gate.
struct ParentalGateView {
    ParentalGate* gate = nullptr;
    static void bind(ClassBuilder<ParentalGateView>& c);
};

class ParentalGate : public WorldService {
  public:
    explicit ParentalGate(World& world);
    ~ParentalGate() override;

    // Shows the gate for url. False, opening nothing, while a gate is already showing (the first
    // request stands), for an empty address, or for one whose scheme can never open (logged).
    bool openAfterGate(std::string url);
    // Shows the gate for something inside the game that only a grown-up should reach: `then` runs
    // once, after the second number typed right. `what` names it in the log. False, running
    // nothing, while a gate is already showing or when there is nothing to run.
    bool runAfterGate(std::string what, std::function<void()> then);
    bool isShowing() const { return !pendingURL_.empty() || static_cast<bool>(pendingAction_); }
    const std::string& pendingURL() const { return pendingURL_; }

    // The task now shown: its words and the number to type.
    const std::string& question() const { return question_; }
    int answer() const { return answer_; }
    // The figures of the answer typed so far ("4" of 47).
    const std::string& typed() const { return typed_; }
    GateOutcome lastOutcome() const { return outcome_; }
    // Numbers typed right so far in this showing.
    int progress() const { return rightAnswers_; }

    // As a tap on the key `figure` (0 to 9) or on the close button would do.
    void pressKey(int figure);
    void close();
    // Types every figure of `value`, as taps on those keys would (stops when the gate closes).
    void choose(int value);
    // The key whose tap now opens the address (the last figure of the last number), or null
    // while a tap on any key opens nothing (a grown-ups' screen behind the gate included). A browser page,
    // which may open a window only within the tap's own event, opens the address there when this key is
    // tapped.
    Node* openingKey() const;
    // How many numbers in a row the grown-up types to pass.
    static constexpr int kRightAnswersToPass = 2;

    // Takes the back key's press while the gate shows, before the game's behaviours read it.
    void beginFrame() override;

    // Headless runs always ask the same tasks in the same order (seed 1); a window picks a seed at
    // random, so that a child cannot learn the keys.
    void setSeed(std::uint32_t seed) { random_.seed(seed); }
    // Where the gate's sprites are read (assetRoot/sprites/...); empty: plain colours.
    void setAssetRoot(const std::string& assetRoot);

    // The gate's canvas, once it has been shown.
    Node* root() const { return root_.get(); }
    // Whether `canvas` is the gate's own, and the order the gate draws at: above every other
    // canvas, raised further each showing when one climbed near it.
    bool owns(const Canvas& canvas) const;
    int sortingOrder() const { return sortingOrder_; }
    static constexpr int kSortingOrder = 30000 + 1000; // over the platform's overlays

    // 0 to 99 in words ("forty-seven"); other numbers in figures.
    static std::string numberInWords(int n);
    // Whether some platform can open an address of this scheme (http, https, the stores').
    static bool canEverOpen(const std::string& url);

  private:
    void build();
    void newTask();
    void showProgress();
    void raiseAboveAll();
    void show();
    void finish(GateOutcome outcome, const std::string& why);
    Sprite* picture(int which) const;

    World& world_;
    ParentalGateView view_;
    std::minstd_rand random_;
    std::string pendingURL_;
    std::function<void()> pendingAction_; // what a passed gate runs instead of opening an address
    std::string pendingWhat_;
    std::string question_;
    int answer_ = 0;
    std::string typed_;
    int rightAnswers_ = 0; // this showing
    GateOutcome outcome_ = GateOutcome::None;
    int sortingOrder_ = kSortingOrder;
    Ref<Node> root_;
    Ref<Node> questionText_, typedText_, titleText_;
    std::array<Ref<Node>, kRightAnswersToPass> stepDots_;
    std::array<Ref<Node>, 10> keys_; // by figure

    struct Picture {
        Texture texture;
        std::unique_ptr<Sprite> sprite;
        bool ok = false;
    };
    std::array<Picture, 4> pictures_; // panel, number key, round close disc, close cross
};

} // namespace candy
