// Local servers (comserver.h): the server's sockets, connections and the objects they hold, and the
// creator's connection, class-object proxy, object proxies and their connection points.
#include "com/localserver.h"

#include "com/untyped_dispatch.h"
#include "com/wire.h"
#include "platform/comobj.h"
#include "platform/loop.h"
#include "platform/process.h"
#include "platform/user.h"
#include "registry/regutil.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace plat {

namespace {

// Created on first use, so registration works from static initialisers in any order, and never
// freed, so lookups still work while the process exits. The entries are borrowed: a registered
// WireInterface must live as long as it can be looked up.
std::vector<const WireInterface*>& Wires() {
    static auto* wires = new std::vector<const WireInterface*>;
    return *wires;
}

// The user id of the process at the other end; false when it cannot be told.
bool PeerUid(int fd, uid_t* uid, pid_t* pid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return false;
    *uid = cred.uid;
    if (pid) *pid = cred.pid;
    return true;
}

bool SamePeer(int fd, pid_t* pid = nullptr) {
    uid_t uid;
    return PeerUid(fd, &uid, pid) && uid == getuid();
}

// One socket file per class, named by its CLSID in the runtime folder. Empty when there is no
// folder to use; create = false lets a creator look for a server without asking for the folder to
// be made.
std::string SocketPath(REFCLSID clsid, bool create = true) {
    std::string dir = RuntimeDir(create);
    return dir.empty() ? dir : dir + "/" + GuidToString(clsid);
}

// Returns once the kernel has taken every byte or the connection has failed. The server's sockets
// are non-blocking, so a full buffer shows as EAGAIN, and the poll waits without limit for room.
// MSG_NOSIGNAL turns a write to a closed peer into an error; otherwise SIGPIPE would by default
// end the process.
bool SendAll(int fd, const std::string& bytes) {
    size_t off = 0;
    while (off < bytes.size()) {
        ssize_t n = send(fd, bytes.data() + off, bytes.size() - off, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            poll(&p, 1, -1);
            continue;
        }
        if (n <= 0) return false;
        off += size_t(n);
    }
    return true;
}

bool SendFrame(int fd, uint8_t op, uint32_t serial, uint32_t handle, std::string payload) {
    wire::Frame f{op, serial, handle, std::move(payload)};
    return SendAll(fd, wire::EncodeFrame(f));
}

// The fixed reply layout, read back in the same order by Channel::Request. value is the new handle
// for kCreate and the cookie for kAdvise, and stays 0 for the other operations; iid is filled for
// kCreate alone.
std::string ReplyPayload(HRESULT hr, uint32_t value, const IID& iid = IID_NULL) {
    wire::Writer w;
    w.U32(uint32_t(hr));
    w.U32(value);
    w.Guid(iid);
    return std::move(w.Out());
}

const WireMember* FindWireMember(const WireInterface& w, DISPID id) {
    for (const WireMember& m : w.members)
        if (m.id == id) return &m;
    return nullptr;
}

const MemberDesc* FindEvent(const WireInterface& w, DISPID id) {
    if (!w.events) return nullptr;
    for (const MemberDesc& m : w.events->members)
        if (m.id == id) return &m;
    return nullptr;
}

// ================= Server side =================

struct Offered {
    DWORD cookie;
    CLSID clsid;
    IUnknown* factory;
    int fd;
    std::string path;
    ino_t inode;
};

// One object that a creator holds through a handle. It owns a reference to object and one to each
// connection point in advised. Copying it adds no references, so exactly one copy may go to
// DropHeld.
struct Held {
    IDispatch* object;
    const WireInterface* wire;
    std::vector<std::pair<DWORD, IConnectionPoint*>> advised;
};

class RemoteSink;

struct Connection {
    int fd;
    IClassFactory* factory;
    std::string in;
    std::string out;     // replies and events the creator has not read yet
    bool broken = false; // its output overflowed or could not be written: it ends on the loop's next turn
    std::map<uint32_t, Held> held;
    uint32_t next_handle = 2; // 1 is the class object
    int locks = 0;
    bool closed = false;
};

std::vector<Offered>& Offers() {
    static auto* offers = new std::vector<Offered>;
    return *offers;
}

// What a creator has not read waits here, never in the loop: one that stops reading is closed once this
// much waits for it, and the others are served meanwhile.
constexpr size_t kMaxQueuedOutput = 256 * 1024;

void OnConnectionReady(int fd, short revents);
void ResumeListening();

void WatchConnection(const Connection& c) {
    WatchFd(c.fd, short(POLLIN | (c.out.empty() ? 0 : POLLOUT)), OnConnectionReady);
}

// Ends the connection on the loop's next turn: the shut socket reads as ended there. (Closing it now
// could drop the objects of an event being raised.)
void Break(Connection& c) {
    c.broken = true;
    c.out.clear();
    shutdown(c.fd, SHUT_RDWR);
}

// Writes what the socket takes now; the rest waits until the loop finds the socket writable.
void Flush(Connection& c) {
    size_t done = 0;
    while (done < c.out.size()) {
        ssize_t n = send(c.fd, c.out.data() + done, c.out.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            done += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        return Break(c);
    }
    c.out.erase(0, done);
    WatchConnection(c);
}

// False when the connection is ending.
bool Queue(Connection& c, uint8_t op, uint32_t serial, uint32_t handle, std::string payload) {
    if (c.broken) return false;
    std::string bytes = wire::EncodeFrame(wire::Frame{op, serial, handle, std::move(payload)});
    if (c.out.size() + bytes.size() > kMaxQueuedOutput) {
        std::fprintf(stderr, "local server: a creator that reads nothing was closed\n");
        Break(c);
        return false;
    }
    bool idle = c.out.empty();
    c.out += bytes;
    if (idle) Flush(c);
    return !c.broken;
}

std::map<int, std::shared_ptr<Connection>>& Connections() {
    static auto* conns = new std::map<int, std::shared_ptr<Connection>>;
    return *conns;
}

// One advised sink of a creator: an event becomes a frame on the creator's connection.
class RemoteSink final : public detail::UntypedDispatch {
public:
    // The connection is held weakly: it holds the object, whose connection point holds this sink,
    // and a strong pointer here would close that ring.
    RemoteSink(std::weak_ptr<Connection> conn, uint32_t handle, const WireInterface* wire)
        : conn_(std::move(conn)), handle_(handle), wire_(wire) {}
    void SetCookie(DWORD c) { cookie_ = c; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && !(wire_->events && riid == *wire_->events->iid))
            return E_NOINTERFACE;
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (result) VariantInit(result);
        auto conn = conn_.lock();
        if (!conn || conn->closed) return RPC_E_DISCONNECTED;
        const MemberDesc* m = FindEvent(*wire_, id);
        std::vector<WireParam> types;
        if (!m || !wire::EventParams(*m, &types)) return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        wire::Writer w;
        w.U32(cookie_);
        w.U32(uint32_t(id));
        HRESULT hr = wire::EncodeArguments(params ? *params : none, types, w);
        if (FAILED(hr)) return hr;
        return Queue(*conn, wire::kEvent, 0, handle_, std::move(w.Out())) ? S_OK : RPC_E_DISCONNECTED;
    }

private:
    std::atomic<ULONG> refs_{0};
    std::weak_ptr<Connection> conn_;
    uint32_t handle_;
    const WireInterface* wire_;
    DWORD cookie_ = 0;
};

// The sinks are taken off while the object is still held; releasing it first could destroy it
// before its connection points are done with.
void DropHeld(Held& h) {
    for (auto& [cookie, point] : h.advised) {
        point->Unadvise(cookie);
        point->Release();
    }
    h.advised.clear();
    h.object->Release();
}

// Everything the creator held goes: its objects, its sinks and its locks.
void CloseConnection(int fd) {
    auto it = Connections().find(fd);
    if (it == Connections().end()) return;
    std::shared_ptr<Connection> conn = it->second;
    Connections().erase(it);
    conn->closed = true;
    UnwatchFd(fd);
    close(fd);
    ResumeListening(); // a descriptor is free again
    std::map<uint32_t, Held> held;
    held.swap(conn->held);
    for (auto& [handle, h] : held) DropHeld(h);
    for (; conn->locks > 0; --conn->locks) conn->factory->LockServer(FALSE);
    conn->factory->Release();
}

// Makes an object and finds out how to talk to it: the GUID in the object's own type information
// selects the registered WireInterface, and goes back to the creator, which looks it up among its
// own. An object without IDispatch, type information or a registered interface is let go with
// E_NOINTERFACE, and no handle is used up.
HRESULT ServeCreate(Connection& c, uint32_t* handle, IID* iid) {
    ComPtr<IUnknown> unk;
    HRESULT hr = c.factory->CreateInstance(nullptr, IID_IUnknown, unk.PutVoid());
    if (FAILED(hr)) return hr;
    ComPtr<IDispatch> disp = unk.As<IDispatch>();
    if (!disp) return E_NOINTERFACE;
    ComPtr<ITypeInfo> info;
    TYPEATTR* attr = nullptr;
    if (FAILED(disp->GetTypeInfo(0, 0, info.ReleaseAndGetAddressOf())) || !info ||
        FAILED(info->GetTypeAttr(&attr)))
        return E_NOINTERFACE;
    *iid = attr->guid;
    info->ReleaseTypeAttr(attr);
    const WireInterface* w = FindWireInterface(*iid);
    if (!w) return E_NOINTERFACE;
    *handle = c.next_handle++;
    c.held[*handle] = Held{disp.Detach(), w, {}};
    return S_OK;
}

// Reads the member id, the flags and then the arguments, in the layout that ObjectProxy::Invoke
// writes. An unknown handle or a short payload gives an error reply and leaves the connection
// open. The result variant is cleared here, as a reply has no place for it.
HRESULT ServeCall(Connection& c, const wire::Frame& f) {
    auto it = c.held.find(f.handle);
    if (it == c.held.end()) return RPC_E_INVALID_DATA;
    wire::Reader r(f.payload);
    uint32_t id;
    uint16_t flags;
    if (!r.U32(&id) || !r.U16(&flags)) return RPC_E_INVALID_DATA;
    const WireMember* m = FindWireMember(*it->second.wire, DISPID(id));
    if (!m) return DISP_E_MEMBERNOTFOUND;
    wire::Arguments args;
    HRESULT hr = wire::DecodeArguments(r, m->params, &args);
    if (FAILED(hr)) return hr;
    DISPPARAMS params = args.Params();
    VARIANT result;
    VariantInit(&result);
    ComPtr<IDispatch> object(it->second.object); // the creator may go while the call runs
    hr = object->Invoke(DISPID(id), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                        nullptr);
    VariantClear(&result);
    return hr;
}

// Connects a RemoteSink to the object's own connection point, and keeps the point with its cookie
// in advised, from where ServeUnadvise or DropHeld undoes it. The interface asked for must be the
// event interface declared with the object's wire interface.
HRESULT ServeAdvise(const std::shared_ptr<Connection>& c, const wire::Frame& f, DWORD* cookie) {
    auto it = c->held.find(f.handle);
    if (it == c->held.end()) return RPC_E_INVALID_DATA;
    wire::Reader r(f.payload);
    IID iid;
    if (!r.Guid(&iid) || !r.AtEnd()) return RPC_E_INVALID_DATA;
    Held& h = it->second;
    if (!h.wire->events || iid != *h.wire->events->iid) return CONNECT_E_NOCONNECTION;
    ComPtr<IConnectionPointContainer> cpc;
    HRESULT hr = h.object->QueryInterface(IID_IConnectionPointContainer, cpc.PutVoid());
    ComPtr<IConnectionPoint> point;
    if (SUCCEEDED(hr)) hr = cpc->FindConnectionPoint(iid, point.ReleaseAndGetAddressOf());
    if (FAILED(hr)) return hr;
    auto* sink = new RemoteSink(c, f.handle, h.wire);
    // The count starts at 0, so without this reference an AddRef and Release inside Advise would
    // delete the sink. After the Release below, the connection point's reference keeps it alive;
    // if Advise failed and kept none, the sink is deleted there.
    sink->AddRef();
    hr = point->Advise(sink, cookie);
    sink->SetCookie(*cookie);
    sink->Release();
    if (FAILED(hr)) return hr;
    h.advised.push_back({*cookie, point.Detach()});
    return S_OK;
}

HRESULT ServeUnadvise(Connection& c, const wire::Frame& f) {
    auto it = c.held.find(f.handle);
    if (it == c.held.end()) return RPC_E_INVALID_DATA;
    wire::Reader r(f.payload);
    uint32_t cookie;
    if (!r.U32(&cookie) || !r.AtEnd()) return RPC_E_INVALID_DATA;
    auto& adv = it->second.advised;
    for (auto a = adv.begin(); a != adv.end(); ++a) {
        if (a->first == cookie) {
            IConnectionPoint* point = a->second;
            // Off the list before Unadvise runs, so that a DropHeld reached from inside it does
            // not undo the same cookie twice. point carries the reference until the Release.
            adv.erase(a);
            HRESULT hr = point->Unadvise(cookie);
            point->Release();
            return hr;
        }
    }
    return CONNECT_E_NOCONNECTION;
}

// One request of a creator; false when the connection must end.
bool Serve(const std::shared_ptr<Connection>& c, const wire::Frame& f) {
    HRESULT hr = S_OK;
    uint32_t value = 0;
    IID iid = IID_NULL;
    switch (f.op) {
    case wire::kCreate:
        hr = f.handle == 1 && f.payload.empty() ? ServeCreate(*c, &value, &iid) : RPC_E_INVALID_DATA;
        break;
    case wire::kLock:
        if (f.handle != 1 || f.payload.size() != 1) {
            hr = RPC_E_INVALID_DATA;
        } else if (f.payload[0]) {
            hr = c->factory->LockServer(TRUE);
            if (SUCCEEDED(hr)) ++c->locks;
        } else if (c->locks > 0) {
            --c->locks;
            hr = c->factory->LockServer(FALSE);
        }
        break;
    case wire::kCall: hr = ServeCall(*c, f); break;
    case wire::kAdvise: {
        DWORD cookie = 0;
        hr = ServeAdvise(c, f, &cookie);
        value = cookie;
        break;
    }
    case wire::kUnadvise: hr = ServeUnadvise(*c, f); break;
    case wire::kRelease: {
        auto it = c->held.find(f.handle);
        if (it != c->held.end()) {
            Held h = it->second;
            c->held.erase(it);
            DropHeld(h);
        }
        return !c->closed;
    }
    default: return false;
    }
    if (c->closed) return false;
    return Queue(*c, wire::kReply, f.serial, f.handle, ReplyPayload(hr, value, iid));
}

void OnConnectionReady(int fd, short revents) {
    auto it = Connections().find(fd);
    if (it == Connections().end()) return;
    std::shared_ptr<Connection> c = it->second;
    if (c->broken) {
        CloseConnection(fd);
        return;
    }
    if (revents & POLLOUT) Flush(*c);
    if (c->broken || !(revents & (POLLIN | POLLHUP | POLLERR))) return;
    char buf[4096];
    ssize_t n = recv(fd, buf, sizeof buf, MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
        CloseConnection(fd);
        return;
    }
    c->in.append(buf, size_t(n));
    for (;;) {
        wire::Frame f;
        wire::Take t = wire::TakeFrame(c->in, &f);
        if (t == wire::Take::kNeedMore) return;
        if (t == wire::Take::kBroken || !Serve(c, f)) {
            CloseConnection(fd);
            return;
        }
    }
}

// At the descriptor limit a pending connection cannot be taken and the listener stays readable: it rests
// until one of our connections ends, or a while has passed (other code frees descriptors too), instead of
// waking the loop again at once.
constexpr UINT kAcceptRetryMs = 1000;
bool g_listening_paused = false;
UINT_PTR g_accept_retry = 0;

void OnListenReady(int listen_fd, short);

void WatchListeners() {
    for (const Offered& o : Offers()) WatchFd(o.fd, g_listening_paused ? 0 : POLLIN, OnListenReady);
}

void ResumeListening() {
    if (!g_listening_paused) return;
    g_listening_paused = false;
    if (g_accept_retry) KillTimer(nullptr, std::exchange(g_accept_retry, 0));
    WatchListeners();
}

void PauseListening() {
    g_listening_paused = true;
    WatchListeners();
    g_accept_retry = SetTimer(nullptr, g_accept_retry, kAcceptRetryMs,
                              [](HWND, UINT, UINT_PTR, DWORD) { ResumeListening(); });
}

void OnListenReady(int listen_fd, short) {
    IUnknown* factory = nullptr;
    for (const Offered& o : Offers())
        if (o.fd == listen_fd) factory = o.factory;
    int fd = accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) PauseListening();
        return;
    }
    ComPtr<IClassFactory> cf;
    if (!factory || FAILED(factory->QueryInterface(IID_IClassFactory, cf.PutVoid()))) {
        close(fd);
        return;
    }
    if (!SamePeer(fd)) {
        std::fprintf(stderr, "local server: refused a process of another user\n");
        close(fd);
        return;
    }
    auto c = std::make_shared<Connection>();
    c->fd = fd;
    c->factory = cf.Detach();
    Connections()[fd] = c;
    WatchConnection(*c);
}

