#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstring>

// A shape's last box (physics sources only).
namespace engine::bullet {

// The box a shape's getAabb last worked out and what it worked it out from, so that the same box is given again, to
// the bit, while the place, the shape's own box and its margin stay the same to the bit.
class LastBounds {
public:
    // Bullet's getAabb of a shape whose box it works out from its own box and margin, through work(min, max).
    template <typename Work>
    void Get(const btTransform& place, const btVector3& localMin, const btVector3& localMax, btScalar margin,
             btVector3& min, btVector3& max, Work&& work) {
        if (known && Same(place, lastPlace) && Same(localMin, lastLocalMin) && Same(localMax, lastLocalMax) &&
            Same(margin, lastMargin)) {
            min = lastMin;
            max = lastMax;
            return;
        }
        work(min, max);
        known = true;
        lastPlace = place;
        lastLocalMin = localMin;
        lastLocalMax = localMax;
        lastMargin = margin;
        lastMin = min;
        lastMax = max;
    }

private:
    // Every byte, the spare lane of each vector included: a lane that differs only costs working the box out again.
    template <typename Value> static bool Same(const Value& a, const Value& b) {
        return std::memcmp(&a, &b, sizeof(Value)) == 0;
    }

    btTransform lastPlace = btTransform::getIdentity();
    btVector3 lastLocalMin{0, 0, 0};
    btVector3 lastLocalMax{0, 0, 0};
    btScalar lastMargin = 0;
    btVector3 lastMin{0, 0, 0};
    btVector3 lastMax{0, 0, 0};
    bool known = false;
};

} // namespace engine::bullet
