/*
 * Holds back a web address until a sum asked in words is answered, and only then hands it to the
 * platform to open. openAfterGate() stores the address, draws a sum and shows the panel; a tapped
 * answer goes to choose(), which asks another sum or ends the request. The endings, by answer,
 * close button or back key, meet in finish(), which forgets the address and hides the panel. The
 * nodes are kept between requests, and build() refills them with the current sum.
 */
#include "engine/ui/ParentalGate.hpp"

#include "engine/core/Log.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>

namespace candy {

namespace {

const Color kCover{0.12f, 0.08f, 0.24f, 0.8f}; // dims the game and takes its touches
const Color kPaper{1.0f, 0.98f, 0.92f, 1};
const Color kInk{0.25f, 0.17f, 0.42f, 1};
const Color kAnswer{0.35f, 0.7f, 0.95f, 1};

enum Pic { kPanel, kNumber, kDisc, kCross };
// Indexed by Pic, and loaded by setAssetRoot() in this order, so the two lists must stay in step.
const char* const kPictureFiles[] = {"panel.png", "button_square.png", "round.png", "icon_close.png"};

// Indexed by the numeric value of GateOutcome, so the order here must follow that enum.
const char* const kOutcomeNames[] = {"", "opened", "refused", "wrong", "failed", "closed"};

RectLayout* place(Node* n, Vector2 anchor, Vector2 size, Vector2 offset = {0, 0}) {
    auto* r = n->addComponent<RectLayout>();
    r->anchorMin = r->anchorMax = anchor;
    r->sizeDelta = size;
    r->setAnchoredPosition(offset);
    return r;
}

Text* label(Node* n, const std::string& text, int size, Color color) {
    auto* t = n->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = color;
    return t;
}

std::string readOnly() {
    return "is set by the game, not by a script";
}

} // namespace

// The setters change nothing and only return the refusal text, so these properties let a script
// watch the gate but not steer it.
void ParentalGateView::bind(ClassBuilder<ParentalGateView>& c) {
    using V = ParentalGateView;
    c.property<bool>(
        "showing", [](const V& v) { return v.gate->isShowing(); },
        [](V&, const bool&) { return readOnly(); });
    c.property<std::string>(
        "url", [](const V& v) { return v.gate->pendingURL(); },
        [](V&, const std::string&) { return readOnly(); });
    // question_ keeps its last text after the gate closes, so it is handed out only while the gate
    // shows.
    c.property<std::string>(
        "question", [](const V& v) { return v.gate->isShowing() ? v.gate->question() : std::string(); },
        [](V&, const std::string&) { return readOnly(); });
    c.property<std::string>(
        "outcome",
        [](const V& v) { return std::string(kOutcomeNames[static_cast<int>(v.gate->lastOutcome())]); },
        [](V&, const std::string&) { return readOnly(); });
}

ParentalGate::ParentalGate(World& world) : world_(world) {
    // The view points back at this object, so the gate must not be copied or moved after
    // construction.
    view_.gate = this;
    // A fixed seed makes headless runs draw the same sums each time.
    random_.seed(world.headless() ? 1u : std::random_device{}());
    if (const ClassInfo* info = ClassRegistry::instance().find(typeid(ParentalGateView)))
        world.service<ScriptRoots>().add("gate", &view_, info);
}

// The world's services go together with the world, the script roots among them.
ParentalGate::~ParentalGate() = default;

// Must run before the gate is first shown, because build() assigns the sprites only when it
// creates the nodes. A picture that does not load is no obstacle: picture() gives null, and the
// gate falls back on plain colours and a letter X.
void ParentalGate::setAssetRoot(const std::string& assetRoot) {
    for (size_t i = 0; i < pictures_.size(); ++i) {
        Picture& p = pictures_[i];
        std::string error;
        p.ok = !assetRoot.empty() && p.texture.loadFile(assetRoot + "/sprites/" + kPictureFiles[i], error);
        p.sprite = p.ok ? Sprite::of(&p.texture) : nullptr;
    }
}

Sprite* ParentalGate::picture(int which) const {
    return pictures_[which].ok ? pictures_[which].sprite.get() : nullptr;
}

std::string ParentalGate::numberInWords(int n) {
    static const char* const kWords[] = {"zero",    "one",     "two",       "three",    "four",
                                         "five",    "six",     "seven",     "eight",    "nine",
                                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    return n >= 0 && n < 20 ? kWords[n] : std::to_string(n);
}

// True means that the gate is now up, not that the address was opened; that is known only once the
// sum is answered.
bool ParentalGate::openAfterGate(std::string url) {
    if (url.empty()) {
        world_.log().error("parental gate asked for an empty address; nothing to open");
        return false;
    }
    // The first request wins, so the address cannot change under a question already on screen.
    if (isShowing()) {
        world_.log().line("parental gate already showing; ignored " + url);
        return false;
    }
    pendingURL_ = std::move(url);
    world_.log().line("parental gate asked for " + pendingURL_);
    wrongAnswers_ = 0;
    // The sum is drawn first because build() copies the question and choices into the nodes.
    newTask();
    build();
    if (Node* root = root_.get()) root->setActive(true);
    return true;
}

void ParentalGate::newTask() {
    // Two numbers from 2 to 9; the wrong choices lie one to three away from the sum, so that
    // the buttons look alike and only reading the words tells them apart.
    auto below = [&](unsigned n) { return static_cast<int>(random_() % n); };
    // Each number is 2 plus 0 to 7, so the sum lies in 4..18 and the lowest possible wrong choice
    // is 1, never zero or negative.
    const int a = 2 + below(8), b = 2 + below(8);
    answer_ = a + b;
    question_ = "What is " + numberInWords(a) + " plus " + numberInWords(b) + "?";
    std::array<int, 3> values{answer_, 0, 0};
    for (int i = 1; i < 3;) {
        const int step = 1 + below(3);
        const int v = below(2) ? answer_ + step : answer_ - step;
        // `i` moves on only when the value is new. With the answer 11 and a first wrong choice of
        // 12, a second 12 is dropped and drawn again; six candidates for two places mean the loop
        // can find an end.
        if (std::find(values.begin(), values.begin() + i, v) == values.begin() + i) values[i++] = v;
    }
    // Shuffles the three places; without it the answer would sit on the first button each time.
    for (int i = 2; i > 0; --i)
        std::swap(values[i], values[below(static_cast<unsigned>(i) + 1)]);
    choices_ = values;
}

void ParentalGate::build() {
    // The tree is made on the first request, or again if the root node is gone; otherwise only the
    // texts and names below are refreshed.
    if (!root_) {
        Node* root = world_.createNode("ParentalGate", world_.persistentRoot());
        root_ = root;
        root->addComponent<Canvas>()->sortingOrder = Canvas::kAboveOverlays + 1000;

        Node* cover = world_.createNode("GateCover", root);
        auto* coverRect = cover->addComponent<RectLayout>();
        coverRect->anchorMin = {0, 0};
        coverRect->anchorMax = {1, 1};
        coverRect->sizeDelta = {0, 0};
        cover->addComponent<Image>()->color = kCover; // a raycast target: no touch gets past it

        Node* panel = world_.createNode("GatePanel", root);
        place(panel, {0.5f, 0.5f}, {780, 470});
        auto* panelImage = panel->addComponent<Image>();
        panelImage->color = kPaper;
        panelImage->sprite = (picture(kPanel));

        Node* title = world_.createNode("GateTitle", panel);
        place(title, {0.5f, 0}, {700, 60}, {0, 55});
        label(title, "For grown-ups", 34, kInk);
        Node* question = world_.createNode("GateQuestion", panel);
        place(question, {0.5f, 0}, {720, 80}, {0, 135});
        label(question, "", 44, kInk);
        questionText_ = question;

        for (int i = 0; i < 3; ++i) {
            Node* b = world_.createNode("GateAnswer", panel);
            // The centres lie at -210, 0 and 210, which leaves gaps of 40 between buttons 170
            // wide.
            place(b, {0.5f, 1}, {170, 150}, {(i - 1) * 210.0f, -125});
            auto* image = b->addComponent<Image>();
            image->color = kAnswer;
            image->sprite = (picture(kNumber));
            // The listener keeps the place, not the number, and reads choices_ when tapped, so it
            // stays right after a new sum.
            b->addComponent<Button>()->addListener([this, i] { choose(choices_[i]); });
            Node* number = world_.createNode("Number", b);
            auto* r = number->addComponent<RectLayout>();
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->sizeDelta = {0, -16};
            label(number, "", 72, Color::white());
            answerButtons_[i] = b;
        }

        // The close button: a large white disc with a dark cross at the panel's top-right corner,
        // nothing like the game's red buttons.
        Node* close = world_.createNode("GateClose", panel);
        place(close, {1, 0}, {130, 130}, {-10, 10});
        auto* disc = close->addComponent<Image>();
        disc->color = Color::white();
        disc->sprite = (picture(kDisc));
        close->addComponent<Button>()->addListener([this] { this->close(); });
        Node* cross = world_.createNode("Cross", close);
        place(cross, {0.5f, 0.5f}, {84, 84});
        auto* crossImage = cross->addComponent<Image>();
        crossImage->color = kInk;
        crossImage->sprite = (picture(kCross));
        crossImage->raycastTarget = false;
        if (!picture(kCross)) {
            // An image without a sprite is a plain coloured block, so it is made clear and a
            // letter takes its place.
            crossImage->color = Color::clear();
            Node* x = world_.createNode("X", close);
            place(x, {0.5f, 0.5f}, {130, 130});
            label(x, "X", 72, kInk);
        }
    }
    if (Node* q = questionText_.get()) q->getComponent<Text>()->text = question_;
    for (int i = 0; i < 3; ++i) {
        Node* b = answerButtons_[i].get();
        if (!b) continue;
        // The name follows the number shown, for instance GateAnswer11, so a name looked up for
        // one sum may not exist for the next.
        b->setName("GateAnswer" + std::to_string(choices_[i]));
        if (Node* n = b->findChild("Number")) n->getComponent<Text>()->text = std::to_string(choices_[i]);
    }
}

void ParentalGate::choose(int value) {
    if (!isShowing()) return;
    if (value != answer_) {
        const std::string wrong = std::to_string(value) + " is not the answer";
        // The count runs on across new sums and returns to zero only in openAfterGate().
        if (++wrongAnswers_ >= kWrongAnswersToClose) {
            finish(GateOutcome::Failed, "parental gate failed (" + wrong + ", " +
                                            std::to_string(wrongAnswers_) +
                                            " times in a row); nothing opened");
            return;
        }
        // A new sum, so that the next guess has nothing to go on from this one.
        outcome_ = GateOutcome::Wrong;
        const std::string previous = question_;
        // Draws again when the same question comes up; the limit of eight keeps the loop finite.
        for (int tries = 0; tries < 8 && question_ == previous; ++tries)
            newTask();
        // The gate stays up with its address still pending; only the texts change.
        build();
        world_.log().line("parental gate: " + wrong + "; asked another sum");
        return;
    }
    const std::string url = pendingURL_;
    // The result decides between Opened and Refused, but the request ends either way and is not
    // tried again.
    const bool opened = world_.service<Platform>().app().openURL(url);
    if (opened)
        finish(GateOutcome::Opened, "parental gate passed; opened " + url);
    else
        finish(GateOutcome::Refused, "parental gate passed, but the address was not opened: " + url);
}

void ParentalGate::close() {
    // Does nothing once the gate is hidden, so a late call cannot overwrite the recorded outcome.
    if (isShowing()) finish(GateOutcome::Closed, "parental gate closed; nothing opened");
}

void ParentalGate::beginFrame() {
    // The gate is tested first, so that the key press is consumed only while it shows and is
    // otherwise left for the game.
    if (isShowing() && world_.input().consumeKeyPress("Escape")) {
        world_.log().line("parental gate: the back key closes it");
        close();
    }
}

void ParentalGate::finish(GateOutcome outcome, const std::string& why) {
    outcome_ = outcome;
    pendingURL_.clear();
    // Hidden, not destroyed, so that the next request finds the nodes and their listeners in
    // place.
    if (Node* root = root_.get()) root->setActive(false);
    // Only a refusal is logged as an error: the sum was solved and still nothing opened, while the
    // other endings are ordinary.
    if (outcome == GateOutcome::Refused)
        world_.log().error(why);
    else
        world_.log().line(why);
}

} // namespace candy
