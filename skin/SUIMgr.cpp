/*
 * Finds, loads and spreads skin theme files. FindThemeFile locates a file in several folders, and
 * TsuiFileTheme loads it through its manager, then makes the owner form's skinned components take
 * the theme again. TsuiBuiltInFileTheme keeps a file's bytes in the form resource; when the
 * resource is read, it writes them to a temporary file, loads that file and removes it.
 * TsuiThemeManager pushes one UIStyle and FileTheme to the components named in its list on the
 * owner form or frame, and forgets names and the theme as they are removed.
 */
#include "skin/SUIMgr.h"
#include "skin/SUIFileThemeLink.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeGuard.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Bitmap.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/classes/Filer.h"
#include "platform/vcl/Form.h"
#include "platform/classes/PropInfo.h"
#include "platform/base/Directories.h"
#include "platform/win/Window.h"
#include "platform/base/WindowStyles.h"
#include "skin/SUIPublic.h"
#include "skin/SUIThemeFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace skin {

VCL_IMPLEMENT_CLASS(TsuiFileTheme)
VCL_IMPLEMENT_CLASS(TsuiBuiltInFileTheme)
VCL_IMPLEMENT_CLASS(TsuiThemeManager)

namespace {

bool FileExists(const std::string& path)
{
    std::error_code ec;
    // An empty path, a folder or an unreadable path counts as absent. The error code keeps the
    // query from throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The part after the last folder separator; names from resources made elsewhere may use either.
std::string FileNamePart(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string WithSlash(std::string dir)
{
    if (!dir.empty() && dir.back() != '/')
        dir += '/';
    return dir;
}

std::string AskFolder(win::UINT (*ask)(char*, win::UINT))
{
    char buffer[260];
    const win::UINT n = ask(buffer, sizeof buffer);
    // A count of 0 means the call failed, and a count at or above the buffer size means the path
    // did not fit. Both give an empty folder, which FindThemeFile skips.
    return n > 0 && n < sizeof buffer ? WithSlash(std::string(buffer, n)) : std::string();
}

std::string ProgramFolder()
{
    const std::string exe = vcl::Application()->ExeName();
    const size_t slash = exe.find_last_of('/');
    // The folder keeps its trailing '/', so a file name can be appended directly. A name with no
    // '/' gives an empty folder.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

// The four places a theme file is looked for, in order; empty when it is in none of them.
std::string FindThemeFile(const std::string& value)
{
    // For example, "C:\skins\blue.sui" that is not found is tried as "blue.sui" in the program
    // folder, then the Windows folder, then the system folder.
    if (FileExists(value))
        return value;
    const std::string name = FileNamePart(value);
    if (name.empty())
        return {};
    for (const std::string& folder :
        { ProgramFolder(), AskFolder(win::GetWindowsDirectoryA), AskFolder(win::GetSystemDirectoryA) }) {
        if (!folder.empty() && FileExists(folder + name))
            return folder + name;
    }
    return {};
}

bool HasPrefix(const std::string& s, const char* prefix)
{
    // rfind starting at 0 can match only at the start, so this tests the prefix alone.
    return s.rfind(prefix, 0) == 0;
}

} // namespace

// For example, FromThemeFile with a null or unusable theme gives outStyle DeepBlue and false. Any
// other style is passed through with false.
bool UsingFileTheme(const TsuiFileTheme* fileTheme, TsuiUIStyle uiStyle, TsuiUIStyle& outStyle)
{
    outStyle = uiStyle;
    if (uiStyle != FromThemeFile)
        return false;
    if (fileTheme && fileTheme->CanUse())
        return true;
    outStyle = DeepBlue;
    return false;
}

// ---- TsuiFileTheme ------------------------------------------------------------------------------

TsuiFileTheme::TsuiFileTheme(vcl::TComponent* owner)
    : vcl::TComponent(owner)
    , mgr_(std::make_unique<TsuiFileThemeMgr>())
{
}

TsuiFileTheme::~TsuiFileTheme() = default;

void TsuiFileTheme::Publish(vcl::TPublisher<TsuiFileTheme>& p)
{
    p.Property("ThemeFile", &TsuiFileTheme::ThemeFile, &TsuiFileTheme::SetThemeFile)
        .Stored(&TsuiFileTheme::IsThemeFileStored);
}

bool TsuiFileTheme::CheckThemeFile(const std::string& fileName) const
{
    return IsSUIThemeFile(fileName);
}

void TsuiFileTheme::GetBitmap(int index, vcl::TBitmap* bitmap, int frameCount, int frameIndex) const
{
    if (!bitmap)
        return;
    // A frame count or frame index of 0 gives the whole picture. Other values get a full picture
    // that SpitBitmap cuts with those counts.
    if (frameCount == 0 || frameIndex == 0) {
        mgr_->GetBitmap(index, bitmap);
        return;
    }
    auto whole = vcl::MakeOwned<vcl::TBitmap>();
    mgr_->GetBitmap(index, whole.get());
    if (whole->Width() == 0 || whole->Height() == 0)
        return; // no such picture: the destination stays as it was
    SpitBitmap(whole.get(), bitmap, frameCount, frameIndex);
}

bool TsuiFileTheme::GetBool(int index) const
{
    return mgr_->GetBool(index);
}

vcl::TColor TsuiFileTheme::GetColor(int index) const
{
    return mgr_->GetColor(index);
}

int TsuiFileTheme::GetInt(int index) const
{
    return mgr_->GetInt(index);
}

void TsuiFileTheme::SetThemeFile(const std::string& value)
{
    // An unchanged name is not loaded again. LoadSkinData calls LoadThemeFile directly to get
    // around this.
    if (value == themeFile_)
        return;
    LoadThemeFile(value);
}

void TsuiFileTheme::LoadThemeFile(const std::string& value)
{
    const bool firstLoad = themeFile_.empty();
    const std::string found = FindThemeFile(value);
    // A file that cannot be found changes nothing and raises no error.
    if (found.empty())
        return;
    if (!IsSUIThemeFile(found))
        throw rtl::Exception(kInvalidThemeFile);
    // A damaged file raises here, before anything changes.
    const bool loaded = mgr_->LoadFromFile(found);
    // The path is stored even when loading fails, but canUse_ is false then, so UsingFileTheme
    // falls back to DeepBlue.
    themeFile_ = found;
    canUse_ = loaded;
    if (!canUse_)
        return;

    auto* form = dynamic_cast<vcl::TForm*>(Owner());
    if (!form)
        return;
    bool formUsesTheme = false;
    for (int i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* c = form->Components(i);
        const vcl::TClass cls = c->ClassType();
        const bool hasFileTheme = vcl::IsPublishedProp(c, "FileTheme");
        // A component of class TsuiForm or TsuiMDIForm that uses this theme marks the form for a
        // frame refresh.
        if ((cls->InheritsFrom("TsuiForm") || cls->InheritsFrom("TsuiMDIForm")) && hasFileTheme
            && vcl::GetObjectProp(c, "FileTheme") == this)
            formUsesTheme = true;
        // Taking the theme again makes a control reload its pictures and colours.
        if (HasPrefix(c->ClassName(), "Tsui") && hasFileTheme && vcl::GetObjectProp(c, "FileTheme") == this)
            vcl::SetObjectProp(c, "FileTheme", this);
    }
    // SWP_FRAMECHANGED makes the window system recompute and redraw the non-client frame. This is
    // only done on a reload, not the first load, and only when the form has a window.
    if (formUsesTheme && !firstLoad && form->HandleAllocated())
        win::SetWindowPos(form->Handle(), nullptr, 0, 0, 0, 0,
            win::SWP_NOSIZE | win::SWP_NOMOVE | win::SWP_NOZORDER | win::SWP_NOACTIVATE
                | win::SWP_FRAMECHANGED);
}

// ---- TsuiBuiltInFileTheme -----------------------------------------------------------------------

void TsuiBuiltInFileTheme::Publish(vcl::TPublisher<TsuiBuiltInFileTheme>& p)
{
    p.Property(
        "ThemeFile", &TsuiBuiltInFileTheme::SourceThemeFile, &TsuiBuiltInFileTheme::SetSourceThemeFile);
}

void TsuiBuiltInFileTheme::DefineProperties(vcl::TFiler& filer)
{
    TsuiFileTheme::DefineProperties(filer);
    // The binary SkinData is written only while the source file exists. Reading hands the rest of
    // the stream to LoadSkinData.
    filer.DefineBinaryProperty(
        "SkinData",
        [this](rtl::TStream& stream) {
            const std::string bytes = stream.ReadRest();
            LoadSkinData(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        },
        [this](rtl::TStream& stream) {
            rtl::TMemoryStream data;
            data.LoadFromFile(sourceThemeFile_);
            data.SaveToStream(stream);
        },
        FileExists(sourceThemeFile_));
}

void TsuiBuiltInFileTheme::LoadSkinData(std::span<const uint8_t> bytes)
{
    // The file goes to the process's private temporary folder under a name nobody else holds:
    // created exclusively, SUIPAKT.sui, else SUIPAKT1.sui, SUIPAKT2.sui ...
    char buffer[260];
    const win::DWORD n = win::GetTempPathA(sizeof buffer, buffer);
    if (n == 0 || n >= sizeof buffer)
        throw rtl::EFCreateError("Cannot create file SUIPAKT.sui: no temporary folder");
    const std::string folder = WithSlash(std::string(buffer, n));
    std::string path;
    int fd = -1;
    // O_EXCL fails when the name already exists, and only that error moves on to the next number.
    // Any other error stops at once, and up to 10000 names are tried.
    for (int i = 0; i < 10000 && fd < 0; ++i) {
        path = folder + "SUIPAKT" + (i == 0 ? std::string() : std::to_string(i)) + ".sui";
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        throw rtl::EFCreateError("Cannot create file " + path);
    size_t done = 0;
    while (done < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop continues from `done`. An
        // interrupted call is retried, and a result of 0 counts as an error.
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0) {
            ::close(fd);
            ::unlink(path.c_str());
            throw rtl::EWriteError("Cannot write file " + path);
        }
        done += static_cast<size_t>(w);
    }
    ::close(fd);
    // The reader holds the whole file, so the theme stays usable without it.
    rtl::ScopeExit removeFile([&] { ::unlink(path.c_str()); });
    // Loaded even when the same name was used before: these are other bytes.
    LoadThemeFile(path);
}

// ---- TsuiThemeManager ---------------------------------------------------------------------------

TsuiThemeManager::TsuiThemeManager(vcl::TComponent* owner)
    : vcl::TComponent(owner)
    , compList_(std::make_unique<TsuiThemeMgrCompList>())
{
    // The list is new, so UpdateAll finds no names here.
    SetUIStyle(DeepBlue);
}

TsuiThemeManager::~TsuiThemeManager()
{
    UnlinkFileTheme(this, fileTheme_);
}

void TsuiThemeManager::Publish(vcl::TPublisher<TsuiThemeManager>& p)
{
    p.Property("UIStyle", &TsuiThemeManager::UIStyle, &TsuiThemeManager::SetUIStyle);
    p.Property("FileTheme", &TsuiThemeManager::FileTheme, &TsuiThemeManager::SetFileTheme);
    p.Property("CompList", &TsuiThemeManager::CompList, &TsuiThemeManager::SetList);
    p.Event(
        "OnUIStyleChanged", [](const TsuiThemeManager& m) { return m.OnUIStyleChanged; },
        [](TsuiThemeManager& m, rtl::TNotifyEvent e) { m.OnUIStyleChanged = std::move(e); });
}

void TsuiThemeManager::SetUIStyle(TsuiUIStyle value)
{
    const bool changed = value != uiStyle_;
    uiStyle_ = value;
    // The listed components are updated even when the style is unchanged. The event fires only on
    // a change.
    UpdateAll();
    if (changed && OnUIStyleChanged)
        OnUIStyleChanged(this);
}

void TsuiThemeManager::SetFileTheme(TsuiFileTheme* value)
{
    RelinkFileTheme(this, fileTheme_, value);
    // Setting the current style again sends the new theme to every listed component without firing
    // OnUIStyleChanged.
    SetUIStyle(uiStyle_);
}

void TsuiThemeManager::SetList(const rtl::TStrings* list)
{
    compList_->Assign(list);
}

void TsuiThemeManager::UpdateAll()
{
    vcl::TComponent* owner = Owner();
    // Only a form or frame owner is searched. Names it does not hold are skipped, and properties
    // are set by name through published type information.
    if (!owner || !(dynamic_cast<vcl::TForm*>(owner) || dynamic_cast<vcl::TCustomFrame*>(owner)))
        return;
    for (int i = 0; i < compList_->Count(); ++i) {
        vcl::TComponent* c = owner->FindComponent(compList_->Get(i));
        if (!c)
            continue;
        vcl::SetOrdProp(c, "UIStyle", uiStyle_);
        vcl::SetObjectProp(c, "FileTheme", fileTheme_);
    }
}

void TsuiThemeManager::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TComponent::Notification(component, operation);
    if (operation != vcl::opRemove)
        return;
    if (component != this) {
        // An unnamed component is ignored even when the list holds an empty line.
        const int line = compList_->IndexOf(component->Name());
        if (!component->Name().empty() && line >= 0)
            compList_->Delete(line);
    }
    // Losing the file theme resets the style to DeepBlue without updating the listed components or
    // firing the event.
    if (component == fileTheme_) {
        fileTheme_ = nullptr;
        uiStyle_ = DeepBlue;
    }
}

void RegisterSUIMgrClasses()
{
    // Registration lets streaming create these classes from their names in form resources.
    vcl::RegisterClasses({ TsuiFileTheme::StaticClass(), TsuiBuiltInFileTheme::StaticClass(),
        TsuiThemeManager::StaticClass() });
}

} // namespace skin
