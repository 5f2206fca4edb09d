#pragma once

namespace OstrelLib::Utils {

// Interpolation curves from start to end over a progress value that is normally 0..1. Only Coserp clamps; the
// others extrapolate outside 0..1.
class Easing {
public:
    static float Linear(float start, float end, float value);
    static float InQuad(float start, float end, float value);
    static float OutQuad(float start, float end, float value);
    static float OutCubic(float start, float end, float value);
    static float InQuart(float start, float end, float value);
    static float InQuint(float start, float end, float value);
    static float OutQuint(float start, float end, float value);
    static float InSine(float start, float end, float value);
    static float OutSine(float start, float end, float value);
    static float InCirc(float start, float end, float value);
    static float OutExpo(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    // 1 - (1 - factor)^2
    static float CurveFactor(float factor);
};

} // namespace OstrelLib::Utils
