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
#include "tests/platform/vcl/CommonControlFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace skin;

namespace {

class TStreamForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TStreamForm, vcl::TForm)
    using vcl::TForm::TForm;
};

} // namespace

VCL_IMPLEMENT_CLASS(TStreamForm)

namespace {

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
        return info.Name() == "PasswordChar" ? std::string("*") : std::get<std::string>(current) + "0.0#";
    default:
        return current;
    }
}

bool Comparable(const vcl::TPropInfo& info)
{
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

struct Expected {
    std::string component, property;
    std::variant<int64_t, std::string> value;
};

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
        auto source = vcl::MakeOwned<TStreamForm>(nullptr);
        source->SetName("StreamForm");
        int n = 0;
        for (vcl::TClass cls : classes) {
            auto* c = dynamic_cast<vcl::TControl*>(cls->CreateComponent(source.get()));
            ASSERT_NE(c, nullptr) << cls->ClassName();
            c->SetName("C" + std::to_string(n++));
            c->SetParent(source.get());
            // The style first: the values after it are the ones a designer chose over the style's.
            if (vcl::IsPublishedProp(c, "UIStyle"))
                vcl::SetPropValue(c, "UIStyle", int64_t(WinXP));
            for (const vcl::TPropInfo* info : cls->Properties()) {
                if (!Comparable(*info) || info->Name() == "UIStyle")
                    continue;
                info->Set(*c, Changed(*info, info->Get(*c)));
            }
            c->Font()->SetColor(0x0A0B0C);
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
    auto fresh = vcl::MakeOwned<TsuiTrackBar>(nullptr);
    EXPECT_EQ(fresh->Alignment(), vcl::taCenter);
}
