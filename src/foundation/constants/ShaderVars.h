#pragma once

namespace Module::Core {

// Handles of the material property names the game's shaders share, looked up once on first use.
class ShaderVars {
public:
    static int _Color();
    static int _RoadShadowTex();
    static int _DirtValue();
    static int _DustColor();
    static int _Wetness();
    // The dirt colour lives in the dust colour property; there is no "_DirtColor" of its own.
    static int _DirtColor();
    static int _Cubemap();
    static int _StopLight();
    static int _FrontLight();
    static int _MainTex();
    static int _Alpha();
    static int _DiffuseTex();
    static int _ReflectionMaskTex();
    static int _Near();
    static int _Far();
    static int _EmisColor();
    static int _ZoomVal();
    static int _MainTexBlur();
};

} // namespace Module::Core
