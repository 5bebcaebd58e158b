// The board as a container meets it: its stock properties asked of the container before they change,
// saved and loaded, edited in the property frame; a picture as its background; a part of another object.
#include "board_fixture.h"

#include "testing/control_checks.h"
#include "testing/golden.h"

#include <platform/gdi.h>
#include <platform/gdi_image.h>
#include <platform/olectl.h>
#include <platform/uitest_modal.h>

#include <cstdio>
#include <cstdlib>

namespace showboard::test {
namespace {

using plat::ComPtr;

// A bitmap picture of w x h: squares of two colours, 8 pixels each.
ComPtr<IPictureDisp> Checkers(int w, int h, COLORREF a, COLORREF b) {
    HDC screen = ::GetDC(nullptr);
    // Made for the screen and not for the memory DC, which starts with a monochrome bitmap and
    // would yield one without colours.
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    HDC mem = ::CreateCompatibleDC(screen);
    ::ReleaseDC(nullptr, screen);
    // The previous bitmap is put back before the DC is deleted, so that the new one is free to be
    // handed to the picture.
    HGDIOBJ old = ::SelectObject(mem, bmp);
    // The square at (0, 0) gives 0, which is even, and takes b; the one at (8, 0) gives 1 and
    // takes a.
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8)
            plat::FillSolidRect(mem, RECT{x, y, x + 8, y + 8}, ((x + y) / 8) % 2 ? a : b);
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    PICTDESC desc{sizeof(PICTDESC), PICTYPE_BITMAP, {}};
    desc.bmp.hbitmap = bmp;
    ComPtr<IPictureDisp> picture;
    // TRUE passes ownership of the bitmap to the picture, so it is not deleted here.
    EXPECT_EQ(OleCreatePictureIndirect(&desc, IID_IPictureDisp, TRUE, picture.PutVoid()), S_OK);
    return picture;
}

// A picture reports its size in HIMETRIC units, hence the conversion; without an IPicture
// interface the answer is 0 x 0.
SIZE PictureSize(IPictureDisp* picture) {
    auto p = ComPtr<IPictureDisp>(picture).As<IPicture>();
    OLE_XSIZE_HIMETRIC w = 0;
    OLE_YSIZE_HIMETRIC h = 0;
    if (p) p->get_Width(&w), p->get_Height(&h);
    return SIZE{plat::HimetricToPixels(w), plat::HimetricToPixels(h)};
}

// Works with a second board, sited, which lives in a container that logs the calls it receives and
// can refuse an edit. Tests that need no container use the inherited board instead.
class BoardContainerTest : public BoardTest {
protected:
    // A board sited in the recording container, its window painted.
    void SiteBoard(int w, int h) {
        ASSERT_EQ(sited.CreateInstance(CLSID_ShowBoard), S_OK);
        ASSERT_EQ(container.Site(sited.Get(), RECT{0, 0, w, h}), S_OK);
        sited->SetColor(LONG(kPaper), 0);
        // The log is emptied after the set-up, so a test sees only the calls that it causes
        // itself.
        container.calls.clear();
        plat::test::PumpMessages();
    }
    HWND SitedWindow() {
        HWND w = nullptr;
        sited.As<IOleWindow>()->GetWindow(&w);
        return w;
    }
    void TearDown() override {
        // The container lets go first, then the test's own pointer; the base part comes last
        // because it shuts COM down.
        container.Close();
        sited.Reset();
        BoardTest::TearDown();
    }
    plat::test::RecordingContainer container{420, 420};
    ComPtr<IShowBoard> sited;
};

TEST_F(BoardContainerTest, SitedSavedLoadedDrawnAndEnumerated) {
    plat::test::ContainerCase c{CLSID_ShowBoard, {200, 150}};
    // Gives the three stock properties values that differ from a new board's, so that a property
    // lost in saving shows up in the comparison.
    c.change = [](IUnknown* u) {
        auto b = ComPtr<IUnknown>(u).As<IShowBoard>();
        b->put_BackColor(RGB(10, 20, 30));
        b->put_ForeColor(RGB(200, 210, 220));
        // The temporary pointer ends with this statement, and from then on the board's reference
        // keeps the picture alive.
        b->putref_Picture(Checkers(24, 16, RGB(255, 0, 0), RGB(0, 0, 255)));
        EXPECT_EQ(b.As<IPersistStreamInit>()->IsDirty(), S_OK);
    };
    // Loading creates a new picture object, so the pictures are compared by size and not by
    // pointer.
    c.same = [](IUnknown* saved, IUnknown* loaded) {
        auto a = ComPtr<IUnknown>(saved).As<IShowBoard>(), b = ComPtr<IUnknown>(loaded).As<IShowBoard>();
        OLE_COLOR x = 0, y = 0;
        a->get_BackColor(&x);
        b->get_BackColor(&y);
        EXPECT_EQ(y, x);
        a->get_ForeColor(&x);
        b->get_ForeColor(&y);
        EXPECT_EQ(y, x);
        ComPtr<IPictureDisp> p, q;
        a->get_Picture(p.ReleaseAndGetAddressOf());
        b->get_Picture(q.ReleaseAndGetAddressOf());
        ASSERT_TRUE(p && q);
        EXPECT_EQ(PictureSize(q.Get()).cx, 24);
        EXPECT_EQ(PictureSize(q.Get()).cy, 16);
    };
    c.points = {IID_IPropertyNotifySink}; // the events are declared, never offered
    plat::test::ExpectContainerParts(c);
}

TEST_F(BoardContainerTest, ARefusedColourStaysAndTheAcceptedOneIsAnnounced) {
    SiteBoard(200, 150);
    container.allow_edits = false;
    // The container is asked before anything changes. A refusal gives S_FALSE, which still counts
    // as success for SUCCEEDED, so a caller has to compare the value to notice it.
    EXPECT_EQ(sited->put_BackColor(RGB(0, 128, 0)), S_FALSE);
    OLE_COLOR back = 0;
    sited->get_BackColor(&back);
    EXPECT_EQ(back, kPaper);
    EXPECT_EQ(container.calls, std::vector<std::string>{"OnRequestEdit -501"});
    // This also shows that the SetColor call in SiteBoard does not mark the board as changed.
    EXPECT_EQ(sited.As<IPersistStreamInit>()->IsDirty(), S_FALSE);
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(SitedWindow(), 5, 5), kPaper);

