#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/IRenderBackend.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Camera;
class IUiBatchSource;
class Renderer;
class RenderTexture;

// Turns the scene into draw lists: in the Render stage of each frame drawn at the player's frame-rate option
// (DrawPacing), and between game frames where a window draws faster than the game runs; for every enabled camera by
// depth, the
// renderers it sees (each placed between its body's last two physics steps when the body interpolates), sorted by
// render queue and depth, then the UI batches of the widget kit. The back end draws them; headless it records them.
class RenderSystem {
public:
    // The drawing back end from now on; null means the null back end.
    static void SetBackend(std::shared_ptr<IRenderBackend> backend);
    static IRenderBackend& Backend();

    static void AddUiBatchSource(IUiBatchSource& source);
    static void RemoveUiBatchSource(IUiBatchSource& source);

    // Every enabled camera's pass in one submission that ends the drawn frame: what the Render stage runs on the
    // frames DrawPacing draws, and a window between game frames.
    static void RenderFrame();
    // One camera's pass now (Camera::Render).
    static void RenderNow(Camera& camera);
    // The pass a camera would draw now, without submitting it.
    static CameraPass BuildPass(Camera& camera);
    // The layers the Render stage draws: those in some enabled camera's culling mask. Work that only shows on a
    // renderer on another layer can wait until something draws it (a camera rendered on demand, one appearing, a
    // layer or mask changed, also by a listener within the frame).
    static int DrawnLayers();

    // Sort key of a draw item: the render queue in the high bits, then the view depth (near first for opaque
    // queues, far first for transparent ones).
    static std::uint64_t SortKey(int renderQueue, bool transparent, float viewDepth);

    // The frame number of the last frame rendered, and whether any camera drew in it (Renderer::IsVisible).
    static std::int64_t LastDrawnFrame();
    static bool HasDrawnAnyCamera();

    static std::string GraphicsDeviceName();
    // Pushes the back end's queued commands to the device.
    static void Flush();

    // Renderer hooks.
    static void Register(Renderer& renderer);
    static void Unregister(Renderer& renderer);
    // Render texture hooks.
    static void CreateTarget(RenderTexture& target);
    static void ReleaseTarget(RenderTexture& target);

private:
    friend class Engine;
    struct Placed;
    static void Install();
    static void Reset();
    static void RenderPacedFrame();
    // The enabled renderers, those on the given layers placed.
    static Placed PlaceRenderers(int drawnLayers);
    static CameraPass PassFor(Camera& camera, Placed& placed);
};

} // namespace engine
