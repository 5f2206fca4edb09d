#pragma once

#include "engine/backends/gl/GlLighting.h"
#include "engine/backends/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Material;
}

namespace engine::gl {

class GlResources;

// The car programs materials ask for by shader name, drawn in the world under the scene's light and fog:
//   "CarBody": the livery "_MainTex" times the vertex colours and "_Color", turned toward "_DustColor" (its alpha the
//     share) by "_DirtValue" in the patches of "_DirtTex" (everywhere alike without one; all of it at 1), darkened
//     and glossed by "_Wetness", the reflection "_Cubemap" stronger at glancing angles, darkened where the road-shadow
//     image "_RoadShadowTex" (12 m square about the car, seen from above) is dark.
//   "CarGlass": see-through "_Color" with the same reflection and road shadow.
//   "CarLights": the lamps' vertex colours as a mask, red the front lamps and green the stop lamps; each glows by
//     "_FrontLight" and "_StopLight" (0..1).
//   "SkidMark": "_MainTex" times "_EmisColor", see-through by the vertices' alpha.
class CarShaders {
public:
    // What every program takes from the camera pass.
    struct Pass {
        Matrix4x4 viewProjection;
        Vector3 cameraPosition;
        GlLighting lighting;
    };

    CarShaders();
    ~CarShaders();

    // False, with the reason, when a program does not build.
    bool Build(std::string& error);
    bool Has(const std::string& name) const { return programs.contains(name); }
    // Where the drawing sets the mesh's placement.
    struct ModelUniforms {
        GLint model = -1;
        GLint normalMatrix = -1;
    };

    // Uses the material's program with its properties and the pass's camera and light; nothing when no program has
    // the material's shader name.
    std::optional<ModelUniforms> Use(const Material& material, const Pass& pass, GlResources& resources) const;

private:
    struct Program;
    bool Add(const std::string& name, const char* fragment, bool blended, std::string& error);

    std::map<std::string, std::unique_ptr<Program>> programs;
};

} // namespace engine::gl
