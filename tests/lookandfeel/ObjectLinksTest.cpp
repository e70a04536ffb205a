#include "lookandfeel/cxObjectLinks.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lookandfeel;

namespace {

// An object that others hold weak links to, as the library's controls and items are.
class TLinked : public rtl::TObject {
public:
    ~TLinked() override { cxClearObjectLinks(this); }
};

TEST(ObjectLinks, LinkReadsNullOnceTheObjectIsDestroyed)
{
    auto doomed = std::make_unique<TLinked>();
    TLinked survivor;
    TcxObjectLink* a = cxAddObjectLink(doomed.get());
    TcxObjectLink* b = cxAddObjectLink(doomed.get());
    TcxObjectLink* c = cxAddObjectLink(&survivor);
    EXPECT_EQ(cxObjectLinkCount(), 3);
    EXPECT_EQ(a->Ref, doomed.get());
    doomed.reset(); // destroyed inside "the call"
    EXPECT_EQ(a->Ref, nullptr);
    EXPECT_EQ(b->Ref, nullptr);
    EXPECT_EQ(c->Ref, &survivor);
    cxRemoveObjectLink(a);
    cxRemoveObjectLink(c);
    cxRemoveObjectLink(b);
    EXPECT_EQ(cxObjectLinkCount(), 0);
}

TEST(ObjectLinks, NullsAndUnlinkedObjectsAreIgnored)
{
    EXPECT_EQ(cxAddObjectLink(nullptr), nullptr);
    cxRemoveObjectLink(nullptr);
    TLinked neverLinked; // its destructor clears with no list at all
    TcxObjectLink* link = cxAddObjectLink(&neverLinked);
    cxClearObjectLinks(nullptr);
    EXPECT_EQ(link->Ref, &neverLinked);
    cxRemoveObjectLink(link);
    EXPECT_EQ(cxObjectLinkCount(), 0);
}

} // namespace
