/*
 * Checks the file-theme classes and the theme manager. A TsuiFileTheme looks for its file in up to
 * four places, loads it, answers colours, integers, booleans and pictures by key index, and tells
 * skinned components that use it when it loads. The theme manager pushes its UIStyle and FileTheme
 * to the components named in CompList. The built-in variant carries the theme's bytes in the form
 * resource and reloads them through a temporary file. The probe component records each property
 * assignment so the tests can see which properties were set and in what order.
 */
#include "skin/SUIMgr.h"

#include "platform/rtl/Exceptions.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/FormStream.h"
#include "platform/base/Directories.h"
#include "skin/SUIThemeFile.h"
#include "tests/platform/rtl/TempDir.h"
#include "tests/platform/vcl/CommonControlFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

using namespace skin;

namespace {

// Stands for a skinned control: publishes UIStyle and FileTheme and notes every assignment.
class TsuiProbe : public vcl::TComponent {
    // Publishing both properties lets the resource reader and the manager assign them.
    VCL_DECLARE_CLASS(TsuiProbe, vcl::TComponent)
    using vcl::TComponent::TComponent;
    static void Publish(vcl::TPublisher<TsuiProbe>& p)
    {
        p.Property("UIStyle", &TsuiProbe::UIStyle, &TsuiProbe::SetUIStyle);
        p.Property("FileTheme", &TsuiProbe::FileTheme, &TsuiProbe::SetFileTheme);
    }
    TsuiUIStyle UIStyle() const { return style; }
    void SetUIStyle(TsuiUIStyle s)
    {
        style = s;
        log.push_back("UIStyle");
    }
    TsuiFileTheme* FileTheme() const { return theme; }
    void SetFileTheme(TsuiFileTheme* t)
    {
        theme = t;
        log.push_back("FileTheme");
    }
    TsuiUIStyle style = DeepBlue;
    TsuiFileTheme* theme = nullptr;
    // Setter names in call order. Tests clear it after setup so only the calls under test remain.
    std::vector<std::string> log;
};

// A registered form class, so a resource text can name it as the root's type.
class TProbeForm : public vcl::TForm {
    VCL_DECLARE_CLASS(TProbeForm, vcl::TForm)
    using vcl::TForm::TForm;
};

} // namespace

VCL_IMPLEMENT_CLASS(TsuiProbe)
VCL_IMPLEMENT_CLASS(TProbeForm)

namespace {

// Save is called explicitly so that the file is complete when this returns and a failure throws
// here.
void WriteTheme(const std::string& path, int32_t borderColor)
{
    TsuiThemeFileWriter writer(path);
    writer.AddInteger("ControlBorderColor", borderColor);
    writer.AddBool("ButtonTransparentBool", true);
    writer.Save();
}

class ThemeMgrTest : public vcltest::CommonControlTest {
protected:
    void SetUp() override
    {
        CommonControlTest::SetUp();
        // Registers the skin classes, so that the resource reader can create the manager and the
        // built-in theme by class name.
        RegisterSUIMgrClasses();
        vcl::RegisterClasses({ TsuiProbe::StaticClass(), TProbeForm::StaticClass() });
    }
    TempDir dir;
};

} // namespace

// With no form, this runs without the fixture.
TEST(UsingFileTheme, ChoosesFileThemeOnlyWhenAskedAndUsable)
{
    TsuiFileTheme* unloaded = vcl::Create<TsuiFileTheme>(nullptr);
    struct Case {
        TsuiUIStyle style;
        const TsuiFileTheme* theme;
        bool answer;
        TsuiUIStyle out;
    } cases[] = {
        { WinXP, nullptr, false, WinXP },
        { MacOS, unloaded, false, MacOS },
        { FromThemeFile, nullptr, false, DeepBlue },
        { FromThemeFile, unloaded, false, DeepBlue },
    };
    // out starts as BlueGlass to show it is always written. FromThemeFile without a usable theme
    // falls back to DeepBlue, and any other style is copied as it is.
    for (const auto& c : cases) {
        TsuiUIStyle out = BlueGlass;
        EXPECT_EQ(UsingFileTheme(c.theme, c.style, out), c.answer);
        EXPECT_EQ(out, c.out);
    }
    // A theme that never loaded answers 0 for everything.
    EXPECT_EQ(unloaded->GetColor(25), 0);
    EXPECT_EQ(unloaded->GetInt(13), 0);
    EXPECT_FALSE(unloaded->GetBool(2));
    vcl::Free(unloaded);
}

