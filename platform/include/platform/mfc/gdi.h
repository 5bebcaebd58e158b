// Drawing objects and device contexts as framework classes: thin owners of GDI handles. An object made
// with Create... or Attach deletes its handle when destroyed; FromHandle wraps a handle someone else owns
// in a temporary object that never deletes it (kept until the handle is gone).
#pragma once

#include "platform/gdi.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/types.h"
#include "platform/user_defs.h"

// Gives GDI handles and device contexts C++ lifetimes, while the work itself stays with the plain
// Win32 calls on the stored handle. The inline creation methods make a handle first and pass it
// straight to Attach, whose result the caller sees. Drawing then runs through a CDC: an object is
// selected, the drawing methods forward to m_hDC, and the previous object is selected back before
// the first one is destroyed. The window contexts at the end differ from a plain CDC in where
// their handle comes from and how it is given back. Image lists follow the same attach and detach
// pattern.
class CWnd;

// Copying is disabled because two objects holding one handle would both delete it. The destructor
// is virtual so that a pen or font can be destroyed through a base pointer.
class PLATFORM_API CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    // Null while nothing is held. The typed conversions of the derived classes cast this value
    // without a check, so a handle of another kind stored here would be passed on as theirs.
    HGDIOBJ m_hObject = nullptr;

    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }
    // Receives the raw result of the inline creation calls, so h is null when GDI could not make
    // the object.
    BOOL Attach(HGDIOBJ h);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    // Answers the number of bytes GDI stored, or 0 on failure. The size has to match the record of
    // the handle's kind, as GetLogFont and GetBitmap arrange.
    int GetObject(int size, LPVOID out) const { return ::GetObject(m_hObject, size, out); }
    UINT GetObjectType() const { return UINT(::GetObjectType(m_hObject)); }
    static CGdiObject* FromHandle(HGDIOBJ h);
};

class PLATFORM_API CPen : public CGdiObject {
public:
    CPen() = default;
    // The result of CreatePen is dropped here, so code that must know whether the pen exists has
    // to look at the handle afterwards.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN h);
};

// Named early because CreatePatternBrush takes a pointer to it; a declaration is enough for that.
class CBitmap;

class PLATFORM_API CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH h);
};

class PLATFORM_API CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONT* lf) { return Attach(::CreateFontIndirect(lf)); }
    // A positive height asks for the height of the character cell, a negative one for the
    // character height without internal leading; 0 takes a default size.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision, BYTE clip_precision,
                    BYTE quality, BYTE pitch_and_family, LPCSTR face) {
        return Attach(::CreateFont(height, width, escapement, orientation, weight, italic, underline,
                                   strike_out, charset, out_precision, clip_precision, quality,
                                   pitch_and_family, face));
    }
    // Size in tenths of a point at 96 pixels per inch.
    BOOL CreatePointFont(int point_tenths, LPCSTR face);
    // The result is a byte count rather than TRUE, so test it for nonzero.
    int GetLogFont(LOGFONT* lf) const { return GetObject(sizeof(LOGFONT), lf); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT h);
};

class PLATFORM_API CBitmap : public CGdiObject {
public:
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
    }
    // The new bitmap takes the colour format of dc. A fresh memory context holds a monochrome
    // bitmap, so pass the window's or screen's context to get a colour one.
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bm) const { return GetObject(sizeof(BITMAP), bm); }
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP h);
};

