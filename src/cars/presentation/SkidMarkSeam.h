#pragma once

#include "engine/math/Vector3.h"

namespace Module::Cars {

struct RoadSurface;

// What a wheel asks of the scene's skid marks: the race presentation's skid-mark renderer implements it.
class SkidMarkSeam {
public:
    virtual ~SkidMarkSeam() = default;

    // Takes the road's skid-mark colour and run-on-skid flag when the road has skid marks.
    virtual void ChangeRoad(const RoadSurface& surface) = 0;
    // Adds a mark point joined to lastIndex (-1 starts a strip) and answers its index; -1 when nothing was added,
    // lastIndex when the point is too close to the previous one.
    virtual int AddMark(const engine::Vector3& pos, const engine::Vector3& normal, float pressureRatio, float skidRatio,
                        float width, int lastIndex) = 0;
};

} // namespace Module::Cars
