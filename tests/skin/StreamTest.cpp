// Every skinned control keeps what a form resource stores: each published value of a simple kind
// is set to something other than what a new control holds, the form is written and read back
// into a new form, and every value is compared.

#include "skin/SUIButton.h"
#include "skin/SUICheckBox.h"
#include "skin/SUIComboBox.h"
#include "skin/SUIDBChoice.h"
#include "skin/SUIDBCombo.h"
#include "skin/SUIDBFramed.h"
#include "skin/SUIDBGrid.h"
#include "skin/SUIDBNavigator.h"
#include "skin/SUIEdit.h"
#include "skin/SUIForm.h"
#include "skin/SUIGroupBox.h"
#include "skin/SUIImagePanel.h"
#include "skin/SUIMDIForm.h"
#include "skin/SUIMainMenu.h"
#include "skin/SUIMgr.h"
#include "skin/SUISmallButtons.h"
#include "skin/SUISpinEdit.h"
#include "skin/SUITitleBar.h"
#include "skin/SUITrackBar.h"

#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/classes/PropInfo.h"
#include "platform/vcl/Font.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Panel.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace skin;

namespace {

// A form class of its own, registered in SetUp, so the reader can create the root named in the
// texts as TStreamForm.
class TStreamForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TStreamForm, vcl::TForm)
    using vcl::TForm::TForm;
};

} // namespace

VCL_IMPLEMENT_CLASS(TStreamForm)

namespace {

// Registers every skinned class the tests write, so reading a resource text can create each object
// from its class name.
class SkinStreamTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        RegisterSUIButtonClasses();
        RegisterSUICheckBoxClasses();
        RegisterSUIComboBoxClasses();
        RegisterSUIEditClasses();
        RegisterSUIGroupBoxClasses();
        RegisterSUIImagePanelClasses();
        RegisterSUIMgrClasses();
        RegisterSUISmallButtonClasses();
        RegisterSUISpinEditClasses();
        RegisterSUIFormClasses();
        RegisterSUIMDIFormClasses();
        RegisterSUITitleBarClasses();
        RegisterSUITrackBarClasses();
        RegisterSUIDBChoiceClasses();
        RegisterSUIDBComboClasses();
        RegisterSUIDBFramedClasses();
        RegisterSUIDBGridClasses();
        RegisterSUIDBNavigatorClasses();
        vcl::RegisterClasses({ TStreamForm::StaticClass() });
    }
};

// Values that follow from others or from the layout, and what the framework streams on its own.
const std::set<std::string, std::less<>> notCompared { "Name", "Left", "Top", "Width", "Height", "Tag",
    "HelpContext", "Align", "Anchors", "Visible", "ParentShowHint", "ParentBiDiMode", "BiDiMode", "TabOrder",
    "AutoSize", "Cursor", "DragCursor", "DragKind", "DragMode", "HelpType", "HelpKeyword", "ModalResult",
    "State", "Text", "Caption", "Hint",
    // Derived from Text, or streamed as Text.
    "Value", "EditMask", "ItemIndex", "Style", "ImeMode", "ImeName", "Ctl3D", "ParentCtl3D" };

// Something other than `current` that the property accepts.
vcl::TPropValue Changed(const vcl::TPropInfo& info, const vcl::TPropValue& current)
{
    // Boolean values flip between 0 and 1. An enum moves to the next name and wraps round: with 3
    // names, 2 becomes 0. An enum with a single name is left as it is.
    switch (info.Kind()) {
    case vcl::TPropKind::Boolean:
        return int64_t(std::get<int64_t>(current) ? 0 : 1);
    case vcl::TPropKind::Enum: {
        const auto count = int64_t(info.EnumNames().size());
        return count > 1 ? (std::get<int64_t>(current) + 1) % count : current;
    }
    case vcl::TPropKind::Integer:
        // Colours and small counts alike.
        return std::get<int64_t>(current) == 0x123456 ? int64_t(0x123457) : int64_t(0x123456) % 1000 + 3;
    case vcl::TPropKind::String:
        // PasswordChar is set to "*"; every other string gets "0.0#" appended.
        return info.Name() == "PasswordChar" ? std::string("*") : std::get<std::string>(current) + "0.0#";
    default:
        return current;
    }
}

