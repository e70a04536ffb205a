// The extra item kinds: their registration, the unit's routines, the static and large button
// sizes, the large button's image index synchronisation and streaming, the colour combo's list,
// colour and custom button, and the font name combo's list and completion.

#include "barsextra/dxBarColorCombo.h"
#include "barsextra/dxBarFontNameCombo.h"
#include "barsextra/dxBarLargeButton.h"
#include "barsextra/dxBarStatic.h"
#include "bars/dxBarStrs.h"
#include "lookandfeel/cxResourceStrings.h"
#include "platform/gdi/DrawText.h"
#include "platform/rtl/Locale.h"
#include "platform/vcl/Bitmap.h"
#include "platform/vcl/ColorDialog.h"
#include "platform/vcl/CommonDialog.h"
#include "platform/vcl/FontDialog.h"
#include "platform/base/SysColors.h"
#include "platform/classes/FormStream.h"
#include "platform/win/Paint.h"
#include "platform/gdi/Text.h"
#include "platform/rtl/Utf8.h"
#include "tests/barsextra/ExtItemsFixture.h"

#include <stdexcept>

namespace barsextra::testing {
VCL_IMPLEMENT_CLASS(TRowBar)
namespace {

// Adds Later, a single pending step that a zero-delay timer runs after the input queued before it.
class ExtItemsTest : public ExtItemsFixture {
protected:
    // A step the next timer runs, after the input queued before it.
    static std::function<void()>& Later()
    {
        // The timer callback is a lambda with no captures, so the step is kept in a function-local
        // static it can reach. It holds one step at a time.
        static std::function<void()> later;
        return later;
    }
};

TEST_F(ExtItemsTest, KindsRegisterInTheirPlacesAndLeaveAtShutDown)
{
    std::vector<std::string> extra;
    // Registered item classes are filtered by name, so the expected vector checks both which of
    // the four kinds are present and their registration order.
    for (int i = 0; i < dxBarItemCount(); ++i) {
        const std::string name = dxBarItemClass(i)->ClassName();
        if (name.rfind("TdxBarStatic", 0) == 0 || name.find("LargeButton") != std::string::npos
            || name.find("ColorCombo") != std::string::npos || name.find("FontNameCombo") != std::string::npos)
            extra.push_back(name);
    }
    EXPECT_EQ(extra, (std::vector<std::string> { "TdxBarStatic", "TdxBarLargeButton", "TdxBarColorCombo",
                         "TdxBarFontNameCombo" }));
    // The font name combo has no control class of its own and is registered with the plain combo's
    // control class.
    EXPECT_EQ(dxBarControlClassOf(TdxBarFontNameCombo::StaticClass()), TdxBarComboControl::StaticControlClass());
    ASSERT_EQ(dxBarExtKindCount(), 13);
    EXPECT_STREQ(dxBarExtKind(4).itemClassName, "TdxBarDateCombo");
    EXPECT_STREQ(dxBarExtKind(12).itemClassName, "TdxBarInPlaceSubItem");
    // All thirteen are in the registry, in their order, each with its control class.
    std::vector<std::string> registered, expected;
    for (int k = 0; k < dxBarExtKindCount(); ++k)
        expected.push_back(dxBarExtKind(k).itemClassName);
    // Each registered class is matched against the thirteen extension kinds. registered then lists
    // them in registry order, which must equal the kinds' own order, and each match must carry the
    // kind's control class.
    for (int i = 0; i < dxBarItemCount(); ++i) {
        const vcl::TClass itemClass = dxBarItemClass(i);
        for (int k = 0; k < dxBarExtKindCount(); ++k)
            if (itemClass->ClassName() == std::string(dxBarExtKind(k).itemClassName)) {
                registered.push_back(itemClass->ClassName());
                ASSERT_TRUE(dxBarControlClassOf(itemClass));
                EXPECT_EQ(dxBarControlClassOf(itemClass)->name, dxBarExtKind(k).controlClassName);
            }
    }
    EXPECT_EQ(registered, expected);

    const int before = dxBarItemCount();
    // Startup is counted, so a second call registers nothing. The first shutdown only balances it,
    // and the items stay started.
    dxBarExtItemsStartup(); // counted: runs once
    EXPECT_EQ(dxBarItemCount(), before);
    dxBarExtItemsShutdown();
    EXPECT_TRUE(dxBarExtItemsStarted());
    // The second shutdown reaches a count of zero and tears the unit down.
    dxBarExtItemsShutdown();
    EXPECT_FALSE(dxBarExtItemsStarted());
    int built = 0;
    // Only kinds marked built were registered by this unit, so only those leave the registry at
    // shutdown.
    for (int i = 0; i < dxBarExtKindCount(); ++i)
        built += dxBarExtKind(i).built ? 1 : 0;
    EXPECT_EQ(dxBarItemCount(), before - built);
    // Shutdown also drops the static's control class, the colour dialog and the TrueType glyph.
    EXPECT_FALSE(dxBarControlClassOf(TdxBarStatic::StaticClass()));
    EXPECT_FALSE(dxBarColorDialog());
    EXPECT_FALSE(TrueTypeGlyph());
    // A fresh startup restores the full count and rebuilds the glyphs, 13 pixels square, and both
    // dialogs.
    dxBarExtItemsStartup();
    EXPECT_EQ(dxBarItemCount(), before);
    ASSERT_TRUE(TrueTypeGlyph());
    EXPECT_EQ(TrueTypeGlyph()->Width(), 13);
    EXPECT_EQ(NonTrueTypeGlyph()->Height(), 13);
    EXPECT_TRUE(dxBarColorDialog() && dxBarFontDialog());
}

TEST_F(ExtItemsTest, StartOfWeekFollowsTheLocale)
{
    // The locale in force is saved and set back at the end, so later tests see it unchanged.
    const rtl::LocaleInfo saved = *rtl::CurrentLocale();
    struct Case {
        int first;
        TDay day;
    };
    // The locale counts from Monday; two digits do not fit the answer's buffer (a failed query).
    const Case cases[] = { { 0, dMonday }, { 1, dTuesday }, { 2, dWednesday }, { 3, dThursday },
        { 4, dFriday }, { 5, dSaturday }, { 6, dSunday }, { 12, dSunday }, { 7, dSunday }, { -1, dSunday } };
    for (const Case& c : cases) {
        rtl::LocaleInfo l = saved;
        l.firstDayOfWeek = c.first;
        rtl::SetLocale(l);
        // ReadStartOfWeek queries the locale on each call, so each case's setting shows at once.
        // Any value outside 0 to 6 gives Sunday.
        EXPECT_EQ(ReadStartOfWeek(), c.day) << c.first;
    }
    rtl::LocaleInfo monday = saved;
    monday.firstDayOfWeek = 0;
    rtl::SetLocale(monday);
    // StartOfWeek is taken at startup, so it follows the Monday locale only after a shutdown and a
    // fresh start.
    dxBarExtItemsShutdown();
    dxBarExtItemsStartup();
    EXPECT_EQ(StartOfWeek(), dMonday);
    rtl::SetLocale(saved);
}

TEST_F(ExtItemsTest, DateCaptionsAreReadAtEachCall)
{
    // The captions are looked up on each call, so a resource string changed afterwards shows in
    // the next call.
    EXPECT_EQ(sdxBarDatePopupToday(), "Today");
    lookandfeel::cxSetResourceString(&bars::dxSBAR_DATECLEAR, "Empty");
    EXPECT_EQ(sdxBarDatePopupClear(), "Empty");
    // The default caption is put back so that later tests see "Clear".
    lookandfeel::cxSetResourceString(&bars::dxSBAR_DATECLEAR, "Clear");
    EXPECT_EQ(sdxBarDatePopupClear(), "Clear");
}

TEST_F(ExtItemsTest, ShortenedDisplayTextFitsThreeHundredPixels)
{
    // A short path is returned unchanged.
    EXPECT_EQ(GetShortenedDisplayText("Devices.xml"), "Devices.xml");
    // The width is measured with the screen DC's current font, against the 300-pixel limit.
    const win::HDC dc = win::GetDC(win::HWND());
    auto width = [dc](const std::string& s) {
        win::SIZE size {};
        win::GetTextExtentPoint32A(dc, s, static_cast<int>(s.size()), &size);
        return static_cast<int>(size.cx);
    };
    // Twelve folder levels make the path too wide for 300 pixels, so it must be shortened.
    std::string path = "/home/operator/settings";
    for (int i = 0; i < 12; ++i)
        path += "/folder" + std::to_string(i);
    path += "/unit.RUV";
    const std::string shortened = GetShortenedDisplayText(path);
    EXPECT_NE(shortened, path);
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_NE(shortened.find("unit.RUV"), std::string::npos) << "the file name is kept";
    EXPECT_LE(width(shortened), 300);
    // Far past any fixed working buffer.
    const std::string huge = "/" + std::string(10000, 'd') + "/last.RUV";
    const std::string cut = GetShortenedDisplayText(huge);
    // The result of the ten-thousand-character path must be shorter than its input and still fit
    // the width.
    EXPECT_LT(cut.size(), huge.size());
    EXPECT_LE(width(cut), 300);
    win::ReleaseDC(win::HWND(), dc);
}

TEST_F(ExtItemsTest, StaticSizesOnTheBar)
{
    auto* plain = vcl::Create<TdxBarStatic>(form_);
    // A static with no caption shows nothing, which is the empty case below.
    plain->SetShowCaption(false);
    auto* fixed = vcl::Create<TdxBarStatic>(form_);
    fixed->SetCaption("Port");
    fixed->SetSize(TdxBarStatic::siWidth, 100);
    auto* label = vcl::Create<TdxBarStatic>(form_);
    label->SetCaption("Port");
    label->SetBorderStyle(sbsBump);
    // The negative left indent becomes 0, so the label's width below has no left indent term.
    label->SetSize(TdxBarStatic::siLeftIndent, -5);
    label->SetSize(TdxBarStatic::siRightIndent, 3);
    EXPECT_EQ(label->LeftIndent(), 0) << "a negative size is stored as 0";
    OnBar(plain);
    OnBar(fixed);
    OnBar(label);
    TRowBar* bar = ShowBar();
    auto control = [&](int i) { return links_->Items(i)->Control(); };
    EXPECT_EQ(control(0)->Width(ptHorz), manager_->ButtonWidth()) << "an empty static takes a button cell";
    EXPECT_EQ(control(0)->Height(ptHorz), manager_->ButtonHeight());
    EXPECT_EQ(control(1)->Width(ptHorz), 100);
    const int text = bar->Canvas()->TextWidth("Port");
    // The width is the text, plus half the TextSize, plus the right indent of 3, plus the bump
    // border of 2 on each side. A text of 28 pixels with a TextSize of 16 gives 28 + 8 + 3 + 4 =
    // 43.
    EXPECT_EQ(control(2)->Width(ptHorz), text + bar->TextSize() / 2 + 3 + 2 * 2);
    // The height is the TextSize less 3, plus the bump border on each side: a TextSize of 16 gives
    // 17.
    EXPECT_EQ(control(2)->Height(ptHorz), bar->TextSize() - 3 + 2 * 2);
    const int widthBefore = control(1)->Width(ptHorz);
    fixed->SetCaption("A much longer caption");
    EXPECT_EQ(control(1)->Width(ptHorz), widthBefore) << "a fixed width keeps its size";
    // The border widths are indexed by style from sbsNone to sbsBump, five styles in all.
    const int borders[] = { 0, 1, 1, 2, 2 };
    for (int s = sbsNone; s <= sbsBump; ++s)
        EXPECT_EQ(StaticBorderWidth(static_cast<TdxBarStaticBorderStyle>(s)), borders[s]);
}

TEST_F(ExtItemsTest, StaticIsSkippedByKeysAndClickedOnlyWhenAllowed)
{
    auto* label = vcl::Create<TdxBarStatic>(form_);
    label->SetCaption("Status");
    int clicks = 0;
    label->OnClick = [&](rtl::TObject*) { ++clicks; };
    InMenu(label);
    // Four Down presses and Return. The first three reach the fixture's entries 0 to 2. The fourth
    // skips the label at 3 and wraps round to entry 0, which Return then clicks.
    onShown_ = [] {
        Key(win::VK_DOWN);
        Key(win::VK_DOWN);
        Key(win::VK_DOWN);
        Key(win::VK_DOWN);
        Key(win::VK_RETURN);
    };
    menu_->Popup(40, 40);
    // Drain runs the message loop until the queued keys have been handled and the menu has closed.
    Drain();
    EXPECT_EQ(clicks_, (std::vector<int> { 0 })) << "the fourth step wrapped past the label to Load";
    EXPECT_EQ(clicks, 0);

    // A control built directly on the label's link answers the flag queries without being shown.
    TdxBarStaticControl probe(menu_->ItemLinks()->Items(3));
    EXPECT_FALSE(probe.CanClicked());
    EXPECT_FALSE(probe.IsDestroyOnClick());
    EXPECT_TRUE(probe.CanMouseSelect());
    // The flags read AllowClick live, so the same probe now reports the label as clickable and
    // closing on click.
    label->SetAllowClick(true);
    EXPECT_TRUE(probe.CanClicked());
    EXPECT_TRUE(probe.IsDestroyOnClick());
    EXPECT_FALSE(label->HasAccel(nullptr));
}

TEST_F(ExtItemsTest, LargeButtonSizes)
{
    auto* bare = vcl::Create<TdxBarLargeButton>(form_);
    bare->SetShowCaption(false);
    auto* lowered = vcl::Create<TdxBarLargeButton>(form_);
    lowered->SetShowCaption(false);
    lowered->SetLowered(true);
    auto* fixed = vcl::Create<TdxBarLargeButton>(form_);
    fixed->SetWidth(50);
    fixed->SetHeight(-4);
    fixed->SetCaption("Read");
    OnBar(bare);
    OnBar(lowered);
    OnBar(fixed);
    for (const auto style : { bmsStandard, bmsFlat }) {
        manager_->SetStyle(style);
        ShowBar();
        // The lowered border depends on the painter of the current style, so it is read again for
        // each style.
        const int lb = manager_->PainterClass()->LoweredBorderSize(nullptr);
        // A large button with no caption takes 30 by 26 pixels in both styles.
        EXPECT_EQ(links_->Items(0)->Control()->Width(ptHorz), 30);
        EXPECT_EQ(links_->Items(0)->Control()->Height(ptHorz), 26);
        // Lowered adds the painter's lowered border on each side.
        EXPECT_EQ(links_->Items(1)->Control()->Width(ptHorz), 30 + 2 * lb);
        EXPECT_EQ(links_->Items(1)->Control()->Height(ptHorz), 26 + 2 * lb);
        EXPECT_EQ(links_->Items(2)->Control()->Width(ptHorz), 50);
        EXPECT_EQ(fixed->Height(), 0) << "a negative height is ignored";
        // The bar control is freed so that the next ShowBar builds a fresh one in the next style.
        vcl::Free(links_->BarControl());
    }
}

TEST_F(ExtItemsTest, LargeButtonImageIndexSynchronisation)
{
    auto* button = vcl::Create<TdxBarLargeButton>(form_);
    // While synchronised, setting the large index also sets the small one.
    button->SetLargeImageIndex(3);
    EXPECT_EQ(button->ImageIndex(), 3);
    EXPECT_TRUE(button->SyncImageIndex());
    // A direct write of the small index switches synchronisation off, and the large index keeps 3.
    button->SetImageIndex(5);
    EXPECT_FALSE(button->SyncImageIndex());
    EXPECT_EQ(button->LargeImageIndex(), 3);
    button->SetLargeImageIndex(4);
    EXPECT_EQ(button->ImageIndex(), 5) << "no longer following";
    // Switching synchronisation back on copies the large index, 4, into the small one.
    button->SetSyncImageIndex(true);
    EXPECT_EQ(button->ImageIndex(), 4) << "switching it on follows again";
    auto* again = vcl::Create<TdxBarLargeButton>(form_);
    again->SetImageIndex(again->ImageIndex());
    EXPECT_FALSE(again->SyncImageIndex()) << "any direct write of the small index, even of its value";
}

TEST_F(ExtItemsTest, LargeButtonStreamsImageIndexOnlyWhenNotSynchronised)
{
    auto* synced = vcl::Create<TdxBarLargeButton>(form_);
    synced->SetName("Synced");
    synced->SetLargeImageIndex(2);
    auto* own = vcl::Create<TdxBarLargeButton>(form_);
    own->SetName("Own");
    own->SetImageIndex(7);
    // The form and its buttons are streamed in text form, one object block per component.
    const std::string text = vcl::WriteComponentResText(form_);
    const size_t ownAt = text.find("object Own");
    ASSERT_NE(ownAt, std::string::npos) << text;
    // syncedPart runs from Synced's object line up to Own's.
    const std::string syncedPart = text.substr(text.find("object Synced"), ownAt - text.find("object Synced"));
    // "Large" is five characters long, so the first "ImageIndex = 2" found sits 5 past the large
    // line's start only when no separate ImageIndex line precedes it. With the large line at
    // offset 40, the match must be at 45.
    EXPECT_EQ(syncedPart.find("ImageIndex = 2\n"), syncedPart.find("LargeImageIndex = 2\n") + 5)
        << "only the large index is written while synchronised:\n" << syncedPart;
    // Own was written its small index directly, so both its index and SyncImageIndex = False are
    // streamed.
    EXPECT_NE(text.find("ImageIndex = 7", ownAt), std::string::npos) << text;
    EXPECT_NE(text.find("SyncImageIndex = False", ownAt), std::string::npos) << text;

    // A stream with only "ImageIndex" loads synchronised, with the large index equal to it.
    vcl::TForm* holder = nullptr;
    // The stream is read into a fresh form so that it owns the loaded button.
    vcl::Application()->CreateForm(holder);
    vcl::ReadComponentResText(holder, "object Holder: TForm\n  object Big: TdxBarLargeButton\n    ImageIndex = 4\n  end\nend\n");
    auto* big = dynamic_cast<TdxBarLargeButton*>(holder->FindComponent("Big"));
    ASSERT_TRUE(big);
    // Loading only ImageIndex leaves the button synchronised, and the large index then takes the
    // same value.
    EXPECT_EQ(big->ImageIndex(), 4);
    EXPECT_EQ(big->LargeImageIndex(), 4);
    EXPECT_TRUE(big->SyncImageIndex());
}

TEST_F(ExtItemsTest, ColorIndexOfAColor)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    // The list holds 16 colours, with Red at 9 and the first entry selected from the start.
    EXPECT_EQ(combo->Items()->Count(), 16);
    EXPECT_EQ(combo->Items()->Get(9), "Red");
    EXPECT_EQ(combo->DropDownCount(), 16);
    EXPECT_EQ(combo->ItemIndex(), 0);
    const win::COLORREF savedText = win::GetSysColor(win::COLOR_WINDOWTEXT);
    const win::COLORREF savedFace = win::GetSysColor(win::COLOR_BTNFACE);
    // The button face is set to silver, so clBtnFace resolves to the list's entry 8 while the
    // cases run. The face is restored afterwards.
    int index = win::COLOR_BTNFACE;
    win::COLORREF silver = win::RGB(192, 192, 192);
    win::SetSysColors(1, &index, &silver);
    struct Case {
        bool showAuto;
        vcl::TColor color;
        int index;
    };
    const Case cases[] = {
        { false, vcl::clRed, 9 },
        { false, vcl::clBtnFace, 8 }, // a system colour compares by what it stands for now
        { false, 0x123456, -1 },
        { true, vcl::clRed, 10 },
        { true, static_cast<vcl::TColor>(0x80000008), 0 }, // the automatic colour exactly
        { true, vcl::clBlack, 1 }, // the automatic colour's value is not the automatic colour
    };
    for (const Case& c : cases) {
        // Showing the automatic colour prepends an entry, which moves each listed colour down one
        // place: Red goes from 9 to 10.
        combo->SetShowAutoColor(c.showAuto);
        EXPECT_EQ(combo->GetIndexOfColor(c.color), c.index) << c.showAuto << " " << c.color;
    }
    win::SetSysColors(1, &index, &savedFace);
    (void)savedText;
}

TEST_F(ExtItemsTest, ShowAutoColorShiftsTheListAndTheDropDownCount)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    combo->SetColor(vcl::clNavy);
    // Navy is at index 4 and moves to 5 once the automatic entry is prepended, while Color stays
    // Navy.
    EXPECT_EQ(combo->ItemIndex(), 4);
    combo->SetShowAutoColor(true);
    EXPECT_EQ(combo->Items()->Get(0), "(automatic)");
    EXPECT_EQ(combo->ItemIndex(), 5);
    EXPECT_EQ(combo->Color(), vcl::clNavy);
    // The drop-down count grows to 17 with the extra entry.
    EXPECT_EQ(combo->DropDownCount(), 17);
    combo->SetShowAutoColor(false);
    combo->SetDropDownCount(10);
    combo->SetShowAutoColor(true);
    // After the user set the count to 10, showing the automatic colour leaves it unchanged.
    EXPECT_EQ(combo->DropDownCount(), 10) << "a count the user chose is left alone";
}

