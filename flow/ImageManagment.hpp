#pragma once
// The picture queue of the drag-and-drop game: the current picture, a preview of the next three,
// one step on for every accepted drop, and the level-complete screen after the last picture.

#include "engine/core/Behaviour.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class Image;
class Sprite;

class ImageManagment : public Behaviour {
  public:
    Ref<Image> image1;                 // the current picture, the one to drag
    Ref<Image> image2, image3, image4; // the next three, in order
    float waitForEnd = 3;              // seconds from the last accepted drop to the level-complete screen
    int currIndex = -1;                // in all_images, of the current picture
    std::vector<Ref<Sprite>> all_images;
    Ref<Node> levelComplete;

    static void bind(ClassBuilder<ImageManagment>& c);
    void onStart() override;
    // One picture on; the drop zone calls this for every accepted drop.
    void UpdateImages();
    Routine Image1SpecialCase();
    Routine Fade();
};

} // namespace candy