bool Comparable(const vcl::TPropInfo& info)
{
    // Only writable, simple values that are not in notCompared are changed and compared.
    if (info.ReadOnly() || notCompared.contains(info.Name()))
        return false;
    switch (info.Kind()) {
    case vcl::TPropKind::Boolean:
    case vcl::TPropKind::Enum:
    case vcl::TPropKind::Integer:
    case vcl::TPropKind::String:
        return true;
    default:
        return false;
    }
}

// One value recorded for a property of a named component, to be looked up again in the form that
// was read back.
struct Expected {
    std::string component, property;
    std::variant<int64_t, std::string> value;
};

// Reduces a property value to a string or a 64-bit integer so that recorded and read values
// compare directly; any other alternative makes std::get throw.
std::variant<int64_t, std::string> Plain(const vcl::TPropValue& v)
{
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    return std::get<int64_t>(v);
}

} // namespace

TEST_F(SkinStreamTest, EveryPublishedValueSurvivesAFormResource)
{
    const std::vector<vcl::TClass> classes { TsuiButton::StaticClass(), TsuiImageButton::StaticClass(),
        TsuiCheckBox::StaticClass(), TsuiRadioButton::StaticClass(), TsuiEdit::StaticClass(),
        TsuiMaskEdit::StaticClass(), TsuiNumberEdit::StaticClass(), TsuiSpinButtons::StaticClass(),
        TsuiSpinEdit::StaticClass(), TsuiComboBox::StaticClass(), TsuiDriveComboBox::StaticClass(),
        TsuiFilterComboBox::StaticClass(), TsuiGroupBox::StaticClass(), TsuiImagePanel::StaticClass(),
        TsuiPanel::StaticClass(), TsuiArrowButton::StaticClass(), TsuiControlButton::StaticClass(),
        TsuiToolBarSpeedButton::StaticClass(), TsuiTrackBar::StaticClass(),
        // The data-aware ones, without a data source.
        TsuiDBEdit::StaticClass(), TsuiDBMemo::StaticClass(), TsuiDBImage::StaticClass(),
        TsuiDBListBox::StaticClass(), TsuiDBLookupListBox::StaticClass(), TsuiDBComboBox::StaticClass(),
        TsuiDBLookupComboBox::StaticClass(), TsuiDBGrid::StaticClass(), TsuiDBCheckBox::StaticClass(),
        TsuiDBRadioGroup::StaticClass(), TsuiDBNavigator::StaticClass() };
    std::vector<Expected> expected;
    std::string text;
    {
        // The source form lives only inside this block, so it is destroyed before the text is read
        // and nothing but the text carries the values.
        auto source = vcl::MakeOwned<TStreamForm>(nullptr);
        source->SetName("StreamForm");
        int n = 0;
        for (vcl::TClass cls : classes) {
            // Each class is created owned by the source form; a class whose object is not a
            // control fails the test here.
            auto* c = dynamic_cast<vcl::TControl*>(cls->CreateComponent(source.get()));
            ASSERT_NE(c, nullptr) << cls->ClassName();
            // Names C0, C1 and so on, in the order of the class list, by which each control is
            // found after reading.
            c->SetName("C" + std::to_string(n++));
            c->SetParent(source.get());
            // The style first: the values after it are the ones a designer chose over the style's.
            if (vcl::IsPublishedProp(c, "UIStyle"))
                vcl::SetPropValue(c, "UIStyle", int64_t(WinXP));
            for (const vcl::TPropInfo* info : cls->Properties()) {
                if (!Comparable(*info) || info->Name() == "UIStyle")
                    continue;
                // Each new value is computed from the value the control holds at that moment.
                info->Set(*c, Changed(*info, info->Get(*c)));
            }
            // The font is not a simple kind, so its colour is set and recorded on its own under
            // the name Font.Color.
            c->Font()->SetColor(0x0A0B0C);
            // Values are recorded only after every change has been made, so a value a later setter
            // changed is recorded as it finally stands.
            for (const vcl::TPropInfo* info : cls->Properties())
                if (Comparable(*info))
                    expected.push_back({ c->Name(), info->Name(), Plain(info->Get(*c)) });
            expected.push_back({ c->Name(), "Font.Color", int64_t(c->Font()->Color()) });
        }
        text = vcl::WriteComponentResText(source.get());
    }
    auto root = vcl::MakeOwned<TStreamForm>(nullptr);
    vcl::ReadComponentResText(root.get(), text);
    for (const Expected& e : expected) {
        auto* c = dynamic_cast<vcl::TControl*>(root->FindComponent(e.component));
        ASSERT_NE(c, nullptr) << e.component;
        // Font.Color is not a published name, so it is read from the font; every other property is
        // read by its name.
        const auto read = e.property == "Font.Color"
            ? std::variant<int64_t, std::string>(int64_t(c->Font()->Color()))
            : Plain(vcl::GetPropValue(c, e.property));
        EXPECT_EQ(read, e.value) << c->ClassName() << "." << e.property;
    }
}

