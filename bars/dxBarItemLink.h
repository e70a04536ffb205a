#pragma once

// One placement of an item on a toolbar, in a sub-menu or in a popup menu: the per-place settings
// (a separator before it, visibility, the user's own caption, glyph, paint style and width), the
// recent-use data of personalised menus, the item control while its bar window exists, and the
// link's part in keyboard accelerators. Links live in a TdxBarItemLinks collection.
//
// User-interface thread only. Setting Item to null frees the link: the caller must not touch it
// afterwards. Setting an item that a sub item's sub-menu would hold in a loop raises and leaves
// the link without an item.

#include "platform/rtl/ShortCuts.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/Collection.h"
#include "platform/classes/Create.h"
#include "platform/classes/Events.h"
#include "platform/classes/Set.h"
#include "platform/base/Types.h"

#include <memory>
#include <string>

namespace bars {

class TCustomdxBarControl;
class TdxBarItem;
class TdxBarItemControl;
class TdxBarItemLinks;
class TdxBarManager;

enum TdxBarUserDefine { udCaption, udGlyph, udPaintStyle, udWidth };
using TdxBarUserDefines = vcl::TSet<TdxBarUserDefine>;
enum TdxBarPaintStyle { psStandard, psCaption, psCaptionInMenu, psCaptionGlyph };

class TdxBarItemLink : public vcl::TCollectionItem {
    friend class TdxBarItemLinks;

    VCL_DECLARE_CLASS(TdxBarItemLink, vcl::TCollectionItem)

    explicit TdxBarItemLink(vcl::TCollection* collection);
    ~TdxBarItemLink() override;
    static void Publish(vcl::TPublisher<TdxBarItemLink>& p);
    void Assign(const rtl::TPersistent* source) override;

    TdxBarItemLinks* Owner() const;
    TdxBarManager* BarManager() const;
    // The bar window that shows the collection, or null.
    TCustomdxBarControl* BarControl() const;

    TdxBarItem* Item() const { return item_; }
    void SetItem(TdxBarItem* item);
    TdxBarItemControl* Control() const { return control_.get(); }
    int Data() const { return data_; }
    void SetData(int v) { data_ = v; }
    const win::RECT& ItemRect() const { return itemRect_; }
    void SetItemRect(const win::RECT& r) { itemRect_ = r; }
    // The thickness of the toolbar line that holds the link, set by the toolbar's layout.
    int LineThickness() const { return lineThickness_; }
    void SetLineThickness(int v) { lineThickness_ = v; }

    // A separator precedes the link: its own flag, or one of the hidden links just before it, but
    // never on the first visible link.
    bool BeginGroup() const;
    bool StoredBeginGroup() const { return beginGroup_; }
    void SetBeginGroup(bool v);
    bool MostRecentlyUsed() const { return mostRecentlyUsed_; }
    void SetMostRecentlyUsed(bool v);
    const std::string& UserCaption() const { return userCaption_; }
    void SetUserCaption(const std::string& v);
    TdxBarUserDefines UserDefine() const { return userDefine_; }
    void SetUserDefine(TdxBarUserDefines v);
    vcl::TBitmap* UserGlyph() const { return userGlyph_.get(); }
    void SetUserGlyph(vcl::TBitmap* v);
    TdxBarPaintStyle UserPaintStyle() const { return userPaintStyle_; }
    void SetUserPaintStyle(TdxBarPaintStyle v);
    int UserWidth() const { return userWidth_; }
    // Raised to at least 20.
    void SetUserWidth(int v);
    bool Visible() const { return visible_; }
    bool LoadedVisible() const { return loadedVisible_; }
    // A stored layout's value, applied by the collection's Loaded.
    void SetLoadedVisible(bool v) { loadedVisible_ = v; }
    void SetVisible(bool v);

    // The effective values: the user's own where UserDefine says so, else the item's.
    std::string Caption() const;
    vcl::TBitmap* Glyph() const;
    TdxBarPaintStyle PaintStyle() const;
    int Width() const;

    int VisibleIndex() const;
    int CanVisibleIndex() const;
    int AvailableIndex() const;
    int RecentIndex() const;

    int UseCount() const { return useCount_; }
    void SetUseCount(int v) { useCount_ = v; }
    int LoadedRecentIndex() const { return loadedRecentIndex_; }
    void SetLoadedRecentIndex(int v) { loadedRecentIndex_ = v; }
    int LoadedUseCount() const { return loadedUseCount_; }
    // Usage counts from stored layouts are kept to 0 .. 1 000 000, so that ranking never
    // overflows.
    void SetLoadedUseCount(int v);
    TdxBarItemLink* RealItemLink() const { return realItemLink_; }
    void SetRealItemLink(TdxBarItemLink* v) { realItemLink_ = v; }
    TdxBarItemLink* GetRealItemLink() { return realItemLink_ ? realItemLink_ : this; }

    void CreateControl();
    void DestroyControl();
    bool CanVisible() const;
    bool HasItem(const TdxBarItem* item) const;
    // Lets the item's action bring the item up to date.
    void InitiateAction();
    // Whether Key with Shift is the accelerator of the effective caption.
    bool IsAccel(win::WORD key, vcl::TShiftState shift) const;
    void Synchronize(TdxBarItemLink* other);
    void SaveRecentIndex();
    void RestoreRecentIndex();

    // Recent list.
    void AddToRecentList();
    void RemoveFromRecentList();
    void SetRecentIndex(int index);
    void BringToTopInRecentList(bool incCount);
    void InternalBringToTopInRecentList(bool incCount);
    void SendToBottomInRecentList();
    void CheckMostRecentlyUsed();

    void ItemLinkChanged();
    // Sets the stored flag without the setter's effects (usage data reset).
    void SetMostRecentlyUsedDirect(bool v) { mostRecentlyUsed_ = v; }

private:
    int lineThickness_ = 0;
    bool HasItemAt(const TdxBarItem* item, int depth) const;
    void ShowOnLiveBar();
    TdxBarItem* ItemForAssign(TdxBarItem* source) const;
    void BringToTopAt(bool incCount, int depth);

    bool beginGroup_ = false;
    std::unique_ptr<TdxBarItemControl> control_;
    int data_ = 0;
    TdxBarItem* item_ = nullptr;
    win::RECT itemRect_ {};
    int loadedRecentIndex_ = -1;
    int loadedUseCount_ = 0;
    bool loadedVisible_ = true;
    bool mostRecentlyUsed_ = true;
    TdxBarItemLink* realItemLink_ = nullptr;
    int savedRecentIndex_ = -1;
    int useCount_ = 0;
    std::string userCaption_;
    TdxBarUserDefines userDefine_;
    vcl::TOwned<vcl::TBitmap> userGlyph_;
    TdxBarPaintStyle userPaintStyle_ = psStandard;
    int userWidth_ = 0;
    bool visible_ = true;
};

} // namespace bars

VCL_ENUM_NAMES(bars::TdxBarUserDefine, "udCaption", "udGlyph", "udPaintStyle", "udWidth")
VCL_ENUM_NAMES(bars::TdxBarPaintStyle, "psStandard", "psCaption", "psCaptionInMenu", "psCaptionGlyph")