TEST_F(ThemeMgrTest, LoadedThemeAnswersItsKeysAndMinusOneForMissingColours)
{
    WriteTheme(dir / "a.sui", 0x7F7F7F);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "a.sui");
    ASSERT_TRUE(theme->CanUse());
    TsuiUIStyle out;
    EXPECT_TRUE(UsingFileTheme(theme, FromThemeFile, out));
    EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 0x7F7F7F);
    EXPECT_TRUE(theme->GetBool(SUI_THEME_BUTTON_TRANSPARENT_BOOL));
    EXPECT_EQ(theme->GetColor(SUI_THEME_FORM_BACKGROUND_COLOR), -1);
    // Painted, a missing colour is black.
    EXPECT_EQ(vcl::ColorToRGB(theme->GetColor(SUI_THEME_FORM_BACKGROUND_COLOR)), 0u);
    // No picture in the file: the bitmap is left as it was.
    auto bmp = vcl::MakeOwned<vcl::TBitmap>();
    bmp->SetSize(3, 3);
    // The last two arguments are the frame count and the 1-based frame, as the next test shows.
    theme->GetBitmap(SUI_THEME_CHECKBOX_IMAGE, bmp.get(), 4, 1);
    EXPECT_EQ(bmp->Width(), 3);
}

TEST_F(ThemeMgrTest, PicturesComeWholeOrByFrame)
{
    auto strip = vcl::MakeOwned<vcl::TBitmap>();
    strip->SetSize(12, 3);
    strip->Canvas()->Brush()->SetColor(0x0000FF);
    // Columns 4 to 7 are filled. That is exactly frame 2 of a 12-pixel strip cut into 3 frames.
    strip->Canvas()->FillRect({ 4, 0, 8, 3 });
    {
        rtl::TFileStream out(dir / "strip.bmp", rtl::fmCreate);
        strip->SaveToStream(out);
    }
    {
        TsuiThemeFileWriter writer(dir / "p.sui");
        // The key is stored in lowercase. The lookup by index still finds it, because keys match
        // without regard to case.
        writer.AddFile("checkboximage", dir / "strip.bmp");
    }
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "p.sui");
    auto whole = vcl::MakeOwned<vcl::TBitmap>();
    theme->GetBitmap(SUI_THEME_CHECKBOX_IMAGE, whole.get());
    EXPECT_EQ(whole->Width(), 12);
    auto frame = vcl::MakeOwned<vcl::TBitmap>();
    // Frame 2 of 3 covers columns 4 to 7, so its pixel (1, 1) is strip column 5, inside the filled
    // area.
    theme->GetBitmap(SUI_THEME_CHECKBOX_IMAGE, frame.get(), 3, 2);
    ASSERT_EQ(frame->Width(), 4);
    EXPECT_EQ(frame->Height(), 3);
    EXPECT_EQ(vcl::ColorToRGB(frame->Canvas()->Pixels(1, 1)), 0x0000FFu);
}

// The name as given, then its file name in the program's folder, the Windows folder and the System
// folder; the first that exists wins and its full path is kept.
TEST_F(ThemeMgrTest, SearchesFourFoldersInOrder)
{
    const std::string programDir
        = std::filesystem::path(vcl::Application()->ExeName()).parent_path().string();
    // The process id keeps this name from clashing with another run's, since one copy lies in the
    // program's folder outside the temporary directory. That copy is removed by the loop's second
    // step.
    const std::string name = "tav-search-" + std::to_string(::getpid()) + ".sui";
    std::filesystem::create_directories(dir / "win");
    std::filesystem::create_directories(dir / "sys");
    win::SetWindowsDirectory(dir / "win");
    win::SetSystemDirectory(dir / "sys/"); // a trailing slash is not doubled
    WriteTheme(dir / "sys" + "/" + name, 3);
    WriteTheme(dir / "win" + "/" + name, 2);
    // Each folder holds a theme with its own border colour, so the colour shows which copy loaded.
    WriteTheme(programDir + "/" + name, 1);
    WriteTheme(dir / name, 0);

    struct Step {
        std::string value;
        std::string found;
        int color;
    } steps[] = {
        { dir / name, dir / name, 0 },
        { "/nowhere/" + name, programDir + "/" + name, 1 },
        { "C:\\Themes\\" + name, dir / "win" + "/" + name, 2 },
        { name, dir / "sys" + "/" + name, 3 },
    };
    for (int i = 0; i < 4; ++i) {
        auto* theme = vcl::Create<TsuiFileTheme>(form);
        theme->SetThemeFile(steps[i].value);
        EXPECT_EQ(theme->ThemeFile(), steps[i].found) << i;
        EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), steps[i].color) << i;
        // Remove the place just found, so the next step finds the next one.
        std::filesystem::remove(steps[i].found);
    }
    // Found nowhere: nothing changes, nothing is raised.
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(name);
    EXPECT_EQ(theme->ThemeFile(), "");
    EXPECT_FALSE(theme->CanUse());
}

