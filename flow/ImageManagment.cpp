/*
 * Steps through all_images with currIndex as the only position: each UpdateImages call advances
 * it, refreshes the current picture and the previews, and starts a timed routine. That routine
 * either reveals the new picture or, past the end, opens the level-complete screen.
 */
#include "flow/ImageManagment.hpp"

#include "engine/scene/ClassRegistry.hpp"
#include "engine/ui/Image.hpp"
#include "flow/Tutorial.hpp"

namespace candy {

void ImageManagment::bind(ClassBuilder<ImageManagment>& c) {
    c.field("image1", &ImageManagment::image1);
    c.field("image2", &ImageManagment::image2);
    c.field("image3", &ImageManagment::image3);
    c.field("image4", &ImageManagment::image4);
    c.field("waitForEnd", &ImageManagment::waitForEnd);
    c.field("currIndex", &ImageManagment::currIndex);
    c.field("all_images", &ImageManagment::all_images);
    c.field("levelComplete", &ImageManagment::levelComplete);
    c.op("UpdateImages", &ImageManagment::UpdateImages);
}

// Starting at -1 lets the first UpdateImages call land on picture 0 without passing the test that
// hides the tutorial, which is shown right after.
void ImageManagment::onStart() {
    currIndex = -1;
    UpdateImages();
    if (auto* t = Tutorial::Instance(world())) t->Show();
}

// An empty list goes straight to the ending, since index 0 is already past its end.
void ImageManagment::UpdateImages() {
    // The first picture was on show: the player has found out how it goes.
    if (currIndex == 0) {
        if (auto* t = Tutorial::Instance(world())) t->Hide();
    }
    ++currIndex;
    const int count = static_cast<int>(all_images.size());
    if (currIndex < count) {
        if (image1) {
            image1->color = Color::clear();
            image1->sprite = all_images[static_cast<size_t>(currIndex)];
        }
        // The new sprite was set while the image is clear; this routine makes it visible after a
        // short delay.
        startRoutine(Image1SpecialCase());
    } else {
        if (image1) image1->color = Color::clear();
        startRoutine(Fade());
    }
    Ref<Image>* previews[] = {&image2, &image3, &image4};
    // With five pictures and currIndex 3, the first preview shows picture 4 and the other two are
    // cleared, as 5 and 6 do not exist.
    for (int k = 1; k <= 3; ++k) {
        Image* preview = previews[k - 1]->get();
        if (!preview) continue;
        if (currIndex + k < count)
            preview->sprite = all_images[static_cast<size_t>(currIndex + k)];
        else
            preview->color = Color::clear();
    }
}

Routine ImageManagment::Image1SpecialCase() {
    co_await seconds(0.35f);
    if (image1) image1->color = Color::white();
}

// Clears the image on this component's own node at once, then waits waitForEnd seconds before
// showing the level-complete node, if one is set.
Routine ImageManagment::Fade() {
    if (auto* own = getComponent<Image>()) own->color = Color::clear();
    co_await seconds(waitForEnd);
    if (levelComplete) levelComplete->setActive(true);
}

} // namespace candy
