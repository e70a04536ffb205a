#pragma once

// Binds an item to an action: caption, checked state (buttons), enabled state, help context,
// hint, image index, shortcut, visibility and the execute handler follow the action. Each value
// follows only while the item still shows the action's value (it is "linked").

#include "platform/vcl/Action.h"

namespace bars {

class TdxBarItem;

class TdxBarItemActionLink : public vcl::TActionLink {
public:
    explicit TdxBarItemActionLink(TdxBarItem* client);

    bool IsCaptionLinked() override;
    bool IsCheckedLinked() override;
    bool IsEnabledLinked() override;
    bool IsHelpContextLinked() override;
    bool IsHintLinked() override;
    bool IsImageIndexLinked() override;
    bool IsShortCutLinked() override;
    bool IsVisibleLinked() override;

    void SetCaption(const std::string& value) override;
    void SetChecked(bool value) override;
    void SetEnabled(bool value) override;
    void SetHelpContext(int value) override;
    void SetHint(const std::string& value) override;
    void SetImageIndex(int value) override;
    void SetShortCut(rtl::TShortCut value) override;
    void SetVisible(bool value) override;

protected:
    bool IsOnExecuteLinked() override;
    void SetOnExecute(const vcl::TNotifyEvent& handler) override;

private:
    TdxBarItem* client_;
};

} // namespace bars
