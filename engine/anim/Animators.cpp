/*
 * Ticks a list of animators in the order they were added. remove() blanks a slot instead of
 * shifting the list, so a running pass can go on over it, and animate() closes the gaps
 * afterwards.
 */
#include "engine/anim/Animators.hpp"

#include "engine/anim/Animator.hpp"

#include <algorithm>

namespace candy {

void Animators::add(Animator& a) {
    if (a.slot_ != SIZE_MAX) return;
    a.slot_ = list_.size();
    list_.push_back(&a);
    ++live_;
}

void Animators::remove(Animator& a) {
    if (a.slot_ == SIZE_MAX || a.slot_ >= list_.size() || list_[a.slot_] != &a) return;
    list_[a.slot_] = nullptr;
    a.slot_ = SIZE_MAX;
    --live_;
    holes_ = true;
}

void Animators::animate() {
    const Clock& clock = world_.clock();
    // Animators enabled during the pass (by a clip showing a node) start next frame.
    const size_t n = list_.size();
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = list_[i]) a->tick(clock);
    if (holes_) compact();
}

void Animators::compact() {
    size_t out = 0;
    for (Animator* a : list_) {
        if (!a) continue;
        // The stored index has to follow the move, since remove() finds an animator by it.
        a->slot_ = out;
        list_[out++] = a;
    }
    list_.resize(out);
    holes_ = false;
}

} // namespace candy