    container.allow_edits = true;
    container.calls.clear();
    EXPECT_EQ(sited->put_BackColor(RGB(0, 128, 0)), S_OK);
    // The order matters here: the request comes before the change, the notification and the data
    // change after it.
    EXPECT_EQ(container.calls,
              (std::vector<std::string>{"OnRequestEdit -501", "OnChanged -501", "OnDataChange"}));
    EXPECT_EQ(sited.As<IPersistStreamInit>()->IsDirty(), S_OK);
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(SitedWindow(), 5, 5), RGB(0, 128, 0)) << "the view was invalidated";

    // The same fore colour again is no change; the same back colour is asked and announced again.
    container.calls.clear();
    // SiteBoard already set the fore colour to 0, so the call ends before the container is even
    // asked.
    EXPECT_EQ(sited->put_ForeColor(0), S_OK);
    EXPECT_EQ(container.calls, std::vector<std::string>{});
    EXPECT_EQ(sited->put_BackColor(RGB(0, 128, 0)), S_OK);
    EXPECT_EQ(container.CallsStartingWith("OnChanged"), std::vector<std::string>{"OnChanged -501"});

    // Frozen events: nobody is asked or told, the change happens.
    container.calls.clear();
    // Edits are refused on purpose: the change below can succeed only if the frozen board does not
    // ask.
    container.allow_edits = false;
    sited.As<IOleControl>()->FreezeEvents(TRUE);
    EXPECT_EQ(sited->put_ForeColor(RGB(1, 2, 3)), S_OK);
    sited.As<IOleControl>()->FreezeEvents(FALSE);
    // Read after thawing, so the list also shows that the skipped property notification is not
    // made up for later. The data change goes out regardless of the freeze.
    EXPECT_EQ(container.CallsStartingWith("On"), std::vector<std::string>{"OnDataChange"});
    OLE_COLOR fore = 0;
    sited->get_ForeColor(&fore);
    EXPECT_EQ(fore, RGB(1, 2, 3));
}

