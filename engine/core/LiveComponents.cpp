#include "engine/core/LiveComponents.hpp"

#include "engine/core/Node.hpp"

namespace candy {

namespace {

// Sibling indices from the root down to the node, after the root's place (scene 0, kept 1).
void placeOf(const Node& node, std::vector<size_t>& out) {
    out.clear();
    const Node* n = &node;
    for (; n->parent(); n = n->parent())
        out.push_back(n->siblingIndex());
    out.push_back(n == node.world().sceneRoot() ? 0 : 1);
    std::reverse(out.begin(), out.end());
}

size_t componentIndex(const Behaviour& b) {
    const auto& list = b.node().components();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &b) return i;
    return list.size();
}

} // namespace

bool comesBeforeInScene(const Behaviour& a, const Behaviour& b) {
    if (&a.node() == &b.node()) return componentIndex(a) < componentIndex(b);
    std::vector<size_t> pa, pb;
    placeOf(a.node(), pa);
    placeOf(b.node(), pb);
    // An ancestor comes before what lies under it: a shorter prefix sorts first.
    return std::lexicographical_compare(pa.begin(), pa.end(), pb.begin(), pb.end());
}

} // namespace candy
