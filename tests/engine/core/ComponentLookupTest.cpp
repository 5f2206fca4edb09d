/*
 * Checks that component lookups stay right while the objects around them change. Lookups keep
 * their answers, misses included, so the tests ask first, then add, destroy, disable or reparent,
 * and ask again. Where several searches should agree, they are compared with each other, and the
 * upward search is also compared with a plain walk written in the test. Changes that take effect
 * at the frame's end need GameFrame::Run before the second question.
 */
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using engine::SceneObject;

class Base : public engine::Component {};
// Matches a lookup for Base as well as for itself, so it is the second candidate behind a plain
// Base.
class Derived : public Base {};
class Other : public engine::Component {};

// A look-up type that is not a component: the answer is the cross-cast pointer, adjusted.
struct Steerable {
    virtual ~Steerable() = default;
    int lane = 7;
};
class Steered : public engine::Component, public Steerable {};

// Looks its own object up in its hooks, so answers are kept while components come and go around it.
class Prober : public engine::Component {
public:
    Base* seenAtDestroy = nullptr;
    // Read in the create hook, so it has to be set before that hook runs; see the inactive object
    // in the hooks test.
    bool addsBaseAtCreate = false;

protected:
    void OnCreate() override {
        // The lookup comes first so that a miss is already kept when the Derived is added.
        if (GetSceneObject().GetComponent<Base>() == nullptr && addsBaseAtCreate) {
            GetSceneObject().AddComponent<Derived>();
        }
    }
    void OnDestroy() override { seenAtDestroy = GetSceneObject().GetComponent<Base>(); }
};

class ComponentLookupTest : public testing_support::EngineTest {};

