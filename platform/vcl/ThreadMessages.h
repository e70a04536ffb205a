#pragma once

// Lets the framework's threads reach the user-interface thread through its messages: a call a
// worker synchronises is sent to the thread (served by any message loop, modal ones included), a
// queued call wakes the loop through a hidden window, and WaitFor on the user-interface thread
// serves what is sent to it. Called by the application on the user-interface thread before any
// worker starts; a program with windows but no application object calls it itself.
namespace vcl {

void ServeThreadsFromMessageLoop();

} // namespace vcl
