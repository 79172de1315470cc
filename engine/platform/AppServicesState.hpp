#pragma once
// What play scripts can read of the application services, as the script root "$app":
// the addresses the game asked to open, whether it asked to quit, the screen-sleep setting.

#include <string>
#include <vector>

namespace candy {

template <class T> class ClassBuilder;
class AppServices;

struct AppServicesView {
    AppServices* app = nullptr;
    static void bind(ClassBuilder<AppServicesView>& c);
};

} // namespace candy
