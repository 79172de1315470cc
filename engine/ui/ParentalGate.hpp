#pragma once
// The grown-ups' gate in front of everything that leaves the game: links to stores and web pages.
// A child who taps a promotion or a rate button meets a short task first that a four-year-old
// cannot do alone: a sum written in words ("What is seven plus five?") with three number buttons.
// Only the right number hands the address to AppServices::openURL (which itself allows http, https
// and store addresses only). A wrong number asks a new sum; a second wrong number in a row closes
// the gate and opens nothing, as the big close button and the back key (Escape) do: the gate takes
// the back key while it shows, so the game under it never sees it. Every outcome is logged.
//
// The gate is a screen-space canvas of its own on the persistent root, sorted above everything,
// the platform's overlays (shown ads) included (Canvas::kAboveOverlays). A see-through cover over
// the whole screen takes every touch while it shows, so nothing under it is pressed; game time
// goes on. It is built from engine user-interface nodes in code; with an asset root it shows our
// own sprites, without one plain colours.
//
// Play scripts see it as "$gate": showing, question, url, outcome ("opened", "refused", "wrong"
// (asked again), "failed", "closed"). The answer buttons are named "GateAnswer" + their number, the close
// button "GateClose".

#include "engine/core/World.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
class ParentalGate;

enum class GateOutcome { None, Opened, Refused, Wrong, Failed, Closed };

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
    // request stands) or for an empty address.
    bool openAfterGate(std::string url);
    bool isShowing() const { return !pendingURL_.empty(); }
    const std::string& pendingURL() const { return pendingURL_; }

    // The task now shown: its words, the right sum and the three numbers on the buttons.
    const std::string& question() const { return question_; }
    int answer() const { return answer_; }
    const std::array<int, 3>& choices() const { return choices_; }
    GateOutcome lastOutcome() const { return outcome_; }

    // As a tap on the number button `value` or on the close button would do.
    void choose(int value);
    void close();
    // How many wrong numbers in a row a showing gate allows before it closes.
    static constexpr int kWrongAnswersToClose = 2;

    // Takes the back key's press while the gate shows, before the game's behaviours read it.
    void beginFrame() override;

    // Headless runs always ask the same tasks in the same order (seed 1); a window picks a seed at
    // random, so that a child cannot learn where the right button is.
    void setSeed(std::uint32_t seed) { random_.seed(seed); }
    // Where the gate's sprites are read (assetRoot/sprites/...); empty: plain colours.
    void setAssetRoot(const std::string& assetRoot);

    // The gate's canvas, once it has been shown.
    Node* root() const { return root_.get(); }

    static std::string numberInWords(int n);

  private:
    void build();
    void newTask();
    void finish(GateOutcome outcome, const std::string& why);
    Sprite* picture(int which) const;

    World& world_;
    ParentalGateView view_;
    std::minstd_rand random_;
    std::string pendingURL_;
    std::string question_;
    int answer_ = 0;
    int wrongAnswers_ = 0; // in a row, this showing
    std::array<int, 3> choices_{};
    GateOutcome outcome_ = GateOutcome::None;
    Ref<Node> root_;
    std::array<Ref<Node>, 3> answerButtons_;
    Ref<Node> questionText_;

    struct Picture {
        Texture texture;
        std::unique_ptr<Sprite> sprite;
        bool ok = false;
    };
    std::array<Picture, 4> pictures_; // panel, number button, round close disc, close cross
};

} // namespace candy
