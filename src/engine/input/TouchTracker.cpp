/*
 * Holds one contact per finger, which the event calls update and NextFrame turns into touches.
 * Several moves between two frames merge into one travel, measured from the position last
 * reported. An ended contact stays in the list until its end has been reported.
 */
#include "engine/input/TouchTracker.h"

#include <algorithm>

namespace engine {

TouchTracker::Contact* TouchTracker::Find(int fingerId) {
    auto it = std::find_if(contacts.begin(), contacts.end(), [&](const Contact& c) { return c.fingerId == fingerId; });
    return it == contacts.end() ? nullptr : &*it;
}

void TouchTracker::Down(int fingerId, Vector2 position) {
    if (Contact* contact = Find(fingerId)) {
        // The same finger again before its end was seen: one continuous touch rather than two with one id.
        contact->ending = false;
        contact->position = position;
        return;
    }
    // Both positions start equal and began defaults to true, so the next frame reports Began.
    contacts.push_back(Contact{fingerId, position, position});
}

void TouchTracker::Move(int fingerId, Vector2 position) {
    if (Contact* contact = Find(fingerId); contact && !contact->ending) {
        contact->position = position;
    }
}

void TouchTracker::Up(int fingerId) {
    End(fingerId, TouchPhase::Ended);
}

void TouchTracker::Cancel(int fingerId) {
    End(fingerId, TouchPhase::Cancelled);
}

void TouchTracker::End(int fingerId, TouchPhase phase) {
    // The first end wins: a Cancel after an Up in the same frame leaves the phase Ended.
    if (Contact* contact = Find(fingerId); contact && !contact->ending) {
        contact->ending = true;
        contact->endPhase = phase;
    }
}

void TouchTracker::Clear() {
    contacts.clear();
}

std::vector<Touch> TouchTracker::NextFrame() {
    std::vector<Touch> touches;
    touches.reserve(contacts.size());
    for (Contact& contact : contacts) {
        Touch touch{contact.fingerId, contact.position, contact.position - contact.reportedPosition};
        // Tested before ending, so a quick tap reads Began now and Ended in the next frame.
        if (contact.began) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2::Zero();
        } else if (contact.ending) {
            touch.phase = contact.endPhase;
        } else {
            touch.phase = touch.deltaPosition == Vector2::Zero() ? TouchPhase::Stationary : TouchPhase::Moved;
        }
        touches.push_back(touch);
        // Updated only after the travel is taken: from x 10 to 14 reports 4, then 0 if the finger
        // rests.
        contact.reportedPosition = contact.position;
    }
    // An end is reported once; a touch that began this frame reports its end in the next.
    std::erase_if(contacts, [](const Contact& c) { return c.ending && !c.began; });
    // Must follow the erase, which relies on began to spare a tap whose end is still unreported.
    for (Contact& contact : contacts) {
        contact.began = false;
    }
    return touches;
}

} // namespace engine