// Tells the creator that started this process that the class object is there.
void SignalReady() {
    const char* v = std::getenv("ORVANE_SERVER_READY_FD");
    if (!v) return;
    char* end = nullptr;
    long fd = std::strtol(v, &end, 10);
    // Removed at once, so that neither a later Offer nor a child process uses the number after the
    // descriptor is closed.
    unsetenv("ORVANE_SERVER_READY_FD");
    // Text after the number, a standard stream (0 to 2) or a descriptor that is not open means
    // there is nobody to tell.
    if (!end || *end || fd < 3 || fcntl(int(fd), F_GETFD) < 0) return;
    char one = 1;
    ssize_t n = write(int(fd), &one, 1);
    (void)n;
    close(int(fd));
}

} // namespace

void RegisterWireInterface(const WireInterface& w) {
    if (!FindWireInterface(*w.iid)) Wires().push_back(&w);
}

const WireInterface* FindWireInterface(const IID& iid) {
    for (const WireInterface* w : Wires())
        if (*w->iid == iid) return w;
    return nullptr;
}

namespace local {

HRESULT Offer(REFCLSID clsid, IUnknown* factory, DWORD cookie) {
    std::string path = SocketPath(clsid);
    if (path.empty()) return E_FAIL;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string temp = path + "." + std::to_string(getpid());
    if (temp.size() >= sizeof addr.sun_path) {
        std::fprintf(stderr, "local server: socket path too long: %s\n", path.c_str());
        return E_FAIL;
    }
    std::memcpy(addr.sun_path, temp.c_str(), temp.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return E_FAIL;
    unlink(temp.c_str());
    struct stat st {};
    // Bound and listening under a temporary name first, so a creator never finds a socket that refuses.
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || chmod(temp.c_str(), 0600) != 0 ||
        listen(fd, 16) != 0 || rename(temp.c_str(), path.c_str()) != 0 || stat(path.c_str(), &st) != 0) {
        std::fprintf(stderr, "local server: cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
        unlink(temp.c_str());
        close(fd);
        return E_FAIL;
    }
    factory->AddRef();
    Offers().push_back({cookie, clsid, factory, fd, path, st.st_ino});
    WatchListeners();
    SignalReady();
    return S_OK;
}

void Withdraw(DWORD cookie) {
    auto& offers = Offers();
    for (auto it = offers.begin(); it != offers.end(); ++it) {
        if (it->cookie != cookie) continue;
        struct stat st {};
        // Only our own socket: a copy started later may have taken the name over.
        if (stat(it->path.c_str(), &st) == 0 && st.st_ino == it->inode) unlink(it->path.c_str());
        UnwatchFd(it->fd);
        close(it->fd);
        it->factory->Release();
        offers.erase(it);
        return;
    }
}

} // namespace local

// ================= Creator side =================

namespace {

inline constexpr IID IID_IRemoteProxy = MakeGuid("{6F1D2B9E-3C4A-4E57-9A61-0B7D5C2E8F14}");

struct IRemoteProxy : IUnknown {
    static constexpr IID iid = IID_IRemoteProxy;
    using Base = IUnknown;
    virtual pid_t STDMETHODCALLTYPE ServerPid() = 0;
};

class ObjectProxy;

// The creator's connection to one server's class: shared by the class-object proxy and the objects it made.
class Channel : public std::enable_shared_from_this<Channel> {
public:
    Channel(int fd, pid_t pid) : fd_(fd), pid_(pid) {}
    ~Channel() {
        if (fd_ >= 0) {
            UnwatchFd(fd_);
            close(fd_);
        }
    }
    pid_t Pid() const { return pid_; }
    // Separate from the constructor, because weak_from_this is empty until a shared_ptr owns the
    // object. The watcher holds the channel weakly, so the connection still closes when the last
    // proxy goes.
    void StartWatching() {
        std::weak_ptr<Channel> self = weak_from_this();
        WatchFd(fd_, POLLIN, [self](int, short) {
            if (auto c = self.lock()) c->OnReadable();
        });
    }

