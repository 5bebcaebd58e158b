// Bitmaps, icons (with BMP or PNG entries) and PNG files: whatever the bytes, decoding stays inside them
// and what is made can be freed.
#include "fuzz_main.h"
#include "platform/gdi.h"
#include "platform/gdi_image.h"
#include "platform/surface.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// PNG files are read by path: the bytes go to a memory file named through /proc.
std::string PngPath(const uint8_t* data, size_t size) {
    static int fd = memfd_create("png", 0);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) return "";
    return "/proc/self/fd/" + std::to_string(fd);
}

void Run(const uint8_t* data, size_t size) {
    if (HBITMAP b = plat::LoadBitmapFromBmpBytes(data, size)) DeleteObject(b);
    if (HICON i = plat::LoadIconFromIcoBytes(data, size)) DestroyIcon(i);
    plat::Surface s;
    std::string path = PngPath(data, size);
    if (!path.empty() && plat::ReadSurfacePng(path, &s))
        fuzz::Check(s.pixels.size() == size_t(s.width) * size_t(s.height), "a PNG fills its surface");
}

fuzz::Seeds MakeSeeds() {
    HBITMAP b = CreateBitmap(5, 3, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    SetPixel(dc, 1, 1, RGB(200, 10, 10));
    SelectObject(dc, old);
    DeleteDC(dc);
    ICONINFO info{TRUE, 0, 0, b, b};
    HICON icon = CreateIconIndirect(&info);
    fuzz::Seeds seeds = {{"bitmap.bmp", plat::EncodeBitmapBmp(b)}, {"icon.ico", plat::EncodeIconIco(icon)}};
    char tmpl[] = "/tmp/orvane-fuzz-XXXXXX";
    if (mkdtemp(tmpl)) {
        std::string png = std::string(tmpl) + "/seed.png";
        if (plat::WriteBitmapPng(b, png)) {
            std::ifstream f(png, std::ios::binary);
            seeds.push_back({"bitmap.png", fuzz::ReadAll(f)});
        }
        unlink(png.c_str());
        rmdir(tmpl);
    }
    DestroyIcon(icon);
    DeleteObject(b);
    return seeds;
}

} // namespace

int main(int argc, char** argv) {
    setenv("ORVANE_DISPLAY", "headless", 1);
    return fuzz::Main(argc, argv, Run, MakeSeeds);
}
