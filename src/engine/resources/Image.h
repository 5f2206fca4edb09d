#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;

// An RGBA picture held in memory, rows from the top. Raster files load with stb_image, SVG files are drawn with
// librsvg at the size their document gives (times a scale). The drawing back end uploads it; its version grows with
// every change of pixels, so the back end knows when to upload again.
class Image {
public:
    Image();
    Image(int width, int height, std::string name = {});
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    // Takes width x height x 4 bytes of straight (not premultiplied) RGBA.
    Image(int width, int height, std::vector<std::uint8_t> rgba, std::string name);

    // The picture in the file, or null with the reason in errorOut.
    static std::unique_ptr<Image> Load(const std::filesystem::path& path, std::string& errorOut, float svgScale = 1.0f);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::string& Name() const { return name; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    std::uint64_t Version() const { return version; }

    // RGBA of one pixel; (0, 0) is the top-left one.
    std::uint32_t PixelAt(int x, int y) const;
    // Copies a block of one-channel coverage in as white with that alpha; for glyphs.
    void BlitAlpha(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* coverage, int pitch);
    void Fill(std::uint32_t rgba);

    // The picture as a texture for the drawing back end, its pixels brought up to date first when they changed.
    const Texture2D* AsTexture() const;

private:
    int width = 0;
    int height = 0;
    std::string name;
    std::vector<std::uint8_t> pixels;
    std::uint64_t version = 1;
    mutable std::unique_ptr<Texture2D> texture;
    mutable std::uint64_t textureVersion = 0;
};

} // namespace engine
