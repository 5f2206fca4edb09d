#include "foundation/constants/ShaderVars.h"

#include <map>
#include <string>
#include <string_view>

namespace Module::Core {

namespace {

// Numbers each property name once. The renderer is to hand out these handles when it exists; this lookup is then
// replaced by its own, with no change for the callers.
int PropertyToID(std::string_view name) {
    static std::map<std::string, int, std::less<>> ids;
    if (auto it = ids.find(name); it != ids.end()) {
        return it->second;
    }
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

struct PropertyIds {
    int color = PropertyToID("_Color");
    int roadShadowTex = PropertyToID("_RoadShadowTex");
    int dirtValue = PropertyToID("_DirtValue");
    int dustColor = PropertyToID("_DustColor");
    int wetness = PropertyToID("_Wetness");
    int dirtColor = PropertyToID("_DustColor");
    int cubemap = PropertyToID("_Cubemap");
    int stopLight = PropertyToID("_StopLight");
    int frontLight = PropertyToID("_FrontLight");
    int mainTex = PropertyToID("_MainTex");
    int alpha = PropertyToID("_Alpha");
    int diffuseTex = PropertyToID("_Diffuse");
    int reflectionMaskTex = PropertyToID("_ReflectionMask");
    int nearDistance = PropertyToID("_Near");
    int farDistance = PropertyToID("_Far");
    int emisColor = PropertyToID("_EmisColor");
    int zoomVal = PropertyToID("_ZoomVal");
    int mainTexBlur = PropertyToID("_MainTexBlur");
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