class PLATFORM_API CRgn : public CGdiObject {
public:
    // The right and bottom edges lie outside the region: with (0, 0, 10, 10) the point (9, 9) is
    // inside and (10, 10) is not.
    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(const RECT* r) { return Attach(::CreateRectRgnIndirect(r)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateRoundRectRgn(int l, int t, int r, int b, int ew, int eh) {
        return Attach(::CreateRoundRectRgn(l, t, r, b, ew, eh));
    }
    // GDI writes the result into the region this object already holds and creates none, so make
    // one first, for example with CreateRectRgn(0, 0, 0, 0). A null b suits RGN_COPY, which reads
    // a alone; a must not be null. The answer is the kind of the resulting region, or ERROR.
    int CombineRgn(const CRgn* a, const CRgn* b, int mode) {
        return ::CombineRgn(*this, *a, b ? HRGN(*b) : nullptr, mode);
    }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(*this, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(*this, p.x, p.y); }
    int GetRgnBox(LPRECT r) const { return ::GetRgnBox(*this, r); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(*this, dx, dy); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN h);
};

class PLATFORM_API CDC {
public:
    CDC() = default;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC(); // deletes a context made by CreateCompatibleDC or attached

    // Passed to GDI unchecked by the inline methods below, so a context must be made or attached
    // before drawing.
    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC dc);
    HDC Detach();
    static CDC* FromHandle(HDC dc);

    // A new memory context starts with a monochrome bitmap of one pixel, so select a bitmap of the
    // needed size before drawing into it.
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL DeleteDC();
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes a level answered by SaveDC, or -1 for the latest. Restoring an outer level drops the
    // inner ones too: after saves that answered 1 and 2, RestoreDC(1) undoes both.
    BOOL RestoreDC(int level) { return ::RestoreDC(m_hDC, level); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection answers the previous object as a temporary wrapper.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    // Unlike the other overloads this answers the kind of clip region, not a previous object. GDI
    // clips with a copy, so the region may be changed or deleted afterwards. Null removes the clip
    // region.
    int SelectObject(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? HRGN(*rgn) : nullptr); }
    // Answers the previous handle itself, with no wrapper made; keep it to select it back.
    HGDIOBJ SelectObject(HGDIOBJ obj) { return ::SelectObject(m_hDC, obj); }
    CGdiObject* SelectStockObject(int index);
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Answers the previous colour, which lets the caller restore it, or CLR_INVALID on failure.
    COLORREF SetTextColor(COLORREF c) { return ::SetTextColor(m_hDC, c); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF c) { return ::SetBkColor(m_hDC, c); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetBrushOrg(int x, int y);

    int SelectClipRgn(CRgn* rgn) { return ::SelectClipRgn(m_hDC, rgn ? HRGN(*rgn) : nullptr); }
    // Can only shrink the clip area. To widen it again, select a new clip region or restore a
    // level saved earlier.
    int IntersectClipRect(int l, int t, int r, int b) { return ::IntersectClipRect(m_hDC, l, t, r, b); }
    int IntersectClipRect(const RECT* r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    int GetClipBox(LPRECT r) const { return ::GetClipBox(m_hDC, r); }

    // A null src becomes a null source context, which fits raster operations that read no source,
    // such as PATCOPY or BLACKNESS.
    BOOL BitBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, rop);
    }
    // Scaling follows the stretch mode of this destination context, so call SetStretchBltMode here
    // and not on src.
    BOOL StretchBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, rop);
    }
    // Source pixels of the colour key are left out, so the destination shows through there.
    BOOL TransparentBlt(int x, int y, int w, int h, CDC* src, int sx, int sy, int sw, int sh, UINT key) {
        return ::TransparentBlt(m_hDC, x, y, w, h, src ? src->m_hDC : nullptr, sx, sy, sw, sh, key);
    }
    BOOL PatBlt(int x, int y, int w, int h, DWORD rop) { return ::PatBlt(m_hDC, x, y, w, h, rop); }
    COLORREF SetPixel(int x, int y, COLORREF c) { return ::SetPixel(m_hDC, x, y, c); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    void FillRect(const RECT* r, CBrush* brush) { ::FillRect(m_hDC, r, brush ? HBRUSH(*brush) : nullptr); }
    void FrameRect(const RECT* r, CBrush* brush) { ::FrameRect(m_hDC, r, brush ? HBRUSH(*brush) : nullptr); }
    // Inverting the same rectangle a second time restores the pixels.
    void InvertRect(const RECT* r) { ::InvertRect(m_hDC, r); }
    void FillSolidRect(const RECT* r, COLORREF c) { plat::FillSolidRect(m_hDC, *r, c); }
    // Turns a size into edges: x 10, y 20, w 30, h 5 gives the rectangle 10, 20, 40, 25.
    void FillSolidRect(int x, int y, int w, int h, COLORREF c) {
        plat::FillSolidRect(m_hDC, RECT{x, y, x + w, y + h}, c);
    }
    void Draw3dRect(const RECT* r, COLORREF tl, COLORREF br) { plat::Draw3dRect(m_hDC, *r, tl, br); }
    void Draw3dRect(int x, int y, int w, int h, COLORREF tl, COLORREF br) {
        plat::Draw3dRect(m_hDC, RECT{x, y, x + w, y + h}, tl, br);
    }
    BOOL DrawEdge(LPRECT r, UINT edge, UINT flags) { return ::DrawEdge(m_hDC, r, edge, flags); }
    // Drawn by XOR, so a second call with the same rectangle erases it.
    void DrawFocusRect(const RECT* r) { ::DrawFocusRect(m_hDC, r); }
    // Both pointers are dereferenced here, so neither may be null, unlike the brush of FillRect.
    BOOL FillRgn(CRgn* rgn, CBrush* brush) { return ::FillRgn(m_hDC, *rgn, *brush); }
    BOOL FrameRgn(CRgn* rgn, CBrush* brush, int w, int h) { return ::FrameRgn(m_hDC, *rgn, *brush, w, h); }
    // Outlines with the selected pen and fills with the selected brush; select a null brush for
    // the outline alone.
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(const RECT* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL RoundRect(int l, int t, int r, int b, int ew, int eh) {
        return ::RoundRect(m_hDC, l, t, r, b, ew, eh);
    }
    BOOL Polygon(const POINT* pts, int count) { return ::Polygon(m_hDC, pts, count); }
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws from the current position up to, but not including, the end point, then moves there.
    // From (0, 0) to (5, 0) the last pixel set by a thin pen is x 4.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }

    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    BOOL DrawIcon(POINT p, HICON icon) { return ::DrawIcon(m_hDC, p.x, p.y, icon); }

    BOOL TextOut(int x, int y, LPCSTR s, int count) { return ::TextOut(m_hDC, x, y, s, count); }
    BOOL TextOut(int x, int y, const CString& s) { return ::TextOut(m_hDC, x, y, s, s.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT options, const RECT* r, LPCSTR s, UINT count, const INT* dx) {
        return ::ExtTextOut(m_hDC, x, y, options, r, s, count, dx);
    }
    // A count of -1 means the text ends at its zero. With DT_CALCRECT nothing is drawn and r is
    // resized to fit the text.
    int DrawText(LPCSTR s, int count, LPRECT r, UINT format) {
        return ::DrawText(m_hDC, s, count, r, format);
    }
    int DrawText(const CString& s, LPRECT r, UINT format) {
        return ::DrawText(m_hDC, s, s.GetLength(), r, format);
    }
    CSize GetTextExtent(LPCSTR s, int count) const;
    CSize GetTextExtent(const CString& s) const { return GetTextExtent(s, s.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRIC tm) const { return ::GetTextMetrics(m_hDC, tm); }

protected:
    // Starts false because holding a context does not imply owning it: those from BeginPaint or
    // GetDC go back through EndPaint or ReleaseDC, not DeleteDC.
    bool m_bOwned = false; // delete the context with the object
};

// The context of a WM_PAINT: BeginPaint in the constructor, EndPaint in the destructor.
class PLATFORM_API CPaintDC : public CDC {
public:
    // For use while handling WM_PAINT. BeginPaint validates the update region; without that the
    // window would keep receiving WM_PAINT.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps{};

protected:
    // Kept because EndPaint needs the window as well as m_ps.
    HWND m_hWnd;
};

// GetDC / ReleaseDC of a window's client area (a null window: the screen).
class PLATFORM_API CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

protected:
    // Kept for ReleaseDC, which takes the window together with its context and must run on the
    // thread that got it.
    HWND m_hWnd;
};

// GetWindowDC / ReleaseDC: the whole window, frame included.
class PLATFORM_API CWindowDC : public CDC {
public:
    // Coordinates start at the window's top left corner, not at the client area's.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

protected:
    HWND m_hWnd;
};

// Stands apart from CGdiObject because an image list is not a GDI object and cannot be freed with
// DeleteObject.
class PLATFORM_API CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList();

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    BOOL Attach(HIMAGELIST list);
    HIMAGELIST Detach();
    BOOL DeleteImageList();

    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    int Add(HICON icon) { return ImageList_AddIcon(m_hImageList, icon); }
    // The list copies the pixels, so the caller keeps both bitmaps. A wide bitmap is cut by the
    // image width: 64 pixels in a list of 16 adds four images. Answers the index of the first, or
    // -1.
    int Add(CBitmap* image, CBitmap* mask) {
        return ImageList_Add(m_hImageList, *image, mask ? HBITMAP(*mask) : nullptr);
    }
    int Add(CBitmap* image, COLORREF mask) { return ImageList_AddMasked(m_hImageList, *image, mask); }
    // An index of -1 appends the icon instead of replacing one.
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Later images move down: after removing 1, the former 2 is found at 1. An index of -1 removes
    // them all.
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    COLORREF SetBkColor(COLORREF c) { return ImageList_SetBkColor(m_hImageList, c); }
    BOOL Draw(CDC* dc, int index, POINT p, UINT style) {
        return ImageList_Draw(m_hImageList, index, *dc, p.x, p.y, style);
    }
};
