#pragma once
// A designer-set rotation of ad kinds with two fail-over kinds. Its rotation state lives in
// memory for the run; nothing of it is saved.

#include "adkit/AdNetwork.hpp"

#include <vector>

namespace candy {

template <class T> class ClassBuilder;

struct AdSequence {
    std::vector<AdNetwork> adSequence;      // shown in turn
    AdNetwork failOver = AdNetwork::EMPTY;  // tried when the kind due cannot be shown
    AdNetwork failOver2 = AdNetwork::EMPTY; // tried when failOver cannot be shown either
    bool skipFirst = true;                  // the first request after app start shows nothing

    int count = 0;       // index in adSequence of the kind due next
    bool isFirst = true; // no request has been made yet

    int Count() const { return count; }
    void Count(int value) { count = value; }
    // Read-once: true for the first read only.
    bool IsFirst() {
        const bool first = isFirst;
        isFirst = false;
        return first;
    }

    static void bind(ClassBuilder<AdSequence>& c);
};

} // namespace candy
