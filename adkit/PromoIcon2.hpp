#pragma once
// A small button with one of our other games' pictures, placed on a menu's canvas. It stays
// invisible (and takes no touches) until its picture has arrived; pressing it follows the
// promotion through the grown-ups' gate and moves on to the next game of the rotation, which all
// icons of the run share. Its content comes from the icon feed for the running platform.
//
// Its node carries the canvas group that hides and shows it, and the button wired to
// goPromoGame.

#include "adkit/PromoFeedReader.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RawImage.hpp"

#include <memory>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
struct HttpFetch;

class PromoIcon2 : public Behaviour, public PromoFeedReader {
  public:
    PromoIcon2();

    // --- level data ---
    Ref<RawImage> promoImage; // where the picture is shown (promoText, the caption, is not)

    void goPromoGame();
    bool isShown() const { return picture_ != nullptr; }

    void onStart() override;
    static void bind(ClassBuilder<PromoIcon2>& c);

  private:
    Routine feedRoutine();
    Routine setThumb();
    void setShown(bool shown);
    CanvasGroup* group() const { return getComponent<CanvasGroup>(); }

    std::shared_ptr<HttpFetch> picture_; // the download on show, kept while it is
};

} // namespace candy
