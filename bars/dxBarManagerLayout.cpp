// Storing the user's toolbar layout and reading it back: in the settings store's registry, in an
// ini file, or as ini text in a stream. The stored formats are read by other versions of the
// program too, so names, types and order never change. What is read back is not trusted: the
// counts it states are only an upper bound on the keys and sections that actually exist, values
// out of range are ignored, and a broken bar or link costs only itself.

#include "bars/dxBar.h"
#include "bars/dxBarDockControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarQuickControl.h"
#include "bars/dxBarSubItem.h"
#include "bars/dxBars.h"
#include "bars/dxDockControl.h"
#include "lookandfeel/cxControlUtils.h"
#include "platform/classes/Create.h"
#include "platform/classes/Filer.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Utf8.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Screen.h"

#include <algorithm>
#include <map>
#include <memory>

namespace bars {

namespace {

// The private bar of an open quick customizing window comes last and is never stored.
int StoredBarCount(const TdxBars* bars)
{
    int n = bars->Count();
    if (n > 0 && IsQuickControlBar(bars->Items(n - 1)))
        --n;
    return n;
}

constexpr int kLayoutMaxIndex = 99999999;
// The narrowest field a link's own width gives (the link refuses less).
constexpr int kStoredMinUserWidth = 20;

// The number after `prefix` in a key or section name: decimal, no sign, no leading zeros, below
// kLayoutMaxIndex; -1 for any other name.
int LayoutIndexOf(const std::string& name, const std::string& prefix)
{
    // Accepts only a name that is longer than the prefix, has at most eight characters after it
    // and starts with it under rtl::SameText. For example, with prefix "Bar", "Bar12" gives 12,
    // while "Bar", "Bar123456789" and "Toolbar1" give -1.
    if (name.size() <= prefix.size() || name.size() > prefix.size() + 8
        || !rtl::SameText(std::string_view(name).substr(0, prefix.size()), prefix))
        return -1;
    const std::string_view digits = std::string_view(name).substr(prefix.size());
    // A leading zero is refused so each index has one spelling. "Bar0" gives 0, but "Bar07" gives
    // -1, so a key named "Bar07" is never taken for bar 7.
    if (digits.size() > 1 && digits[0] == '0')
        return -1;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
        // At most eight digits reach this line, so the value is at most 99999999 and cannot
        // overflow an int. A dot or any other non-digit returns -1, so a link section such as
        // "Bar2.ItemLink0" is never read as a bar.
        value = value * 10 + (c - '0');
    }
    return value;
}

// The indices below `count` of the names that carry one, ascending: what a stored count may
// claim is never probed for, only what exists is read.
std::vector<int> LayoutIndices(const rtl::TStrings& names, const std::string& prefix, int count)
{
    // Each stored name is parsed once; names outside the prefix, malformed, or at or above `count`
    // are dropped. For example, names {"Bar2", "Bar0", "Bar07", "Bar9", "Main"} with count 5 give
    // {0, 2}.
    std::vector<int> indices;
    for (int i = 0; i < names.Count(); ++i)
        if (const int index = LayoutIndexOf(names.Strings(i), prefix); index >= 0 && index < count)
            indices.push_back(index);
    std::sort(indices.begin(), indices.end());
    // Sorting makes bars and links load in index order. Dropping repeats ensures that two names
    // parsing to the same index still load that entry once.
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    return indices;
}

std::string NormalizedRegKey(std::string key)
{
    // Trailing backslashes are removed and one leading backslash is ensured. "Software\App\"
    // becomes "\Software\App" and "" becomes "\", so appending "\Bar0" always yields exactly one
    // separator.
    while (!key.empty() && key.back() == '\\')
        key.pop_back();
    if (key.empty() || key.front() != '\\')
        key.insert(key.begin(), '\\');
    return key;
}

bool IsSubMenuItem(TdxBarItem* item)
{
    // Only named sub-items count, because their links are stored under "SubItem_" plus the item's
    // name; an unnamed one would have no key to save to or load from.
    return dynamic_cast<TCustomdxBarSubItem*>(item) && !item->Name().empty();
}

bool InRange(int value, int low, int high)
{
    // Both bounds are inclusive, so the first and last enumerators of a range pass.
    return value >= low && value <= high;
}

// Runs a step whose failure costs only the entry it reads.
template<class F> bool Guarded(F&& step)
{
    // Only std::exception is caught; the caller gets false and decides what the failed step costs.
    // Other exception types still propagate.
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// A stored layout asks for no more than a screen can show: a field's width, a floating bar's
// size and place, and a docked bar's place are brought within the work area they are meant for.
int StoredUserWidth(int width, win::POINT where)
{
    // The cap is half the work area's width, but never below 20. A 1920-wide work area caps a
    // stored 5000 at 960 and leaves 150 alone; a 30-wide area gives max(20, 15) = 20.
    const win::RECT work = lookandfeel::GetDesktopWorkArea(where);
    // Half the screen leaves room for the item's caption and the bar's frame.
    return std::min(width, std::max(kStoredMinUserWidth, (work.right - work.left) / 2));
}

void FitStoredBar(TdxBar* bar)
{
    // The work area is picked from the stored float position before it is moved, so the bar is
    // fitted to the area it was saved on.
    const win::RECT work = lookandfeel::GetDesktopWorkArea({ bar->FloatLeft(), bar->FloatTop() });
    const int workWidth = work.right - work.left, workHeight = work.bottom - work.top;
    const int frameX = bar->BarNCSizeX(dsNone), frameY = bar->BarNCSizeY(dsNone);
    // The size is clamped before the position, because the position's upper bound uses the clamped
    // size. std::max(0, …) keeps clamp's upper bound from falling below its lower one on a tiny
    // work area.
    const int width = std::clamp(bar->FloatClientWidth(), 0, std::max(0, workWidth - frameX));
    const int height = std::clamp(bar->FloatClientHeight(), 0, std::max(0, workHeight - frameY));
    bar->SetFloatClientWidth(width);
    bar->SetFloatClientHeight(height);
    // For example, with a work area 0..1920 wide, a frame of 8 and a stored width of 3000, the
    // width becomes 1912 and FloatLeft is clamped to [0, max(0, 1920 - 1912 - 8)] = [0, 0].
    bar->SetFloatLeft(
        std::clamp(bar->FloatLeft(), work.left, std::max(work.left, work.right - width - frameX)));
    bar->SetFloatTop(
        std::clamp(bar->FloatTop(), work.top, std::max(work.top, work.bottom - height - frameY)));
    // Docked offsets are only held within 0 and the work area's width or height; they are not
    // checked against the dock site's own size.
    bar->SetDockedLeft(std::clamp(bar->DockedLeft(), 0, workWidth));
    bar->SetDockedTop(std::clamp(bar->DockedTop(), 0, workHeight));
}

// The main menu cannot be closed by the user; a stored layout that hides it (or one that names
// no bar at all) would leave the form without a menu and without a bar to right-click.
void KeepMainMenuShown(TdxBarManager* manager)
{
    // Nothing is done when the manager has no main menu bar, or when it is already visible.
    if (TdxBar* menu = manager->MainMenuBar(); menu && !menu->Visible())
        menu->SetVisible(true);
}

win::POINT FormCentre(const TdxBarManager* manager)
{
    const vcl::TCustomForm* form = manager->MainForm();
    // Without a main form the point is the origin, so StoredUserWidth measures the work area that
    // contains (0, 0).
    if (!form)
        return {};
    const win::RECT r = form->BoundsRect();
    return { r.left + (r.right - r.left) / 2, r.top + (r.bottom - r.top) / 2 };
}

std::unique_ptr<rtl::TRegistry> OpenRegistry()
{
    auto registry = std::make_unique<rtl::TRegistry>();
    // Layouts are always kept under the current user's root; the key passed in is taken relative
    // to it.
    registry->SetRootKey(rtl::HKEY_CURRENT_USER);
    return registry;
}

// Registry values that may be missing or of another type: nullopt then.
std::optional<int32_t> RegInteger(rtl::TRegistry& reg, const std::string& name)
{
    // A value stored with another type, such as the string "1", counts as absent, so a caller
    // leaves its setting unchanged instead of reading a wrong type.
    if (!reg.ValueExists(name) || reg.GetDataType(name) != rtl::TRegDataType::rdInteger)
        return std::nullopt;
    return reg.ReadInteger(name);
}

} // namespace

std::string GetComponentFullName(vcl::TComponent* form, vcl::TComponent* component)
{
    // A null component gives an empty name, which FindDockControl maps back to null.
    if (!component)
        return {};
    std::string name = component->Name();
    // A component owned directly by the form is stored by its plain name, which FindDockControl
    // looks up on the main form.
    if (component->Owner() == form)
        return name;
    // Other components are qualified with each named owner until an unnamed owner or the top is
    // reached. For example, "Dock1" owned by "Frame1", owned by "Form2", gives
    // "Form2.Frame1.Dock1".
    for (vcl::TComponent* owner = component->Owner(); owner && !owner->Name().empty(); owner = owner->Owner())
        name = owner->Name() + "." + name;
    return name;
}

TdxBarDockControl* TdxBarManager::FindDockControl(const std::string& name) const
{
    // An empty name, which is what a bar saved without a dock control reads back as, gives null,
    // and so does a manager without a main form.
    if (name.empty() || !mainForm_)
        return nullptr;
    vcl::TComponent* found = nullptr;
    const size_t dot = name.find('.');
    if (dot == std::string::npos) {
        found = mainForm_->FindComponent(name);
    } else {
        // For a dotted name the first part is looked up as a global component and each further
        // part is looked up among the components the previous one owns. This is the reverse of
        // GetComponentFullName.
        found = vcl::FindGlobalComponent(name.substr(0, dot));
        std::string rest = name.substr(dot + 1);
        while (found && !rest.empty()) {
            const size_t next = rest.find('.');
            found = found->FindComponent(rest.substr(0, next));
            // After the last segment `rest` becomes empty, which ends the loop. A segment that is
            // not found makes `found` null and also ends it.
            rest = next == std::string::npos ? std::string() : rest.substr(next + 1);
        }
    }
    // A component of another type under the stored name gives null, not a wrong control.
    return dynamic_cast<TdxBarDockControl*>(found);
}

// Registry.

namespace {

void SaveLinksToRegistry(rtl::TRegistry& reg, const std::string& key, TdxBarItemLinks* links, bool barLinks,
    bool recentItems)
{
    // If the list's key cannot be opened or created, none of the list is written.
    if (!reg.OpenKey(key, true))
        return;
    // The count includes links skipped below, so indices can have gaps. The loader reads only the
    // ItemLink keys that exist, so a gap just drops that position.
    reg.WriteInteger("ItemLinkCount", links->Count());
    // The parent key is closed before each link key is opened, using the full path built from
    // `key`.
    reg.CloseKey();
    for (int j = 0; j < links->Count(); ++j) {
        TdxBarItemLink* link = links->Items(j);
        if (!link->Item() || link->Item()->Name().empty())
            continue;
        // The key index is the link's position j, not a running count of the links written.
        if (!reg.OpenKey(key + "\\ItemLink" + std::to_string(j), true))
            continue;
        reg.WriteString("ItemName", link->Item()->Name());
        reg.WriteBool("BeginGroup", link->StoredBeginGroup());
        const TdxBarUserDefines defines = link->UserDefine();
        // The flags go into the registry as a single byte of binary data; the loader reads them
        // only if the value is exactly one byte long.
        const auto bits = static_cast<uint8_t>(static_cast<int>(defines.Bits()));
        reg.WriteBinaryData("UserDefine", &bits, 1);
        if (defines.Contains(udCaption))
            reg.WriteString("UserCaption", link->UserCaption());
        if (defines.Contains(udGlyph)) {
            rtl::TMemoryStream glyph;
            link->UserGlyph()->SaveToStream(glyph);
            // The glyph is stored as the bitmap's stream bytes. The ini writer has no glyph value.
            reg.WriteBinaryData("UserGlyph", glyph.Memory(), static_cast<int>(glyph.Size()));
        }
        if (defines.Contains(udPaintStyle))
            reg.WriteInteger("UserPaintStyle", link->UserPaintStyle());
        if (defines.Contains(udWidth))
            reg.WriteInteger("UserWidth", link->UserWidth());
        // Visibility is stored only for a bar's links, and use counts only when recent items apply
        // to this list.
        if (barLinks)
            reg.WriteBool("Visible", link->Visible());
        if (recentItems) {
            reg.WriteInteger("UseCount", link->UseCount());
            reg.WriteInteger("RecentIndex", link->RecentIndex());
        }
        reg.CloseKey();
    }
}

void LoadLinksFromRegistry(TdxBarManager* manager, rtl::TRegistry& reg, const std::string& key,
    TdxBarItemLinks* links, bool barLinks, bool recentItems)
{
    // The list is cleared first, so the links end up exactly the stored ones that resolve; if the
    // key is missing, the list stays empty.
    links->Clear();
    if (!reg.OpenKeyReadOnly(key))
        return;
    // A missing or non-integer count gives 0, and then LayoutIndices yields no link at all.
    const int count = RegInteger(reg, "ItemLinkCount").value_or(0);
    rtl::TStringList names;
    // The subkey names are read while the parent key is open; each link key is then opened by full
    // path.
    reg.GetKeyNames(names);
    reg.CloseKey();
    for (int j : LayoutIndices(names, "ItemLink", count)) {
        if (!reg.OpenKeyReadOnly(key + "\\ItemLink" + std::to_string(j)))
            continue;
        // The key is closed on every way out of the iteration, including `continue` and
        // exceptions.
        rtl::ScopeExit close([&reg] { reg.CloseKey(); });
        // Links are matched by item name, so a link whose item no longer exists in the manager is
        // dropped.
        TdxBarItem* item = manager->GetItemByName(reg.ReadString("ItemName"));
        if (!item)
            continue;
        TdxBarItemLink* link = links->Add();
        link->SetItem(item);
        // The link has already been added here, so a failure in this block keeps it with its item
        // and whatever values were set before the throw.
        Guarded([&] {
            if (auto v = RegInteger(reg, "BeginGroup"))
                link->SetBeginGroup(*v != 0);
            uint8_t bits = 0;
            // Any other type or size leaves the flags at 0, so none of the user values below are
            // read.
            if (reg.ValueExists("UserDefine") && reg.GetDataType("UserDefine") == rtl::TRegDataType::rdBinary
                && reg.GetDataSize("UserDefine") == 1)
                reg.ReadBinaryData("UserDefine", &bits, 1);
            // Only the low four flag bits are kept, whatever else the stored byte holds.
            TdxBarUserDefines defines = TdxBarUserDefines::FromBits(bits & 0x0F);
            link->SetUserDefine(defines);
            if (defines.Contains(udCaption))
                link->SetUserCaption(reg.ReadString("UserCaption"));
            if (defines.Contains(udGlyph)) {
                // A glyph that does not read as a bitmap is dropped with its flag.
                bool loaded = false;
                if (reg.ValueExists("UserGlyph") && reg.GetDataType("UserGlyph") == rtl::TRegDataType::rdBinary) {
                    const std::vector<uint8_t> data = reg.ReadBinaryData("UserGlyph");
                    auto glyph = vcl::MakeOwned<vcl::TBitmap>();
                    // The bitmap load has its own guard, so a corrupt glyph does not stop the
                    // paint style, width or visibility reads that follow. A bitmap that loads but
                    // is empty also counts as a failure.
                    loaded = Guarded([&] {
                        rtl::TMemoryStream stream;
                        stream.Write(data.data(), static_cast<int64_t>(data.size()));
                        stream.SetPosition(0);
                        glyph->LoadFromStream(stream);
                    }) && !glyph->Empty();
                    if (loaded)
                        link->SetUserGlyph(glyph.get());
                }
                if (!loaded) {
                    defines.Exclude(udGlyph);
                    link->SetUserDefine(defines);
                }
            }
            if (defines.Contains(udPaintStyle))
                if (auto v = RegInteger(reg, "UserPaintStyle"); v && InRange(*v, psStandard, psCaptionGlyph))
                    link->SetUserPaintStyle(static_cast<TdxBarPaintStyle>(*v));
            if (defines.Contains(udWidth))
                if (auto v = RegInteger(reg, "UserWidth"))
                    link->SetUserWidth(StoredUserWidth(*v, FormCentre(manager)));
            if (barLinks)
                if (auto v = RegInteger(reg, "Visible"))
                    link->SetLoadedVisible(*v != 0);
            if (recentItems) {
                if (auto v = RegInteger(reg, "UseCount"))
                    link->SetLoadedUseCount(*v);
                if (auto v = RegInteger(reg, "RecentIndex"))
                    link->SetLoadedRecentIndex(*v);
            }
        });
    }
    // Loaded is called once, after every link has been read, with the bar-or-sub-menu flag.
    links->Loaded(barLinks);
}

} // namespace

void TdxBarManager::SaveToRegistry(const std::string& regKey)
{
    // An empty key writes nothing rather than writing to the root of the current user's hive.
    if (regKey.empty())
        return;
    const std::string key = NormalizedRegKey(regKey);
    // The layout reaches the file in one write, and whole.
    rtl::RegistryStore::Batch batch;
    std::unique_ptr<rtl::TRegistry> reg = OpenRegistry();
    // Failing to open or create the layout key turns into a silent return, before anything has
    // been deleted or written.
    if (!Guarded([&] {
            if (!reg->OpenKey(key, true))
                throw rtl::Exception("");
        }))
        return;
    // Only the keys this layout writes are replaced: the path may be shared with other settings.
    rtl::TStringList names;
    reg->GetKeyNames(names);
    // Deletes keys such as "Bar3" and "SubItem_File", so bars and sub-menus from an earlier,
    // longer layout do not linger. "Bar03" or an unrelated "Options" key under the same path is
    // kept.
    for (int i = 0; i < names.Count(); ++i) {
        const std::string& name = names.Strings(i);
        if (LayoutIndexOf(name, "Bar") >= 0 || rtl::SameText(name.substr(0, std::min<size_t>(name.size(), 8)), "SubItem_"))
            reg->DeleteKey(name);
    }
    // The recent-items settings are written only when the manager can show recent items, and the
    // loader reads them back under the same condition.
    if (CanShowRecentItems()) {
        reg->WriteBool("MenusShowRecentItemsFirst", menusShowRecentItemsFirst_);
        reg->WriteBool("ShowFullMenusAfterDelay", showFullMenusAfterDelay_);
    }
    reg->WriteBool("LargeIcons", largeIcons_);
    reg->WriteInteger("MenuAnimations", menuAnimations_);
    reg->WriteBool("ShowHint", showHint_);
    reg->WriteBool("ShowShortCutInHint", showShortCutInHint_);
    // The quick-customizing bar is left out of both the count and the loop, so it is never saved.
    const int stored = StoredBarCount(bars_.get());
    reg->WriteInteger("BarCount", stored);
    reg->CloseKey();
    for (int i = 0; i < stored; ++i) {
        TdxBar* bar = bars_->Items(i);
        const std::string barKey = key + "\\Bar" + std::to_string(i);
        // A bar whose key cannot be opened is skipped; its index is missing when the layout is
        // read back.
        if (!reg->OpenKey(barKey, true))
            continue;
        reg->WriteString("Caption", bar->Caption());
        // Dock control names are written only when one is set. On loading, a missing name reads as
        // "" and clears the bar's dock control.
        if (bar->DockedDockControl())
            reg->WriteString("DockedDockControl", GetComponentFullName(mainForm_, bar->DockedDockControl()));
        reg->WriteInteger("DockedDockingStyle", bar->DockedDockingStyle());
        reg->WriteInteger("DockedLeft", bar->DockedLeft());
        reg->WriteInteger("DockedTop", bar->DockedTop());
        reg->WriteBool("OneOnRow", bar->OneOnRow());
        reg->WriteInteger("Row", bar->Row());
        reg->WriteInteger("FloatLeft", bar->FloatLeft());
        reg->WriteInteger("FloatTop", bar->FloatTop());
        reg->WriteInteger("FloatClientWidth", bar->FloatClientWidth());
        reg->WriteInteger("FloatClientHeight", bar->FloatClientHeight());
        if (bar->DockControl())
            reg->WriteString("DockControl", GetComponentFullName(mainForm_, bar->DockControl()));
        reg->WriteInteger("DockingStyle", bar->DockingStyle());
        reg->WriteBool("Visible", bar->Visible());
        reg->CloseKey();
        // The links go into the same bar key after it has been closed, because SaveLinksToRegistry
        // opens its keys itself.
        SaveLinksToRegistry(*reg, barKey, bar->ItemLinks(), true,
            CanShowRecentItems() && bar->ItemLinks()->UseRecentItems());
    }
    for (TdxBarItem* item : items_)
        if (IsSubMenuItem(item)) {
            TdxBarItemLinks* links = static_cast<TCustomdxBarSubItem*>(item)->ItemLinks();
            SaveLinksToRegistry(*reg, key + "\\SubItem_" + item->Name(), links, false,
                CanShowRecentItems() && links->UseRecentItems());
        }
    // The registry object is released before the batch is committed.
    reg.reset();
    batch.Commit();
}

void TdxBarManager::LoadFromRegistry(const std::string& regKey)
{
    if (regKey.empty())
        return;
    const std::string key = NormalizedRegKey(regKey);
    std::unique_ptr<rtl::TRegistry> reg = OpenRegistry();
    // An absent layout key leaves every setting and bar as it is.
    if (!reg->OpenKeyReadOnly(key))
        return;
    // Updates stay locked for the whole read. The previous lock state is restored on every exit,
    // including exceptions.
    const bool savedLock = lockUpdate_;
    SetLockUpdate(true);
    rtl::ScopeExit unlock([this, savedLock] { SetLockUpdate(savedLock); });
    // Each setting is applied only if its value exists as an integer; otherwise the current
    // setting stays.
    auto boolean = [&](const char* name, auto setter) {
        if (auto v = RegInteger(*reg, name))
            (this->*setter)(*v != 0);
    };
    if (CanShowRecentItems()) {
        boolean("MenusShowRecentItemsFirst", &TdxBarManager::SetMenusShowRecentItemsFirst);
        boolean("ShowFullMenusAfterDelay", &TdxBarManager::SetShowFullMenusAfterDelay);
    }
    boolean("LargeIcons", &TdxBarManager::SetLargeIcons);
    // An animation value outside maNone..maFade is ignored.
    if (auto v = RegInteger(*reg, "MenuAnimations"); v && InRange(*v, maNone, maFade))
        SetMenuAnimations(static_cast<TdxBarMenuAnimations>(*v));
    boolean("ShowHint", &TdxBarManager::SetShowHint);
    boolean("ShowShortCutInHint", &TdxBarManager::SetShowShortCutInHint);
    // The bar count and the subkey names are read before the layout key is closed.
    const std::optional<int32_t> barCount = RegInteger(*reg, "BarCount");
    rtl::TStringList names;
    reg->GetKeyNames(names);
    reg->CloseKey();
    // A missing or negative count leaves the bars untouched. Otherwise every bar is hidden first,
    // so a bar the layout does not store stays hidden.
    if (barCount && *barCount >= 0) {
        for (int i = 0; i < bars_->Count(); ++i)
            bars_->Items(i)->SetVisible(false);
        for (int i : LayoutIndices(names, "Bar", *barCount)) {
            // A bar missing before this one leaves nothing to attach it to: it is skipped.
            if (i > bars_->Count())
                continue;
            // Indices must continue the list. With 3 bars and stored indices {0, 1, 2, 3, 5},
            // index 3 adds a fourth bar, while 5 is greater than 4 and is skipped.
            TdxBar* bar = i < bars_->Count() ? bars_->Items(i) : bars_->Add();
            LoadBarFromRegistry(bar, *reg, key + "\\Bar" + std::to_string(i), *barCount);
        }
        // This runs after all bars are read, so a layout that hid the main menu, or stored no
        // bars, still ends with it shown.
        KeepMainMenuShown(this);
    }
    // A copy of items_ is iterated, so the loop does not rely on items_ staying unchanged while
    // links load.
    for (TdxBarItem* item : std::vector<TdxBarItem*>(items_))
        if (IsSubMenuItem(item)) {
            const std::string subKey = key + "\\SubItem_" + item->Name();
            // Sub-items with no stored key keep their current links, because LoadLinksFromRegistry
            // would otherwise clear them.
            if (reg->KeyExists(subKey)) {
                TdxBarItemLinks* links = static_cast<TCustomdxBarSubItem*>(item)->ItemLinks();
                LoadLinksFromRegistry(this, *reg, subKey, links, false, CanShowRecentItems() && links->UseRecentItems());
            }
        }
}

void TdxBarManager::LoadBarFromRegistry(TdxBar* bar, rtl::TRegistry& reg, const std::string& barKey, int barCount)
{
    // The bar stays locked while it is read; its earlier lock state comes back on every exit.
    const bool savedLock = bar->LockUpdate();
    bar->SetLockUpdate(true);
    rtl::ScopeExit unlock([bar, savedLock] { bar->SetLockUpdate(savedLock); });
    // The links are read before the bar's own values, through their own key accesses.
    LoadLinksFromRegistry(this, reg, barKey, bar->ItemLinks(), true,
        CanShowRecentItems() && bar->ItemLinks()->UseRecentItems());
    // `complete` becomes false when the bar key does not open or a required value is missing. The
    // values set before that point stay set.
    const bool complete = Guarded([&] {
        if (!reg.OpenKeyReadOnly(barKey))
            throw rtl::Exception("");
        rtl::ScopeExit close([&reg] { reg.CloseKey(); });
        // Integer and Boolean values are required; a missing one ends this bar's reading.
        auto integer = [&reg](const char* name) {
            if (auto v = RegInteger(reg, name))
                return *v;
            // The missing value's name goes into the exception, which Guarded catches.
            throw rtl::Exception(name);
        };
        auto style = [](int v, TdxBarDockingStyle current) {
            // A docking style outside dsNone..dsBottom keeps the bar's current style.
            return InRange(v, dsNone, dsBottom) ? static_cast<TdxBarDockingStyle>(v) : current;
        };
        bar->SetCaption(reg.ReadString("Caption"));
        bar->SetDockedDockControl(FindDockControl(reg.ReadString("DockedDockControl")));
        bar->RestoreDockedDockingStyle(style(integer("DockedDockingStyle"), bar->DockedDockingStyle()));
        bar->SetDockedLeft(integer("DockedLeft"));
        bar->SetDockedTop(integer("DockedTop"));
        bar->SetOneOnRow(integer("OneOnRow") != 0);
        // The row is held within 0 and the bar count. With 4 bars, a stored row of 99 becomes 4
        // and -3 becomes 0.
        bar->SetRow(std::clamp(integer("Row"), 0, std::max(barCount, 0)));
        bar->SetFloatLeft(integer("FloatLeft"));
        bar->SetFloatTop(integer("FloatTop"));
        bar->SetFloatClientWidth(integer("FloatClientWidth"));
        bar->SetFloatClientHeight(integer("FloatClientHeight"));
        bar->SetDockControl(FindDockControl(reg.ReadString("DockControl")));
        bar->SetDockingStyle(style(integer("DockingStyle"), bar->DockingStyle()));
        // The fit runs after every position and size is set, because it picks its work area from
        // the float position just read.
        FitStoredBar(bar);
        const bool visible = integer("Visible") != 0;
        // Loading is raised only around SetVisible and put back afterwards, even if SetVisible
        // throws.
        const bool loading = bars_->Loading();
        bars_->SetLoading(true);
        rtl::ScopeExit back([this, loading] { bars_->SetLoading(loading); });
        bar->SetVisible(visible);
    });
    // A bar whose reading failed is shown, so the earlier hide-all pass does not leave it hidden.
    // Showing it is guarded as well.
    if (!complete)
        Guarded([bar] { bar->SetVisible(true); });
}

// Ini files and streams.

namespace {

void SaveLinksToIni(rtl::TCustomIniFile& ini, const std::string& section, TdxBarItemLinks* links, bool barLinks,
    bool recentItems)
{
    // The count includes skipped links. Link sections are named "<section>.ItemLink<j>" by
    // position, as in the registry.
    ini.WriteInteger(section, "ItemLinkCount", links->Count());
    for (int j = 0; j < links->Count(); ++j) {
        TdxBarItemLink* link = links->Items(j);
        if (!link->Item() || link->Item()->Name().empty())
            continue;
        const std::string linkSection = section + ".ItemLink" + std::to_string(j);
        ini.WriteString(linkSection, "ItemName", link->Item()->Name());
        ini.WriteBool(linkSection, "BeginGroup", link->StoredBeginGroup());
        const TdxBarUserDefines defines = link->UserDefine();
        // In an ini the flag set is written as a plain integer; the loader masks it to four bits.
        ini.WriteInteger(linkSection, "UserDefine", static_cast<int>(defines.Bits()));
        if (defines.Contains(udCaption))
            ini.WriteString(linkSection, "UserCaption", link->UserCaption());
        if (defines.Contains(udPaintStyle))
            ini.WriteInteger(linkSection, "UserPaintStyle", link->UserPaintStyle());
        if (defines.Contains(udWidth))
            ini.WriteInteger(linkSection, "UserWidth", link->UserWidth());
        if (barLinks)
            ini.WriteBool(linkSection, "Visible", link->Visible());
        if (recentItems) {
            ini.WriteInteger(linkSection, "UseCount", link->UseCount());
            ini.WriteInteger(linkSection, "RecentIndex", link->RecentIndex());
        }
    }
}

void LoadLinksFromIni(TdxBarManager* manager, rtl::TCustomIniFile& ini, const rtl::TStrings& sections,
    const std::string& section, TdxBarItemLinks* links, bool barLinks, bool recentItems)
{
    links->Clear();
    // A missing count gives 0, so no link sections are read and the list ends up empty.
    const int count = ini.ReadInteger(section, "ItemLinkCount", 0);
    // The prefix is the full section name, for example "Form1.BarManager1.Bar0.ItemLink", so links
    // of other bars never match.
    for (int j : LayoutIndices(sections, section + ".ItemLink", count)) {
        const std::string linkSection = section + ".ItemLink" + std::to_string(j);
        const std::string name = ini.ReadString(linkSection, "ItemName", "");
        // An empty item name is skipped without a lookup.
        TdxBarItem* item = name.empty() ? nullptr : manager->GetItemByName(name);
        if (!item)
            continue;
        TdxBarItemLink* link = links->Add();
        link->SetItem(item);
        Guarded([&] {
            // Missing values fall back to fixed defaults: no group start, visible, a use count of
            // 0, a recent index of -1 and a width of 100 before capping.
            link->SetBeginGroup(ini.ReadBool(linkSection, "BeginGroup", false));
            const TdxBarUserDefines defines
                = TdxBarUserDefines::FromBits(ini.ReadInteger(linkSection, "UserDefine", 0) & 0x0F);
            link->SetUserDefine(defines);
            if (defines.Contains(udCaption))
                link->SetUserCaption(ini.ReadString(linkSection, "UserCaption", ""));
            if (defines.Contains(udPaintStyle))
                if (const int v = ini.ReadInteger(linkSection, "UserPaintStyle", 0); InRange(v, psStandard, psCaptionGlyph))
                    link->SetUserPaintStyle(static_cast<TdxBarPaintStyle>(v));
            if (defines.Contains(udWidth))
                link->SetUserWidth(
                    StoredUserWidth(ini.ReadInteger(linkSection, "UserWidth", 100), FormCentre(manager)));
            if (barLinks)
                link->SetLoadedVisible(ini.ReadBool(linkSection, "Visible", true));
            if (recentItems) {
                link->SetLoadedUseCount(ini.ReadInteger(linkSection, "UseCount", 0));
                link->SetLoadedRecentIndex(ini.ReadInteger(linkSection, "RecentIndex", -1));
            }
        });
    }
    links->Loaded(barLinks);
}

} // namespace

std::string TdxBarManager::IniSectionPrefix() const
{
    // For example, form "Form1" and manager "BarManager1" give "Form1.BarManager1.". Without a
    // main form the prefix is ".BarManager1.".
    return (mainForm_ ? mainForm_->Name() : std::string()) + "." + Name() + ".";
}

void TdxBarManager::SaveToIniFile(const std::string& fileName)
{
    // With neither a file name nor a stream set by SaveToStream, nothing is written.
    if (fileName.empty() && !layoutStream_)
        return;
    // With a stream, the ini starts empty and only this manager's sections are written to it. With
    // a file, the file's own name is used.
    auto ini = std::make_unique<rtl::TMemIniFile>(layoutStream_ ? std::string() : fileName);
    const std::string prefix = IniSectionPrefix();
    rtl::TStringList sections;
    ini->ReadSections(sections);
    for (int i = 0; i < sections.Count(); ++i)
        if (rtl::SameText(sections.Strings(i).substr(0, std::min(sections.Strings(i).size(), prefix.size())), prefix))
            ini->EraseSection(sections.Strings(i));
    const std::string main = prefix + "Main";
    if (CanShowRecentItems()) {
        ini->WriteBool(main, "MenusShowRecentItemsFirst", menusShowRecentItemsFirst_);
        ini->WriteBool(main, "ShowFullMenusAfterDelay", showFullMenusAfterDelay_);
    }
    ini->WriteBool(main, "LargeIcons", largeIcons_);
    ini->WriteInteger(main, "MenuAnimations", menuAnimations_);
    ini->WriteBool(main, "ShowHint", showHint_);
    ini->WriteBool(main, "ShowShortCutInHint", showShortCutInHint_);
    const int stored = StoredBarCount(bars_.get());
    ini->WriteInteger(main, "BarCount", stored);
    for (int i = 0; i < stored; ++i) {
        TdxBar* bar = bars_->Items(i);
        const std::string section = prefix + "Bar" + std::to_string(i);
        ini->WriteString(section, "Caption", bar->Caption());
        if (bar->DockedDockControl())
            ini->WriteString(section, "DockedDockControl", GetComponentFullName(mainForm_, bar->DockedDockControl()));
        ini->WriteInteger(section, "DockedDockingStyle", bar->DockedDockingStyle());
        ini->WriteInteger(section, "DockedLeft", bar->DockedLeft());
        ini->WriteInteger(section, "DockedTop", bar->DockedTop());
        ini->WriteBool(section, "OneOnRow", bar->OneOnRow());
        ini->WriteInteger(section, "Row", bar->Row());
        ini->WriteInteger(section, "FloatLeft", bar->FloatLeft());
        ini->WriteInteger(section, "FloatTop", bar->FloatTop());
        ini->WriteInteger(section, "FloatClientWidth", bar->FloatClientWidth());
        ini->WriteInteger(section, "FloatClientHeight", bar->FloatClientHeight());
        if (bar->DockControl())
            ini->WriteString(section, "DockControl", GetComponentFullName(mainForm_, bar->DockControl()));
        ini->WriteInteger(section, "DockingStyle", bar->DockingStyle());
        ini->WriteBool(section, "Visible", bar->Visible());
        SaveLinksToIni(*ini, section, bar->ItemLinks(), true, CanShowRecentItems() && bar->ItemLinks()->UseRecentItems());
    }
    for (TdxBarItem* item : items_)
        if (IsSubMenuItem(item)) {
            TdxBarItemLinks* links = static_cast<TCustomdxBarSubItem*>(item)->ItemLinks();
            SaveLinksToIni(*ini, prefix + "SubItem_" + item->Name(), links, false,
                CanShowRecentItems() && links->UseRecentItems());
        }
    // Stream output replaces the file update; the file itself is written only when no stream is
    // set.
    if (layoutStream_)
        ini->SaveToStream(*layoutStream_);
    else
        ini->UpdateFile();
}

void TdxBarManager::LoadFromIniFile(const std::string& fileName)
{
    if (fileName.empty() && !layoutStream_)
        return;
    auto ini = std::make_unique<rtl::TMemIniFile>(layoutStream_ ? std::string() : fileName);
    // A stream's text is loaded into the ini; otherwise the ini is built from the file name.
    if (layoutStream_)
        ini->LoadFromStream(*layoutStream_);
    const std::string prefix = IniSectionPrefix();
    rtl::TStringList sections;
    ini->ReadSections(sections);
    // Updates stay locked until the end of the load and are restored on any exit.
    const bool savedLock = lockUpdate_;
    SetLockUpdate(true);
    rtl::ScopeExit unlock([this, savedLock] { SetLockUpdate(savedLock); });
    const std::string main = prefix + "Main";
    if (CanShowRecentItems()) {
        // Each setting defaults to its current value, so a missing key leaves it unchanged.
        SetMenusShowRecentItemsFirst(ini->ReadBool(main, "MenusShowRecentItemsFirst", menusShowRecentItemsFirst_));
        SetShowFullMenusAfterDelay(ini->ReadBool(main, "ShowFullMenusAfterDelay", showFullMenusAfterDelay_));
    }
    SetLargeIcons(ini->ReadBool(main, "LargeIcons", largeIcons_));
    if (const int v = ini->ReadInteger(main, "MenuAnimations", menuAnimations_); InRange(v, maNone, maFade))
        SetMenuAnimations(static_cast<TdxBarMenuAnimations>(v));
    SetShowHint(ini->ReadBool(main, "ShowHint", showHint_));
    SetShowShortCutInHint(ini->ReadBool(main, "ShowShortCutInHint", showShortCutInHint_));
    // A missing count (-1) leaves the bars untouched.
    const int barCount = ini->ReadInteger(main, "BarCount", -1);
    if (barCount >= 0) {
        for (int i = 0; i < bars_->Count(); ++i)
            bars_->Items(i)->SetVisible(false);
        for (int i : LayoutIndices(sections, prefix + "Bar", barCount)) {
            const std::string section = prefix + "Bar" + std::to_string(i);
            // A bar section without a Row value, or with a Row of -1000 or below, is not loaded.
            // Indices past the end of the list are skipped as in the registry loader.
            if (ini->ReadInteger(section, "Row", -1000) <= -1000 || i > bars_->Count())
                continue;
            TdxBar* bar = i < bars_->Count() ? bars_->Items(i) : bars_->Add();
            LoadBarFromIni(bar, *ini, sections, section, barCount);
        }
        KeepMainMenuShown(this);
    }
    for (TdxBarItem* item : std::vector<TdxBarItem*>(items_))
        if (IsSubMenuItem(item)) {
            const std::string section = prefix + "SubItem_" + item->Name();
            // A sub-item whose section has no ItemLinkCount keeps its current links.
            if (ini->ReadInteger(section, "ItemLinkCount", -1) == -1)
                continue;
            TdxBarItemLinks* links = static_cast<TCustomdxBarSubItem*>(item)->ItemLinks();
            LoadLinksFromIni(this, *ini, sections, section, links, false, CanShowRecentItems() && links->UseRecentItems());
        }
}

void TdxBarManager::LoadBarFromIni(
    TdxBar* bar, rtl::TCustomIniFile& ini, const rtl::TStrings& sections, const std::string& section, int barCount)
{
    const bool savedLock = bar->LockUpdate();
    bar->SetLockUpdate(true);
    rtl::ScopeExit unlock([bar, savedLock] { bar->SetLockUpdate(savedLock); });
    // Unlike the registry loader, the links are read inside the guard, so a failure there also
    // marks the bar incomplete.
    const bool complete = Guarded([&] {
        LoadLinksFromIni(this, ini, sections, section, bar->ItemLinks(), true,
            CanShowRecentItems() && bar->ItemLinks()->UseRecentItems());
        auto style = [](int v, TdxBarDockingStyle current) {
            return InRange(v, dsNone, dsBottom) ? static_cast<TdxBarDockingStyle>(v) : current;
        };
        // Every value defaults to the bar's current one, except the dock control names, which
        // default to "" and so clear the control.
        bar->SetCaption(ini.ReadString(section, "Caption", bar->Caption()));
        bar->SetDockedDockControl(FindDockControl(ini.ReadString(section, "DockedDockControl", "")));
        bar->RestoreDockedDockingStyle(
            style(ini.ReadInteger(section, "DockedDockingStyle", bar->DockedDockingStyle()), bar->DockedDockingStyle()));
        bar->SetDockedLeft(ini.ReadInteger(section, "DockedLeft", bar->DockedLeft()));
        bar->SetDockedTop(ini.ReadInteger(section, "DockedTop", bar->DockedTop()));
        bar->SetOneOnRow(ini.ReadBool(section, "OneOnRow", bar->OneOnRow()));
        // The row is clamped to 0..barCount, the same as in the registry loader.
        bar->SetRow(std::clamp(ini.ReadInteger(section, "Row", bar->Row()), 0, std::max(barCount, 0)));
        bar->SetFloatLeft(ini.ReadInteger(section, "FloatLeft", bar->FloatLeft()));
        bar->SetFloatTop(ini.ReadInteger(section, "FloatTop", bar->FloatTop()));
        bar->SetFloatClientWidth(ini.ReadInteger(section, "FloatClientWidth", bar->FloatClientWidth()));
        bar->SetFloatClientHeight(ini.ReadInteger(section, "FloatClientHeight", bar->FloatClientHeight()));
        bar->SetDockControl(FindDockControl(ini.ReadString(section, "DockControl", "")));
        bar->SetDockingStyle(style(ini.ReadInteger(section, "DockingStyle", bar->DockingStyle()), bar->DockingStyle()));
        FitStoredBar(bar);
        // Visible defaults to false, so a bar section without it stays hidden.
        const bool visible = ini.ReadBool(section, "Visible", false);
        const bool loading = bars_->Loading();
        bars_->SetLoading(true);
        rtl::ScopeExit back([this, loading] { bars_->SetLoading(loading); });
        bar->SetVisible(visible);
    });
    if (!complete)
        Guarded([bar] { bar->SetVisible(true); });
}

void TdxBarManager::SaveToStream(rtl::TStream& stream)
{
    // SaveToIniFile and LoadFromIniFile check layoutStream_, so the empty file name passes their
    // first check. The pointer is cleared on every exit.
    layoutStream_ = &stream;
    rtl::ScopeExit forget([this] { layoutStream_ = nullptr; });
    SaveToIniFile({});
}

void TdxBarManager::LoadFromStream(rtl::TStream& stream)
{
    layoutStream_ = &stream;
    rtl::ScopeExit forget([this] { layoutStream_ = nullptr; });
    LoadFromIniFile({});
}

// The heights of the form's four main dock sites travel with the form resource.

void TdxBarManager::DefineProperties(vcl::TFiler& filer)
{
    // The base properties are defined first, so this one is filed after them.
    vcl::TComponent::DefineProperties(filer);
    filer.DefineProperty(
        "DockControlHeights",
        [this](rtl::TReader& reader) {
            std::vector<int> values;
            // The list is read to its end whatever its length, which keeps the reader positioned
            // for the next property.
            reader.ReadListBegin();
            while (!reader.EndOfList())
                values.push_back(reader.ReadInteger());
            reader.ReadListEnd();
            // Only exactly four values are kept. They are held until ApplyLoadedDockHeights, not
            // applied while reading.
            if (values.size() == 4)
                loadedDockHeights_ = { values[0], values[1], values[2], values[3] };
        },
        [this](rtl::TWriter& writer) {
            writer.WriteListBegin();
            // The values are written in the order left, right, top, bottom; the reader and
            // ApplyLoadedDockHeights rely on this order.
            for (int value : DockControlHeights())
                writer.WriteInteger(value);
            writer.WriteListEnd();
        },
        true);
}

std::array<int, 4> TdxBarManager::DockControlHeights() const
{
    // Left and right sites give their width, top and bottom their height. A missing site or bar
    // list gives 0.
    auto size = [this](TdxBarDockingStyle style, bool width) {
        TdxDockControl* dock = bars_ ? bars_->GetDockControl(style) : nullptr;
        return dock ? (width ? dock->Width() : dock->Height()) : 0;
    };
    return { size(dsLeft, true), size(dsRight, true), size(dsTop, false), size(dsBottom, false) };
}

void TdxBarManager::ApplyLoadedDockHeights()
{
    // The stored values are used once: they are reset before applying, so a second call does
    // nothing.
    if (!loadedDockHeights_)
        return;
    const std::array<int, 4> heights = *loadedDockHeights_;
    loadedDockHeights_.reset();
    const TdxBarDockingStyle styles[4] = { dsLeft, dsRight, dsTop, dsBottom };
    for (int i = 0; i < 4; ++i)
        if (TdxDockControl* dock = bars_->GetDockControl(styles[i]); dock && heights[static_cast<size_t>(i)] >= 0) {
            // The first two entries are the left and right sites, so they set a width; the other
            // two set a height.
            if (i < 2)
                dock->SetWidth(heights[static_cast<size_t>(i)]);
            else
                dock->SetHeight(heights[static_cast<size_t>(i)]);
        }
}

} // namespace bars