TEST_F(BoardContainerTest, ABitmapPictureByReferenceBecomesTheBackground) {
    MakeBoard(240, 160);
    for (SHORT i = 1; i <= 3; ++i) {
        std::string text = "第" + std::to_string(i) + "行";
        board->AddString(i, 0, -1, Ptr(text.c_str()), 0, 0, 0);
    }
    board->SetRowHeight(30);
    ComPtr<IPictureDisp> picture = Checkers(16, 16, RGB(240, 220, 160), RGB(200, 170, 110));
    EXPECT_EQ(board->putref_Picture(picture.Get()), S_OK);
    Paint();
    EXPECT_TRUE(plat::test::WindowMatchesGolden(Board(), ORVANE_GOLDEN("board_picture_background.png")));
    ComPtr<IPictureDisp> got;
    board->get_Picture(got.ReleaseAndGetAddressOf());
    // The same object comes back, not an equal one.
    EXPECT_EQ(got.Get(), picture.Get()) << "by reference";

    // A bitmap without a size brings the board's own back: in bitmap mode its first bitmap (here the
    // picture's), in colour mode its colour. An icon changes nothing but the reference.
    PICTDESC none{sizeof(PICTDESC), PICTYPE_BITMAP, {}};
    // A picture of bitmap type with a null handle; there is nothing to own, hence FALSE.
    ComPtr<IPictureDisp> empty;
    ASSERT_EQ(OleCreatePictureIndirect(&none, IID_IPictureDisp, FALSE, empty.PutVoid()), S_OK);
    board->putref_Picture(empty.Get());
    Paint();
    // Either square colour will do, because the question is only whether the pattern is still
    // there.
    EXPECT_TRUE(Pixel(200, 130) == RGB(240, 220, 160) || Pixel(200, 130) == RGB(200, 170, 110));
    // SetColor leaves bitmap mode, so the same empty picture now brings back a plain colour.
    board->SetColor(LONG(RGB(0, 0, 128)), 0);
    board->putref_Picture(empty.Get());
    Paint();
    EXPECT_EQ(Pixel(200, 130), RGB(0, 0, 128));
    HDC screen = ::GetDC(nullptr);
    // The mask's bits are left unset, since only the picture's type matters here.
    // CreateIconIndirect copies both bitmaps, which is why they are deleted right after it.
    ICONINFO info{TRUE, 0, 0, ::CreateBitmap(16, 16, 1, 1, nullptr),
                  ::CreateCompatibleBitmap(screen, 16, 16)};
    ::ReleaseDC(nullptr, screen);
    PICTDESC icon{sizeof(PICTDESC), PICTYPE_ICON, {}};
    icon.icon.hicon = ::CreateIconIndirect(&info);
    ::DeleteObject(info.hbmMask);
    ::DeleteObject(info.hbmColor);
    ComPtr<IPictureDisp> iconPicture;
    ASSERT_EQ(OleCreatePictureIndirect(&icon, IID_IPictureDisp, TRUE, iconPicture.PutVoid()), S_OK);
    board->putref_Picture(iconPicture.Get());
    Paint();
    EXPECT_EQ(Pixel(200, 130), RGB(0, 0, 128));
    board->get_Picture(got.ReleaseAndGetAddressOf());
    // The stored picture is replaced even though the background did not follow it.
    EXPECT_EQ(got.Get(), iconPicture.Get());
}