TEST_F(ThemeMgrTest, SameValueDoesNothingAndBadFilesChangeNothing)
{
    WriteTheme(dir / "a.sui", 10);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "a.sui");
    WriteTheme(dir / "a.sui", 20);
    // The same path a second time does not reload it, so the 20 now in the file is never read.
    theme->SetThemeFile(dir / "a.sui");
    EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 10);

    std::ofstream(dir / "plain.sui") << "not a theme at all";
    // The identifying bytes pass, so the load itself must refuse the zero header size.
    std::string damaged = std::string("ZEDUzov_TB\0\0", 12) + std::string(12, '\0'); // header size 0
    std::ofstream(dir / "damaged.sui", std::ios::binary) << damaged;
    for (const char* bad : { "plain.sui", "damaged.sui" }) {
        try {
            theme->SetThemeFile(dir / bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid skin file for ZEDUzov!");
        }
        // A refused file leaves both the kept path and the loaded values as they were.
        EXPECT_EQ(theme->ThemeFile(), dir / "a.sui");
        EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 10);
    }
}

TEST_F(ThemeMgrTest, LoadingRefreshesSkinnedComponentsUsingTheTheme)
{
    WriteTheme(dir / "a.sui", 1);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    auto* user = vcl::Create<TsuiProbe>(form);
    auto* other = vcl::Create<TsuiProbe>(form);
    user->SetFileTheme(theme);
    user->log.clear();
    theme->SetThemeFile(dir / "a.sui");
    // Loading reassigns FileTheme on a component that uses this theme. A component that does not
    // use it is left alone.
    EXPECT_EQ(user->log, std::vector<std::string> { "FileTheme" });
    EXPECT_TRUE(other->log.empty());
}

TEST_F(ThemeMgrTest, ManagerUpdatesListedComponentsAndFiresOnRealChange)
{
    auto* manager = vcl::Create<TsuiThemeManager>(form);
    auto* a = vcl::Create<TsuiProbe>(form);
    a->SetName("A");
    auto* b = vcl::Create<TsuiProbe>(form);
    b->SetName("B");
    a->log.clear();
    // Names match without regard to case, so "a" finds A. A name with no component is ignored.
    manager->CompList()->Add("a");
    manager->CompList()->Add("Ghost");
    int events = 0;
    manager->OnUIStyleChanged = [&](rtl::TObject* sender) {
        EXPECT_EQ(sender, manager);
        ++events;
    };
    manager->SetUIStyle(WinXP);
    EXPECT_EQ(a->style, WinXP);
    // Each listed component gets UIStyle first, then FileTheme.
    EXPECT_EQ(a->log, (std::vector<std::string> { "UIStyle", "FileTheme" }));
    EXPECT_TRUE(b->log.empty());
    EXPECT_EQ(events, 1);
    a->SetUIStyle(MacOS);
    // The event fires only when the style changes, but the listed components are updated every
    // time.
    manager->SetUIStyle(WinXP); // same style: updates again, no event
    EXPECT_EQ(a->style, WinXP);
    EXPECT_EQ(events, 1);

    WriteTheme(dir / "a.sui", 1);
    auto* theme = vcl::Create<TsuiFileTheme>(form);
    theme->SetThemeFile(dir / "a.sui");
    manager->SetFileTheme(theme);
    EXPECT_EQ(a->theme, theme);
    EXPECT_EQ(events, 1);

    // Removing the file theme: the manager falls back to DeepBlue without an update or event.
    a->theme = nullptr; // the probe does not watch the theme
    // Freeing the theme clears the manager's reference.
    vcl::Free(theme);
    EXPECT_EQ(manager->FileTheme(), nullptr);
    EXPECT_EQ(manager->UIStyle(), DeepBlue);
    EXPECT_EQ(a->style, WinXP);
    EXPECT_EQ(events, 1);

    // Removing a listed component deletes its line.
    vcl::Free(a);
    ASSERT_EQ(manager->CompList()->Count(), 1);
    EXPECT_EQ(manager->CompList()->Get(0), "Ghost");
}

