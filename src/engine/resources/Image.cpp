/*
 * Decodes raster and SVG files into straight RGBA bytes, edits those pixels and mirrors them into
 * a texture. Load picks the decoder by file extension, and either one reports failure as null plus
 * a message. BlitAlpha and Fill raise the version; AsTexture compares it with the version it last
 * copied, so several edits between two calls cost one conversion.
 */
#include "engine/resources/Image.h"

#include "engine/render/Texture2D.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <stb_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine {

namespace {

// Larger pictures are refused rather than allocated: nothing the UI draws comes near this.
constexpr int MaximumSide = 8192;

// Compares in lower case, so .SVG counts too. The lambda takes unsigned char because tolower is
// undefined for negative values other than EOF.
bool IsSvg(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".svg";
}

std::unique_ptr<Image> LoadRaster(const std::filesystem::path& path, std::string& errorOut) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the file holds; channels receives the
    // file's own count and is not used.
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (!data) {
        errorOut = std::string("cannot read the image: ") + stbi_failure_reason();
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(data, data + static_cast<size_t>(width) * height * 4);
    stbi_image_free(data);
    if (width > MaximumSide || height > MaximumSide) {
        errorOut = "the image is larger than " + std::to_string(MaximumSide) + " pixels on a side";
        return nullptr;
    }
    return std::make_unique<Image>(width, height, std::move(rgba), path.stem().string());
}

// Cairo's pixels are premultiplied, in native-endian ARGB words; ours are straight RGBA bytes.
std::vector<std::uint8_t> FromCairo(cairo_surface_t* surface, int width, int height) {
    // Pending drawing must reach the pixel memory before it is read directly.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are stride bytes apart, which may be more than width x 4, so the start of a row is
        // computed in bytes.
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t argb = row[x];
            const std::uint8_t alpha = argb >> 24;
            // Divides the alpha out, adding half the divisor to round to nearest: channel 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would
            // divide by zero.
            auto straight = [alpha](std::uint32_t channel) {
                return static_cast<std::uint8_t>(
                    alpha == 0 ? 0 : std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
            };
            std::uint8_t* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
            p[0] = straight((argb >> 16) & 0xff);
            p[1] = straight((argb >> 8) & 0xff);
            p[2] = straight(argb & 0xff);
            p[3] = alpha;
        }
    }
    return rgba;
}

