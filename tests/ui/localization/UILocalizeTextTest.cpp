/*
 * Checks the component that keeps a label in the current language. It looks up its key when it
 * starts, listens to Manager::OnLocalize while its object is active, and looks the key up again on
 * activation. The tests run a frame after building the objects, so that the components have
 * started before any text is checked.
 */
#include "ui/localization/UILocalizeText.h"

#include "engine/core/SceneObject.h"
#include "support/LogCapture.h"
#include "ui/localization/LocalizationTest.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

namespace {

using Module::Localization::Manager;
using Module::Localization::UILocalizeText;

class UILocalizeTextTest : public testing_support::LocalizationTest {
protected:
    void SetUp() override {
        LocalizationTest::SetUp();
        UseContent({"DE", "EN"});
        WriteTable("EN", {{"Button.OK", "OK"}, {"Button.NO", "NO"}});
        WriteTable("DE", {{"Button.OK", "Okay"}, {"Button.NO", "NEIN"}});
    }
    // The key is assigned after AddComponent returns, so it is read no earlier than the first
    // frame.
    UIOstrelLabel& Localized(const std::string& key, const std::string& shown = "") {
        auto& object = engine::SceneObject::Create(key);
        UIOstrelLabel& label = object.AddComponent<UIOstrelLabel>();
        label.SetTextRaw(shown);
        object.AddComponent<UILocalizeText>().key = key;
        return label;
    }
};

TEST_F(UILocalizeTextTest, EveryLiveLabelFollowsEachChangeOfLanguageOnce) {
    UIOstrelLabel& ok = Localized("Button.OK");
    UIOstrelLabel& no = Localized("Button.NO");
    UIOstrelLabel& hidden = Localized("Button.OK");
    RunFrames(1);
    EXPECT_EQ(ok.Text(), "OK");
    EXPECT_EQ(no.Text(), "NO");
    hidden.GetSceneObject().SetActive(false);
    // The counter is a listener too, and is one of the three counted below.
    int& events = CountLocalizeEvents();

    Manager::SetLanguage("DE");

    EXPECT_EQ(events, 1);
    EXPECT_EQ(ok.Text(), "Okay");
    EXPECT_EQ(no.Text(), "NEIN");
    // An inactive object has stopped listening and keeps its old text until it is activated.
    EXPECT_EQ(hidden.Text(), "OK");
    EXPECT_EQ(Manager::OnLocalize.Count(), 3) << "the two live labels and the counter";

    hidden.GetSceneObject().SetActive(true);
    EXPECT_EQ(hidden.Text(), "Okay") << "refreshed when enabled again";
}

// With an empty key, the text already on the label serves as the key, and a message reports it.
TEST_F(UILocalizeTextTest, WithoutAKeyTheLabelsOwnTextIsLookedUp) {
    testing_support::LogCapture log;
    UIOstrelLabel& label = Localized("", "Button.OK");
    RunFrames(1);
    EXPECT_EQ(label.Text(), "OK");
    EXPECT_TRUE(log.Contains("Localization key empty, trying to localize value Button.OK"));
}

TEST_F(UILocalizeTextTest, AnObjectWithoutALabelIsReported) {
    testing_support::LogCapture log;
    // The object's name appears in the message, so the misplaced component can be found.
    engine::SceneObject::Create("Bare").AddComponent<UILocalizeText>().key = "Button.OK";
    RunFrames(1);
    EXPECT_TRUE(log.Contains("No label found to localize Bare"));
}

} // namespace
