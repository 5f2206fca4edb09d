#pragma once

#include "engine/core/Component.h"

#include <string>

class UIOstrelLabel;

namespace Module::Online {

// The inbox button's badge: the number of unread messages, "99+" from 100 on, hidden at 0, recounted whenever a
// message arrives. The badge's label is the first one among its children. Template data: {"type": "MailBadge"}.
class MailBadge : public engine::Component {
public:
    static constexpr const char* TypeName = "MailBadge";
    static constexpr int MaxShown = 99;

    void CheckNotification();
    // The badge's text for a count ("" for none).
    static std::string CountText(int count);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetShown(bool shown);
};

} // namespace Module::Online
