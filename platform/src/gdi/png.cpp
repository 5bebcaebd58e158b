// PNG files through libpng's simplified interface. Surface pixels are 0xAARRGGBB words, which in memory
// are the bytes B, G, R, A: libpng's BGRA format.
#include "gdi/dib.h"
#include "gdi/objects.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace plat {
namespace {

// Deflate expands its input at most 1032 times; every pixel takes at least one bit before compression.
// An image declaring more than its bytes can fill is refused before its pixels are allocated.
bool DataCanFill(const png_image& img, size_t encoded_bytes) {
    uint64_t least_raw = uint64_t(img.height) * ((uint64_t(img.width) + 7) / 8);
    return least_raw <= uint64_t(encoded_bytes) * 1032;
}

bool FinishRead(png_image& img, size_t encoded_bytes, DibImage* out) {
    img.format = PNG_FORMAT_BGRA;
    if (img.width < 1 || img.height < 1 || img.width > unsigned(kMaxBitmapSide) ||
        img.height > unsigned(kMaxBitmapSide) || size_t(img.width) * img.height > kMaxBitmapPixels ||
        !DataCanFill(img, encoded_bytes)) {
        png_image_free(&img);
        return false;
    }
    std::vector<uint32_t> px(size_t(img.width) * img.height);
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) {
        png_image_free(&img);
        return false;
    }
    out->width = int(img.width);
    out->height = int(img.height);
    out->pixels = std::move(px);
    out->has_alpha = false;
    for (uint32_t p : out->pixels)
        if ((p >> 24) != 0xFF) out->has_alpha = true;
    return true;
}

} // namespace

bool DecodePng(const uint8_t* data, size_t size, DibImage* out) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!data || !png_image_begin_read_from_memory(&img, data, size)) return false;
    return FinishRead(img, size, out);
}

bool WriteSurfacePng(const Surface& surface, const std::string& path) {
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() < size_t(surface.width) * size_t(surface.height))
        return false;
    std::vector<uint8_t> rgb(size_t(surface.width) * size_t(surface.height) * 3);
    uint8_t* o = rgb.data();
    for (uint32_t p : surface.pixels) {
        *o++ = uint8_t(p >> 16);
        *o++ = uint8_t(p >> 8);
        *o++ = uint8_t(p);
    }
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(surface.width);
    img.height = png_uint_32(surface.height);
    img.format = PNG_FORMAT_RGB;
    // Written beside the target and renamed, so a failure leaves no partial file.
    std::string tmp = path + ".tmp-" + std::to_string(getpid());
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = png_image_write_to_stdio(&img, f, 0, rgb.data(), 0, nullptr) != 0;
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

bool ReadSurfacePng(const std::string& path, Surface* out) {
    if (!out) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    std::error_code ec;
    uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec || !png_image_begin_read_from_file(&img, path.c_str())) return false;
    DibImage dib;
    if (!FinishRead(img, size_t(bytes), &dib)) return false;
    out->width = dib.width;
    out->height = dib.height;
    out->pixels = std::move(dib.pixels);
    return true;
}

bool WriteBitmapPng(HBITMAP bmp, const std::string& path) {
    BitmapObject* b = FindBitmap(bmp);
    return b && WriteSurfacePng(b->surface, path);
}

} // namespace plat