TEST_F(BoardContainerTest, APictureByValueIsCopiedAndLeavesTheBackground) {
    SiteBoard(200, 150);
    ComPtr<IPictureDisp> picture = Checkers(24, 16, RGB(255, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(sited->put_Picture(picture.Get()), S_OK);
    ComPtr<IPictureDisp> got;
    sited->get_Picture(got.ReleaseAndGetAddressOf());
    ASSERT_TRUE(got);
    EXPECT_NE(got.Get(), picture.Get()) << "a copy of its own";
    EXPECT_EQ(PictureSize(got.Get()).cx, 24);
    EXPECT_EQ(container.CallsStartingWith("OnChanged"), std::vector<std::string>{"OnChanged -523"});
    plat::test::PumpMessages();
    // The container was told of the change, yet the paper is still painted: the by-value put
    // stores the picture without using it as the background.
    EXPECT_EQ(plat::test::ClientPixel(SitedWindow(), 5, 5), kPaper);
}

TEST_F(BoardContainerTest, SetupOpensTheFrameWhoseColourPageReachesTheBoard) {
    SiteBoard(240, 200);
    CAUUID pages{};
    // GetPages allocates the array and the caller frees it with CoTaskMemFree.
    ASSERT_EQ(sited.As<ISpecifyPropertyPages>()->GetPages(&pages), S_OK);
    ASSERT_EQ(pages.cElems, 2u);
    EXPECT_EQ(pages.pElems[0], CLSID_StockColorPage);
    EXPECT_EQ(pages.pElems[1], CLSID_StockPicturePage);
    CoTaskMemFree(pages.pElems);

    // The script has to be in place before Setup is called, because Setup returns only after the
    // frame has been closed.
    plat::test::ScriptModal([](HWND frame) {
        plat::test::PumpMessages();
        EXPECT_TRUE(plat::test::WindowMatchesGolden(frame, ORVANE_GOLDEN("board_property_frame.png")));
        HWND colours = nullptr; // the colour page, a child dialog of the frame
        // The pages are child dialogs of the frame, so the right one is recognised by a control
        // that it contains.
        for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, plat::kColorPageFirstSwatch)) colours = child;
        ASSERT_TRUE(colours);
        plat::test::Click(::GetDlgItem(colours, plat::kColorPageFirstSwatch + 9)); // red
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(frame, plat::kFrameApply)));
        plat::test::Click(::GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(sited->Setup(), S_OK);
    ASSERT_EQ(plat::test::ShownModals().size(), 1u);
    EXPECT_EQ(plat::test::ShownModals()[0].caption, "ShowBoard Class 属性");
    OLE_COLOR back = 0;
    sited->get_BackColor(&back);
    EXPECT_EQ(back, RGB(255, 0, 0));
    // The picture page was not touched and writes nothing: there is one request for -501 and none
    // for -523.
    EXPECT_EQ(container.CallsStartingWith("OnRequestEdit"), std::vector<std::string>{"OnRequestEdit -501"});
    plat::test::PumpMessages();
    EXPECT_EQ(plat::test::ClientPixel(SitedWindow(), 5, 5), RGB(255, 0, 0));
}

TEST_F(BoardContainerTest, ThePicturePageMakesAChosenFileTheBackground) {
    SiteBoard(240, 200);
    ComPtr<IPictureDisp> art = Checkers(16, 16, RGB(10, 160, 10), RGB(230, 230, 40));
    OLE_HANDLE handle = 0;
    // The handle still belongs to the picture, so it is read for encoding and not deleted.
    art.As<IPicture>()->get_Handle(&handle);
    std::vector<uint8_t> bmp = plat::EncodeBitmapBmp(reinterpret_cast<HBITMAP>(handle));
    std::string path = std::string(std::getenv("ORVANE_TEST_DIR")) + "/felt.bmp";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(bmp.data(), 1, bmp.size(), f);
    std::fclose(f);

    plat::test::ScriptModal([&](HWND frame) {
        plat::test::Click(::GetDlgItem(frame, plat::kFrameFirstTab + 1)); // 图片
        HWND page = nullptr;
        for (HWND child = ::GetWindow(frame, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::GetDlgItem(child, plat::kPicturePageBrowse)) page = child;
        ASSERT_TRUE(page && ::IsWindowVisible(page));
        EXPECT_EQ(::SendDlgItemMessage(page, plat::kPagePropertyList, LB_GETCOUNT, 0, 0), 1) << "Picture";
        // The file dialog is modal inside the frame, so its answer must be ready before the browse
        // button is clicked.
        plat::test::ScriptModal(plat::test::AnswerFileDialog(path));
        plat::test::Click(::GetDlgItem(page, plat::kPicturePageBrowse));
        plat::test::Click(::GetDlgItem(frame, IDOK));
    });
    EXPECT_EQ(sited->Setup(), S_OK);
    ComPtr<IPictureDisp> got;
    sited->get_Picture(got.ReleaseAndGetAddressOf());
    ASSERT_TRUE(got);
    EXPECT_EQ(PictureSize(got.Get()).cx, 16);
    plat::test::PumpMessages();
    // The squares are 8 pixels wide and either colour proves the background; the sited board's
    // paper is white.
    COLORREF at = plat::test::ClientPixel(SitedWindow(), 100, 150);
    EXPECT_TRUE(at == RGB(10, 160, 10) || at == RGB(230, 230, 40)) << "put by reference: the background";
}

// A saved state is outside input: every truncation and many flipped bytes load an error or a board,
// never a crash.
TEST_F(BoardContainerTest, DamagedSavedStatesNeverReadOutsideTheirBytes) {
    SiteBoard(120, 90);
    sited->put_BackColor(RGB(1, 2, 3));
    sited->putref_Picture(Checkers(8, 8, RGB(0, 0, 0), RGB(255, 255, 255)));
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.ReleaseAndGetAddressOf());
    ASSERT_EQ(sited.As<IPersistStreamInit>()->Save(stream.Get(), FALSE), S_OK);
    std::vector<uint8_t> bytes = plat::test::StreamBytes(stream.Get());
    // Each attempt loads into a board of its own, so that a damaged state cannot influence the
    // next one.
    auto load = [](const std::vector<uint8_t>& b) {
        ComPtr<IPersistStreamInit> fresh;
        EXPECT_EQ(fresh.CreateInstance(CLSID_ShowBoard), S_OK);
        return fresh ? fresh->Load(plat::test::StreamOf(b).Get()) : E_FAIL;
    };
    // The undamaged bytes must load first, or the failures below would prove nothing.
    EXPECT_EQ(load(bytes), S_OK);
    // Tries the lengths 0, 7, 14 and so on; each is shorter than the full state and must be
    // reported as an error.
    for (size_t cut = 0; cut < bytes.size(); cut += 7)
        EXPECT_TRUE(FAILED(load(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut))))) << cut;
    // A fixed seed repeats the same 300 changes in every run, so a failure can be reproduced.
    unsigned seed = 11;
    for (int i = 0; i < 300; ++i) {
        std::vector<uint8_t> b = bytes;
        seed = seed * 1103515245 + 12345;
        // The position comes from the higher bits, as the lowest bits of such a generator repeat
        // quickly. The mask lies between 1 and 255 and is never 0, so the chosen byte really
        // changes.
        b[(seed >> 8) % b.size()] ^= uint8_t(1 + (seed >> 20) % 255);
        // The result is ignored because a changed byte can still form a valid state, for example
        // another colour.
        load(b);
    }
}

