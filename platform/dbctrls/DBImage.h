#pragma once

#include "platform/vcl/CustomControl.h"
#include "platform/dbctrls/DBControl.h"
#include "platform/vcl/Edit.h" // TBorderStyle
#include "platform/dbctrls/FieldDataLink.h"
#include "platform/vcl/Picture.h"

#include <memory>
#include <string>

// A picture held in a blob field. The picture is read from the field when the record changes
// (or, without AutoDisplay, on Enter or a double click); changing it while the data set can be
// edited marks the record modified, and the picture is written back as a bitmap when the control
// is left or the record posted. Escape reads the field again.
namespace vcl {

class TBasicAction;

class TDBImage : public TCustomControl {
    VCL_DECLARE_CLASS(TDBImage, TCustomControl)

    explicit TDBImage(TComponent* owner);
    ~TDBImage() override;
    static void Publish(TPublisher<TDBImage>& p);

    VCL_FIELD_LINK_MEMBERS

    TPicture* Picture() const { return picture_.get(); }
    void SetPicture(const TPicture* picture) { picture_->Assign(picture); }
    bool AutoDisplay() const noexcept { return autoDisplay_; }
    void SetAutoDisplay(bool value);
    TBorderStyle BorderStyle() const noexcept { return borderStyle_; }
    void SetBorderStyle(TBorderStyle value);
    bool Center() const noexcept { return center_; }
    void SetCenter(bool value);
    bool Proportional() const noexcept { return proportional_; }
    void SetProportional(bool value);
    bool Stretch() const noexcept { return stretch_; }
    void SetStretch(bool value);
    // Whether the picture shown is the field's (false until it is read without AutoDisplay).
    bool PictureLoaded() const noexcept { return loaded_; }

    // Reads the field's picture unless it is shown already. A blob that is no picture shows
    // nothing and raises.
    void LoadPicture();

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void Paint() override;
    void KeyPress(char& key) override;
    void DblClick() override;

private:
    void DataChange();
    void UpdateData();
    void PictureChanged();
    win::RECT DestRect() const;

    std::unique_ptr<TFieldDataLink> link_;
    TOwned<TPicture> picture_;
    bool autoDisplay_ = true;
    TBorderStyle borderStyle_ = bsSingle;
    bool center_ = true;
    bool proportional_ = false;
    bool stretch_ = false;
    bool loaded_ = false;
    bool reading_ = false;
};

void RegisterDBImageClasses();

} // namespace vcl
