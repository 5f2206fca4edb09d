#pragma once

#include "engine/render/Material.h"

namespace engine::gl {

// The material properties the lit and shadow programs read, each looked up once.
inline int ColorId() {
    static const int id = Material::PropertyId("_Color");
    return id;
}

inline int MainTexId() {
    static const int id = Material::PropertyId("_MainTex");
    return id;
}

inline int CutoffId() {
    static const int id = Material::PropertyId("_Cutoff");
    return id;
}

// Only an opaque textured material with a cutoff cuts out; a blended one fades its alpha instead.
inline bool CutsOut(const Material& material) {
    return material.GetTexture(MainTexId()) && !material.IsTransparent() && material.HasProperty(CutoffId());
}

} // namespace engine::gl
