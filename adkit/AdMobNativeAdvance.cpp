/*
 * Loads one custom native ad for a panel and puts its picture on screen. Starting reads the
 * settings, initializes the client and sends the request; the loader's answer is stored with
 * adLoaded raised, and the next onUpdate consumes that flag in showAd. The stored ad stays after
 * display, because a later press is reported through it. Destroying the panel detaches the
 * loader's handlers, which capture the panel.
 */
#include "adkit/AdMobNativeAdvance.hpp"

#include "adkit/ReadOnlyField.hpp"
#include "engine/ads/AdClient.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Platform.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

// TemplateId is the decimal text of NATIVE_AD_TEMPLATE_2, since the loader takes template ids as
// strings: a setting of 123 becomes "123". Changing the number later without the text would make
// the request and the check in showAd disagree.
void AdMobNativeAdvance::readSettings() {
    const Settings& settings = world().service<Platform>().settings();
    appId = settings.getString("ads.appId");
    AdUnitId = settings.getString("ads.customNative.unit");
    NATIVE_AD_TEMPLATE_1 = settings.getInt("ads.customNative.otherTemplateId");
    NATIVE_AD_TEMPLATE_2 = settings.getInt("ads.customNative.templateId");
    TemplateId = std::to_string(NATIVE_AD_TEMPLATE_2);
}

void AdMobNativeAdvance::onStart() {
    // Settings come first: initialize needs appId, and the request needs AdUnitId and TemplateId.
    readSettings();
    world().service<AdClient>().initialize(appId);
    // Cleared before the request, so that it cannot wipe out an answer to it.
    adLoaded = false;
    RequestNativeAd();
}

void AdMobNativeAdvance::onDestroy() {
    // The client may still hold an answer for the loader; it must not reach a panel that is gone.
    if (adLoader_) adLoader_->events = {};
    adLoader_.reset();
}

void AdMobNativeAdvance::RequestNativeAd() {
    adLoader_ = world().service<AdClient>().createAdLoader(AdUnitId, {TemplateId});
    // Both handlers are set before load, so that no answer can come in unheard.
    adLoader_->events.customNativeAdLoaded = [this](std::shared_ptr<CustomNativeTemplateAd> ad) {
        HandleCustomNativeAdLoaded(std::move(ad));
    };
    adLoader_->events.failedToLoad = [this](const std::string& message) {
        HandleNativeAdFailedToLoad(message);
    };
    adLoader_->load(AdRequest::plain());
    logLine("Ad ID : " + adLoader_->unit());
}

// Raised by the client between frames: keep the ad for the next frame, touch nothing else.
void AdMobNativeAdvance::HandleCustomNativeAdLoaded(std::shared_ptr<CustomNativeTemplateAd> ad) {
    customNativeTemplateAd = std::move(ad);
    adLoaded = true;
}

void AdMobNativeAdvance::HandleNativeAdFailedToLoad(const std::string& message) {
    logLine("Ad Loader fail event received with message: " + message);
}

void AdMobNativeAdvance::onUpdate() {
    if (adLoaded) showAd();
}

void AdMobNativeAdvance::showAd() {
    // Lowered before anything else, so each arrival is handled once, even when the stored pointer
    // is null and the method returns early.
    adLoaded = false;
    CustomNativeTemplateAd* ad = customNativeTemplateAd.get();
    if (!ad) return;
    // The picture and headline are stored before the template is checked, so play scripts can read
    // them even when the template is unknown.
    mainImageTexture = ad->image(CustomNativeTemplateAd::kImage);
    headline = ad->text(CustomNativeTemplateAd::kHeadline);
    const std::string& templateId = ad->templateId();
    logLine("temlate id : " + templateId);
    for (const std::string& name : ad->assetNames())
        logLine("available assets name : " + name);
    RawImage* image = imgMain.get();
    // Ids are compared as text, with the numbers converted the same way as TemplateId. An ad of
    // neither template leaves imgMain with the texture it had. A missing imgMain skips only the
    // assignment; the log line is still written.
    if (templateId == std::to_string(NATIVE_AD_TEMPLATE_1)) {
        if (image) image->texture = mainImageTexture;
        logLine("template 1 displayed");
    } else if (templateId == std::to_string(NATIVE_AD_TEMPLATE_2)) {
        logLine("template 2 displayed");
        if (image) image->texture = mainImageTexture;
    }
}

void AdMobNativeAdvance::AdClicked() {
    CustomNativeTemplateAd* ad = customNativeTemplateAd.get();
    if (!ad) return; // no ad yet: the press does nothing
    ad->performClick(CustomNativeTemplateAd::kMainImage);
    ad->recordImpression();
    logLine("Clicking on native MainImage");
}

namespace {
constexpr const char* kSetItself = "set by the panel itself, not by level data";
} // namespace

// Only imgMain can be set by level data. The other fields are bound for reading, with kSetItself
// as the explanation, and the two operations can be called by name.
void AdMobNativeAdvance::bind(ClassBuilder<AdMobNativeAdvance>& c) {
    c.field("imgMain", &AdMobNativeAdvance::imgMain);
    readOnlyField(c, "adLoaded", &AdMobNativeAdvance::adLoaded, kSetItself);
    readOnlyField(c, "mainImageTexture", &AdMobNativeAdvance::mainImageTexture, kSetItself);
    readOnlyField(c, "headline", &AdMobNativeAdvance::headline, kSetItself);
    readOnlyField(c, "AdUnitId", &AdMobNativeAdvance::AdUnitId, kSetItself);
    readOnlyField(c, "TemplateId", &AdMobNativeAdvance::TemplateId, kSetItself);
    c.op("RequestNativeAd", &AdMobNativeAdvance::RequestNativeAd);
    c.op("AdClicked", &AdMobNativeAdvance::AdClicked);
}

} // namespace candy
