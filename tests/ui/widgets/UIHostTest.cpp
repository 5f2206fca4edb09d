/*
 * Tests a host that shows queued messages one by one, then fades out, destroys itself and calls
 * back. The queue, the close callback and the current host are static: messages are added first,
 * Show makes the host, and each OnNextClick moves on until the last one closes it.
 */
#include "ui/widgets/UIHost.h"

#include "engine/core/SceneObject.h"
#include "ui/menus/MenuFixture.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

namespace {

using Module::UI::UIHost;

class UIHostTest : public menu_testing::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        AddTemplate("Host", {{"name", "Host"},
                             {"components", engine::Json::array({{{"type", "UIPanel"}}, {{"type", "UIHost"}}})}});
        InstallMenus({}, {{"HostPrefab", "Host"}});
    }
    // The message list and the callback are static and would otherwise carry over into the next
    // test. The callback also holds this fixture's pointer.
    void TearDown() override {
        UIHost::content.reset();
        UIHost::onClose.Clear();
        MenuTest::TearDown();
    }
    // Makes a callback that counts its calls, so a test can tell one close from none or two.
    Callback<> Closed() {
        Callback<> callback;
        callback.Add(this, [this] { ++closed; });
        return callback;
    }
    // The host's labels, which its template would hold.
    void GiveLabels() {
        engine::SceneObject& host = UIHost::current->GetSceneObject();
        UIHost::current->message = &host.AddComponent<UIOstrelLabel>();
        engine::SceneObject& counter = engine::SceneObject::Create("Count");
        counter.GetTransform().SetParent(&host.GetTransform(), false);
        UIHost::current->count = &counter.AddComponent<UIOstrelLabel>();
    }
    int closed = 0;
};

TEST_F(UIHostTest, WithNoMessagesTheHostIsMadeFadesOutGoesAndCallsBack) {
    UIHost::Show(Closed());
    ASSERT_NE(UIHost::current.Get(), nullptr);
    StepSeconds(0.4f);
    EXPECT_EQ(UIHost::current.Get(), nullptr);
    EXPECT_EQ(closed, 1);
}

TEST_F(UIHostTest, MessagesShowOneAtATimeWithTheirCountAndTheLastNextCloses) {
    // Host.One is added twice but listed once, so four calls give three messages and the count
    // reads 1/3.
    for (const char* key : {"Host.One", "Host.Two", "Host.One", "Host.Three"}) {
        UIHost::AddContent(key);
    }
    UIHost::Show(Closed());
    ASSERT_NE(UIHost::current.Get(), nullptr);
    GiveLabels();
    // Show ran before the labels existed, so Display is called again to write the first message
    // into them.
    UIHost::current->Display();
    UIHost& host = *UIHost::current;
    EXPECT_EQ(host.count->Text(), "1/3");
    EXPECT_EQ(host.message->Text(), "Host.One");
    host.OnNextClick();
    EXPECT_EQ(host.count->Text(), "2/3");
    host.OnNextClick();
    EXPECT_EQ(host.count->Text(), "3/3");
    EXPECT_EQ(host.message->Text(), "Host.Three");
    host.OnNextClick();
    EXPECT_FALSE(UIHost::content.has_value()) << "a close drops the list";
    StepSeconds(0.4f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(UIHost::current.Get(), nullptr);
}

} // namespace
