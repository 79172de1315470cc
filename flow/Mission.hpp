#pragma once
// A designer's note of one mission: where its statements start and the delays between them.
// Level data only; nothing reads it.

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct Mission {
    int Startingstatments = 0;
    std::vector<float> delay;

    static void bind(ClassBuilder<Mission>& c);
};

} // namespace candy
