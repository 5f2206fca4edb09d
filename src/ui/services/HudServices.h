#pragma once

#include "data/services/ServiceSlot.h"
#include "data/settings/RequiredAction.h"

// What the UI needs of the race HUD and the tutorial, declared here for them to provide. Without a HUD there is no
// race-start countdown to close. The tutorial hints' rules (a hint is a rule of the default settings' list of
// required actions, counted in the player's record of hints shown) are built here; the tutorial may install its own.
class UiHudServices : public ServiceSlot<UiHudServices> {
public:
    virtual ~UiHudServices() = default;

    // Closes the race-start countdown popup when one is open (Counter.Close).
    virtual void CloseCounter() {}

    // A requireTimes of 0 is always required, a negative one never; otherwise while the player was shown the hint
    // fewer times than that.
    virtual bool IsRequired(const RequiredAction& rule);
    // With both counts set: while required or shown fewer than showTimes times; otherwise always.
    virtual bool ShouldHighlightAction(const RequiredAction& rule);
    // A counted hint clears the current one and counts one more showing.
    virtual void Done(const RequiredAction& rule);

    // The hint the tutorial is waiting on, or null.
    static const RequiredAction* CurrentRule();
    static void SetCurrentRule(const RequiredAction* rule);

private:
    static int ShownTimes(const RequiredAction& rule);
};
