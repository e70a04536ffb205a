#pragma once

#include <string>
#include <vector>

// The framework's message box: a modal form with an icon, the text as given and one button per
// answer. Enter chooses the focused button (the default one when the box opens); Escape and the
// close box choose the cancelling answer where the buttons have one (Cancel; OK when OK is the
// only button) and do nothing otherwise (Yes/No, Abort/Retry/Ignore).
namespace vcl {

class TForm;

enum class TMessageIcon { None, Error, Warning, Information, Question };

struct TMessageButton {
    std::string caption;
    int result = 0; // the modal result; 0 for a button that does not close the box
};

struct TMessageFormContent {
    std::string text;
    std::string caption;
    TMessageIcon icon = TMessageIcon::None;
    std::vector<TMessageButton> buttons;
    int defaultIndex = 0;
    // The answer of Escape and of the close box; 0 when they do nothing.
    int escapeResult = 0;
};

// The box described by `content`, laid out for its text and buttons and centred on the screen; the
// caller shows it modally and frees it.
TForm* CreateMessageForm(const TMessageFormContent& content);

// What MessageBox flags ask for: MB_OK .. MB_RETRYCANCEL, MB_ICONHAND .. MB_ICONASTERISK,
// MB_DEFBUTTON1 .. MB_DEFBUTTON3 (a default beyond the last button is the first).
TMessageFormContent MessageBoxContent(const std::string& text, const std::string& caption, unsigned flags);

// Shows the box modally and answers IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO.
int ShowMessageBox(const std::string& text, const std::string& caption, unsigned flags);

} // namespace vcl
