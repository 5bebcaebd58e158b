// The chat control: the COM side of the chat panel. Records and texts arrive by address and are copied
// at once; the panel's requests go out as events, with the object held while they run.
#include "control/talk.h"

#include "core/chat_panel.h"

#include <platform/comctl.h>
#include <talk/talk_iface.h>

#include <cstring>
#include <string>

namespace {

using talk::LineFormat;

// The caller's text, or none for a null address.
std::string TextAt(LONG_PTR address) {
    // The address must point to text ending in a zero byte. The copy lets the caller free or
    // change its buffer once the call returns.
    return address ? std::string(reinterpret_cast<const char*>(address)) : std::string();
}

// The shell that joins COM and the panel: calls and window messages go down to m_panel, and the
// panel's requests come back through the privately inherited PanelEvents and leave as COM events.
class CParlioTalk : public plat::Control<CParlioTalk, IChatControl>, private talk::PanelEvents {
public:
    static const plat::CoClassDesc& CoClass() {
        static const plat::CoClassDesc d{&CLSID_ParlioTalk,
                                         "ParlioTalk",
                                         &IChatControl::Desc(),
                                         &ChatControlEvents::Desc(),
                                         {.progid = "Parlio.Talk", .keys = plat::kRegControl}};
        return d;
    }

    // The panel lives in the shell's window and hears its messages through the hooks.
    HWND CreateControlWindow(HWND parent, const RECT& pos) override {
        HWND window = ControlCore::CreateControlWindow(parent, pos);
        // Attach creates the panel's child windows inside this one, so it runs only when the
        // window was really created.
        if (window) m_panel.Attach(window);
        return window;
    }
    void OnDraw(HDC dc, const RECT& bounds) override { m_panel.Paint(dc, bounds); }
    void OnSize(UINT, int cx, int cy) override { m_panel.Layout(cx, cy); }
    void OnCommand(UINT id, UINT code, HWND) override { m_panel.OnCommand(id, code); }
    bool OnMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        // The panel forgets its window handles here, so later COM calls still add lines but touch
        // no destroyed window. The message then goes on to Answer like any other.
        if (msg == WM_DESTROY) m_panel.Detach();
        return m_panel.Answer(msg, wp, lp, result);
    }

    HRESULT STDMETHODCALLTYPE SetSkinValue1(LONG value) { return Keep(m_values[0], value); }
    HRESULT STDMETHODCALLTYPE SetSkinValue2(LONG value) { return Keep(m_values[1], value); }
    HRESULT STDMETHODCALLTYPE SetSkinValue3(LONG value) { return Keep(m_values[2], value); }
    HRESULT STDMETHODCALLTYPE SetSkinObject1(LONG_PTR handle) { return Keep(m_objects[0], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject2(LONG_PTR handle) { return Keep(m_objects[1], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject3(LONG_PTR handle) { return Keep(m_objects[2], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject4(LONG_PTR handle) { return Keep(m_objects[3], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject5(LONG_PTR handle) { return Keep(m_objects[4], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject6(LONG_PTR handle) { return Keep(m_objects[5], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject7(LONG_PTR handle) { return Keep(m_objects[6], handle); }
    HRESULT STDMETHODCALLTYPE SetSkinObject8(LONG_PTR handle) { return Keep(m_objects[7], handle); }

    HRESULT STDMETHODCALLTYPE AddLine(LONG_PTR format, LONG highlight, LONG_PTR text) {
        // A format is required because its bytes are read below. A null text is accepted and gives
        // an empty line.
        if (!format) return Error(E_POINTER, __func__);
        talk::Line line;
        // Reads exactly sizeof line.format bytes, so the caller's block must be at least that long
        // and laid out as LineFormat. Copying the bytes makes no demand on the address's
        // alignment.
        std::memcpy(&line.format, reinterpret_cast<const void*>(format), sizeof line.format);
        line.highlight = highlight != 0;
        line.text = TextAt(text);
        m_panel.AddLine(std::move(line));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE AddLinkLine(LONG_PTR format, LONG_PTR link, LONG_PTR text) {
        if (!format) return Error(E_POINTER, __func__);
        talk::Line line;
        std::memcpy(&line.format, reinterpret_cast<const void*>(format), sizeof line.format);
        // A null link becomes an empty one, and the line is then drawn as text alone.
        line.link = TextAt(link);
        line.text = TextAt(text);
        m_panel.AddLine(std::move(line));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetBkColor(ULONG color) {
        m_panel.SetBkColor(COLORREF(color));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PutInputText(LONG_PTR text) {
        // A null text arrives as an empty string, which replaces the input's current selection
        // with nothing.
        m_panel.PutInputText(TextAt(text));
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Operation1() { return S_OK; }
    HRESULT STDMETHODCALLTYPE Operation2() { return S_OK; }

private:
    // Both arguments must have the same type T, so a LONG goes only into m_values and a LONG_PTR
    // only into m_objects.
    template <class T> static HRESULT Keep(T& slot, T value) {
        slot = value;
        return S_OK;
    }

    void Submit(const LineFormat& format, const std::string& text) override {
        // A handler may release the last outside reference to the control; the hold keeps the
        // object alive until the event has returned.
        auto hold = KeepAlive();
        // Handlers receive addresses of these local copies, so they cannot alter the panel's own
        // format through them. The addresses are good only during the event; a handler that needs
        // the data later must copy it.
        LineFormat copy = format;
        std::string bytes = text;
        ChatControlEvents::ChatSubmit(Events(), LONG_PTR(&copy), LONG(0), LONG_PTR(bytes.c_str()));
    }
    void SaveLog() override {
        // Held for the same reason as in Submit.
        auto hold = KeepAlive();
        ChatControlEvents::SaveLogRequest(Events());
    }

    talk::ChatPanel m_panel{this};
    LONG m_values[3] = {};
    LONG_PTR m_objects[8] = {};
};

} // namespace

plat::ClassEntry ParlioTalkClass() {
    // The class itself is local to this source, so the module reaches it only through this entry.
    return plat::ClassOf<CParlioTalk>(CLSID_ParlioTalk);
}
