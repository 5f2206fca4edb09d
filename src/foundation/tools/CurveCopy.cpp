/*
 * Looks up the target's sound component, then assigns it the eight held curves, each to the field
 * of the same load and quantity; a curve added to both classes needs its own line here.
 */
#include "foundation/tools/CurveCopy.h"

#include "engine/core/SceneObject.h"
#include "foundation/tools/EngineSoundCurves.h"

bool CurveCopy::CopyTo(engine::SceneObject& target) const {
    EngineSoundCurves* sounds = target.GetComponent<EngineSoundCurves>();
    if (sounds == nullptr) {
        return false;
    }
    sounds->idleVolCurve = idleVol;
    sounds->idlePitchCurve = idlePitch;
    sounds->lowVolCurve = lowVol;
    sounds->lowPitchCurve = lowPitch;
    sounds->medVolCurve = medVol;
    sounds->medPitchCurve = medPitch;
    sounds->highVolCurve = highVol;
    sounds->highPitchCurve = highPitch;
    return true;
}
