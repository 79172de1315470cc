#pragma once
// Painting with a finger: while the pointer is held on a paintable object, a square brush of
// one colour is stamped into that object's texture under the finger (moved in to lie along the
// edge where the finger is near one, so that all of the object can be painted). After each stamp
// the painted share is measured and shown on the progress bar; past 80 %, once the scene's
// animation is ready, it brings the next object, and the second object painted ends the level.
//
// The painted share reads the blue channel: a texture that starts with blue 1 in every texel
// loses (1 - blue of the paint) with every texel painted. A paint colour with blue 1 could never
// be measured, so level data with one is refused.

#include "engine/core/Behaviour.hpp"
#include "minigames/BlueSums.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Animator;
class Camera;
class Image;
class Texture;

class painter : public Behaviour {
  public:
    Ref<Camera> cam;    // the main camera, fetched before the first frame
    Ref<Animator> anim; // on this node; its trigger "next" brings the next object
    int currWall = 1;   // the object being painted, counted from 1
    int brushX = 10;    // brush size in texels
    int brushY = 10;
    Color bColor;           // the paint
    Ref<Image> progressBar; // a filled image
    Ref<Node> levelComplete;

    static void bind(ClassBuilder<painter>& c);
    void onStart() override;
    void onUpdate() override;
    // Stamps the brush with its lower left corner at baseCoords (texels), when it fits inside the
    // texture (up to and with its last column and row).
    void PaintBox(Ref<Texture> tex, Vector2 baseCoords);
    // Measures the painted share, shows it, and moves on past 80 %.
    void CheckPaintedLevel(Ref<Texture> tex);

  private:
    BlueSums sums_;
};

} // namespace candy
