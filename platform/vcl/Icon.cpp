/*
 * TIcon holds an HICON it owns and, when it was loaded from a stream, the icon file's bytes.
 * LoadFromStream checks the bytes with ReadIco before making a handle at the system icon size.
 * SaveToStream writes those bytes back, or builds a one-picture file from the handle. Clear
 * destroys the handle and drops the bytes, and SetHandle, Assign and LoadFromStream run it before
 * taking new contents.
 */
#include "platform/vcl/Icon.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/IcoFile.h"
#include "platform/gdi/Icon.h"
#include "platform/rtl/Streams.h"
#include "platform/vcl/Canvas.h"
#include "platform/classes/ClassFactory.h"
#include "platform/base/SystemMetrics.h"

namespace vcl {

VCL_IMPLEMENT_CLASS(TIcon)

namespace {

void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    // Little-endian, as icon files are: 0x1234 becomes the bytes 34 12.
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}

void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// A one-picture icon file: 32-bit colour rows with alpha, then the mask.
std::vector<uint8_t> IcoFromHandle(win::HICON icon)
{
    win::ICONINFO info;
    // With no icon info there is no file, and SaveToStream then writes nothing.
    if (!win::GetIconInfo(icon, &info))
        return {};
    const gdi::Surface& color = gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmColor)->Pixels();
    const gdi::Surface& mask = gdi::ObjectTable::FindAs<gdi::Bitmap>(info.hbmMask)->Pixels();
    const int w = color.Width();
    const int h = color.Height();
    std::vector<uint8_t> image;
    // A 40-byte bitmap info header. The height is doubled because the colour rows and the mask
    // rows are counted together.
    Put32(image, 40);
    Put32(image, static_cast<uint32_t>(w));
    Put32(image, static_cast<uint32_t>(h * 2));
    Put16(image, 1);
    Put16(image, 32);
    // The header's remaining six fields are all zero.
    for (int i = 0; i < 6; ++i)
        Put32(image, 0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            Put32(image, color.At(x, y));
    // One bit per pixel, padded to whole 32-bit words: a 20-pixel row takes 4 bytes and a 40-pixel
    // row takes 8.
    const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x)
            if (mask.At(x, y) & 0x00FFFFFFu)
                row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        image.insert(image.end(), row.begin(), row.end());
    }
    // The bitmaps that GetIconInfo handed back are deleted here.
    win::DeleteObject(info.hbmColor);
    win::DeleteObject(info.hbmMask);

    std::vector<uint8_t> file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    // The directory entry's width and height bytes use 0 for 256 and more.
    file.push_back(static_cast<uint8_t>(w >= 256 ? 0 : w));
    file.push_back(static_cast<uint8_t>(h >= 256 ? 0 : h));
    file.push_back(0);
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<uint32_t>(image.size()));
    // The picture starts after the 6-byte file header and the 16-byte directory entry.
    Put32(file, 22);
    file.insert(file.end(), image.begin(), image.end());
    return file;
}

} // namespace

TIcon::TIcon() = default;

TIcon::~TIcon()
{
    Clear();
}

void TIcon::Clear()
{
    if (handle_)
        win::DestroyIcon(handle_);
    handle_ = win::HICON();
    file_.clear();
}

int TIcon::Width() const
{
    win::SIZE s {};
    return handle_ && win::GetIconSize(handle_, &s) ? s.cx : 0;
}

int TIcon::Height() const
{
    win::SIZE s {};
    return handle_ && win::GetIconSize(handle_, &s) ? s.cy : 0;
}

void TIcon::Assign(const rtl::TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TIcon*>(source)) {
        // Without this guard, Clear would destroy the handle that is about to be copied.
        if (other == this)
            return;
        Clear();
        if (other->handle_)
            handle_ = win::CopyIcon(other->handle_);
        file_ = other->file_;
        Changed();
        return;
    }
    // A null source empties the icon; other graphic types go to the base class.
    if (!source) {
        Clear();
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TIcon::SetHandle(win::HICON handle)
{
    // The same handle skips Clear, so it is not destroyed under the caller.
    if (handle == handle_)
        return;
    Clear();
    handle_ = handle;
    Changed();
}

win::HICON TIcon::ReleaseHandle()
{
    const win::HICON h = handle_;
    handle_ = win::HICON();
    file_.clear();
    Changed();
    return h;
}

void TIcon::LoadFromStream(rtl::TStream& stream)
{
    // Reads from the current position to the end of the stream; a negative remainder becomes zero
    // bytes.
    const int64_t size = stream.Size() - stream.Position();
    std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    try {
        (void)gdi::ReadIco(bytes.data(), bytes.size());
    } catch (const gdi::IcoError& e) {
        throw EInvalidGraphic(std::string("Invalid icon: ") + e.what());
    }
    // The system size by default, as a form's or the application's icon is shown.
    const win::HICON icon = win::CreateIconFromIcoBytes(
        bytes.data(), bytes.size(), win::GetSystemMetrics(win::SM_CXICON), win::GetSystemMetrics(win::SM_CYICON));
    if (!icon)
        throw EInvalidGraphic("Invalid icon");
    // Reached only after the bytes parsed and a handle was made, so a failed load leaves the old
    // icon as it was.
    Clear();
    handle_ = icon;
    file_ = std::move(bytes);
    Changed();
}

void TIcon::SaveToStream(rtl::TStream& stream) const
{
    const std::vector<uint8_t> bytes = !file_.empty() ? file_ : handle_ ? IcoFromHandle(handle_) : std::vector<uint8_t>();
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void TIcon::Draw(TCanvas* canvas, const win::RECT& rect)
{
    if (!handle_)
        return;
    // The icon is stretched to the rectangle's size; an empty icon draws nothing.
    win::DrawIconEx(canvas->Handle(), rect.left, rect.top, handle_, rect.right - rect.left, rect.bottom - rect.top,
        0, win::HBRUSH(), win::DI_NORMAL);
}

} // namespace vcl
