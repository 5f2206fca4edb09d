/*
 * Checks how far a message travels from a scene object and what is logged when no component takes
 * it. A small component counts the messages it accepts, so the counts show which objects a
 * broadcast or a direct send reached.
 */
#include "engine/core/SceneObject.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::SceneObject;
using engine::SendMessageOptions;

class Anchored : public engine::Component {
public:
    // The return value tells the sender whether the message was taken, so any other text counts as
    // having no receiver here.
    bool OnMessage(std::string_view message) override {
        if (message != "UpdateAnchors") {
            return false;
        }
        ++updates;
        return true;
    }
    int updates = 0;
};

using MessageTest = testing_support::EngineTest;

TEST_F(MessageTest, ABroadcastReachesTheActiveSubtreeOnly) {
    SceneObject& notice = SceneObject::Create("notice");
    SceneObject& label = SceneObject::Create("label");
    SceneObject& hidden = SceneObject::Create("hidden");
    SceneObject& outside = SceneObject::Create("outside");
    label.GetTransform().SetParent(&notice.GetTransform());
    hidden.GetTransform().SetParent(&label.GetTransform());
    auto& own = notice.AddComponent<Anchored>();
    auto& child = label.AddComponent<Anchored>();
    auto& inactive = hidden.AddComponent<Anchored>();
    auto& other = outside.AddComponent<Anchored>();
    // Only this object is switched off; its parent label stays active and still gets the
    // broadcast.
    hidden.SetActive(false);

    EXPECT_TRUE(notice.BroadcastMessage("UpdateAnchors", SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(own.updates, 1);
    EXPECT_EQ(child.updates, 1);
    EXPECT_EQ(inactive.updates, 0);
    EXPECT_EQ(other.updates, 0);

    // A direct send stays on the object itself: label goes from 1 to 2 while its parent notice
    // stays at 1.
    EXPECT_TRUE(label.SendMessage("UpdateAnchors"));
    EXPECT_EQ(child.updates, 2);
    EXPECT_EQ(own.updates, 1);
}

TEST_F(MessageTest, AMessageNobodyTakesIsAnErrorOnlyWhenAReceiverIsRequired) {
    SceneObject& notice = SceneObject::Create("notice");
    notice.AddComponent<Anchored>();
    testing_support::LogCapture log;
    EXPECT_FALSE(notice.BroadcastMessage("Refresh", SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // Without an option a receiver is required, so the same unanswered message now logs one error.
    EXPECT_FALSE(notice.SendMessage("Refresh"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

} // namespace
