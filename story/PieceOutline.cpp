#include "story/PieceOutline.hpp"

#include "engine/physics/Collider.hpp"
#include "engine/scene/ClassRegistry.hpp"

namespace candy {

void PieceOutline::bind(ClassBuilder<PieceOutline>& c) {
    c.field("pieces", &PieceOutline::pieces);
    c.field("onPlaced", &PieceOutline::onPlaced);
    c.field("placed", &PieceOutline::placed);
}

void PieceOutline::check(Collider& other) {
    if (placed) return;
    Node& entering = other.node();
    for (const Ref<Node>& piece : pieces) {
        Node* p = piece.get();
        if (!p || !p->activeInHierarchy()) continue;
        // The piece itself, the hook it hangs from, or a part of the piece.
        if (p == &entering || entering.isAncestorOf(p) || p->isAncestorOf(&entering)) {
            placed = true;
            logLine("Piece in place: " + p->name());
            onPlaced.run(world());
            return;
        }
    }
}

} // namespace candy