// Every event that changes what GetComponent must answer, each after the answer was asked for (and so kept).
TEST_F(ComponentLookupTest, KeptAnswersFollowEveryChangeOfTheComponents) {
    struct Case {
        std::string event;
        // Applies the event to an object holding [Other, Base, Derived] whose answers are kept; returns what
        // GetComponent<Base> must now answer.
        std::function<Base*(SceneObject&, Base& first, Derived& second)> apply;
    };
    // The rule behind the expected answers: the earliest added match that is not itself marked for
    // destruction wins.
    const std::vector<Case> cases = {
        {"nothing", [](SceneObject&, Base& first, Derived&) { return &first; }},
        {"a later match is added",
         [](SceneObject& object, Base& first, Derived&) {
             // The new component goes behind the existing ones, so the first match stays the
             // answer.
             object.AddComponent<Base>();
             return &first;
         }},
        {"the first match is marked for destruction",
         [](SceneObject&, Base& first, Derived& second) {
             // No frame runs here: the mark alone must make the lookup pass over the component,
             // though it has not been removed yet.
             engine::Destroy(&first);
             return static_cast<Base*>(&second);
         }},
        {"the first match is removed at the frame's end",
         [](SceneObject&, Base& first, Derived& second) {
             engine::Destroy(&first);
             engine::GameFrame::Run();
             return static_cast<Base*>(&second);
         }},
        {"every match is removed",
         [](SceneObject&, Base& first, Derived& second) -> Base* {
             engine::Destroy(&first);
             engine::Destroy(&second);
             engine::GameFrame::Run();
             return nullptr;
         }},
        {"every match is removed and one is added",
         [](SceneObject& object, Base& first, Derived& second) -> Base* {
             engine::Destroy(&first);
             engine::Destroy(&second);
             engine::GameFrame::Run();
             // Both old matches are gone after the frame, so the new component is the sole match.
             return &object.AddComponent<Derived>();
         }},
        {"another component is removed",
         [](SceneObject& object, Base& first, Derived&) {
             // Removing the Other in front shifts the components behind it, which must not disturb
             // the answer for Base.
             engine::Destroy(object.GetComponent<Other>());
             engine::GameFrame::Run();
             return &first;
         }},
        {"the object is marked for destruction", // its components answer until the frame's end, as before
         [](SceneObject& object, Base& first, Derived&) {
             engine::Destroy(&object);
             return &first;
         }},
        {"the object is deactivated and the match disabled",
         [](SceneObject& object, Base& first, Derived&) {
             // Neither an inactive object nor a disabled component is hidden from GetComponent.
             // The searches below pass true to include inactive objects, so they give the same
             // answer.
             object.SetActive(false);
             first.SetEnabled(false);
             return &first;
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.event);
        SceneObject& object = SceneObject::Create("car");
        object.AddComponent<Other>();
        Base& first = object.AddComponent<Base>();
        Derived& second = object.AddComponent<Derived>();
        // These lookups do more than check the setup: they make the object keep two hits and a
        // miss before the event is applied.
        ASSERT_EQ(object.GetComponent<Base>(), &first);
        ASSERT_EQ(object.GetComponent<Derived>(), &second);
        ASSERT_EQ(object.GetComponent<Steerable>(), nullptr);

        Base* expected = test.apply(object, first, second);
        EXPECT_EQ(object.GetComponent<Base>(), expected);
        // The list and both searches start at this object, so their first match has to be the one
        // GetComponent gives.
        EXPECT_EQ(object.GetComponents<Base>().empty() ? nullptr : object.GetComponents<Base>().front(), expected);
        EXPECT_EQ(object.FindInParents<Base>(true), expected);
        EXPECT_EQ(object.FindInChildren<Base>(true), expected);
        EXPECT_EQ(object.GetComponent<Steerable>(), nullptr);
        DestroyNow(&object);
    }
}

TEST_F(ComponentLookupTest, AKeptMissSeesAComponentAddedLater) {
    SceneObject& object = SceneObject::Create("car");
    EXPECT_EQ(object.GetComponent<Steerable>(), nullptr);
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
    // One added component has to overturn the kept miss for Steerable but leave the one for Base,
    // as Steered derives from Component directly.
    Steered& steered = object.AddComponent<Steered>();
    EXPECT_EQ(object.GetComponent<Steerable>(), static_cast<Steerable*>(&steered));
    // Steerable is a second base at its own place inside the object, so reading 7 shows that the
    // pointer was adjusted and not merely reinterpreted.
    EXPECT_EQ(object.GetComponent<Steerable>()->lane, 7);
    EXPECT_EQ(object.GetComponent<Steered>(), &steered);
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
}

TEST_F(ComponentLookupTest, HooksSeeTheComponentsOfTheirMoment) {
    SceneObject& object = SceneObject::Create("car");
    Prober& prober = object.AddComponent<Prober>(); // its create hook kept a miss for Base
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);

    SceneObject& other = SceneObject::Create("rival");
    // Being inactive holds back the create hook, which leaves time to set the flag after
    // AddComponent returns.
    other.SetActive(false);
    Prober& adding = other.AddComponent<Prober>();
    adding.addsBaseAtCreate = true;
    other.SetActive(true); // the create hook misses, then adds a Derived
    EXPECT_NE(other.GetComponent<Base>(), nullptr);
    EXPECT_EQ(other.GetComponent<Base>(), other.GetComponent<Derived>());

    Base& base = object.AddComponent<Base>();
    engine::Destroy(&base);
    // The Ref tests false once its component has been destroyed, which shows that the frame really
    // removed the prober.
    engine::Ref<Prober> probe = &prober;
    engine::Destroy(&prober);
    engine::GameFrame::Run(); // the prober's destroy hook runs after the base was marked
    EXPECT_FALSE(probe);
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
    EXPECT_EQ(object.GetComponent<Prober>(), nullptr);
}