// The skinned form, the MDI parent and a title bar on its own: their title-bar buttons and sections
// are collections whose items hold pictures, written as dotted names inside each item.
TEST_F(SkinStreamTest, SkinnedFormsAndTitleBarsReadBackWhatTheyWrite)
{
    struct Case {
        const char* name;
        std::function<vcl::TComponent*(vcl::TForm*)> make;
    };
    const std::vector<Case> cases {
        { "TsuiForm",
            [](vcl::TForm* form) -> vcl::TComponent* {
                auto* c = vcl::Create<TsuiForm>(form);
                c->SetUIStyle(WinXP);
                c->SetMenuBarHeight(25);
                c->SetTitleBarDrawAppIcon(true);
                return c;
            } },
        { "TsuiMDIForm",
            [](vcl::TForm* form) -> vcl::TComponent* {
                auto* c = vcl::Create<TsuiMDIForm>(form);
                c->SetUIStyle(BlueGlass);
                c->SetTitleBarDrawChildMenus(false);
                return c;
            } },
        { "TsuiTitleBar",
            [](vcl::TForm* form) -> vcl::TComponent* {
                auto* c = vcl::Create<TsuiTitleBar>(form);
                c->SetParent(form);
                c->SetUIStyle(Protein);
                c->SetCaption("Units");
                return c;
            } },
    };
    // Each case records the values its component holds after being made, writes the form and reads
    // the text into a new form.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string text;
        std::vector<Expected> expected;
        {
            auto source = vcl::MakeOwned<TStreamForm>(nullptr);
            source->SetName("StreamForm");
            vcl::TComponent* c = test.make(source.get());
            c->SetName("Skin1");
            for (const vcl::TPropInfo* info : c->ClassType()->Properties())
                if (Comparable(*info))
                    expected.push_back({ c->Name(), info->Name(), Plain(info->Get(*c)) });
            text = vcl::WriteComponentResText(source.get());
        }
        auto root = vcl::MakeOwned<TStreamForm>(nullptr);
        // If reading throws, the resource text is printed with the failure.
        ASSERT_NO_THROW(vcl::ReadComponentResText(root.get(), text)) << text;
        vcl::TComponent* c = root->FindComponent("Skin1");
        ASSERT_NE(c, nullptr);
        for (const Expected& e : expected)
            EXPECT_EQ(Plain(vcl::GetPropValue(c, e.property)), e.value) << e.property;
    }
}

