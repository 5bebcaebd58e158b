// Reading a text back from the real score board: an element shows a text when setting another text
// changes the board's picture and setting that text again brings the picture back. An element the board
// does not have changes nothing, so it shows no text at all.
#pragma once

#include <platform/surface.h>
#include <platform/uitest.h>
#include <platform/user.h>
#include <showboard/showboard_iface.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

inline ::testing::AssertionResult BoardShows(IShowBoard* board, HWND window, SHORT parent, SHORT id,
                                             const std::string& text) {
    auto picture = [&] {
        plat::test::PumpMessages();
        plat::Surface s;
        plat::CaptureWindow(window, &s);
        return s.pixels;
    };
    auto set = [&](const std::string& t) {
        board->SetString(parent, id, SHORT(t.size()), reinterpret_cast<LONG_PTR>(t.c_str()));
    };
    const std::vector<uint32_t> shown = picture();
    const std::string other = text == "#" ? "##" : "#";
    set(other);
    if (picture() == shown)
        return ::testing::AssertionFailure() << "element " << parent << "/" << id << " is not on the board";
    set(text);
    if (picture() != shown)
        return ::testing::AssertionFailure() << "element " << parent << "/" << id << " shows another text";
    return ::testing::AssertionSuccess();
}
