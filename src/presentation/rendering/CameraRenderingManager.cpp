/*
 * Runs a chain of cameras and render targets: the 3D and FX cameras draw into textures, and a
 * material on the final camera's quad combines them. Creation finds the cameras, builds the
 * targets and then applies the quality, which selects the material and binds the targets to it;
 * ResetRendering repeats the last two steps. The material reads its textures from the cameras'
 * current targets, so any rebuilding must be followed by SetQuality. Separately,
 * SetCameraRenderState switches cameras on at once or off through a cancellable delayed task.
 */
#include "presentation/rendering/CameraRenderingManager.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/tasks/Awaiters.h"
#include "foundation/utils/DebugUtil.h"

#include <array>
#include <exception>

namespace Module::Cameras::InterlacedRendering {

namespace {

struct PropertyIds {
    int mainTex = engine::Material::PropertyId("_MainTex");
    int particleTex = engine::Material::PropertyId("_ParticleTex");
    int scanlineTex = engine::Material::PropertyId("_ScanlineTex");
    int rampTex = engine::Material::PropertyId("_RampTex");
    int transition = engine::Material::PropertyId("_Transition");
    int dustColor = engine::Material::PropertyId("_DustColor");
};

// The ids are looked up on the first call rather than during static initialisation, and then kept
// for the life of the program.
const PropertyIds& Ids() {
    static const PropertyIds ids;
    return ids;
}

constexpr std::array<const char*, 5> FormatNames{"ARGB32", "RGB565", "ARGBHalf", "R8", "Default"};

engine::Camera* CameraAt(const engine::Transform& root, const std::string& path) {
    const engine::Transform* found = path.empty() ? nullptr : root.Find(path);
    return found ? found->GetSceneObject().GetComponent<engine::Camera>() : nullptr;
}

// A target the engine allocates when a camera first draws into it: made, then its storage let go at once.
std::unique_ptr<engine::RenderTexture> MakeTarget(const engine::RenderTexture::Descriptor& descriptor) {
    auto target = std::make_unique<engine::RenderTexture>(descriptor);
    target->SetFilterMode(engine::FilterMode::Point);
    target->SetWrapMode(engine::TextureWrapMode::Clamp);
    target->Create();
    return target;
}

// Whether the camera takes part in a render-state change and is not yet in the state asked for.
bool Differs(engine::Camera* camera, bool state) {
    return camera && camera->IsEnabled() != state;
}

} // namespace

void CameraRenderingManager::OnCreate() {
    // Stays false until the targets and the material are in place, so Ready() does not report a
    // half-built rig.
    ready = false;
    FindCameras();
    if (engine::Camera* final = cameraFinal.Get()) {
        // Must be found before SetQuality runs, because OnQualityChanged returns without binding
        // anything when there is no quad.
        finalCameraFrameBuffer = final->GetSceneObject().FindInChildren<engine::MeshRenderer>(true);
    }
    CreateTexture();
    SetQuality();
    ready = true;
}

void CameraRenderingManager::FindCameras() {
    const engine::Transform& root = GetTransform();
    // A camera reference that is already set wins over its path. A path that is empty or leads to
    // no camera leaves the reference null, and the later steps check for that.
    if (!camera3D) {
        camera3D = CameraAt(root, camera3DPath);
    }
    if (!cameraFX) {
        cameraFX = CameraAt(root, cameraFXPath);
    }
    if (!cameraFinal) {
        cameraFinal = CameraAt(root, cameraFinalPath);
    }
}

void CameraRenderingManager::CreateTexture() {
    const PlayerSettingsData& settings = PlayerDB::Settings();
    if (particleTexDivide == 0) {
        // Static, so the message appears once per run of the program, however many managers or
        // rebuilds there are.
        static bool logged = false;
        if (!logged) {
            engine::Log::Error("CameraRenderingManager: particleTexDivide 0 is taken as 1");
            logged = true;
        }
    }
    // Computed before the camera check, so Width() and Height() follow the screen and settings
    // even without a 3D camera.
    layout =
        RenderTargetLayout::For(engine::Screen::Width(), engine::Screen::Height(), settings.FullResolutionEnabled(),
                                settings.AntiAliasingEnabled(), particleTexDivide);
    engine::Camera* world = camera3D.Get();
    if (!world) {
        return;
    }
    world->SetAspect(layout.aspect);
    world->Render();
    engine::RenderTexture::Descriptor main;
    main.width = layout.width;
    main.height = layout.height;
    main.depthBits = 16;
    main.format = mainTexFormat;
    main.antiAliasing = layout.samples;
    main.useMipMap = false;
    std::unique_ptr<engine::RenderTexture> madeMain = MakeTarget(main);
    world->SetTargetTexture(madeMain.get());
    madeMain->Release();
    // Assigning destroys the previous target, so it comes after the camera has been given the new
    // one. The material may still refer to the old texture until OnQualityChanged binds again,
    // which is why both callers go on to SetQuality.
    mainTexture = std::move(madeMain);
    engine::Camera* fx = cameraFX.Get();
    if (!fx) {
        return;
    }
    engine::RenderTexture::Descriptor particles;
    particles.width = layout.particleWidth;
    particles.height = layout.particleHeight;
    // Zero bits means no depth buffer: the FX pass has no stored depth in this target to test its
    // particles against.
    particles.depthBits = 0;
    particles.format = particleTexFormat;
    fx->SetAspect(layout.aspect);
    std::unique_ptr<engine::RenderTexture> madeParticles = MakeTarget(particles);
    fx->SetTargetTexture(madeParticles.get());
    madeParticles->Release();
    particleTexture = std::move(madeParticles);
}

void CameraRenderingManager::SetQuality() {
    quality = PlayerDB::Settings().gfx;
    OnQualityChanged();
}

void CameraRenderingManager::ResetRendering() {
    // Frees the storage of the old world target but leaves it attached; CreateTexture replaces it.
    // The FX camera is detached instead, and stays so if CreateTexture returns early for lack of a
    // 3D camera.
    if (engine::Camera* world = camera3D.Get(); world && world->TargetTexture()) {
        world->TargetTexture()->Release();
    }
    if (engine::Camera* fx = cameraFX.Get()) {
        fx->SetTargetTexture(nullptr);
    }
    CreateTexture();
    SetQuality();
}

void CameraRenderingManager::ResetCurrentMaterial() {
    engine::Material* material = currentMaterial.Get();
    if (!material) {
        return;
    }
    const PropertyIds& ids = Ids();
    // Drops the outgoing material's textures, so a material no longer in use does not go on
    // referring to targets that a later rebuild destroys.
    for (const int slot : {ids.mainTex, ids.scanlineTex, ids.rampTex, ids.particleTex}) {
        material->SetTexture(slot, nullptr);
    }
    material->SetFloat(ids.transition, 0.0f);
}

void CameraRenderingManager::UseMaterial(engine::Material* material) {
    // Has to run before the assignment, since it works on currentMaterial; the other way round it
    // would clear the new material.
    ResetCurrentMaterial();
    currentMaterial = material;
}

// Works in two stages: the switch changes the material only if the quality calls for another one,
// and the part after it binds the textures every time. So a rebuild at unchanged quality still
// picks up the new targets.
void CameraRenderingManager::OnQualityChanged() {
    const PropertyIds& ids = Ids();
    switch (quality) {
    case RenderingQuality::Normal:
        if (currentMaterial != frameBufferNormal.Get()) {
            UseMaterial(frameBufferNormal.Get());
        }
        break;
    case RenderingQuality::High:
        // Without a ramp texture the previous material stays in use. Ultra does the same but also
        // logs an error.
        if (currentMaterial != frameBufferHigh.Get() && rampTex) {
            UseMaterial(frameBufferHigh.Get());
            if (currentMaterial) {
                currentMaterial->SetTexture(ids.rampTex, rampTex.Get());
            }
        }
        break;
    case RenderingQuality::Ultra:
        if (currentMaterial != frameBufferUltra.Get()) {
            if (!rampTexUltra) {
                engine::Log::Error("Ultra ramp tex yok");
                break;
            }
            UseMaterial(frameBufferUltra.Get());
            // Checked again because the material for this quality may itself be unset, in which
            // case UseMaterial has just made the current one null.
            if (currentMaterial) {
                currentMaterial->SetTexture(ids.rampTex, rampTexUltra.Get());
            }
        }
        break;
    }
    engine::Material* material = currentMaterial.Get();
    engine::MeshRenderer* frameBuffer = finalCameraFrameBuffer.Get();
    // Reached with no material when none has been chosen yet or the chosen one is unset; the quad
    // then keeps what it had.
    if (!material || !frameBuffer) {
        return;
    }
    frameBuffer->SetSharedMaterial(material);
    if (scanline) {
        material->SetTexture(ids.scanlineTex, scanlineTexture.Get());
        // Repeats the scanline texture once per four screen pixels across: a width of 1920 gives
        // 480 repeats. It uses the real screen width, not the reduced width of the target.
        material->SetTextureScale(ids.scanlineTex,
                                  engine::Vector2(static_cast<float>(engine::Screen::Width()) * 0.25f, 1.0f));
    } else {
        material->SetTexture(ids.scanlineTex, nullptr);
    }
    material->SetTexture(ids.mainTex, camera3D ? camera3D->TargetTexture() : nullptr);
    if (cameraFX) {
        material->SetTexture(ids.particleTex, cameraFX->TargetTexture());
    }
}

void CameraRenderingManager::SetScreenDirtColor(const engine::Color& color) {
    if (engine::MeshRenderer* frameBuffer = finalCameraFrameBuffer.Get()) {
        // Colours whichever material the quad shows now. UseMaterial does not copy the colour, so
        // it has to be set again after a change to another quality's material.
        if (engine::Material* material = frameBuffer->SharedMaterial()) {
            material->SetColor(Ids().dustColor, color);
        }
    }
}

void CameraRenderingManager::SetCameraRenderState(bool state, bool changeFinalCam) {
    engine::Camera* world = camera3D.Get();
    engine::Camera* final = changeFinalCam ? cameraFinal.Get() : nullptr;
    if (state) {
        // A turn-on wins over a turn-off still waiting for its frames, so the cameras stay on.
        if (pendingTurnOff) {
            // Cancels the whole waiting turn-off, the final camera's part included, even when this
            // call does not ask for the final camera.
            pendingTurnOff->Cancel();
            pendingTurnOff.reset();
        }
        for (engine::Camera* camera : {world, final}) {
            if (Differs(camera, true)) {
                camera->SetEnabled(true);
            }
        }
        return;
    }
    // Nothing to switch off: each camera concerned is missing, already off or not part of this
    // call, so no task is started.
    if (!Differs(world, false) && !Differs(final, false)) {
        return;
    }
    // One source serves all turn-offs until the next turn-on. A second request during the wait
    // shares its token, so a single Cancel stops both.
    if (!pendingTurnOff) {
        pendingTurnOff.emplace();
    }
    TurnOff(changeFinalCam, pendingTurnOff->Token()).Forget();
}

engine::Task<void> CameraRenderingManager::TurnOff(bool changeFinalCam, engine::CancellationToken cancel) {
    // Linked to the object's destruction as well, so the wait does not resume into a destroyed
    // manager. The source is a local of the coroutine and therefore lives across the await.
    const engine::CancellationTokenSource stop =
        engine::CancellationTokenSource::CreateLinked({std::move(cancel), GetCancellationTokenOnDestroy()});
    try {
        if (engine::Camera* world = camera3D.Get()) {
            // Draws an image immediately, ahead of the frames waited for below.
            world->Render();
        }
        if (engine::Camera* final = cameraFinal.Get(); final && changeFinalCam) {
            final->Render();
        }
        co_await engine::DelayFrame(TurnOffFrames, stop.Token());
    } catch (const engine::OperationCanceledException&) {
        // Returning here skips the loop that disables the cameras, which is how a turn-on keeps
        // them running.
        co_return;
    } catch (const std::exception& error) {
        OstrelLib::Utils::DebugUtil::Log(std::string("CameraRenderingManager: ") + error.what());
        co_return;
    }
    // The references are read again after the wait, because a camera may have gone in the
    // meantime; Differs passes over null and cameras already off.
    for (engine::Camera* camera : {camera3D.Get(), changeFinalCam ? cameraFinal.Get() : nullptr}) {
        if (Differs(camera, false)) {
            camera->SetEnabled(false);
        }
    }
}

void CameraRenderingManager::ReleaseTargets() {
    for (engine::RenderTexture* target : {mainTexture.get(), particleTexture.get()}) {
        if (target) {
            // Frees only the storage; the texture objects remain until OnDestroy resets them.
            // OnDisable and OnDestroy can therefore both call this, and null targets are skipped.
            target->Release();
        }
    }
}

void CameraRenderingManager::OnDisable() {
    for (engine::Camera* camera : {camera3D.Get(), cameraFX.Get()}) {
        if (camera) {
            // Detached before the release, so neither camera still points at a target whose
            // storage is gone. ResetRendering gives them targets again.
            camera->SetTargetTexture(nullptr);
        }
    }
    ReleaseTargets();
}

void CameraRenderingManager::OnDestroy() {
    ReleaseTargets();
    mainTexture.reset();
    particleTexture.reset();
}

void CameraRenderingManager::Deserialize(const engine::Json& data) {
    scanline = engine::JsonValue(data, "scanline", scanline);
    const auto texture = [&data](const char* key, engine::Ref<engine::Texture>& field) {
        // A missing or empty name leaves the field as it was, so a value set beforehand survives
        // partial data.
        if (const std::string name = engine::JsonValue(data, key, std::string()); !name.empty()) {
            field = engine::Resources::Load<engine::Texture2D>(name);
        }
    };
    texture("scanlineTexture", scanlineTexture);
    texture("rampTex", rampTex);
    texture("rampTexUltra", rampTexUltra);
    const auto material = [&data](const char* key, engine::Ref<engine::Material>& field) {
        if (const std::string name = engine::JsonValue(data, key, std::string()); !name.empty()) {
            field = engine::Resources::Load<engine::Material>(name);
        }
    };
    material("frameBufferNormal", frameBufferNormal);
    material("frameBufferHigh", frameBufferHigh);
    material("frameBufferUltra", frameBufferUltra);
    // Only the paths are stored; FindCameras resolves them during OnCreate, so this data must be
    // read before then to have an effect.
    camera3DPath = engine::JsonValue(data, "camera3D", camera3DPath);
    cameraFXPath = engine::JsonValue(data, "cameraFX", cameraFXPath);
    cameraFinalPath = engine::JsonValue(data, "cameraFinal", cameraFinalPath);
    mainTexFormat = engine::ReadEnum(data, "mainTexFormat", FormatNames, mainTexFormat);
    particleTexFormat = engine::ReadEnum(data, "particleTexFormat", FormatNames, particleTexFormat);
    // Narrowed to eight bits, so values outside 0 to 255 wrap: 256 becomes 0, which CreateTexture
    // then logs.
    particleTexDivide =
        static_cast<std::uint8_t>(engine::JsonValue(data, "particleTexDivide", static_cast<int>(particleTexDivide)));
}

} // namespace Module::Cameras::InterlacedRendering
