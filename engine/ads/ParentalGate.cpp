/*
 * Puts a number-typing task between a request and what it asks for, either opening an address or
 * running a callback. openAfterGate() and runAfterGate() store the request, and the stored request
 * is what makes isShowing() true; show() then picks a number, builds the canvas on first use and
 * raises it over the others. Taps and choose() both end in pressKey(), which judges each figure at
 * once and either moves to the next number or ends the showing. Every ending goes through
 * finish(), which drops the request and hides the canvas. Scripts read the same state through a
 * read-only view.
 */
#include "engine/ads/ParentalGate.hpp"

#include "engine/core/Input.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"
#include "engine/scene/ScriptRoots.hpp"
#include "engine/text/StringTable.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectLayout.hpp"
#include "engine/ui/Text.hpp"

#include <algorithm>
#include <climits>

namespace candy {

namespace {

const Color kCover{0.12f, 0.08f, 0.24f, 0.8f}; // dims the game and takes its touches
const Color kPaper{1.0f, 0.98f, 0.92f, 1};
const Color kInk{0.25f, 0.17f, 0.42f, 1};
const Color kAnswer{0.35f, 0.7f, 0.95f, 1};
const Color kStepToDo{0.82f, 0.78f, 0.9f, 1};

// Indexes both kPictureFiles and pictures_, so this order, the file names below and the array's
// size of four have to change together.
enum Pic { kPanel, kNumber, kDisc, kCross };
const char* const kPictureFiles[] = {"panel.png", "button_square.png", "round.png", "icon_close.png"};

// Indexed by the numeric value of GateOutcome, so Failed, value 4, reads "failed". A new outcome
// needs its name at the same position.
const char* const kOutcomeNames[] = {"", "opened", "refused", "right", "failed", "closed", "passed"};

// Both anchors are the same point, so sizeDelta is the node's own size and does not depend on the
// parent's.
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

// The setters in bind() return this text as the reason for refusing a write, and change nothing.
std::string readOnly() {
    return "is set by the game, not by a script";
}

} // namespace

void ParentalGateView::bind(ClassBuilder<ParentalGateView>& c) {
    using V = ParentalGateView;
    c.property<bool>(
        "showing", [](const V& v) { return v.gate->isShowing(); },
        [](V&, const bool&) { return readOnly(); });
    // Stays empty while a callback is what waits behind the gate, although "showing" is true then.
    c.property<std::string>(
        "url", [](const V& v) { return v.gate->pendingURL(); },
        [](V&, const std::string&) { return readOnly(); });
    // question_ keeps its words after the gate closes, so the getter blanks them itself when
    // nothing is showing.
    c.property<std::string>(
        "question", [](const V& v) { return v.gate->isShowing() ? v.gate->question() : std::string(); },
        [](V&, const std::string&) { return readOnly(); });
    c.property<int>(
        "progress", [](const V& v) { return v.gate->progress(); }, [](V&, const int&) { return readOnly(); });
    c.property<std::string>(
        "typed", [](const V& v) { return v.gate->isShowing() ? v.gate->typed() : std::string(); },
        [](V&, const std::string&) { return readOnly(); });
    // show() does not reset the outcome, so a new showing still reports how the last one ended
    // until a number is typed right or the gate ends.
    c.property<std::string>(
        "outcome",
        [](const V& v) { return std::string(kOutcomeNames[static_cast<int>(v.gate->lastOutcome())]); },
        [](V&, const std::string&) { return readOnly(); });
}

ParentalGate::ParentalGate(World& world) : world_(world) {
    // Set before the view is handed to the script roots, because the getters follow this pointer
    // without checking it.
    view_.gate = this;
    random_.seed(world.headless() ? 1u : std::random_device{}());
    if (const ClassInfo* info = ClassRegistry::instance().find(typeid(ParentalGateView)))
        world.service<ScriptRoots>().add("gate", &view_, info);
}

// The world's services go together with the world, the script roots among them.
ParentalGate::~ParentalGate() = default;

// A picture that fails to load, or an empty root, leaves its sprite null, and the gate falls back
// to plain colours for that piece alone. build() asks for sprites only while it creates the nodes,
// so the root has to be set before the first showing. Each sprite is made from the texture in its
// own slot.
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

// Twenty and above joins a ten and a unit: 47 gives kTens[4] and kWords[7], "forty-seven", while
// 40 has no unit and stays "forty".
std::string ParentalGate::numberInWords(int n) {
    static const char* const kWords[] = {"zero",    "one",     "two",       "three",    "four",
                                         "five",    "six",     "seven",     "eight",    "nine",
                                         "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                         "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
    static const char* const kTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                        "fifty", "sixty", "seventy", "eighty", "ninety"};
    if (n >= 0 && n < 20) return kWords[n];
    if (n >= 20 && n < 100)
        return std::string(kTens[n / 10]) + (n % 10 ? std::string("-") + kWords[n % 10] : "");
    return std::to_string(n);
}

bool ParentalGate::canEverOpen(const std::string& url) {
    return AppServices::hasOpenableScheme(url);
}

// False for every canvas until the gate has been built, as there is no root to compare with.
bool ParentalGate::owns(const Canvas& canvas) const {
    const Node* root = root_.get();
    return root && &canvas.node() == root;
}

bool ParentalGate::openAfterGate(std::string url) {
    if (url.empty()) {
        world_.log().error("parental gate asked for an empty address; nothing to open");
        return false;
    }
    if (!canEverOpen(url)) {
        world_.log().error("parental gate not shown: no address of that kind ever opens: " + url);
        return false;
    }
    if (isShowing()) {
        world_.log().line("parental gate already showing; ignored " + url);
        return false;
    }
    // From here isShowing() is true, which is why an empty address must be turned away above. Both
    // entry points refuse while something is pending, so an address and a callback are never
    // stored together.
    pendingURL_ = std::move(url);
    world_.log().line("parental gate asked for " + pendingURL_);
    show();
    return true;
}

bool ParentalGate::runAfterGate(std::string what, std::function<void()> then) {
    // An empty function would leave isShowing() false with the canvas on screen, and then neither
    // the keys nor the close button would respond.
    if (!then) {
        world_.log().error("parental gate asked for " + what + " with nothing to run");
        return false;
    }
    if (isShowing()) {
        world_.log().line("parental gate already showing; ignored " + what);
        return false;
    }
    pendingAction_ = std::move(then);
    pendingWhat_ = std::move(what);
    world_.log().line("parental gate asked for " + pendingWhat_);
    show();
    return true;
}

// The order matters: build() copies the question and figures that newTask() sets, raiseAboveAll()
// needs the canvas build() creates, and the node is activated last, once it is up to date.
void ParentalGate::show() {
    rightAnswers_ = 0;
    newTask();
    build();
    raiseAboveAll();
    if (Node* root = root_.get()) root->setActive(true);
}

// Over every other canvas, whatever order level data or an overlay gave it.
void ParentalGate::raiseAboveAll() {
    Node* root = root_.get();
    if (!root) return;
    // Starts again from the base on each showing, so a raise made for one tall canvas does not
    // last. With others at 31000 and 31005 the order goes to 31001, then 31006; at INT_MAX it
    // stays put instead of overflowing. The gate's own canvas is skipped, or a raised gate would
    // climb over itself each time.
    int order = kSortingOrder;
    for (Canvas* other : world_.findComponents<Canvas>())
        if (!owns(*other) && other->sortingOrder >= order)
            order = other->sortingOrder == INT_MAX ? INT_MAX : other->sortingOrder + 1;
    sortingOrder_ = order;
    root->getComponent<Canvas>()->sortingOrder = order;
}

void ParentalGate::newTask() {
    // A number from ten to ninety-nine: two figures to type, never the same number twice in a row.
    const int previous = answer_;
    do
        answer_ = 10 + static_cast<int>(random_() % 90);
    while (answer_ == previous);
    // In the grown-up's language where the tables say it; in English where there are none.
    StringTable& texts = world_.service<StringTable>();
    const std::string* pattern = texts.find("gate.question");
    const std::string* number = texts.find("gate.number." + std::to_string(answer_));
    // The English sentence stands unless both the pattern and the number's own entry are found, so
    // two languages are never mixed in one question.
    question_ = "Type the number " + numberInWords(answer_);
    if (pattern && number) {
        question_ = *pattern;
        // The 8 below is the length of "{number}". Only the first marker is replaced, and a
        // pattern without one is shown as it is.
        if (const size_t at = question_.find("{number}"); at != std::string::npos)
            question_.replace(at, 8, *number);
    }
    typed_.clear();
}

// Creates the nodes only when there is no root yet; later calls just refresh the texts and dots.
// pressKey() relies on this to show the second number on the same canvas.
void ParentalGate::build() {
    if (!root_) {
        Node* root = world_.createNode("ParentalGate", world_.persistentRoot());
        root_ = root;
        root->addComponent<Canvas>()->sortingOrder = sortingOrder_;

        Node* cover = world_.createNode("GateCover", root);
        auto* coverRect = cover->addComponent<RectLayout>();
        coverRect->anchorMin = {0, 0};
        coverRect->anchorMax = {1, 1};
        coverRect->sizeDelta = {0, 0};
        cover->addComponent<Image>()->color = kCover; // a raycast target: no touch gets past it

        Node* panel = world_.createNode("GatePanel", root);
        place(panel, {0.5f, 0.5f}, {820, 500});
        auto* panelImage = panel->addComponent<Image>();
        panelImage->color = kPaper;
        panelImage->sprite = (picture(kPanel));

        Node* title = world_.createNode("GateTitle", panel);
        place(title, {0.5f, 0}, {640, 60}, {0, 50});
        label(title, "For grown-ups", 34, kInk);
        titleText_ = title;
        Node* question = world_.createNode("GateQuestion", panel);
        place(question, {0.5f, 0}, {640, 70}, {0, 130});
        label(question, "", 40, kInk);
        questionText_ = question;
        Node* typed = world_.createNode("GateTyped", panel);
        place(typed, {0.5f, 0}, {300, 70}, {0, 200});
        label(typed, "", 56, kInk);
        typedText_ = typed;

        // Small dots, one a number, under the title: filled once that number is typed.
        for (int i = 0; i < kRightAnswersToPass; ++i) {
            Node* dot = world_.createNode("GateStep" + std::to_string(i), panel);
            // Offsets of -17 and 17 centre the two dots under the title; the 0.5 fits a count of
            // two and would have to change with kRightAnswersToPass.
            place(dot, {0.5f, 0}, {22, 22}, {(i - 0.5f) * 34.0f, 88});
            auto* image = dot->addComponent<Image>();
            image->sprite = (picture(kDisc));
            image->raycastTarget = false;
            stepDots_[i] = dot;
        }

        // Ten keys in two rows, 1 to 5 above 6 to 9 and 0, as on a phone's number pad laid flat.
        for (int i = 0; i < 10; ++i) {
            // i runs 0 to 9 and the figures 1 to 9, then 0. Columns sit 150 apart from -300 to
            // 300, so key 7 (i = 6) lands at x = -150 in the lower row. Offsets are measured up
            // from the panel's bottom edge, hence negative.
            const int figure = (i + 1) % 10;
            Node* key = world_.createNode("GateKey" + std::to_string(figure), panel);
            place(key, {0.5f, 1}, {130, 100}, {(i % 5 - 2) * 150.0f, i < 5 ? -170.0f : -60.0f});
            auto* image = key->addComponent<Image>();
            image->color = kAnswer;
            image->sprite = (picture(kNumber));
            key->addComponent<Button>()->addListener([this, figure] { pressKey(figure); });
            // Stored by figure, not by position, since openingKey() looks keys up by the figure
            // they type.
            keys_[figure] = key;
            Node* number = world_.createNode("Number", key);
            auto* r = number->addComponent<RectLayout>();
            r->anchorMin = {0, 0};
            r->anchorMax = {1, 1};
            r->sizeDelta = {0, -12};
            label(number, std::to_string(figure), 64, Color::white());
        }

        // The close button: a large white disc with a dark cross at the panel's top-right corner,
        // nothing like the game's red buttons.
        Node* close = world_.createNode("GateClose", panel);
        place(close, {1, 0}, {120, 120}, {-10, 10});
        auto* disc = close->addComponent<Image>();
        disc->color = Color::white();
        disc->sprite = (picture(kDisc));
        // The local node named close hides the method of that name, so this-> is needed.
        close->addComponent<Button>()->addListener([this] { this->close(); });
        Node* cross = world_.createNode("Cross", close);
        place(cross, {0.5f, 0.5f}, {78, 78});
        auto* crossImage = cross->addComponent<Image>();
        crossImage->color = kInk;
        crossImage->sprite = (picture(kCross));
        // Lets a tap on the cross reach the disc beneath it, which carries the button.
        crossImage->raycastTarget = false;
        // Without the picture the cross would be a solid dark square, so it is made invisible and
        // a letter X is drawn in its place.
        if (!picture(kCross)) {
            crossImage->color = Color::clear();
            Node* x = world_.createNode("X", close);
            place(x, {0.5f, 0.5f}, {120, 120});
            label(x, "X", 68, kInk);
        }
    }
    if (Node* q = questionText_.get()) q->getComponent<Text>()->text = question_;
    if (Node* t = titleText_.get())
        if (const std::string* title = world_.service<StringTable>().find("gate.title"))
            t->getComponent<Text>()->text = *title;
    showProgress();
}

void ParentalGate::showProgress() {
    for (int i = 0; i < kRightAnswersToPass; ++i)
        if (Node* dot = stepDots_[i].get())
            dot->getComponent<Image>()->color = i < rightAnswers_ ? kInk : kStepToDo;
    // The figures typed, then a line for each still to type: "4 _".
    const std::string answer = std::to_string(answer_);
    std::string shown;
    for (size_t i = 0; i < answer.size(); ++i) {
        if (i) shown += ' ';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    if (Node* t = typedText_.get()) t->getComponent<Text>()->text = shown;
}

// typed_ always holds a correct beginning of the answer, because a wrong figure ends the showing
// instead of being added. For 47, key 4 gives "4" and waits, then 7 completes it; 7 pressed first
// fails at once.
void ParentalGate::pressKey(int figure) {
    if (!isShowing() || figure < 0 || figure > 9) return;
    const std::string answer = std::to_string(answer_);
    const char key = static_cast<char>('0' + figure);
    // The length test comes first so that the index after it stays inside the answer.
    if (typed_.size() >= answer.size() || answer[typed_.size()] != key) {
        finish(GateOutcome::Failed,
               "parental gate failed (key " + std::to_string(figure) + " is wrong); nothing opened");
        return;
    }
    typed_ += key;
    if (typed_.size() < answer.size()) {
        showProgress();
        return;
    }
    // newTask() replaces answer_ and build() puts the new question on screen; the log line still
    // names the number just typed because answer is a local copy.
    if (++rightAnswers_ < kRightAnswersToPass) {
        outcome_ = GateOutcome::Right;
        newTask();
        build();
        world_.log().line("parental gate: " + answer + " is right; asked number " +
                          std::to_string(rightAnswers_ + 1) + " of " + std::to_string(kRightAnswersToPass));
        return;
    }
    if (pendingAction_) {
        // Taken out first: what runs may load a scene or show the gate again.
        std::function<void()> then = std::move(pendingAction_);
        // finish() comes before the callback so the gate is already hidden and idle when it runs;
        // otherwise a callback asking for the gate again would be refused as already showing.
        finish(GateOutcome::Passed, "parental gate passed; " + pendingWhat_);
        then();
        return;
    }
    // Copied because finish() clears pendingURL_. The address is opened before finish(), as the
    // result decides between Opened and Refused.
    const std::string url = pendingURL_;
    const bool opened = world_.service<Platform>().app().openURL(url);
    if (opened)
        finish(GateOutcome::Opened, "parental gate passed; opened " + url);
    else
        finish(GateOutcome::Refused, "parental gate passed, but the address was not opened: " + url);
}

// Relies on typed_ being a correct beginning: with one number done, answer 47 and "4" typed, it
// returns the key for 7. After finish() the address is empty, so the result is null again.
Node* ParentalGate::openingKey() const {
    if (pendingURL_.empty() || rightAnswers_ != kRightAnswersToPass - 1) return nullptr; // no address
    const std::string answer = std::to_string(answer_);
    if (typed_.size() + 1 != answer.size()) return nullptr;
    return keys_[answer.back() - '0'].get();
}

void ParentalGate::choose(int value) {
    // A completed number changes rightAnswers_, and the loop stops there, so spare figures never
    // spill into the next question: choose(471) on 47 presses 4 and 7 only. A minus sign is
    // skipped.
    const int showing = rightAnswers_;
    for (char c : std::to_string(value)) {
        if (!isShowing() || rightAnswers_ != showing) return;
        if (c >= '0' && c <= '9') pressKey(c - '0');
    }
}

void ParentalGate::close() {
    if (isShowing()) finish(GateOutcome::Closed, "parental gate closed; nothing opened");
}

void ParentalGate::beginFrame() {
    // isShowing() is tested first so that Escape is consumed only while the gate is up and
    // otherwise stays available to the game.
    if (isShowing() && world_.input().consumeKeyPress("Escape")) {
        world_.log().line("parental gate: the back key closes it");
        close();
    }
}

// Clearing both pending members is what turns isShowing() false, so this has to happen on every
// ending. question_, answer_ and rightAnswers_ are left for the next show() to replace.
void ParentalGate::finish(GateOutcome outcome, const std::string& why) {
    outcome_ = outcome;
    pendingURL_.clear();
    pendingAction_ = nullptr;
    typed_.clear();
    if (Node* root = root_.get()) root->setActive(false);
    if (outcome == GateOutcome::Refused)
        world_.log().error(why);
    else
        world_.log().line(why);
}

} // namespace candy
