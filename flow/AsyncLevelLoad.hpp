#pragma once
// The loading screen: shows the native ad, builds the chosen scene in the background while it
// waits six seconds, then switches to it, its bar filling as the build goes.

#include "engine/core/Behaviour.hpp"

namespace candy {

template <class T> class ClassBuilder;
class Image;

class AsyncLevelLoad : public Behaviour {
  public:
    Ref<Image> loaderPicture; // a filled image showing the progress

    static void bind(ClassBuilder<AsyncLevelLoad>& c);
    void onCreate() override;
    void onStart() override;
    Routine LoadAsync(int buildIndex);
};

} // namespace candy