// A form resource may name the track bar's alignment, as it may a panel's.
TEST_F(SkinStreamTest, TrackBarAlignmentReadsFromAFormResource)
{
    auto root = vcl::MakeOwned<TStreamForm>(nullptr);
    vcl::ReadComponentResText(root.get(), R"(object StreamForm: TStreamForm
  object Track: TsuiTrackBar
    Left = 10
    Top = 10
    Width = 150
    Height = 30
    Alignment = taLeftJustify
  end
end
)");
    auto* track = dynamic_cast<TsuiTrackBar*>(root->FindComponent("Track"));
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->Alignment(), vcl::taLeftJustify);
    // A new track bar is centred, so the left alignment can only have come from the resource text.
    auto fresh = vcl::MakeOwned<TsuiTrackBar>(nullptr);
    EXPECT_EQ(fresh->Alignment(), vcl::taCenter);
}

namespace {

// Where everything of a form stands: the form, each control it owns, and the skinned bars and
// title-bar sections, which the skinned component owns.
std::vector<std::string> Layout(vcl::TForm* form)
{
    std::vector<std::string> out;
    // Each entry is the name followed by "left,top right,bottom".
    auto add = [&](const std::string& name, const win::RECT& r) {
        out.push_back(name + " " + std::to_string(r.left) + "," + std::to_string(r.top) + " "
            + std::to_string(r.right) + "," + std::to_string(r.bottom));
    };
    // Skips a bar the frame does not have, such as a missing title bar or menu bar.
    auto control = [&](const std::string& name, const vcl::TControl* c) {
        if (c)
            add(name, c->BoundsRect());
    };
    add("form", form->BoundsRect());
    add("client", form->ClientRect());
    // Only the components the form owns are listed; components owned by a TsuiFormFrame add its
    // title bar, menu bar, MDI top panel and title-bar sections.
    for (int i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* c = form->Components(i);
        control(c->Name(), dynamic_cast<vcl::TControl*>(c));
        auto* frame = dynamic_cast<TsuiFormFrame*>(c);
        if (!frame)
            continue;
        control(c->Name() + ".TitleBar", frame->TitleBar());
        control(c->Name() + ".MenuBar", frame->MenuBar());
        if (auto* mdi = dynamic_cast<TsuiMDIForm*>(c))
            control(c->Name() + ".TopPanel", mdi->TopPanel());
        if (TsuiTitleBarSections* sections = frame->TitleBarSections())
            for (int k = 0; k < sections->Count(); ++k)
                add(c->Name() + ".Section" + std::to_string(k), { 0, 0, sections->Items(k)->Width(), 0 });
    }
    return out;
}

} // namespace

