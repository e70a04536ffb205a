#include "bars/dxBarButtonControl.h"

#include "bars/dxBarButton.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarManager.h"
#include "bars/dxBarSubMenuControl.h"

namespace bars {

namespace {

TdxBarItemControl* CreateButtonControl(TdxBarItemLink* link)
{
    return new TdxBarButtonControl(link);
}

const TdxBarItemControlClassInfo kButtonControl { "TdxBarButtonControl", &CreateButtonControl };

} // namespace

TdxBarItemControlClass TdxBarButtonControl::StaticControlClass()
{
    return &kButtonControl;
}

TdxBarButton* TdxBarButtonControl::Button() const
{
    return dynamic_cast<TdxBarButton*>(Item());
}

void TdxBarButtonControl::ControlClick(bool)
{
    // The press shows the pressed look on a toolbar; a menu entry waits for the release.
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        Repaint();
}

void TdxBarButtonControl::ControlUnclick(bool byMouse)
{
    if (droppedDown_)
        return;
    if (TdxBarButton* button = Button(); button && button->ButtonStyle() == bsChecked)
        button->SetDown(!button->Down());
    ControlInactivate(true);
    TdxBarItemControl::ControlUnclick(byMouse);
}

bool TdxBarButtonControl::IsDestroyOnClick() const
{
    if (!dynamic_cast<TdxBarSubMenuControl*>(Parent()))
        return true;
    TdxBarButton* button = Button();
    return !button || button->CloseSubMenuOnClick();
}

bool TdxBarButtonControl::DrawSelected() const
{
    TdxBarManager* manager = GetBarManager();
    return (GetIsSelected() && !(manager && manager->GetIsCustomizing())) || Pressed();
}

} // namespace bars
