#pragma once

#include "data/records/PlayerMessageData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class SceneObject;
class UIWidget;
} // namespace engine

class UIOstrelLabel;

namespace Module::UI {
class UIOstrelButton;
}

namespace Module::Online {

// One inbox row: a read and an unread look, the title, the time since arrival and a body that opens under it.
// Template data: {"type": "MessageNode", "read", "unread", "collapse", "readMsg", "unreadMsg", "date", "msg",
// "readButton"} (child paths). Server texts are shown as sent, never read as markup.
class MessageNode : public engine::Component {
public:
    static constexpr const char* TypeName = "MessageNode";

    engine::Ref<engine::SceneObject> read;
    engine::Ref<engine::SceneObject> unread;
    engine::Ref<engine::SceneObject> collapse;
    engine::Ref<::UIOstrelLabel> readMsg;
    engine::Ref<::UIOstrelLabel> unreadMsg;
    engine::Ref<::UIOstrelLabel> date;
    engine::Ref<::UIOstrelLabel> msg;
    engine::Ref<UI::UIOstrelButton> readButton;
    ::PlayerMessageData message;
    bool hasMessage = false;
    // True while the body is open.
    bool collapsed = false;

    void Set(const ::PlayerMessageData& shown);
    void SetUIRead();
    void Collapse();
    void OnReadClick();
    void SetActive(bool active);

    void Deserialize(const engine::Json& data) override;

private:
    struct Paths {
        std::string read, unread, collapse, readMsg, unreadMsg, date, msg, readButton;
    } paths;

    void FindParts();
    void SetCaption(const std::string& key);
    // The stored message this row shows, marked read; the shown copy follows.
    void MarkRead();
};

} // namespace Module::Online