TEST_F(ExtItemsTest, SetColorOutsideTheListFiresEachTime)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    int changes = 0;
    combo->OnChange = [&](rtl::TObject*) { ++changes; };
    // Colours outside the list fire OnChange on each set and leave ItemIndex at -1.
    combo->SetColor(0x123456);
    combo->SetColor(0x654321);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->Color(), 0x654321);
}

TEST_F(ExtItemsTest, ARaisingChangeHandlerLeavesTheComboListening)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    bool raise = true;
    combo->OnChange = [&](rtl::TObject*) {
        if (raise)
            throw std::runtime_error("handler failed");
    };
    // The throwing handler propagates out of SetColor.
    EXPECT_THROW(combo->SetColor(0x123456), std::runtime_error);
    raise = false;
    // Picking an index still updates Color, so the combo's internal flag was reset despite the
    // exception.
    combo->SetItemIndex(9); // the user picks Red
    EXPECT_EQ(combo->Color(), vcl::clRed) << "the setting flag was restored";
    raise = true;
    EXPECT_THROW(combo->SetShowAutoColor(true), std::runtime_error);
    raise = false;
    // With the automatic entry shown, index 3 holds Green, whose value is 0x008000.
    combo->SetItemIndex(3); // Green, after the automatic colour
    EXPECT_EQ(combo->Color(), 0x008000);
}

