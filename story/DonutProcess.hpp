#pragma once
// The steps of one service in the donut shop, in the order they happen; each station stands
// for one of them.

namespace candy {

enum class DonutProcess : int {
    TakeOder = 0,  // take the waiting customer's order at the cash register
    PickDough = 1, // take the dough from the shelf
    Blender = 2,   // use the blender
    Oven = 3,      // bake
    Serving = 4,   // serve the product at the serving place
};

} // namespace candy
