/*
 * Checks that the msimg32 functions can be looked up by name through the module layer. Also checks
 * that GetNearestColor keeps colours on colour devices and picks black or white on monochrome
 * ones.
 */
#include "platform/gdi/Blit.h"
#include "platform/gdi/Gradient.h"
#include "platform/gdi/Msimg32.h"
#include "platform/gdi/NearestColor.h"
#include "platform/base/Modules.h"

#include "GdiFixture.h"

#include <gtest/gtest.h>

namespace {

using win::RGB;

TEST(Msimg32, ExportsTheBlendAndGradientFunctionsByName)
{
    win::RegisterMsimg32Exports();
    win::RegisterMsimg32Exports(); // idempotent
    // The library loads only after its exports have been registered.
    const win::HMODULE lib = win::LoadLibrary("msimg32.dll");
    ASSERT_TRUE(lib);
    // GetProcAddress returns the very functions the program can call directly.
    EXPECT_EQ(reinterpret_cast<void*>(win::GetProcAddress(lib, "AlphaBlend")),
        reinterpret_cast<void*>(&win::AlphaBlend));
    EXPECT_EQ(reinterpret_cast<void*>(win::GetProcAddress(lib, "GradientFill")),
        reinterpret_cast<void*>(&win::GradientFill));
    EXPECT_TRUE(win::GetProcAddress(lib, "TransparentBlt"));
    EXPECT_TRUE(win::FreeLibrary(lib));

    // An unavailable module fails to load, even by an uppercase name without an extension. The
    // reset keeps this from leaking into later tests.
    win::SetModuleAvailable("msimg32", false);
    EXPECT_FALSE(win::LoadLibrary("MSIMG32"));
    win::ResetModuleAvailability();
}

TEST(NearestColor, ColourDevicesKeepTheColourMonochromeOnesPickBlackOrWhite)
{
    gditest::Canvas colour(4, 4);
    EXPECT_EQ(win::GetNearestColor(colour.dc, RGB(12, 34, 56)), RGB(12, 34, 56));

    // A memory DC becomes monochrome once a 1-bit bitmap is selected into it.
    const win::HDC mono = win::CreateCompatibleDC({});
    const win::HBITMAP bits = win::CreateBitmap(8, 8, 1, 1, nullptr);
    const win::HGDIOBJ old = win::SelectObject(mono, bits);
    EXPECT_EQ(win::GetNearestColor(mono, RGB(250, 250, 240)), RGB(255, 255, 255));
    EXPECT_EQ(win::GetNearestColor(mono, RGB(10, 20, 5)), RGB(0, 0, 0));
    win::SelectObject(mono, old);
    win::DeleteObject(bits);
    win::DeleteDC(mono);

    // A null DC has no device to match, so CLR_INVALID comes back.
    EXPECT_EQ(win::GetNearestColor(win::HDC {}, RGB(1, 2, 3)), win::CLR_INVALID);
}

} // namespace