TEST_F(ComponentLookupTest, SearchesUpAndDownFollowReparenting) {
    SceneObject& carA = SceneObject::Create("carA");
    SceneObject& carB = SceneObject::Create("carB");
    SceneObject& wheel = SceneObject::Create("wheel");
    Base& bodyA = carA.AddComponent<Base>();
    Base& bodyB = carB.AddComponent<Base>();
    Other& hub = wheel.AddComponent<Other>();
    // The wheel is searched from below and from above, so the move has to refresh the answers of
    // both the child and the parent.
    wheel.GetTransform().SetParent(&carA.GetTransform());
    EXPECT_EQ(wheel.FindInParents<Base>(), &bodyA);
    EXPECT_EQ(carA.FindInChildren<Other>(), &hub);
    EXPECT_EQ(carB.FindInChildren<Other>(), nullptr);

    // The answers for carA were asked for just above. Moving the wheel must drop them on the old
    // parent, the new parent and the wheel itself.
    wheel.GetTransform().SetParent(&carB.GetTransform());
    EXPECT_EQ(wheel.FindInParents<Base>(), &bodyB);
    EXPECT_EQ(carA.FindInChildren<Other>(), nullptr);
    EXPECT_EQ(carB.FindInChildren<Other>(), &hub);

    // With no parent left, the upward search covers just the wheel, which holds an Other and no
    // Base.
    wheel.GetTransform().SetParent(nullptr);
    EXPECT_EQ(wheel.FindInParents<Base>(), nullptr);
    EXPECT_EQ(carB.FindInChildren<Other>(), nullptr);
}

// The searches against their plain definitions, for every pattern of inactive objects in the tree
// root > (a > b > c, d), where root, b and d hold a match.
TEST_F(ComponentLookupTest, SearchesSkipInactiveObjectsAsTheirDefinitionsSay) {
    struct Node {
        const char* name;
        // An index into the node list, or -1 for the root. A parent has to be listed before its
        // children, because the loop below looks it up in the tree built so far.
        int parent;
        bool holdsMatch;
    };
    const std::vector<Node> nodes = {
        {"root", -1, true}, {"a", 0, false}, {"b", 1, true}, {"c", 2, false}, {"d", 0, true}};
    std::vector<SceneObject*> tree;
    std::vector<Base*> matches;
    for (const Node& node : nodes) {
        SceneObject& object = SceneObject::Create(node.name);
        if (node.parent >= 0) {
            object.GetTransform().SetParent(&tree[node.parent]->GetTransform());
        }
        tree.push_back(&object);
        // Kept in step with the tree: entry i is the match of node i, or null if it has none.
        matches.push_back(node.holdsMatch ? &object.AddComponent<Base>() : nullptr);
    }
    // Walks from the object itself towards the root and returns the nearest match that may be
    // seen. With just b inactive, a search from c passes b and a, which holds none, and ends at
    // the root's match.
    const auto upward = [&](int from, bool includeInactive) -> Base* {
        for (int i = from; i >= 0; i = nodes[i].parent) {
            if (matches[i] && (includeInactive || tree[i]->ActiveInHierarchy())) {
                return matches[i];
            }
        }
        return nullptr;
    };
    // Five nodes give 1 << 5 = 32 patterns, from all active to all inactive.
    const int patterns = 1 << nodes.size();
    for (int pattern = 0; pattern < patterns; ++pattern) {
        for (std::size_t i = 0; i < tree.size(); ++i) {
            // A set bit switches its node off: pattern 5 is binary 00101 and deactivates root and
            // b. Every node is set each time, so nothing carries over from the last pattern.
            tree[i]->SetActive((pattern & (1 << i)) == 0);
        }
        for (bool includeInactive : {false, true}) {
            for (std::size_t i = 0; i < tree.size(); ++i) {
                SCOPED_TRACE(testing::Message() << "pattern " << pattern << " from " << nodes[i].name
                                                << (includeInactive ? " with inactive" : ""));
                EXPECT_EQ(tree[i]->FindInParents<Base>(includeInactive), upward(static_cast<int>(i), includeInactive));
                // The downward search is held to the first entry of the full list, so this checks
                // that the two agree, not the list itself.
                const auto all = tree[i]->FindAllInChildren<Base>(includeInactive);
                EXPECT_EQ(tree[i]->FindInChildren<Base>(includeInactive), all.empty() ? nullptr : all.front());
            }
        }
    }
}

} // namespace
