// Kept world poses: a deep chain reads the same pose as working it out through the parents from
// scratch, bit for bit, through parent moves, re-parenting (keeping the world pose or not) and
// world-space writes in the middle of the chain; versions move only for what may have moved.

#include "support/TestWorld.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace candy;
using candy::test::TestWorld;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// The world pose from the local transforms up the parents, every time.
Pose computed(const Node& n) {
    if (!n.parent()) return {n.localPosition(), n.localRotation(), n.localScale()};
    Pose p = computed(*n.parent());
    return {p.position + p.rotation * scale(p.scale, n.localPosition()), p.rotation * n.localRotation(),
            scale(p.scale, n.localScale())};
}

template <class V> bool same(const V& a, const V& b) {
    return std::memcmp(&a, &b, sizeof(V)) == 0;
}

void expectCachedMatchesComputed(const std::vector<Node*>& chain, const char* when) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const Pose want = computed(*chain[i]);
        SCOPED_TRACE(std::string(when) + ", node " + std::to_string(i));
        EXPECT_TRUE(same(chain[i]->position(), want.position));
        EXPECT_TRUE(same(chain[i]->rotation(), want.rotation));
        EXPECT_TRUE(same(chain[i]->lossyScale(), want.scale));
    }
}

} // namespace

TEST(TransformCache, DeepChainStaysRightThroughMovesAndReparenting) {
    TestWorld w;
    std::vector<Node*> chain;
    Node* parent = nullptr;
    for (int i = 0; i < 40; ++i) {
        Node* n = w.node("n" + std::to_string(i), parent);
        n->setLocalPosition({0.1f * i, 1, -0.5f});
        n->setLocalEulerAngles({3.0f * i, 7, 1});
        n->setLocalScale({1.01f, 0.99f, 1});
        chain.push_back(n);
        parent = n;
    }
    Node* other = w.node("other");
    other->setLocalPosition({5, 0, 2});
    other->setLocalEulerAngles({0, 45, 0});
    other->setLocalScale({2, 2, 2});
    expectCachedMatchesComputed(chain, "built");

    // Moves high up the chain, read at the bottom, and the other way round.
    chain[3]->setLocalPosition({1, 2, 3});
    expectCachedMatchesComputed(chain, "parent moved");
    chain[39]->position();
    chain[0]->setLocalRotation(Quaternion::euler({10, 20, 30}));
    chain[20]->setLocalScale({0.5f, 1, 2});
    expectCachedMatchesComputed(chain, "two changes before a read");

    // World-space writes in the middle.
    chain[10]->setPosition({-4, 1, 9});
    chain[12]->setRotation(Quaternion::euler({0, 90, 0}));
    expectCachedMatchesComputed(chain, "world-space writes");
    EXPECT_NEAR(chain[10]->position().x, -4, 1e-3);

    // Re-parenting the lower half, keeping its world pose and not.
    const Vector3 before = chain[25]->position();
    chain[25]->setParent(other, true);
    EXPECT_NEAR((chain[25]->position() - before).length(), 0, 1e-3);
    expectCachedMatchesComputed(chain, "re-parented, keeping the world pose");
    other->setLocalPosition({6, 0, 2});
    expectCachedMatchesComputed(chain, "new parent moved");
    chain[25]->setParent(chain[5], false);
    expectCachedMatchesComputed(chain, "re-parented as it stands");
    chain[4]->setLocalEulerAngles({0, 0, 90});
    expectCachedMatchesComputed(chain, "new grandparent turned");
    chain[25]->setParent(nullptr, true);
    chain[30]->rotateAround({0, 1, 0}, 30);
    expectCachedMatchesComputed(chain, "moved to the scene root");
}

TEST(TransformCache, VersionsMoveForWhatMayHaveMoved) {
    TestWorld w;
    Node* a = w.node("a");
    Node* b = w.node("b", a);
    Node* c = w.node("c", b);
    Node* d = w.node("d");
    auto versions = [&] {
        return std::vector<std::uint64_t>{a->transformVersion(), b->transformVersion(), c->transformVersion(),
                                          d->transformVersion()};
    };
    c->position();
    auto v0 = versions();
    b->setLocalPosition({1, 0, 0});
    auto v1 = versions();
    EXPECT_EQ(v1[0], v0[0]);
    EXPECT_GT(v1[1], v0[1]);
    EXPECT_GT(v1[2], v0[2]); // under the moved node
    EXPECT_EQ(v1[3], v0[3]);

    c->position();
    b->setLocalPosition({1, 0, 0}); // the same value: nothing moved
    EXPECT_EQ(versions(), v1);

    c->setParent(d, true);
    EXPECT_GT(c->transformVersion(), v1[2]);
    EXPECT_EQ(b->transformVersion(), v1[1]);
}