// An outer object that holds the board as a part and answers for it.
class Outer final : public IUnknown {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        // Only the identity is answered here; other interfaces come from the inner board. Passing
        // IUnknown on as well would give the pair two identities.
        if (riid == IID_IUnknown) {
            *ppv = this;
            AddRef();
            return S_OK;
        }
        return inner ? inner->QueryInterface(riid, ppv) : E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    // The count never deletes anything, since the object lives on the test's stack; it starts at 1
    // for the test itself.
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    ULONG refs = 1;
    ComPtr<IUnknown> inner;
};

TEST_F(BoardContainerTest, TheBoardCanBeAPartOfAnotherObject) {
    Outer outer;
    // With an outer object, COM requires IID_IUnknown to be requested: the result is the inner
    // unknown, whose references are the part's own.
    ASSERT_EQ(
        CoCreateInstance(CLSID_ShowBoard, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, outer.inner.PutVoid()),
        S_OK);
    ComPtr<IShowBoard> part;
    ASSERT_EQ(outer.QueryInterface(IID_IShowBoard, part.PutVoid()), S_OK);
    // The initial 1 plus the reference behind part makes 2.
    EXPECT_EQ(outer.refs, 2u) << "the part's references are the outer object's";
    ComPtr<IUnknown> identity;
    ASSERT_EQ(part->QueryInterface(IID_IUnknown, identity.PutVoid()), S_OK);
    EXPECT_EQ(identity.Get(), static_cast<IUnknown*>(&outer));
    identity.Reset();
    EXPECT_EQ(part->SetColor(LONG(RGB(1, 2, 3)), 0), S_OK);
    OLE_COLOR back = 0;
    part->get_BackColor(&back);
    EXPECT_EQ(back, RGB(1, 2, 3));
    part.Reset();
    EXPECT_EQ(outer.refs, 1u);
    // Ends the board while the outer object is still there to receive its calls.
    outer.inner.Reset();

    void* none = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_ShowBoard, &outer, CLSCTX_INPROC_SERVER, IID_IShowBoard, &none),
              CLASS_E_NOAGGREGATION)
        << "a part answers only through its inner unknown";
}

// Turns a row of the method table into an entry of the list below, so a method added to the
// interface is covered without another edit.
#define BOARD_NULL_CALL(kind, id, name, params) PLAT_NULL_CALL_(IShowBoard, name),
const plat::test::NullCall<IShowBoard> kCalls[] = {ISHOWBOARD_METHODS(BOARD_NULL_CALL)};

TEST_F(BoardContainerTest, NullPointersAreRefusedByEveryMethod) {
    MakeBoard(200, 150);
    // Setup is named separately: it opens a modal frame, and no script is waiting here to close
    // it.
    plat::test::ExpectNullPointersRefused<IShowBoard>(board.Get(), kCalls, {"Setup"});
    plat::test::ExpectInvokeRefusesBadArguments(board.Get());
    // Repeats the check on a board with neither window nor container, where methods cannot count
    // on either.
    ComPtr<IShowBoard> unsited;
    ASSERT_EQ(unsited.CreateInstance(CLSID_ShowBoard), S_OK);
    plat::test::ExpectNullPointersRefused<IShowBoard>(unsited.Get(), kCalls, {"Setup"});
}

} // namespace
} // namespace showboard::test