// The custom button (18 pixels wide on a 22-pixel row) is left out once it would take half the
// control's width.
TEST_F(ExtItemsTest, CustomButtonOnlyWhileNarrowerThanHalfTheControl)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    combo->SetShowCustomColorButton(true);
    OnBar(combo);
    TRowBar* bar = ShowBar();
    auto* control = dynamic_cast<TdxBarColorComboControl*>(links_->Items(0)->Control());
    ASSERT_TRUE(control);
    struct Case {
        int width;
        bool button;
    };
    // The control's width is halved with integer division, and the 18-pixel button appears only
    // when the half exceeds 18. A width of 37 halves to 18, giving no button, while 38 halves to
    // 19, giving a button.
    for (const Case c : { Case { 36, false }, Case { 37, false }, Case { 38, true } }) {
        // ButtonRect reflects the layout of the last Paint, so each width is painted directly
        // before it is read.
        control->Paint(bar->Canvas(), { 0, 0, c.width, 22 }, ptHorz, false);
        const win::RECT button = control->ButtonRect();
        EXPECT_EQ(!win::IsRectEmpty(&button), c.button) << c.width;
    }
}

TEST_F(ExtItemsTest, CustomButtonOpensTheDialogWithTheEditedColour)
{
    auto* combo = vcl::Create<TdxBarColorCombo>(form_);
    combo->SetShowCustomColorButton(true);
    combo->SetColor(vcl::clRed);
    InMenu(combo);
    std::vector<vcl::TColor> presets;
    vcl::SetDialogResponder([&](vcl::TCommonDialog& d) {
        auto& dialog = dynamic_cast<vcl::TColorDialog&>(d);
        presets.push_back(dialog.Color());
        dialog.SetColor(0x123456);
        return true;
    });
    onShown_ = [&] {
        auto* control = dynamic_cast<TdxBarColorComboControl*>(menu_->ItemLinks()->Items(3)->Control());
        ASSERT_TRUE(control);
        control->ControlActivate(true);
        control->SetFocused(true);
        // The link's local index becomes Blue while the item stays Red, so the preset shows which
        // one the dialog used.
        control->SetLocalItemIndex(12); // the user steps to Blue in the field
        // Ctrl is down once the loop has taken its press.
        win::InputKey(win::VK_CONTROL, true);
        Later() = [control] {
            // A Return keydown is delivered straight to the control's WndProc while Ctrl is down.
            // The checks below expect this to open the colour dialog exactly once.
            vcl::TMessage m { win::WM_KEYDOWN, static_cast<win::WPARAM>(win::VK_RETURN), 0, 0 };
            control->WndProc(m);
            win::InputKey(win::VK_CONTROL, false);
            Backstop();
        };
        // A zero-delay timer fires after the queued input has been handled. std::exchange empties
        // Later before the call, so the step runs only once.
        win::SetTimer(win::HWND(), 0, 0, [](win::HWND, win::UINT, win::UINT_PTR id, win::DWORD) {
            win::KillTimer(win::HWND(), id);
            if (auto f = std::exchange(Later(), nullptr))
                f();
        });
    };
    menu_->Popup(40, 40);
    Drain();
    vcl::SetDialogResponder(nullptr);
    ASSERT_EQ(presets.size(), 1u);
    EXPECT_EQ(presets[0], vcl::clBlue) << "preset with the edited link's colour, not the item's";
    EXPECT_EQ(combo->Color(), 0x123456);
}