    // Sends a request and waits for its reply; events that come first are delivered after it.
    HRESULT Request(uint8_t op, uint32_t handle, std::string payload, uint32_t* value = nullptr,
                    IID* iid = nullptr) {
        if (fd_ < 0) return RPC_E_DISCONNECTED;
        // A sink called in DeliverEvents may release the last proxy, and with it the channel.
        auto hold = shared_from_this();
        uint32_t serial = ++serial_;
        if (!SendFrame(fd_, op, serial, handle, std::move(payload))) return Disconnect();
        // Reads frames until the reply with this serial turns up. An event met on the way is put
        // aside, not delivered, since its sink may call Request again, which would read and drop
        // the reply still awaited here.
        for (;;) {
            wire::Frame f;
            wire::Take t = wire::TakeFrame(in_, &f);
            if (t == wire::Take::kBroken) return Disconnect();
            if (t == wire::Take::kNeedMore) {
                if (!ReadBlocking()) return Disconnect();
                continue;
            }
            if (f.op == wire::kEvent) {
                events_.push_back(std::move(f));
                continue;
            }
            if (f.op != wire::kReply || f.serial != serial) continue;
            wire::Reader r(f.payload);
            uint32_t hr = 0, v = 0;
            IID id{};
            if (!r.U32(&hr) || !r.U32(&v) || !r.Guid(&id)) return Disconnect();
            if (value) *value = v;
            if (iid) *iid = id;
            // Events read in with the reply would wait for bytes that never come: take them now.
            TakeEvents();
            DeliverEvents();
            return HRESULT(hr);
        }
    }
    void Send(uint8_t op, uint32_t handle) {
        if (fd_ >= 0 && !SendFrame(fd_, op, 0, handle, {})) Disconnect();
    }
    // The map borrows the proxies: an ObjectProxy enters itself when constructed and leaves in its
    // last Release, before it is deleted.
    void Attach(uint32_t handle, ObjectProxy* p) { proxies_[handle] = p; }
    void Detach(uint32_t handle) { proxies_.erase(handle); }

private:
    bool ReadBlocking() {
        char buf[4096];
        for (;;) {
            ssize_t n = recv(fd_, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno == EAGAIN) {
                pollfd p{fd_, POLLIN, 0};
                poll(&p, 1, -1);
                continue;
            }
            if (n <= 0) return false;
            in_.append(buf, size_t(n));
            return true;
        }
    }
    void OnReadable() {
        auto hold = shared_from_this();
        char buf[4096];
        // MSG_DONTWAIT because a Request may already have read the bytes that woke the loop.
        ssize_t n = recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) {
            Disconnect();
            return;
        }
        in_.append(buf, size_t(n));
        TakeEvents();
        DeliverEvents();
    }
    // The whole frames buffered: events are kept for delivery, anything else is dropped.
    void TakeEvents() {
        for (;;) {
            wire::Frame f;
            wire::Take t = wire::TakeFrame(in_, &f);
            if (t == wire::Take::kBroken) {
                Disconnect();
                return;
            }
            if (t == wire::Take::kNeedMore) return;
            if (f.op == wire::kEvent) events_.push_back(std::move(f));
        }
    }
    // Final for this channel: fd_ stays -1 and later requests fail at once. It returns the error
    // so that callers can pass it on in one step, and a second call closes nothing.
    HRESULT Disconnect() {
        if (fd_ >= 0) {
            UnwatchFd(fd_);
            close(fd_);
            fd_ = -1;
        }
        return RPC_E_DISCONNECTED;
    }
    void DeliverEvents();

