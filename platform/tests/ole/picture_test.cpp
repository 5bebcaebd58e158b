// Picture objects and memory streams: a bitmap or an icon behind IPicture, drawn, saved and loaded back;
// damaged saved pictures load nothing and never read outside their bytes.
#include "platform/comutil.h"
#include "platform/gdi.h"
#include "platform/gdi_image.h"
#include "platform/olectl.h"
#include "platform/surface.h"
#include "platform/user.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using plat::ComPtr;

// A w x h bitmap: red left half, blue right half.
HBITMAP TwoColours(int w, int h) {
    // By the Win32 rules a bitmap takes its colour format from the DC it is made for, and a fresh
    // memory DC holds a monochrome one, so the bitmap is made for the screen DC.
    HDC screen = GetDC(nullptr);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    // The right edge of a RECT is exclusive, so the halves meet without overlap: for w = 20 red
    // fills columns 0 to 9 and blue 10 to 19. An odd width gives blue the extra column.
    plat::FillSolidRect(mem, RECT{0, 0, w / 2, h}, RGB(255, 0, 0));
    plat::FillSolidRect(mem, RECT{w / 2, 0, w, h}, RGB(0, 0, 255));
    // Selecting the old bitmap back releases bmp from the DC, so that the caller can select it
    // elsewhere or delete it.
    SelectObject(mem, old);
    DeleteDC(mem);
    return bmp;
}

// TRUE hands the bitmap over to the picture, which deletes it when its last reference goes; that
// is why no caller deletes it.
ComPtr<IPicture> BitmapPicture(int w, int h) {
    PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, {}};
    desc.bmp.hbitmap = TwoColours(w, h);
    ComPtr<IPicture> p;
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, p.PutVoid()), S_OK);
    return p;
}

// OleSaveToStream writes the class id ahead of the object's state, which is the form
// OleLoadFromStream expects. Saving leaves the position behind the last byte, so without the
// rewind a load would find nothing to read.
ComPtr<IStream> Saved(IPicture* picture) {
    ComPtr<IStream> s;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf()), S_OK);
    EXPECT_EQ(OleSaveToStream(ComPtr<IPicture>(picture).As<IPersistStream>().Get(), s.Get()), S_OK);
    s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    return s;
}

// The picture drawn whole into a w x h surface.
plat::Surface Rendered(IPicture* picture, int w, int h) {
    OLE_XSIZE_HIMETRIC hw = 0;
    OLE_YSIZE_HIMETRIC hh = 0;
    picture->get_Width(&hw);
    picture->get_Height(&hh);
    HDC screen = GetDC(nullptr);
    HBITMAP target = CreateCompatibleBitmap(screen, w, h);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(mem, target);
    // The source rectangle is in HIMETRIC units with y growing upwards, so it starts at the top
    // edge, hh, and runs down by -hh. Starting at 0 with a positive height would draw the picture
    // upside down.
    EXPECT_EQ(picture->Render(mem, 0, 0, w, h, 0, hh, hw, -hh, nullptr), S_OK);
    SelectObject(mem, old);
    DeleteDC(mem);
    plat::Surface s;
    plat::CopyBitmapPixels(target, &s);
    DeleteObject(target);
    return s;
}

TEST(Picture, ABitmapPictureKnowsItsSizeDrawsAndComesBackFromAStream) {
    ComPtr<IPicture> p = BitmapPicture(20, 10);
    SHORT type = 0;
    // Starts at a value the test does not expect, so the zero seen below must have been written by
    // the call.
    DWORD attributes = 99;
    OLE_XSIZE_HIMETRIC w = 0;
    EXPECT_EQ(p->get_Type(&type), S_OK);
    EXPECT_EQ(type, PICTYPE_BITMAP);
    EXPECT_EQ(p->get_Attributes(&attributes), S_OK);
    EXPECT_EQ(attributes, 0u) << "neither scalable nor transparent";
    p->get_Width(&w);
    EXPECT_EQ(w, plat::PixelsToHimetric(20));
    plat::Surface drawn = Rendered(p.Get(), 20, 10);
    // The mask drops the top byte, so only the colour is compared. With a width of 20, x = 2 lies
    // in the red half and x = 17 in the blue one.
    EXPECT_EQ(drawn.At(2, 5) & 0xFFFFFF, 0xFF0000u) << "red, as 0x00RRGGBB";
    EXPECT_EQ(drawn.At(17, 5) & 0xFFFFFF, 0x0000FFu);

    ComPtr<IPicture> back;
    ASSERT_EQ(OleLoadFromStream(Saved(p.Get()).Get(), IID_IPicture, back.PutVoid()), S_OK);
    // A different pointer shows that loading built a new object, so the equal pixels below really
    // came through the stream.
    EXPECT_NE(back.Get(), p.Get());
    EXPECT_TRUE(Rendered(back.Get(), 20, 10).pixels == drawn.pixels);
    auto disp = back.As<IPictureDisp>();
    ASSERT_TRUE(disp) << "the same object answers for IPictureDisp";
    VARIANT height;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    // Reads member 5 by its dispatch id with no arguments; the answer is checked against the
    // height of 10 pixels.
    ASSERT_EQ(disp->Invoke(5, IID_NULL, 0, DISPATCH_PROPERTYGET, &none, &height, nullptr, nullptr), S_OK);
    EXPECT_EQ(height.lVal, plat::PixelsToHimetric(10));
}

