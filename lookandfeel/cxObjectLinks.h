#pragma once

// Weak links to objects that may be destroyed inside a call they made (a bar window closed by its
// own click handler, an item freed by its own action). The caller takes a link to itself, makes
// the call, touches itself afterwards only while the link's Ref is set, and removes the link:
//
//     TcxObjectLink* link = cxAddObjectLink(this);
//     FireClick();
//     if (link->Ref)
//         Invalidate();
//     cxRemoveObjectLink(link);
//
// An object that others may link to calls cxClearObjectLinks(this) in its destructor.
// User-interface thread only: the process-wide list has no lock.

#include "platform/rtl/Object.h"

namespace lookandfeel {

class TcxObjectLink : public rtl::TObject {
public:
    // The linked object; nullptr once it has been cleared.
    rtl::TObject* Ref = nullptr;
};

// A new link to obj, or nullptr for nullptr. Every link returned must be removed once.
TcxObjectLink* cxAddObjectLink(rtl::TObject* obj);
// Frees the link (ignores nullptr).
void cxRemoveObjectLink(TcxObjectLink* link);
// Every live link to obj reads nullptr from now on; the links stay valid for their holders.
void cxClearObjectLinks(rtl::TObject* obj);

// The number of links not yet removed (for tests and leak checks).
int cxObjectLinkCount();

} // namespace lookandfeel