    int fd_;
    pid_t pid_;
    uint32_t serial_ = 0;
    std::string in_;
    std::vector<wire::Frame> events_;
    std::map<uint32_t, ObjectProxy*> proxies_;
};

// The creator's stand-in for one connection point of a remote object.
class ProxyPoint final : public IConnectionPoint {
public:
    ProxyPoint(ObjectProxy* owner, const IID& iid) : owner_(owner), iid_(iid) {}
    // No kUnadvise is sent: the kRelease that ObjectProxy::Release sent just before makes the
    // server take the sinks off.
    ~ProxyPoint() {
        for (auto& [cookie, sink] : sinks_) sink->Release();
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override {
        if (!iid) return E_POINTER;
        *iid = iid_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** cpc) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** e) override {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }
    IDispatch* Sink(DWORD cookie) const {
        auto it = sinks_.find(cookie);
        return it == sinks_.end() ? nullptr : it->second;
    }

private:
    ObjectProxy* owner_;
    IID iid_;
    std::map<DWORD, IDispatch*> sinks_;
};

// Stands in for one remote object, known to the server by handle_. Calls go out as kCall requests,
// and events come back to the sinks kept in point_. The count starts at 0, so whoever makes a
// proxy must take a reference before using it.
class ObjectProxy final : public detail::UntypedDispatch,
                          public IConnectionPointContainer,
                          public IRemoteProxy {
public:
    ObjectProxy(std::shared_ptr<Channel> channel, uint32_t handle, const WireInterface* wire)
        : channel_(std::move(channel)), handle_(handle), wire_(wire),
          point_(this, wire->events ? *wire->events->iid : IID_NULL) {
        channel_->Attach(handle_, this);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch)
            *ppv = static_cast<IDispatch*>(this);
        else if (riid == IID_IConnectionPointContainer && wire_->events)
            *ppv = static_cast<IConnectionPointContainer*>(this);
        else if (riid == IID_IRemoteProxy)
            *ppv = static_cast<IRemoteProxy*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) {
            // Out of the map first, so that no event is handed to a dying proxy. The deletion
            // comes last and may free the channel, which closes the connection.
            channel_->Detach(handle_);
            channel_->Send(wire::kRelease, handle_);
            delete this;
        }
        return n;
    }
    // Writes the id, the flags and the arguments, as ServeCall reads them. Arguments that cannot
    // be encoded fail before anything is sent. result is left empty, since a reply brings back no
    // value for it.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID, WORD, DISPPARAMS* params, VARIANT* result,
                                     EXCEPINFO*, UINT*) override {
        if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
        if (result) VariantInit(result);
        const WireMember* m = FindWireMember(*wire_, id);
        if (!m) return DISP_E_MEMBERNOTFOUND;
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        wire::Writer w;
        w.U32(uint32_t(id));
        w.U16(DISPATCH_METHOD);
        HRESULT hr = wire::EncodeArguments(params ? *params : none, m->params, w);
        if (FAILED(hr)) return hr;
        AddRef(); // a sink may release the proxy while the call delivers events
        hr = channel_->Request(wire::kCall, handle_, std::move(w.Out()));
        Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** e) override {
        if (e) *e = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** cp) override {
        if (!cp) return E_POINTER;
        *cp = nullptr;
        if (!wire_->events || riid != *wire_->events->iid) return CONNECT_E_NOCONNECTION;
        *cp = &point_;
        point_.AddRef();
        return S_OK;
    }
    pid_t STDMETHODCALLTYPE ServerPid() override { return channel_->Pid(); }

    Channel& Chan() { return *channel_; }
    uint32_t Handle() const { return handle_; }
    const WireInterface& Wire() const { return *wire_; }
    ProxyPoint& Point() { return point_; }

