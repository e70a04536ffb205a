#include "skin/SUIPublic.h"

#include "platform/vcl/Bitmap.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/PropInfo.h"

namespace skin {

void SpitBitmap(vcl::TBitmap* source, vcl::TBitmap* dest, int count, int index)
{
    if (!source || !dest)
        return;
    // A count of 0 or an index outside the strip has no frame: the destination is emptied
    // rather than dividing by zero or copying from outside the picture.
    if (count < 1 || index < 1 || index > count) {
        dest->SetSize(0, 0);
        return;
    }
    const int frameWidth = source->Width() / count;
    const int height = source->Height();
    dest->SetSize(frameWidth, height);
    if (frameWidth == 0 || height == 0)
        return;
    const win::RECT from { (index - 1) * frameWidth, 0, index * frameWidth, height };
    dest->Canvas()->CopyRect({ 0, 0, frameWidth, height }, source->Canvas(), from);
}

bool IsHasProperty(const vcl::TComponent* component, std::string_view name)
{
    return component && vcl::IsPublishedProp(component, name);
}

} // namespace skin
