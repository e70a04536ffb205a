/*
 * Implements the window item and the edit field item: publishing their properties and events,
 * keeping the item's text, reading and writing the text of the active link's edit window, handing
 * the keyboard focus to an edit window on a toolbar, raising the notify and key events, and
 * clamping and passing on the edit's width. Text either lives in text_, set through SetText, or,
 * while a link is active, goes straight to that link's IdxBarWindowControl. A width change reaches
 * only controls whose link has no user-defined width.
 */
#include "bars/dxBarEdit.h"

#include "bars/ItemLinkOwners.h"
#include "bars/dxBarControl.h"
#include "bars/dxBarItemActionLink.h"
#include "bars/dxBarItemControl.h"
#include "bars/dxBarItemLink.h"
#include "bars/dxBarItemLinks.h"
#include "bars/dxBarPainter.h"
#include "platform/classes/ClassFactory.h"
#include "platform/win/Window.h"

#include <algorithm>

namespace bars {

VCL_IMPLEMENT_CLASS(TdxBarWindowItem)
VCL_IMPLEMENT_CLASS(TdxBarEdit)

void TdxBarWindowItem::Publish(vcl::TPublisher<TdxBarWindowItem>& p)
{
    using W = TdxBarWindowItem;
    // The setter goes through SetText, so a published write runs the same Update and Change
    // sequence as a call from code.
    p.Property("Text", &W::Text, [](W& w, const std::string& v) { w.SetText(v); });
    p.Event(
        "OnChange", [](const W& w) { return w.OnChange; },
        [](W& w, vcl::TNotifyEvent e) { w.OnChange = std::move(e); });
    p.Event(
        "OnCurChange", [](const W& w) { return w.OnCurChange; },
        [](W& w, vcl::TNotifyEvent e) { w.OnCurChange = std::move(e); });
    p.Event(
        "OnEnter", [](const W& w) { return w.OnEnter; },
        [](W& w, vcl::TNotifyEvent e) { w.OnEnter = std::move(e); });
    p.Event(
        "OnExit", [](const W& w) { return w.OnExit; },
        [](W& w, vcl::TNotifyEvent e) { w.OnExit = std::move(e); });
    p.Event(
        "OnKeyDown", [](const W& w) { return w.OnKeyDown; },
        [](W& w, vcl::TKeyEvent e) { w.OnKeyDown = std::move(e); });
    p.Event(
        "OnKeyPress", [](const W& w) { return w.OnKeyPress; },
        [](W& w, vcl::TKeyPressEvent e) { w.OnKeyPress = std::move(e); });
    p.Event(
        "OnKeyUp", [](const W& w) { return w.OnKeyUp; },
        [](W& w, vcl::TKeyEvent e) { w.OnKeyUp = std::move(e); });
}

void TdxBarWindowItem::SetText(const std::string& v)
{
    // An equal value returns here, so assigning the current text triggers no Update and no
    // OnChange.
    if (v == text_)
        return;
    text_ = v;
    Update();
    Change();
    Update();
}

std::string TdxBarWindowItem::GetCurText() const
{
    // A window item shown as a button (on a toolbar that turns its items) has no edit window;
    // its text is then the item's own.
    TdxBarItemLink* link = GetCurItemLink();
    // Both a missing active link and a link whose control has no edit window fall back to the
    // item's own text.
    IdxBarWindowControl* window = link ? AsWindowControl(link->Control()) : nullptr;
    return window ? window->WindowText() : Text();
}

void TdxBarWindowItem::SetCurText(const std::string& text)
{
    TdxBarItemLink* link = GetCurItemLink();
    // With no active link the text becomes the item's text; with an active link whose control has
    // no edit window, nothing is written at all.
    if (!link) {
        SetText(text);
        return;
    }
    if (IdxBarWindowControl* window = AsWindowControl(link->Control()))
        window->SetWindowText(text);
}

TdxBarItemLink* TdxBarWindowItem::GetFocusedItemLink() const
{
    TdxBarItemLink* link = GetCurItemLink();
    IdxBarWindowControl* window = link ? AsWindowControl(link->Control()) : nullptr;
    // Needs both an edit window and that window holding the focus; a focused link of any other
    // kind still yields null.
    return window && window->WindowFocused() ? link : nullptr;
}

void TdxBarWindowItem::SetFocus(bool visibleOnly)
{
    // Links are tried in order, and the first one that qualifies gets the focus before the loop
    // returns, so later links on other toolbars are never considered.
    for (int i = 0; i < GetLinkCount(); ++i) {
        TdxBarItemLink* link = GetLinks(i);
        TdxBarItemControl* control = link->Control();
        if (!AsWindowControl(control))
            continue;
        // Only a toolbar hands out the focus; an edit window in a sub-menu is passed over.
        TCustomdxBarControl* bar = control->Parent();
        IdxBarToolbarWindow* toolbar = ToolbarWindowOf(bar);
        if (!toolbar)
            continue;
        // The handle is checked before visibility, so IsWindowVisible is only asked about a window
        // that exists.
        if (visibleOnly && !(bar->HandleAllocated() && win::IsWindowVisible(bar->WindowHandle())))
            continue;
        // The toolbar takes the focus for this control first; the control is clicked only
        // afterwards.
        toolbar->BarGetFocus(control);
        control->Click(false);
        return;
    }
}

void TdxBarWindowItem::Change()
{
    if (!GetIsLoading() && OnChange)
        OnChange(this);
}

void TdxBarWindowItem::CurChange()
{
    if (OnCurChange)
        OnCurChange(this);
}

void TdxBarWindowItem::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TdxBarWindowItem::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TdxBarWindowItem::KeyDown(win::WORD& key, vcl::TShiftState shift)
{
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TdxBarWindowItem::KeyPress(char& key)
{
    if (OnKeyPress)
        OnKeyPress(this, key);
}

void TdxBarWindowItem::KeyUp(win::WORD& key, vcl::TShiftState shift)
{
    if (OnKeyUp)
        OnKeyUp(this, key, shift);
}

TdxBarEdit::TdxBarEdit(vcl::TComponent* owner)
    : TdxBarWindowItem(owner)
{
}

void TdxBarEdit::Publish(vcl::TPublisher<TdxBarEdit>& p)
{
    using E = TdxBarEdit;
    p.Property("Glyph", &E::Glyph, &E::SetGlyph);
    // The image index is written to the stream only when no action link supplies it, so a linked
    // index is not saved twice; -1 is the default that is left out.
    p.Property("ImageIndex", &E::ImageIndex, [](E& e, int v) { e.SetImageIndex(v); })
        .Default(-1)
        .Stored([](const E& e) { return !e.ActionLink() || !e.ActionLink()->IsImageIndexLinked(); });
    p.Property("MaxLength", &E::MaxLength, &E::SetMaxLength).Default(0);
    p.Property("ReadOnly", &E::ReadOnly, &E::SetReadOnly).Default(false);
    p.Property("ShowCaption", &E::ShowCaption, &E::SetShowCaption).Default(false);
    p.Property("Width", &E::Width, &E::SetWidth);
    // The handler is stored only when it is not the one coming from the action.
    p.Event(
         "OnClick", [](const E& e) { return e.OnClick; },
         [](E& e, vcl::TNotifyEvent ev) { e.SetOnClick(ev); })
        .Stored([](const E& e) { return !e.OnClickIsActions(); });
}

void TdxBarEdit::SetShowCaption(bool v)
{
    if (v == showCaption_)
        return;
    showCaption_ = v;
    // While loading, only the flag changes; the layout refresh through UpdateEx waits until
    // loading ends.
    if (!GetIsLoading())
        UpdateEx();
}

void TdxBarEdit::SetWidth(int v)
{
    // Clamping happens before the equality test, so SetWidth(5) on an item whose width is already
    // 20 changes nothing and calls no WidthChanged.
    v = std::max(v, 20);
    if (v == width_)
        return;
    width_ = v;
    if (!GetIsLoading())
        WidthChanged();
}

bool TdxBarEdit::HasAccel(TdxBarItemLink* link) const
{
    if (!Enabled())
        return false;
    // A disabled edit never has an accelerator. Otherwise it has one when its caption is shown,
    // when there is no link, when the link has no owner, or when the owner is not a toolbar; an
    // edit on a toolbar with its caption hidden has none.
    return showCaption_ || !link || !link->Owner() || !ToolbarOf(link->Owner());
}

void TdxBarEdit::DrawInterior(
    TdxBarItemControl* control, vcl::TCanvas* canvas, const win::RECT& r, TdxBarItemLink* link)
{
    // Without a painter class nothing is drawn.
    if (const TdxBarItemControlPainter* painter = GetPainterClass())
        painter->EditDrawInterior(control, this, canvas, r, link);
}

void TdxBarEdit::WidthChanged()
{
    ForEachControl([](TdxBarItemLink* link, TdxBarItemControl* c) {
        // A link whose width was set by the user (udWidth) keeps that width and is not told about
        // the item's new width.
        if (!link->UserDefine().Contains(udWidth))
            c->WidthChanged();
    });
}

} // namespace bars
