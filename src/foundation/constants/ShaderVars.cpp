/*
 * Turns shader property names into the integer handles that materials use, and hands them out
 * through static getters. The first getter call constructs the one PropertyIds instance, whose
 * member initialisers do all the lookups together; later calls return a stored int.
 */
#include "foundation/constants/ShaderVars.h"

#include "engine/render/Material.h"

namespace Module::Core {

namespace {

using engine::Material;

// A new property needs a field here with its lookup, a getter below and a declaration in the
// header.
struct PropertyIds {
    int color = Material::PropertyId("_Color");
    int roadShadowTex = Material::PropertyId("_RoadShadowTex");
    int dirtValue = Material::PropertyId("_DirtValue");
    int dustColor = Material::PropertyId("_DustColor");
    int wetness = Material::PropertyId("_Wetness");
    // Looks up the same name as dustColor, so both fields hold one handle and a write through
    // either changes the same property.
    int dirtColor = Material::PropertyId("_DustColor");
    int cubemap = Material::PropertyId("_Cubemap");
    int stopLight = Material::PropertyId("_StopLight");
    int frontLight = Material::PropertyId("_FrontLight");
    int mainTex = Material::PropertyId("_MainTex");
    int alpha = Material::PropertyId("_Alpha");
    // The field and getter names differ from the shader's here: the property is "_Diffuse",
    // without the Tex suffix, and the reflection mask below follows the same pattern.
    int diffuseTex = Material::PropertyId("_Diffuse");
    int reflectionMaskTex = Material::PropertyId("_ReflectionMask");
    int nearDistance = Material::PropertyId("_Near");
    int farDistance = Material::PropertyId("_Far");
    int emisColor = Material::PropertyId("_EmisColor");
    int zoomVal = Material::PropertyId("_ZoomVal");
    int mainTexBlur = Material::PropertyId("_MainTexBlur");
};

// Building on first use keeps the lookups out of static initialisation, whose order across source
// files C++ leaves open, unless a static initialiser itself calls a getter.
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
