#include "foundation/constants/ShaderVars.h"

#include "engine/render/Shader.h"

namespace Module::Core {

namespace {

using engine::Shader;

struct PropertyIds {
    int color = Shader::PropertyToID("_Color");
    int roadShadowTex = Shader::PropertyToID("_RoadShadowTex");
    int dirtValue = Shader::PropertyToID("_DirtValue");
    int dustColor = Shader::PropertyToID("_DustColor");
    int wetness = Shader::PropertyToID("_Wetness");
    int dirtColor = Shader::PropertyToID("_DustColor");
    int cubemap = Shader::PropertyToID("_Cubemap");
    int stopLight = Shader::PropertyToID("_StopLight");
    int frontLight = Shader::PropertyToID("_FrontLight");
    int mainTex = Shader::PropertyToID("_MainTex");
    int alpha = Shader::PropertyToID("_Alpha");
    int diffuseTex = Shader::PropertyToID("_Diffuse");
    int reflectionMaskTex = Shader::PropertyToID("_ReflectionMask");
    int nearDistance = Shader::PropertyToID("_Near");
    int farDistance = Shader::PropertyToID("_Far");
    int emisColor = Shader::PropertyToID("_EmisColor");
    int zoomVal = Shader::PropertyToID("_ZoomVal");
    int mainTexBlur = Shader::PropertyToID("_MainTexBlur");
};

const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

} // namespace

int ShaderVars::_Color() {
    return Ids().color;
}
int ShaderVars::_RoadShadowTex() {
    return Ids().roadShadowTex;
}
int ShaderVars::_DirtValue() {
    return Ids().dirtValue;
}
int ShaderVars::_DustColor() {
    return Ids().dustColor;
}
int ShaderVars::_Wetness() {
    return Ids().wetness;
}
int ShaderVars::_DirtColor() {
    return Ids().dirtColor;
}
int ShaderVars::_Cubemap() {
    return Ids().cubemap;
}
int ShaderVars::_StopLight() {
    return Ids().stopLight;
}
int ShaderVars::_FrontLight() {
    return Ids().frontLight;
}
int ShaderVars::_MainTex() {
    return Ids().mainTex;
}
int ShaderVars::_Alpha() {
    return Ids().alpha;
}
int ShaderVars::_DiffuseTex() {
    return Ids().diffuseTex;
}
int ShaderVars::_ReflectionMaskTex() {
    return Ids().reflectionMaskTex;
}
int ShaderVars::_Near() {
    return Ids().nearDistance;
}
int ShaderVars::_Far() {
    return Ids().farDistance;
}
int ShaderVars::_EmisColor() {
    return Ids().emisColor;
}
int ShaderVars::_ZoomVal() {
    return Ids().zoomVal;
}
int ShaderVars::_MainTexBlur() {
    return Ids().mainTexBlur;
}

} // namespace Module::Core
