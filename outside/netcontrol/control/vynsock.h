// The network control "VynSock": the COM class around the connection. It checks and converts the COM
// arguments (texts from BSTR, the frame's address), raises the events, and keeps itself alive while the
// loop serves its socket, since a sink may release it inside an event.
#pragma once

#include "core/net_connection.h"

#include <platform/comctl.h>
#include <vynsock/net_iface.h>

class CVynSock : public plat::Control<CVynSock, INetControl> {
public:
    CVynSock();
    static const plat::CoClassDesc& CoClass();

    HRESULT STDMETHODCALLTYPE Close();
    HRESULT STDMETHODCALLTYPE Connect(BSTR host, LONG port, LONG* connected);
    HRESULT STDMETHODCALLTYPE Send(LONG_PTR frame, SHORT length, SHORT flags, SHORT* sent);
    HRESULT STDMETHODCALLTYPE SetProxy(SHORT kind, BSTR host, LONG port);
    HRESULT STDMETHODCALLTYPE SetProxyLogin(SHORT kind, BSTR host, LONG port, BSTR user, BSTR password);
    HRESULT STDMETHODCALLTYPE Receive(LONG count, LONG* accepted);
    HRESULT STDMETHODCALLTYPE Configure(LONG value);

private:
    class Raiser final : public vynsock::NetEvents {
    public:
        explicit Raiser(CVynSock& owner) : owner_(owner) {}
        void OnConnectResult(SHORT result) override;
        void OnDataArrived(const BYTE* data, LONG length) override;
        void Enter() override { owner_.InternalAddRef(); }
        void Leave() override { owner_.InternalRelease(); }

    private:
        CVynSock& owner_;
    };

    Raiser raiser_{*this};
    vynsock::NetConnection connection_{raiser_};
};