private:
    std::atomic<ULONG> refs_{0};
    std::shared_ptr<Channel> channel_;
    uint32_t handle_;
    const WireInterface* wire_;
    ProxyPoint point_;
};

HRESULT ProxyPoint::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    *ppv = nullptr;
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) return E_NOINTERFACE;
    *ppv = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}
// The connection point is a member of its ObjectProxy and shares its count, so holding the point
// keeps the proxy alive and owner_ valid.
ULONG ProxyPoint::AddRef() {
    return owner_->AddRef();
}
ULONG ProxyPoint::Release() {
    return owner_->Release();
}
HRESULT ProxyPoint::GetConnectionPointContainer(IConnectionPointContainer** cpc) {
    return owner_->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(cpc));
}
// The server's cookie serves as the caller's too, so Unadvise and arriving events find the sink by
// the same number. The sink is asked for the event interface first and for plain IDispatch second;
// either way it is called through Invoke.
HRESULT ProxyPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    ComPtr<IDispatch> disp;
    if (FAILED(sink->QueryInterface(iid_, disp.PutVoid())) &&
        FAILED(sink->QueryInterface(IID_IDispatch, disp.PutVoid())))
        return CONNECT_E_CANNOTCONNECT;
    wire::Writer w;
    w.Guid(iid_);
    uint32_t remote = 0;
    HRESULT hr = owner_->Chan().Request(wire::kAdvise, owner_->Handle(), std::move(w.Out()), &remote);
    if (FAILED(hr)) return hr;
    sinks_[remote] = disp.Detach();
    *cookie = remote;
    return S_OK;
}
HRESULT ProxyPoint::Unadvise(DWORD cookie) {
    auto it = sinks_.find(cookie);
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    // Out of the map before the request, so that events arriving with the reply no longer reach
    // the sink. Its reference is kept until the request is over.
    sinks_.erase(it);
    wire::Writer w;
    w.U32(cookie);
    HRESULT hr = owner_->Chan().Request(wire::kUnadvise, owner_->Handle(), std::move(w.Out()));
    sink->Release();
    // With the server gone there is nothing left to undo there, and the sink has been released
    // here.
    return hr == RPC_E_DISCONNECTED ? S_OK : hr;
}

