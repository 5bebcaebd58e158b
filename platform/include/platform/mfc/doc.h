// The document and view classes and the single-document template that an application registers at
// start-up, and the framework's object factories that start-up updates in the registry and registers.
// Templates here only name their classes: nothing opens a document through them.
#pragma once

#include "platform/mfc/wnd.h"

// The name of a class that a document template names (RUNTIME_CLASS).
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
};

template <class T> const CRuntimeClass* RuntimeClassOf(LPCSTR name) {
    static const CRuntimeClass runtimeClass{name};
    return &runtimeClass;
}
#define RUNTIME_CLASS(class_name) (RuntimeClassOf<class_name>(#class_name))

class PLATFORM_API CDocument : public CCmdTarget {};

class PLATFORM_API CView : public CWnd {};

// Resource nIDResource names the frame's title string, icon and accelerator table.
class PLATFORM_API CDocTemplate : public CCmdTarget {
public:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass)
        : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass),
          m_pViewClass(pViewClass) {}

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
};

class PLATFORM_API CSingleDocTemplate : public CDocTemplate {
public:
    using CDocTemplate::CDocTemplate;
};

// The framework's own object factories. This framework defines none, so there is nothing to write to the
// registry or to offer; both succeed.
class COleObjectFactory {
public:
    static BOOL UpdateRegistryAll() { return TRUE; }
    static BOOL RegisterAll() { return TRUE; }
};