TEST_F(ExtItemsTest, FontNamesAreListedOnceAndCompleted)
{
    auto* fonts = vcl::Create<TdxBarFontNameCombo>(form_);
    rtl::TStringList* names = fonts->Items();
    ASSERT_GT(names->Count(), 0);
    // Each name must compare strictly less, ignoring case, than the next, so the list is sorted
    // and no face appears twice.
    for (int i = 1; i < names->Count(); ++i)
        EXPECT_LT(rtl::CompareText(names->Get(i - 1), names->Get(i)), 0) << "sorted, each face once";
    EXPECT_EQ(fonts->Width(), 160);
    EXPECT_EQ(fonts->DropDownCount(), 12);
    // Real installed faces are used here, so the test needs DejaVu Sans to be installed.
    const int dejavu = names->IndexOf("DejaVu Sans");
    ASSERT_GE(dejavu, 0);
    EXPECT_TRUE(fonts->IsTrueTypeEntry(dejavu));

    // Completion is checked against a list of the test's own: what a machine has installed
    // besides (a "Z003" face, say) would otherwise be the nearest entry to any name.
    names->Clear();
    for (const char* name : { "DejaVu Sans", "DejaVu Sans Mono", "DejaVu Serif", "Liberation Sans" })
        names->Add(name);

    // Without an edited link the text passes unchanged.
    fonts->SetText("Nothing");
    // Without an active edited link, SetText stores the text unchanged with no completion.
    EXPECT_EQ(fonts->Text(), "Nothing");
    InMenu(fonts);
    std::vector<std::string> texts;
    onShown_ = [&] {
        TdxBarItemControl* control = menu_->ItemLinks()->Items(3)->Control();
        ASSERT_TRUE(control);
        // ControlActivate makes the link the edited one, which turns completion on for SetText.
        control->ControlActivate(true);
        // "dejavu s" is a case-insensitive prefix of three entries, and completion gives the
        // earliest one, "DejaVu Sans".
        fonts->SetText("dejavu s");
        texts.push_back(fonts->Text());
        // A name matching no entry is refused, and the text keeps the previous completion.
        fonts->SetText("Zzqx no such face");
        texts.push_back(fonts->Text());
        // An empty text is accepted as it stands.
        fonts->SetText("");
        texts.push_back(fonts->Text());
        Key(win::VK_ESCAPE);
        Backstop();
    };
    menu_->Popup(40, 40);
    Drain();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0], "DejaVu Sans");
    EXPECT_EQ(texts[1], texts[0]) << "a name that matches nothing is refused";
    EXPECT_EQ(texts[2], "");
}

} // namespace
} // namespace barsextra::testing