// Each event leaves the queue before its sink runs, because the sink may call Request, which
// enters this loop again and goes on with the next event. Proxy and sink are held during the call,
// as the sink may unadvise itself or release the proxy. An event whose proxy or sink has gone, or
// whose payload does not decode, is skipped.
void Channel::DeliverEvents() {
    while (!events_.empty()) {
        wire::Frame f = std::move(events_.front());
        events_.erase(events_.begin());
        auto it = proxies_.find(f.handle);
        if (it == proxies_.end()) continue;
        ObjectProxy* proxy = it->second;
        ComPtr<IDispatch> hold(proxy);
        wire::Reader r(f.payload);
        uint32_t cookie, id;
        if (!r.U32(&cookie) || !r.U32(&id)) continue;
        const MemberDesc* m = FindEvent(proxy->Wire(), DISPID(id));
        std::vector<WireParam> types;
        if (!m || !wire::EventParams(*m, &types)) continue;
        wire::Arguments args;
        if (FAILED(wire::DecodeArguments(r, types, &args))) continue;
        ComPtr<IDispatch> sink(proxy->Point().Sink(cookie));
        if (!sink) continue;
        DISPPARAMS params = args.Params();
        VARIANT result;
        VariantInit(&result);
        sink->Invoke(DISPID(id), IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr,
                     nullptr);
        VariantClear(&result);
    }
}

