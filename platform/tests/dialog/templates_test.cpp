// The walk over every registered template, with two samples registered here so that it has something to
// walk in this binary, and a faulty template that it must catch.
#include "dlg_fixture.h"
#include "testing/template_walk.h"

#include <gtest/gtest-spi.h>

using namespace dlgtest;

namespace {

// A made-up handle that serves purely as a registry key. The cast is not a constant expression,
// hence const and not constexpr.
const HINSTANCE kSampleModule = reinterpret_cast<HINSTANCE>(0x5A5A);

constexpr plat::DialogItem kQuestionItems[] = {
    {WC_BUTTON, "同意", 1, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0, 12, 22, 24, 12},
    {WC_BUTTON, "不同意", 2, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0, 72, 22, 24, 12},
    {WC_STATIC, "", -1, SS_LEFT | WS_VISIBLE, 0, 4, 4, 60, 8},
};
constexpr plat::DialogItem kPanelItems[] = {
    {WC_BUTTON, "出牌", 106, BS_OWNERDRAW | WS_TABSTOP | WS_VISIBLE, 0, 162, 196, 28, 14},
    {WC_BUTTON, "上一轮", 108, BS_OWNERDRAW | BS_FLAT | WS_TABSTOP | WS_VISIBLE, 0, 12, 13, 17, 14},
    {WC_STATIC, "", 201, SS_LEFT, 0, 0, 0, 8, 8},
    {WC_EDIT, "", 202, ES_AUTOHSCROLL | WS_BORDER, 0, 20, 30, 60, 12},
};
// One sample is a pop-up and the other a DS_CONTROL child, so the walk meets both kinds of dialog.
constexpr plat::DialogTemplate kSamples[] = {
    {9164, WS_POPUP | DS_SETFONT, 0, 0, 0, 119, 37, nullptr, "Arial", 9, kQuestionItems},
    {9104, DS_CONTROL | WS_CHILD | WS_CLIPCHILDREN | DS_SETFONT, WS_EX_CONTROLPARENT, 0, 0, 400, 300, nullptr,
     "宋体", 10, kPanelItems},
};
// Built during static initialisation, before the tests run. Objects in one source file are
// initialised in the order they are declared, so this must stay below kSampleModule.
const plat::DialogTemplateRegistrar kSampleDialogs(kSampleModule, kSamples);

constexpr plat::MenuItemTemplate kPersonItems[] = {
    {MF_STRING, 50001, "加为好友"},
    {MF_STRING, 50002, "加入黑名单"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_GRAYED, 50020, "允许旁观"},
};
// The bar is just a holder: its one entry opens kPersonItems, and the entry's own id stays 0.
constexpr plat::MenuItemTemplate kPopupBar[] = {{MF_POPUP, 0, "人员", kPersonItems}};
constexpr plat::MenuTemplate kMenus[] = {{9130, kPopupBar}};
const plat::MenuTemplateRegistrar kSampleMenus(kSampleModule, kMenus);

class TemplateWalk : public DlgTest {
protected:
    // The failures the walk reports, intercepted: their count and their messages.
    int Failures(std::string* messages) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
            // The inner block matters: while the reporter lives, failures on this thread go into
            // results instead of failing the test, and its destructor restores normal reporting
            // before the caller's own checks run.
            plat::test::WalkRegisteredTemplates(parent);
        }
        for (int i = 0; i < results.size(); ++i) *messages += results.GetTestPartResult(i).message();
        return results.size();
    }
};

TEST_F(TemplateWalk, EveryRegisteredTemplateIsSoundAndBuilds) {
    // An empty registry would let the walk pass without checking anything, so the samples must be
    // there first. The bounds are minimums because other templates may be registered in the same
    // binary.
    ASSERT_GE(plat::RegisteredDialogTemplates().size(), 2u);
    ASSERT_GE(plat::RegisteredMenuTemplates().size(), 1u);
    plat::test::WalkRegisteredTemplates(parent);
}

TEST_F(TemplateWalk, CatchesDuplicateIdsControlsOutsideAndUnknownClasses) {
    static constexpr plat::DialogItem bad_ids[] = {
        {WC_BUTTON, "a", 5, BS_PUSHBUTTON, 0, 0, 0, 10, 10},
        {WC_BUTTON, "b", 5, BS_PUSHBUTTON, 0, 10, 0, 10, 10},
    };
    // The button runs from x = 50 to 110, past the dialog's width of 100.
    static constexpr plat::DialogItem outside[] = {{WC_BUTTON, "c", 6, BS_PUSHBUTTON, 0, 50, 0, 60, 10}};
    static constexpr plat::DialogItem unknown[] = {{"NoSuchClass", "", 7, 0, 0, 0, 0, 10, 10}};
    static constexpr plat::DialogTemplate bad[] = {
        {9901, WS_POPUP, 0, 0, 0, 100, 40, nullptr, nullptr, 0, bad_ids},
        {9902, WS_POPUP, 0, 0, 0, 100, 40, nullptr, nullptr, 0, outside},
        {9903, WS_POPUP, 0, 0, 0, 100, 40, nullptr, nullptr, 0, unknown},
        {9904, WS_POPUP, 0, 0, 0, 100, 40, nullptr, "Arial", 9, {}}, // a font without DS_SETFONT
    };
    // Each faulty template is registered alone and removed again, so a walk sees one fault at a
    // time and none stays behind for other tests. The checks are EXPECT, not ASSERT, so that a
    // failed one still reaches the unregister call. Finding the id in the messages shows that the
    // failure belongs to this template.
    for (const plat::DialogTemplate& t : bad) {
        plat::RegisterDialogTemplate(kSampleModule, &t);
        std::string messages;
        EXPECT_GE(Failures(&messages), 1) << t.id;
        EXPECT_NE(messages.find("dialog " + std::to_string(t.id)), std::string::npos) << messages;
        plat::UnregisterDialogTemplate(kSampleModule, t.id);
    }
}

} // namespace