// Draws the document onto a cairo surface of the scaled size, then converts that. The handle,
// surface, context and error are plain C objects, so each way out has to release what exists by
// then.
std::unique_ptr<Image> LoadSvg(const std::filesystem::path& path, std::string& errorOut, float scale) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(path.c_str(), &error);
    if (!handle) {
        errorOut = std::string("cannot read the SVG file: ") + (error ? error->message : "unknown error");
        if (error) {
            g_error_free(error);
        }
        return nullptr;
    }
    double documentWidth = 0.0;
    double documentHeight = 0.0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &documentWidth, &documentHeight)) {
        g_object_unref(handle);
        errorOut = "the SVG file gives no size in pixels (width and height attributes)";
        return nullptr;
    }
    // Rounds up so that a partial pixel is not cut off: a width of 10.5 at scale 1.5 is 15.75 and
    // gives 16.
    const int width = static_cast<int>(std::ceil(documentWidth * scale));
    const int height = static_cast<int>(std::ceil(documentHeight * scale));
    if (width <= 0 || height <= 0 || width > MaximumSide || height > MaximumSide) {
        g_object_unref(handle);
        errorOut = "the SVG file's size is empty or larger than " + std::to_string(MaximumSide) + " pixels";
        return nullptr;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* context = cairo_create(surface);
    // The viewport covers the whole surface. It is what applies the scale, since no transform is
    // set on the context.
    const RsvgRectangle viewport{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    const bool drawn = rsvg_handle_render_document(handle, context, &viewport, &error);
    std::unique_ptr<Image> image;
    if (drawn) {
        image = std::make_unique<Image>(width, height, FromCairo(surface, width, height), path.stem().string());
    } else {
        errorOut = std::string("cannot draw the SVG file: ") + (error ? error->message : "unknown error");
    }
    if (error) {
        g_error_free(error);
    }
    cairo_destroy(context);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

} // namespace

// Defined here, where Texture2D is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
Image::Image() = default;
Image::~Image() = default;

// Starts as transparent black; a negative side becomes 0. The this-> reads the clamped members
// instead of the parameters that hide them, which works because width and height are declared
// before pixels and so are initialised first.
Image::Image(int width, int height, std::string name)
    : width(std::max(width, 0)), height(std::max(height, 0)), name(std::move(name)),
      pixels(static_cast<size_t>(this->width) * this->height * 4, 0) {}

Image::Image(int width, int height, std::vector<std::uint8_t> rgba, std::string name)
    : width(width), height(height), name(std::move(name)), pixels(std::move(rgba)) {
    // Makes the buffer match the dimensions, padding a short one with zeros and cutting a long
    // one, so offsets computed from width and height stay inside it.
    pixels.resize(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
}

std::unique_ptr<Image> Image::Load(const std::filesystem::path& path, std::string& errorOut, float svgScale) {
    return IsSvg(path) ? LoadSvg(path, errorOut, svgScale) : LoadRaster(path, errorOut);
}

std::uint32_t Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return 0;
    }
    const std::uint8_t* p = pixels.data() + (static_cast<size_t>(y) * width + x) * 4;
    // Red goes in the highest byte: 255, 128, 0, 255 packs to 0xff8000ff, the layout Fill takes.
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Pixels outside the picture are skipped one by one, so a block may hang over any edge. Those
// inside are overwritten, not blended. pitch is the distance in bytes between coverage rows.
void Image::BlitAlpha(int x, int y, int blockWidth, int blockHeight, const std::uint8_t* coverage, int pitch) {
    for (int row = 0; row < blockHeight; ++row) {
        const int targetY = y + row;
        if (targetY < 0 || targetY >= height) {
            continue;
        }
        for (int column = 0; column < blockWidth; ++column) {
            const int targetX = x + column;
            if (targetX < 0 || targetX >= width) {
                continue;
            }
            std::uint8_t* p = pixels.data() + (static_cast<size_t>(targetY) * width + targetX) * 4;
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[static_cast<size_t>(row) * pitch + column];
        }
    }
    ++version;
}

const Texture2D* Image::AsTexture() const {
    // Made once and kept, so callers get the same pointer for the life of the image. An empty
    // picture gets a 1 x 1 texture and no pixels.
    if (!texture) {
        texture = std::make_unique<Texture2D>(std::max(width, 1), std::max(height, 1));
        texture->SetName(name);
    }
    // textureVersion starts at 0 and version at 1, so the first call copies too.
    if (textureVersion != version && width > 0 && height > 0) {
        // Textures keep their rows from the bottom.
        std::vector<Color32> rows(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            // Flips the rows: with a height of 4, target row 0 reads source row 3.
            const std::uint8_t* source = pixels.data() + static_cast<size_t>(height - 1 - y) * width * 4;
            Color32* target = rows.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                target[x] = Color32(source[x * 4], source[x * 4 + 1], source[x * 4 + 2], source[x * 4 + 3]);
            }
        }
        texture->SetPixels32(width, height, std::move(rows));
        // SetPixels32 raises the revision only when the size changes, so without this an edit at
        // the same size would go unnoticed.
        texture->Apply();
        textureVersion = version;
    }
    return texture.get();
}

void Image::Fill(std::uint32_t rgba) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = static_cast<std::uint8_t>(rgba >> 24);
        pixels[i + 1] = static_cast<std::uint8_t>(rgba >> 16);
        pixels[i + 2] = static_cast<std::uint8_t>(rgba >> 8);
        pixels[i + 3] = static_cast<std::uint8_t>(rgba);
    }
    ++version;
}

} // namespace engine
