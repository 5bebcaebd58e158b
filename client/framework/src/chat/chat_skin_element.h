// The chat skin element as the adapter uses it: three values, eight handles and the windows that show
// them. The skin elements proper replace this once they are part of the framework.
#pragma once

#if __has_include("ui/show_elements.h")
#include "ui/show_elements.h"
#else
#include <platform/base.h>

#include <algorithm>
#include <cstdint>
#include <vector>

class CChatShowElements {
public:
    void AddWindowPair(HWND control, HWND owner) {
        if (std::find(m_arrControlWnds.begin(), m_arrControlWnds.end(), control) != m_arrControlWnds.end())
            return;
        m_arrControlWnds.push_back(control);
        m_arrOwnerWnds.push_back(owner);
    }
    void RemoveWindowPair(HWND control) {
        auto it = std::find(m_arrControlWnds.begin(), m_arrControlWnds.end(), control);
        if (it == m_arrControlWnds.end()) return;
        m_arrOwnerWnds.erase(m_arrOwnerWnds.begin() + (it - m_arrControlWnds.begin()));
        m_arrControlWnds.erase(it);
    }

    std::vector<HWND> m_arrControlWnds;
    std::vector<HWND> m_arrOwnerWnds; // entry i owns control window i
    int32_t m_nValues[3] = {};
    HGDIOBJ m_hObjects[8] = {};
};
#endif
