#pragma once
// The kit's own full-screen interstitial: one of our other games with a large picture and its
// caption, a button that follows the promotion (through the grown-ups' gate) and one that closes
// the overlay. It reads the interstitial feed before its first frame and downloads the picked
// game's picture in the background, so that a show later is immediate; every close fetches the
// feed again, which moves the rotation on to the next game. It counts, and is capped, as a
// full-screen ad of the ad client.
//
// Its node carries the canvas group that hides and shows the whole overlay; the node's parent
// carries the overlay's canvas.

#include "adkit/CrossPromoOverlay.hpp"
#include "adkit/PromoFeedReader.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/Text.hpp"

#include <memory>
#include <string>

namespace candy {

template <class T> class ClassBuilder;
struct HttpFetch;

class CrossPromo : public CrossPromoOverlay, public PromoFeedReader {
  public:
    CrossPromo();

    // --- level data (and the feed addresses, vw_android_interstitial.xml on every platform) ---
    Ref<Text> txtTitle;        // else the text of the node "_t8t_title"
    Ref<RawImage> imgPromo512; // else the raw image of the node "_promo512"

    // --- state ---
    std::shared_ptr<HttpFetch> www; // the picked entry's picture download
    Ref<Canvas> thisCanv;
    bool network = false; // a feed has been read

    void showVorelAds() override;
    void requestVorelAds() override;
    void goPromoGame();
    void closePromoGame();
    bool isShown() const { return shown_; }

    void onStart() override;
    static void bind(ClassBuilder<CrossPromo>& c);

  private:
    Routine feedRoutine();
    Routine setThumb();
    void bringToFront();
    void hide();
    CanvasGroup* group() const { return getComponent<CanvasGroup>(); }

    bool shown_ = false;
    std::shared_ptr<Texture> shownPicture_; // kept while shown, whatever www becomes
};

} // namespace candy
