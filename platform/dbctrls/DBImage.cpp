/*
 * Shows a blob field as a bitmap picture, reading the field lazily. A data change clears the
 * picture and reloads it at once only with AutoDisplay; otherwise it loads on Enter or a
 * double-click. loaded_ tells whether the picture reflects the field, and reading_ marks changes
 * the control makes itself. Because of reading_, PictureChanged counts only other changes as edits
 * that put the record into editing. UpdateData writes the bitmap back as the field's value, or
 * clears the field when the picture is empty.
 */
#include "platform/dbctrls/DBImage.h"

#include "platform/rtl/ScopeGuard.h"
#include "platform/rtl/Streams.h"
#include "platform/classes/ClassFactory.h"
#include "platform/classes/ClassRegistry.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/classes/WeakLink.h"
#include "platform/base/WindowStyles.h"

#include <algorithm>

namespace vcl {

VCL_IMPLEMENT_CLASS(TDBImage)

TDBImage::TDBImage(TComponent* owner)
    : TCustomControl(owner)
    , link_(std::make_unique<TFieldDataLink>())
    , picture_(MakeOwned<TPicture>())
{
    SetControlStyle(ControlStyle() + TControlStyle { csOpaque, csReplicatable });
    // The control takes a default size of 105 by 105 and keeps its position.
    SetBounds(Left(), Top(), 105, 105);
    SetTabStop(true);
    picture_->OnChange = [this](rtl::TObject*) { PictureChanged(); };
    link_->SetControl(this);
    link_->OnDataChange = [this](rtl::TObject*) { DataChange(); };
    link_->OnUpdateData = [this](rtl::TObject*) { UpdateData(); };
}

TDBImage::~TDBImage()
{
    // The handler is cleared first, so no picture change reaches PictureChanged during
    // destruction.
    picture_->OnChange = nullptr;
}

void TDBImage::Publish(TPublisher<TDBImage>& p)
{
    // Its constructor makes it a tab stop: only a stored False must be written and read back.
    p.Property("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(true);
    p.Property("AutoDisplay", &TDBImage::AutoDisplay, &TDBImage::SetAutoDisplay).Default(true);
    p.Property("BorderStyle", &TDBImage::BorderStyle, &TDBImage::SetBorderStyle).Default(bsSingle);
    p.Property("Center", &TDBImage::Center, &TDBImage::SetCenter).Default(true);
    p.Property("DataField", &TDBImage::DataField, &TDBImage::SetDataField);
    p.Property("DataSource", &TDBImage::DataSource, &TDBImage::SetDataSource);
    p.Property("Proportional", &TDBImage::Proportional, &TDBImage::SetProportional).Default(false);
    p.Property("ReadOnly", &TDBImage::ReadOnly, &TDBImage::SetReadOnly).Default(false);
    p.Property("Stretch", &TDBImage::Stretch, &TDBImage::SetStretch).Default(false);
}

void RegisterDBImageClasses()
{
    RegisterClasses({ TDBImage::StaticClass() });
}

VCL_FIELD_LINK_IMPL(TDBImage)

void TDBImage::SetAutoDisplay(bool value)
{
    if (autoDisplay_ == value)
        return;
    autoDisplay_ = value;
    // Turning AutoDisplay on loads the picture at once; turning it off keeps what is shown.
    if (value)
        LoadPicture();
}

void TDBImage::SetBorderStyle(TBorderStyle value)
{
    if (borderStyle_ == value)
        return;
    borderStyle_ = value;
    // The border is a window style, so the window is recreated for CreateParams to apply it.
    RecreateWnd();
}

void TDBImage::SetCenter(bool value)
{
    center_ = value;
    Invalidate();
}

void TDBImage::SetProportional(bool value)
{
    proportional_ = value;
    Invalidate();
}

void TDBImage::SetStretch(bool value)
{
    stretch_ = value;
    Invalidate();
}

void TDBImage::CreateParams(TCreateParams& params)
{
    TCustomControl::CreateParams(params);
    if (borderStyle_ == bsSingle)
        params.ExStyle |= win::WS_EX_CLIENTEDGE;
}

void TDBImage::DataChange()
{
    // The clear is done under reading_, so it is not counted as an edit. loaded_ is then false, so
    // Paint shows the field's label until a load.
    reading_ = true;
    picture_->SetGraphic(nullptr);
    reading_ = false;
    loaded_ = false;
    if (autoDisplay_)
        LoadPicture();
    Invalidate();
}

void TDBImage::LoadPicture()
{
    TField* field = link_->Field();
    // The picture loads at most once per data change, and only from a blob field.
    if (loaded_ || !field || field->DataType() != ftBlob)
        return;
    reading_ = true;
    try {
        if (field->IsNull()) {
            picture_->SetGraphic(nullptr);
        } else {
            // The blob's bytes are read through a string stream as a bitmap.
            rtl::TStringStream stream(field->AsString());
            TOwned<TBitmap> bitmap = MakeOwned<TBitmap>();
            bitmap->LoadFromStream(stream);
            picture_->SetGraphic(bitmap.get());
        }
    } catch (...) {
        reading_ = false;
        picture_->SetGraphic(nullptr);
        loaded_ = true;
        Invalidate();
        throw;
    }
    reading_ = false;
    loaded_ = true;
    Invalidate();
}

void TDBImage::PictureChanged()
{
    // A picture changed by the program or the user is the record's new value, once the data
    // set lets it be edited.
    if (!reading_ && loaded_ && link_->Edit())
        link_->Modified();
    // Any outside change counts as loaded, so Paint draws it even before the field was read.
    if (!reading_)
        loaded_ = true;
    Invalidate();
}

void TDBImage::UpdateData()
{
    TField* field = link_->Field();
    TGraphic* graphic = picture_->Graphic();
    // A missing or empty picture clears the field instead of writing empty bytes.
    if (!graphic || graphic->Empty()) {
        field->Clear();
        return;
    }
    rtl::TStringStream stream;
    reading_ = true;
    {
        // The guard resets reading_ even when saving throws.
        rtl::ScopeExit clearReading([&] { reading_ = false; });
        picture_->Bitmap()->SaveToStream(stream);
    }
    field->SetValue(stream.DataString());
}

win::RECT TDBImage::DestRect() const
{
    const win::RECT client = ClientRect();
    int w = picture_->Width();
    int h = picture_->Height();
    const int cw = client.right, ch = client.bottom;
    // The picture is scaled when stretching, or when proportional and larger than the client area.
    // Proportional scaling uses the smaller factor; for example, a 400 by 200 picture in a 100 by
    // 100 client gives a scale of 0.25 and a size of 100 by 50, which centring places at dy 25.
    if (stretch_ || (proportional_ && (w > cw || h > ch))) {
        if (proportional_ && w > 0 && h > 0) {
            const double scale = std::min(static_cast<double>(cw) / w, static_cast<double>(ch) / h);
            w = static_cast<int>(w * scale);
            h = static_cast<int>(h * scale);
        } else {
            w = cw;
            h = ch;
        }
    }
    win::RECT r { 0, 0, w, h };
    // Without centring, the image sits at the top left; a centred image larger than the client
    // area gets negative offsets.
    if (center_) {
        const int dx = (cw - w) / 2, dy = (ch - h) / 2;
        r = { dx, dy, dx + w, dy + h };
    }
    return r;
}

void TDBImage::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(Color());
    const win::RECT client = ClientRect();
    canvas->FillRect(client);
    TGraphic* graphic = picture_->Graphic();
    // A loaded but empty picture leaves just the background colour.
    if (loaded_ && graphic && !graphic->Empty()) {
        canvas->StretchDraw(DestRect(), graphic);
    } else if (!loaded_ && link_->Field()) {
        // Not read yet: the field's name says what would be shown.
        canvas->Font()->Assign(Font());
        canvas->TextOut(2, 2, "(" + link_->Field()->DisplayLabel() + ")");
    }
}

void TDBImage::KeyPress(char& key)
{
    TCustomControl::KeyPress(key);
    // Escape (27) resets the link and Enter (13) loads the picture; both keys are consumed.
    if (key == 27) {
        link_->Reset();
        key = 0;
    } else if (key == 13) {
        LoadPicture();
        key = 0;
    }
}

void TDBImage::DblClick()
{
    LoadPicture();
    TCustomControl::DblClick();
}

void TDBImage::Dispatch(TMessage& m)
{
    switch (m.Msg) {
    case win::WM_LBUTTONDOWN:
        // A click takes the focus before the base class handles it, so the control then receives
        // keys.
        if (CanFocus() && !Focused())
            SetFocus();
        TCustomControl::Dispatch(m);
        return;
    case CM_EXIT:
        // The base class sees the exit only when the shared helper returns true.
        if (UpdateRecordOnExit(this, *link_))
            TCustomControl::Dispatch(m);
        return;
    case CM_GETDATALINK:
        m.Result = DataLinkResult(*link_);
        return;
    default:
        TCustomControl::Dispatch(m);
    }
}

} // namespace vcl
