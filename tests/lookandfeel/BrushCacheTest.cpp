/*
 * Checks how the brush cache shares brushes. Add returns one brush per colour and counts its
 * holders. ReleaseBrush lowers that count and clears the caller's pointer, and an entry is dropped
 * when its count reaches zero. Brushes for system colours stay outside the entries, and releases
 * made between BeginUpdate and EndUpdate only drop entries once the update ends.
 */
#include "lookandfeel/cxBrushCache.h"

#include <gtest/gtest.h>

using namespace lookandfeel;

namespace {

TEST(BrushCache, SharesOneBrushPerColourUntilTheLastRelease)
{
    TcxBrushCache cache;
    vcl::TBrush* a = cache.Add(0x0000FF);
    vcl::TBrush* b = cache.Add(0x0000FF);
    vcl::TBrush* c = cache.Add(0x00FF00);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->Color(), 0x0000FF);
    ASSERT_EQ(cache.Count(), 2);
    EXPECT_EQ(cache.Color(0), 0x0000FF); // kept sorted by colour
    cache.ReleaseBrush(a);
    // ReleaseBrush takes the pointer by reference and nulls it, but the entry stays because b
    // still holds the same shared brush.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(cache.Count(), 2);
    cache.ReleaseBrush(b);
    EXPECT_EQ(cache.Count(), 1);
    cache.ReleaseBrush(c);
    EXPECT_EQ(cache.Count(), 0);
}

TEST(BrushCache, ReleasesByTheBrushNotByItsCurrentColour)
{
    TcxBrushCache cache;
    vcl::TBrush* red = cache.Add(0x0000FF);
    vcl::TBrush* green = cache.Add(0x00FF00);
    // Recolouring the brush directly does not move it in the cache, so it can no longer be found
    // by its colour.
    red->SetColor(0x00FF00); // a holder recoloured its brush
    vcl::TBrush* redAlias = red;
    // The release finds the entry by the brush itself, so the red entry goes and the green entry
    // keeps its single reference.
    cache.ReleaseBrush(red);
    EXPECT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Color(0), 0x00FF00);
    EXPECT_EQ(cache.RefCount(0), 1); // the green brush kept its reference
    try {
        // The alias still points at the released brush, which no longer has a live entry, so the
        // cache throws.
        cache.ReleaseBrush(redAlias); // released twice
        FAIL();
    } catch (const EBrushCache& e) {
        EXPECT_EQ(e.Message(), "Release unused brush");
    }
    cache.SetBrushColor(green, 0x123456);
    EXPECT_EQ(green->Color(), 0x123456);
    EXPECT_EQ(cache.Count(), 1);
}

TEST(BrushCache, SystemColoursComeFromTheSystemBrushes)
{
    TcxBrushCache cache;
    vcl::TBrush* face = cache.Add(vcl::clBtnFace);
    EXPECT_TRUE(cxIsSystemBrush(face));
    EXPECT_EQ(face, cache.Add(vcl::clBtnFace));
    // A system brush is handed out but never counted as a cache entry.
    EXPECT_EQ(cache.Count(), 0);
    cache.ReleaseBrush(face); // ignored
    EXPECT_NE(face, nullptr);
    // Both of these system-colour values are rejected with EBrushCache instead of returning a
    // brush.
    EXPECT_THROW(cache.Add(vcl::kSysColorFlag | 31), EBrushCache);
    EXPECT_THROW(cache.Add(vcl::kSysColorFlag | 0x7FFFFF), EBrushCache);
    vcl::TBrush* none = nullptr;
    cache.ReleaseBrush(none);
}

TEST(BrushCache, LockedDeletionsWaitForEndUpdate)
{
    TcxBrushCache cache;
    vcl::TBrush* a = cache.Add(1);
    vcl::TBrush* b = cache.Add(2);
    cache.BeginUpdate();
    cache.ReleaseBrush(a);
    cache.ReleaseBrush(b);
    EXPECT_EQ(cache.Count(), 2);
    // Adding colour 1 again during the update revives its pending entry. EndUpdate then deletes
    // only colour 2 and leaves colour 1 with one reference.
    vcl::TBrush* again = cache.Add(1); // back in use: no longer to be deleted
    cache.EndUpdate();
    ASSERT_EQ(cache.Count(), 1);
    EXPECT_EQ(cache.Color(0), 1);
    EXPECT_EQ(cache.RefCount(0), 1);
    cache.ReleaseBrush(again);
    cache.EndUpdate(); // unbalanced: nothing
    EXPECT_EQ(cache.Count(), 0);
}

} // namespace