TEST(Picture, APictureFromAFilesBytesAndAnIconThatIsTransparent) {
    HBITMAP bmp = TwoColours(8, 4);
    // The encoded bytes stand on their own, so the bitmap can go before the picture is loaded.
    std::vector<uint8_t> file = plat::EncodeBitmapBmp(bmp);
    DeleteObject(bmp);
    ComPtr<IStream> s;
    CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf());
    s->Write(file.data(), ULONG(file.size()), nullptr);
    s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    ComPtr<IPicture> loaded;
    // A size of 0 means the whole stream from its current position.
    ASSERT_EQ(OleLoadPicture(s.Get(), 0, FALSE, IID_IPicture, loaded.PutVoid()), S_OK);
    OLE_YSIZE_HIMETRIC h = 0;
    loaded->get_Height(&h);
    EXPECT_EQ(h, plat::PixelsToHimetric(4));
    s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    // The same good stream now fails only because of the limit of 10 bytes: a BMP file header
    // alone takes 14.
    EXPECT_EQ(OleLoadPicture(s.Get(), 10, FALSE, IID_IPicture, loaded.PutVoid()), CTL_E_INVALIDPICTURE)
        << "the first ten bytes are no whole picture";

    HDC screen = GetDC(nullptr);
    // An icon needs a 1-bit mask beside its colour bitmap. CreateIconIndirect copies both, so they
    // are deleted here as soon as the icon exists.
    ICONINFO info{TRUE, 0, 0, CreateBitmap(16, 16, 1, 1, nullptr), CreateCompatibleBitmap(screen, 16, 16)};
    ReleaseDC(nullptr, screen);
    PICTDESC desc{sizeof(PICTDESC), PICTYPE_ICON, {}};
    desc.icon.hicon = CreateIconIndirect(&info);
    DeleteObject(info.hbmMask);
    DeleteObject(info.hbmColor);
    ComPtr<IPicture> icon;
    ASSERT_EQ(OleCreatePictureIndirect(&desc, IID_IPicture, TRUE, icon.PutVoid()), S_OK);
    DWORD attributes = 0;
    icon->get_Attributes(&attributes);
    EXPECT_EQ(attributes, DWORD(PICTURE_TRANSPARENT));
    ComPtr<IPicture> icon_back;
    EXPECT_EQ(OleLoadFromStream(Saved(icon.Get()).Get(), IID_IPicture, icon_back.PutVoid()), S_OK);
    SHORT type = 0;
    icon_back->get_Type(&type);
    EXPECT_EQ(type, PICTYPE_ICON);
}

// Every truncation and many byte flips of a saved picture: an error or a picture, never a crash.
TEST(Picture, DamagedSavedPicturesNeverReadOutsideTheirBytes) {
    ComPtr<IStream> saved = Saved(BitmapPicture(6, 5).Get());
    // Has to be larger than the saved state, since Read stops at 4096 bytes; n then gives the true
    // length.
    std::vector<uint8_t> bytes(4096);
    ULONG n = 0;
    saved->Read(bytes.data(), ULONG(bytes.size()), &n);
    bytes.resize(n);
    // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(7);
    auto load = [](const std::vector<uint8_t>& b) {
        ComPtr<IStream> s;
        CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf());
        s->Write(b.data(), ULONG(b.size()), nullptr);
        s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
        ComPtr<IPicture> p;
        return OleLoadFromStream(s.Get(), IID_IPicture, p.PutVoid());
    };
    int refused = 0;
    // The cut runs from 0 to one byte short of the full length, so the count matches the size only
    // if every proper prefix is refused.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        refused += FAILED(load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))));
    EXPECT_EQ(refused, int(bytes.size())) << "no shorter state is a whole picture";
    for (int i = 0; i < 500; ++i) {
        std::vector<uint8_t> b = bytes;
        // The mask lies between 1 and 255 and is never 0, so the chosen byte always changes.
        b[random() % b.size()] ^= uint8_t(1 + random() % 255);
        // The result is not checked, because a flipped pixel byte can still leave a loadable
        // picture.
        load(b);
    }
}

TEST(MemoryStream, ReadsWhatWasWrittenAndStopsAtItsEnd) {
    ComPtr<IStream> s;
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(16), TRUE, s.ReleaseAndGetAddressOf()),
              E_INVALIDARG)
        << "only a block of its own";
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, s.ReleaseAndGetAddressOf()), S_OK);
    ULONG n = 0;
    EXPECT_EQ(s->Write("abcdef", 6, &n), S_OK);
    ULARGE_INTEGER at{};
    // Two back from the end of six bytes is position 4, which leaves "ef" to read.
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-2}, STREAM_SEEK_END, &at), S_OK);
    EXPECT_EQ(at.QuadPart, 4u);
    char buf[8] = {};
    // Asking for 8 bytes with 2 left is a short read: S_FALSE, with n = 2. The text is built from
    // n because the stream adds no terminator.
    EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE);
    EXPECT_EQ(std::string(buf, n), "ef");
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    // Shrinking the stream does not move its position, hence the seek to the start before the next
    // read.
    EXPECT_EQ(s->SetSize(ULARGE_INTEGER{3}), S_OK);
    s->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(s->Read(buf, 8, &n), S_FALSE);
    EXPECT_EQ(std::string(buf, n), "abc");
}

} // namespace