// Read from a resource: UIStyle comes before the list, and the list is taken without an update,
// so the listed components keep their own resource values.
TEST_F(ThemeMgrTest, ManagerStreamedInUpdatesNothing)
{
    // The root is owned here, so the components created from the text are freed with it.
    auto owned = vcl::MakeOwned<TProbeForm>(nullptr);
    TProbeForm* root = owned.get();
    vcl::ReadComponentResText(root, R"(object ProbeForm: TProbeForm
  object Box: TsuiProbe
    UIStyle = MacOS
  end
  object Manager: TsuiThemeManager
    UIStyle = WinXP
    CompList.Strings = (
      'Box')
  end
end
)");
    auto* box = dynamic_cast<TsuiProbe*>(root->FindComponent("Box"));
    auto* manager = dynamic_cast<TsuiThemeManager*>(root->FindComponent("Manager"));
    ASSERT_TRUE(box && manager);
    EXPECT_EQ(manager->UIStyle(), WinXP);
    EXPECT_EQ(manager->CompList()->Count(), 1);
    // The box keeps its own MacOS until UpdateTheme pushes the manager's style.
    EXPECT_EQ(box->style, MacOS);
    manager->UpdateTheme();
    EXPECT_EQ(box->style, WinXP);
}

TEST_F(ThemeMgrTest, SkinDataTravelsInTheFormResource)
{
    WriteTheme(dir / "skin.sui", 0x123456);
    std::string text;
    {
        auto source = vcl::MakeOwned<TProbeForm>(nullptr);
        source->SetName("ProbeForm");
        auto* builtIn = vcl::Create<TsuiBuiltInFileTheme>(source.get());
        builtIn->SetName("Skin");
        builtIn->SetSourceThemeFile(dir / "skin.sui");
        // The built-in theme is written with its bytes as SkinData and with ThemeFile.
        text = vcl::WriteComponentResText(source.get());
    }
    EXPECT_NE(text.find("SkinData = {"), std::string::npos) << text;
    const size_t first = text.find("ThemeFile = ");
    EXPECT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("ThemeFile = ", first + 1), std::string::npos) << "written once: " << text;

    // A file of the first name already there: the next free name is taken, and nothing is left.
    char temp[260];
    // GetTempPathA fills temp and returns the length it wrote. The path ends with a separator, so
    // names are appended directly.
    const std::string tempDir(temp, win::GetTempPathA(sizeof temp, temp));
    // Occupies the first temporary name, so reading must choose the next one.
    std::ofstream(tempDir + "SUIPAKT.sui") << "someone else's";
    std::filesystem::remove(dir / "skin.sui"); // the resource is all there is now
    auto root = vcl::MakeOwned<TProbeForm>(nullptr);
    vcl::ReadComponentResText(root.get(), text);
    auto* theme = dynamic_cast<TsuiBuiltInFileTheme*>(root->FindComponent("Skin"));
    ASSERT_NE(theme, nullptr);
    EXPECT_TRUE(theme->CanUse());
    EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 0x123456);
    // The bytes were loaded through the second name. The file was then deleted, and only its path
    // is kept.
    EXPECT_EQ(theme->ThemeFile(), tempDir + "SUIPAKT1.sui");
    EXPECT_FALSE(std::filesystem::exists(tempDir + "SUIPAKT1.sui"));
    // The path the bytes came from is still reported, though that file is gone.
    EXPECT_EQ(theme->SourceThemeFile(), dir / "skin.sui");
    // Removes the file that took the first name, so nothing is left for other runs.
    std::filesystem::remove(tempDir + "SUIPAKT.sui");
}

// Bytes read a second time go through the same temporary name; they are loaded all the same.
TEST_F(ThemeMgrTest, SkinDataLoadedAgainReplacesTheTheme)
{
    // Writes a theme with the given border colour and returns its bytes.
    auto bytesOf = [&](int32_t color) {
        WriteTheme(dir / "x.sui", color);
        std::ifstream in(dir / "x.sui", std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto* theme = vcl::Create<TsuiBuiltInFileTheme>(form);
    const std::vector<uint8_t> first = bytesOf(1), second = bytesOf(2);
    theme->LoadSkinData(first);
    const std::string path = theme->ThemeFile();
    theme->LoadSkinData(second);
    // The second load uses the same temporary path. Unlike a repeated SetThemeFile, it still
    // loads.
    EXPECT_EQ(theme->ThemeFile(), path);
    EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 2);
    // Bytes that are no theme: refused, the theme kept, no file left behind.
    const std::vector<uint8_t> junk { 'n', 'o', 'p', 'e' };
    // Junk bytes throw. The theme keeps its values, and the temporary file is removed.
    EXPECT_THROW(theme->LoadSkinData(junk), rtl::Exception);
    EXPECT_EQ(theme->GetColor(SUI_THEME_CONTROL_BORDER_COLOR), 2);
    EXPECT_FALSE(std::filesystem::exists(path));
}