// The creator's class object, which the server knows as handle 1. The objects it makes share its
// channel, so they keep the connection open after it has gone.
class FactoryProxy final : public IClassFactory, public IRemoteProxy {
public:
    explicit FactoryProxy(std::shared_ptr<Channel> channel) : channel_(std::move(channel)) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (riid == IID_IUnknown || riid == IID_IClassFactory)
            *ppv = static_cast<IClassFactory*>(this);
        else if (riid == IID_IRemoteProxy)
            *ppv = static_cast<IRemoteProxy*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --refs_;
        if (n == 0) delete this;
        return n;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (outer) return CLASS_E_NOAGGREGATION;
        uint32_t handle = 0;
        IID iid{};
        HRESULT hr = channel_->Request(wire::kCreate, 1, {}, &handle, &iid);
        if (FAILED(hr)) return hr;
        const WireInterface* w = FindWireInterface(iid);
        if (!w) {
            // The server already holds the object under this handle and would keep it until the
            // connection ends.
            channel_->Send(wire::kRelease, handle);
            return E_NOINTERFACE;
        }
        auto* proxy = new ObjectProxy(channel_, handle, w);
        // If riid is refused, the Release below gives up the last reference, and
        // ObjectProxy::Release tells the server.
        proxy->AddRef();
        hr = proxy->QueryInterface(riid, ppv);
        proxy->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override {
        // One byte, 1 or 0. The string is built with a count so that a zero byte is kept, as Serve
        // demands a size of 1.
        return channel_->Request(wire::kLock, 1, std::string(1, lock ? '\1' : '\0'));
    }
    pid_t STDMETHODCALLTYPE ServerPid() override { return channel_->Pid(); }

private:
    std::atomic<ULONG> refs_{0};
    std::shared_ptr<Channel> channel_;
};

