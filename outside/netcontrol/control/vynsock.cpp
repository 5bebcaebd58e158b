/*
 * Passes COM calls on to the connection and its events back to the sinks. Methods convert texts to
 * CP936 and report a refusal through the out value, while the HRESULT fails only when the out
 * pointer is rejected. Connect's outcome and received bytes come back later through Raiser.
 */
#include "control/vynsock.h"

#include <platform/com.h>

namespace {

std::string Text(BSTR s) {
    return s ? plat::BstrToCp936(s) : std::string();
}

} // namespace

CVynSock::CVynSock() = default;

const plat::CoClassDesc& CVynSock::CoClass() {
    static const plat::CoClassDesc d{&CLSID_VynSock,
                                     "VynSock",
                                     &INetControl::Desc(),
                                     &NetControlEvents::Desc(),
                                     {.progid = "VynSock.VynSock", .keys = plat::kRegControl}};
    return d;
}

void CVynSock::Raiser::OnConnectResult(SHORT result) {
    NetControlEvents::ConnectResult(owner_.Events(), result);
}

void CVynSock::Raiser::OnDataArrived(const BYTE* data, LONG length) {
    // Only the address travels; the connection reuses the buffer behind it for later deliveries.
    VARIANT address{};
    address.vt = VT_I8;
    address.llVal = LONGLONG(reinterpret_cast<intptr_t>(data));
    NetControlEvents::DataArrived(owner_.Events(), address, length);
}

HRESULT CVynSock::Close() {
    connection_.Close();
    return S_OK;
}

HRESULT CVynSock::Connect(BSTR host, LONG port, LONG* connected) {
    if (HRESULT hr = RequirePointers("Connect", connected); FAILED(hr)) return hr;
    *connected = connection_.Connect(Text(host), port);
    return S_OK;
}

// sent becomes either the whole length or 0, never a part; the flags argument is ignored.
HRESULT CVynSock::Send(LONG_PTR frame, SHORT length, SHORT, SHORT* sent) {
    if (HRESULT hr = RequirePointers("Send", sent); FAILED(hr)) return hr;
    // A null frame is no frame; a negative length sends nothing.
    *sent = connection_.Send(reinterpret_cast<const BYTE*>(frame), length);
    return S_OK;
}

// Holds for one connect: Connect takes the settings and clears them, and Close clears them too, so
// set the proxy after any Close and before each Connect.
HRESULT CVynSock::SetProxy(SHORT kind, BSTR host, LONG port) {
    connection_.SetProxy(kind, Text(host), port);
    return S_OK;
}

HRESULT CVynSock::SetProxyLogin(SHORT kind, BSTR host, LONG port, BSTR user, BSTR password) {
    // A named string, so that it can be wiped once the connection has its own copy.
    std::string secret = Text(password);
    connection_.SetProxyLogin(kind, Text(host), port, Text(user), secret);
    vynsock::WipeSecret(secret);
    return S_OK;
}

HRESULT CVynSock::Receive(LONG count, LONG* accepted) {
    if (HRESULT hr = RequirePointers("Receive", accepted); FAILED(hr)) return hr;
    *accepted = connection_.Receive(count);
    return S_OK;
}

HRESULT CVynSock::Configure(LONG) {
    // The callers pass 60000 after each connect; nothing here depends on it.
    return S_OK;
}