// A skinned component takes the form's caption and frame away after the form's stored client size
// was applied: the form still comes back in the size it was written with, and so does everything
// on it, however often it goes through a resource.
TEST_F(SkinStreamTest, ASkinnedFormKeepsItsSizeAndLayoutThroughFormResources)
{
    // The resource text also holds plain panels, menu items and the skinned main menu, whose
    // classes the reader must know.
    vcl::RegisterPanelClasses();
    vcl::RegisterMenuClasses();
    RegisterSUIMainMenuClasses();
    struct Case {
        const char* name;
        TsuiUIStyle style;
        bool mdi;
    };
    const Case cases[] = { { "TsuiForm DeepBlue", DeepBlue, false }, { "TsuiForm WinXP", WinXP, false },
        { "TsuiForm MacOS", MacOS, false }, { "TsuiMDIForm DeepBlue", DeepBlue, true },
        { "TsuiMDIForm BlueGlass", BlueGlass, true } };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::string text;
        std::vector<std::string> written;
        {
            auto source = vcl::MakeOwned<TStreamForm>(nullptr);
            source->SetName("StreamForm");
            if (test.mdi)
                source->SetFormStyle(vcl::fsMDIForm);
            source->SetBounds(10, 10, 320, 240);
            auto* menu = vcl::Create<TsuiMainMenu>(source.get());
            menu->SetName("Menu1");
            for (const char* caption : { "&File", "&View" }) {
                // The menu items are owned by the form and added to the menu's items, so they are
                // written with the form.
                auto* item = vcl::Create<vcl::TMenuItem>(source.get());
                item->SetCaption(caption);
                menu->Items()->Add(item);
            }
            if (test.mdi) {
                auto* c = vcl::Create<TsuiMDIForm>(source.get());
                c->SetName("Skin1");
                c->SetUIStyle(test.style);
                c->SetMenu(menu);
            } else {
                auto* c = vcl::Create<TsuiForm>(source.get());
                c->SetName("Skin1");
                c->SetUIStyle(test.style);
                c->SetMenu(menu);
                // A panel along the bottom and one that follows every edge.
                auto* bottom = vcl::Create<vcl::TPanel>(source.get());
                bottom->SetName("Bottom");
                bottom->SetParent(c);
                bottom->SetHeight(30);
                bottom->SetAlign(vcl::alBottom);
                auto* middle = vcl::Create<vcl::TPanel>(source.get());
                middle->SetName("Middle");
                middle->SetParent(c);
                middle->SetBounds(20, 60, 200, 80);
                middle->SetAnchors({ vcl::akLeft, vcl::akTop, vcl::akRight, vcl::akBottom });
            }
            // Setting the bounds again once the skinned component and panels exist puts the form
            // back at 320 by 240; the layout recorded next is what every read must give.
            source->SetBounds(10, 10, 320, 240);
            written = Layout(source.get());
            text = vcl::WriteComponentResText(source.get());
        }
        // Each trip writes the form it read, and the next trip reads that text, so a change that
        // builds up from one resource to the next fails at the trip where it first shows.
        for (int trip = 1; trip <= 3; ++trip) {
            auto root = vcl::MakeOwned<TStreamForm>(nullptr);
            ASSERT_NO_THROW(vcl::ReadComponentResText(root.get(), text)) << text;
            EXPECT_EQ(Layout(root.get()), written) << "round trip " << trip;
            text = vcl::WriteComponentResText(root.get());
        }
    }
}

// A skinned form follows its form's reading order unless it was given its own, and a form
// resource keeps that: the follower still follows once read, the one with its own keeps it.
TEST_F(SkinStreamTest, ASkinnedFormReadBackStillFollowsItsFormsBiDiMode)
{
    // The source form reads right to left; in the second case the skinned form is given its own
    // left-to-right mode.
    for (const bool own : { false, true }) {
        SCOPED_TRACE(own ? "its own mode" : "the form's mode");
        std::string text;
        {
            auto source = vcl::MakeOwned<TStreamForm>(nullptr);
            source->SetName("StreamForm");
            source->SetBiDiMode(vcl::bdRightToLeft);
            auto* c = vcl::Create<TsuiForm>(source.get());
            c->SetName("Skin1");
            if (own)
                c->SetBiDiMode(vcl::bdLeftToRight);
            text = vcl::WriteComponentResText(source.get());
        }
        auto root = vcl::MakeOwned<TStreamForm>(nullptr);
        vcl::ReadComponentResText(root.get(), text);
        auto* c = dynamic_cast<TsuiForm*>(root->FindComponent("Skin1"));
        ASSERT_NE(c, nullptr);
        // A skinned form without its own mode still follows its form after reading; one with its
        // own mode does not.
        EXPECT_EQ(c->ParentBiDiMode(), !own);
        EXPECT_EQ(c->BiDiMode(), own ? vcl::bdLeftToRight : vcl::bdRightToLeft);
        // Changing the read form's mode afterwards reaches only the skinned form that follows it.
        root->SetBiDiMode(vcl::bdRightToLeftNoAlign);
        EXPECT_EQ(c->BiDiMode(), own ? vcl::bdLeftToRight : vcl::bdRightToLeftNoAlign);
    }
}