// Returns a descriptor, -1 when no server answers, so that ClassObject can start one, or -2 when
// the peer fails the user check, where ClassObject gives up. A socket file left by an ended server
// also gives -1, as connect is refused. The socket stays blocking, so ReadBlocking waits in recv
// itself.
int ConnectTo(const std::string& path, pid_t* pid) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path) return -1;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    if (!SamePeer(fd, pid)) {
        std::fprintf(stderr, "local server: %s belongs to another user\n", path.c_str());
        close(fd);
        return -2;
    }
    return fd;
}

// Starts the registered program and waits until it offers its classes, it ends, or the time is up.
HRESULT StartServer(REFCLSID clsid) {
    std::string program;
    if (!reg::GetString(HKEY_CLASSES_ROOT, "CLSID\\" + GuidToString(clsid) + "\\LocalServer32", "",
                        &program) ||
        program.empty())
        return REGDB_E_CLASSNOTREG;
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) return E_FAIL;
    bool started = StartDetached({program, "-Embedding"}, ready[1],
                                 {"ORVANE_SERVER_READY_FD=" + std::to_string(ready[1])});
    // With our copy of the write end closed, a server that ends early closes the last one, and
    // poll wakes with end of file instead of waiting for the deadline.
    close(ready[1]);
    if (!started) {
        close(ready[0]);
        return CO_E_SERVER_EXEC_FAILURE;
    }
    auto now_ms = [] {
        timespec ts{};
        clock_gettime(CLOCK_MONOTONIC, &ts);
        return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    };
    int64_t deadline = now_ms() + kLocalServerTimeoutMs;
    char byte = 0;
    ssize_t got = -1;
    for (;;) {
        int64_t left = deadline - now_ms();
        if (left <= 0) break;
        pollfd p{ready[0], POLLIN, 0};
        int n = poll(&p, 1, int(left));
        // After a signal the wait goes on with the time that is left, not the full time.
        if (n < 0 && errno == EINTR) continue;
        if (n > 0) got = read(ready[0], &byte, 1);
        break;
    }
    close(ready[0]);
    // got is 1 after the byte from SignalReady, 0 when the server ended first, and -1 when the
    // time ran out or the wait failed.
    if (got != 1) {
        std::fprintf(stderr, "local server: %s did not offer its class\n", program.c_str());
        return CO_E_SERVER_EXEC_FAILURE;
    }
    return S_OK;
}

} // namespace

namespace local {

HRESULT ClassObject(REFCLSID clsid, REFIID riid, void** ppv) {
    // A running copy first; none can run before the folder exists.
    std::string path = SocketPath(clsid, false);
    pid_t pid = 0;
    int fd = path.empty() ? -1 : ConnectTo(path, &pid);
    if (fd == -2) return E_ACCESSDENIED;
    if (fd < 0) {
        HRESULT hr = StartServer(clsid);
        if (FAILED(hr)) return hr;
        path = SocketPath(clsid);
        fd = path.empty() ? -1 : ConnectTo(path, &pid);
        if (fd == -2) return E_ACCESSDENIED;
        if (fd < 0) return CO_E_SERVER_EXEC_FAILURE;
    }
    auto channel = std::make_shared<Channel>(fd, pid);
    channel->StartWatching();
    auto* factory = new FactoryProxy(channel);
    // Held across QueryInterface. If riid is refused, the Release below deletes the proxy, and the
    // connection closes when channel goes at return.
    factory->AddRef();
    HRESULT hr = factory->QueryInterface(riid, ppv);
    factory->Release();
    return hr;
}

} // namespace local

// Gives 0 for null and for an object that is not one of the proxies here. Otherwise it is the pid
// read when the channel connected, and it stays the same after a disconnect.
pid_t ServerProcessOf(IUnknown* object) {
    ComPtr<IRemoteProxy> p;
    if (!object || FAILED(object->QueryInterface(IID_IRemoteProxy, p.PutVoid()))) return 0;
    return p->ServerPid();
}

size_t RemoteReferences() {
    size_t n = 0;
    for (auto& [fd, c] : Connections()) n += c->held.size();
    return n;
}

} // namespace plat
