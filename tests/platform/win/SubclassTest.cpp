// Subclasses of a plain window taken off in every order: each message passes the live ones
// (newest first) and then the window's own procedure, never one that came off, and the window
// has its own procedure back once all are gone. Subclasses live on the heap so that
// AddressSanitizer sees a removed one being called.

#include "WinTestSupport.h"

#include "platform/win/Subclass.h"
#include "platform/base/WindowStyles.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace wintest;

constexpr UINT kSubclassProbe = win::WM_USER + 9;

struct SubclassProbe {
    SubclassProbe(std::string n, std::vector<std::string>* j)
        : name(std::move(n))
        , journal(j)
    {
    }
    std::string name;
    std::vector<std::string>* journal;
    win::WindowSubclass subclass;
    void Install(HWND hwnd)
    {
        subclass.Install(hwnd, [this](HWND h, UINT m, WPARAM w, LPARAM l) {
            if (m == kSubclassProbe)
                journal->push_back(name);
            return subclass.CallSaved(h, m, w, l);
        });
    }
};

class SubclassTest : public WindowTest {
protected:
    // Names of the subclasses the probe passed, then "window" when it arrived there.
    std::vector<std::string> Probe(HWND hwnd)
    {
        journal.clear();
        rec.Clear();
        win::SendMessage(hwnd, kSubclassProbe, 0, 0);
        auto out = journal;
        for (UINT m : rec.Messages(hwnd))
            if (m == kSubclassProbe)
                out.push_back("window");
        return out;
    }
    std::vector<std::string> journal;
};

class SubclassOrderTest : public SubclassTest, public ::testing::WithParamInterface<std::vector<int>> { };

TEST_P(SubclassOrderTest, EveryRemovalLeavesTheOthersInPlace)
{
    const HWND hwnd = Top(0, 0, 50, 50);
    const win::LONG_PTR own = win::GetWindowLongPtr(hwnd, win::GWLP_WNDPROC);
    std::vector<std::unique_ptr<SubclassProbe>> probes;
    for (const char* n : { "a", "b", "c" }) {
        probes.push_back(std::make_unique<SubclassProbe>(n, &journal));
        probes.back()->Install(hwnd);
    }
    EXPECT_EQ(Probe(hwnd), (std::vector<std::string> { "c", "b", "a", "window" }));
    std::vector<std::string> live { "c", "b", "a" };
    for (int index : GetParam()) {
        const std::string gone = probes[static_cast<size_t>(index)]->name;
        probes[static_cast<size_t>(index)].reset();
        std::erase(live, gone);
        auto expected = live;
        expected.push_back("window");
        EXPECT_EQ(Probe(hwnd), expected) << "after " << gone << " came off";
    }
    EXPECT_EQ(win::GetWindowLongPtr(hwnd, win::GWLP_WNDPROC), own);
}

INSTANTIATE_TEST_SUITE_P(Orders, SubclassOrderTest,
    ::testing::Values(std::vector<int> { 2, 1, 0 }, std::vector<int> { 0, 1, 2 },
        std::vector<int> { 1, 0, 2 }, std::vector<int> { 1, 2, 0 }));

TEST_F(SubclassTest, TheWindowMayGoFirst)
{
    const HWND hwnd = Top(0, 0, 50, 50);
    auto a = std::make_unique<SubclassProbe>("a", &journal);
    a->Install(hwnd);
    win::DestroyWindow(hwnd);
    a.reset();
    // A new window (perhaps with the same handle) starts without a chain.
    const HWND next = Top(0, 0, 50, 50);
    EXPECT_EQ(Probe(next), (std::vector<std::string> { "window" }));
}

TEST_F(SubclassTest, AProcedureSetOverTheChainKeepsWorkingWhenTheChainEmpties)
{
    const HWND hwnd = Top(0, 0, 50, 50);
    auto a = std::make_unique<SubclassProbe>("a", &journal);
    a->Install(hwnd);
    static win::WNDPROC beneath;
    static std::vector<std::string>* foreignJournal;
    foreignJournal = &journal;
    beneath = reinterpret_cast<win::WNDPROC>(win::SetWindowLongPtr(hwnd, win::GWLP_WNDPROC,
        reinterpret_cast<win::LONG_PTR>(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
            if (m == kSubclassProbe)
                foreignJournal->push_back("foreign");
            return win::CallWindowProc(beneath, h, m, w, l);
        })));
    a.reset();
    EXPECT_EQ(Probe(hwnd), (std::vector<std::string> { "foreign", "window" }));
}

} // namespace
