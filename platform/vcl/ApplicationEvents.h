#pragma once

#include "platform/vcl/Application.h"
#include "platform/classes/Component.h"

// Components that hear the application's messages. Any number may live at once (a library's
// form and the program's each keep one); each is offered every message the application's loop
// takes, after the application's own OnMessage.
namespace vcl {

class TApplicationEvents : public TComponent {
    VCL_DECLARE_CLASS(TApplicationEvents, TComponent)

    explicit TApplicationEvents(TComponent* owner);
    ~TApplicationEvents() override;
    static void Publish(TPublisher<TApplicationEvents>& p);

    TMessageEvent OnMessage;
    THelpEvent OnHelp;
};

// Offers the message to OnMessage of every live TApplicationEvents, the newest first; handled
// stays set once a handler has set it, and later handlers still see the message. A handler
// may free any of them.
void ApplicationEventsMessage(win::MSG& msg, bool& handled);
// Offers a help command to OnHelp of every live TApplicationEvents, the newest first, after the
// application's own OnHelp; any handler may clear callHelp. Answers whether one showed the help.
bool ApplicationEventsHelp(unsigned command, intptr_t data, bool& callHelp);

} // namespace vcl
