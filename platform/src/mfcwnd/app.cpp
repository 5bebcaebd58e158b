// The application object and the frame window.
#include "mfcwnd/wndstate.h"
#include "platform/comutil.h"
#include "platform/mfc/dialog.h"
#include "platform/mfc/doc.h"
#include "platform/resource.h"

#include <string>

namespace plat::mfc {
namespace {

// The latest CWinApp constructed; not owned, and null when there is none.
CWinApp* g_app = nullptr;

// Lets the target window and its parents look at a message before it is dispatched.
bool PreTranslate(MSG* msg) {
    for (HWND h = msg->hwnd; h; h = ::GetParent(h)) {
        // Windows without a CWnd object are passed over, and the first one that returns true ends
        // the search.
        if (CWnd* w = CWnd::FromHandlePermanent(h); w && w->PreTranslateMessage(msg)) return true;
        // Stops after the first window that is not a child. For a pop-up, GetParent returns the
        // owner, so without this a dialog's messages would also reach the frame that owns it.
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return false;
}

} // namespace
} // namespace plat::mfc

using namespace plat::mfc;

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle) {
    if (!lpszClassName)
        lpszClassName = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(UINT_PTR(COLOR_WINDOW + 1)));
    // CW_USEDEFAULT in left stands for a default position and size, as in rectDefault; subtracting
    // it from right would not give a width. Left 10 and right 110 give 100.
    int w = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    int h = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    (void)lpszMenuName; // frames here have no menu bar
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, w, h,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode) {
    // The window's own handlers come first, and a command they do not take goes on to the
    // application.
    if (CWnd::OnCmdMsg(nID, nCode)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode);
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd) {
    char text[256];
    ::LoadString(AfxGetResourceHandle(), nIDResource, text, sizeof text);
    std::string title(text);
    title = title.substr(0, title.find('\n'));
    return Create(nullptr, title.c_str(), dwDefaultStyle, rectDefault, pParentWnd);
}

void CFrameWnd::PostNcDestroy() {
    // The window is gone by now, so the object frees itself. A frame must therefore be made with
    // new and not be used after it is destroyed.
    delete this;
}

// A COM error nobody caught in a handler is shown to the user.
CWinApp::CWinApp(LPCSTR lpszAppName) : m_pszAppName(lpszAppName) {
    g_app = this;
    plat::SetComErrorHandler(
        [](const _com_error& e) { AfxMessageBox(e.ErrorMessage().c_str(), MB_OK | MB_ICONERROR); });
}

CWinApp::~CWinApp() {
    for (CDocTemplate* t : m_docTemplates) delete t;
    if (g_app != this) return;
    g_app = nullptr;
    plat::SetComErrorHandler(nullptr);
}

void CWinApp::AddDocTemplate(CDocTemplate* pTemplate) {
    if (pTemplate) m_docTemplates.push_back(pTemplate);
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    return PreTranslate(pMsg);
}

int CWinApp::Run() {
    MSG msg{};
    int code = 0;
    while (true) {
        BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        // GetMessage returns zero for WM_QUIT, whose wParam is the exit code.
        if (!got) {
            code = int(msg.wParam);
            break;
        }
        // A message taken here is neither translated nor dispatched.
        if (PreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    int exit_code = ExitInstance();
    // A nonzero result of ExitInstance wins: a quit code of 3 is returned only when ExitInstance
    // gives 0.
    return exit_code ? exit_code : code;
}

CWinApp* AfxGetApp() {
    return g_app;
}

CWnd* AfxGetMainWnd() {
    return g_app ? g_app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() {
    return g_app ? g_app->m_hInstance : nullptr;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetInstanceHandle();
}

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    // The application object must exist before this call, for instance as a global.
    if (!app) return -1;
    // A failed start skips the message loop but still runs ExitInstance, whose result becomes the
    // exit code.
    if (!app->InitInstance()) return app->ExitInstance();
    return app->Run();
}
