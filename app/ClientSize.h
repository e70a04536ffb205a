#pragma once

#include "platform/vcl/Form.h"

namespace app {

// Gives a dialog the client size its resource states. Before a form has its window the class
// framework takes a client size for the whole window, frame included; once the window exists the
// frame is known and the size comes out right.
inline void FitClientSize(vcl::TForm& form, int clientWidth, int clientHeight)
{
    form.HandleNeeded();
    form.SetClientSize(clientWidth, clientHeight);
}

} // namespace app
