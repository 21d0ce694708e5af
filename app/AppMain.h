#pragma once
// One whole life of the program: the helper-install command, or the platform, the application
// object, its start-up and main loop, and the helper told to quit afterwards.

namespace Quillmark::WQD {

// The process exit status: 0, or 1 when a move, a list, the install information or the
// deletion failed; for "-installHelper" 0 or -1.
int AppMain();

// Which platform a run gets: "headless" when SHELFWRIGHT_PLATFORM says so or no display can be
// opened, else "gtk". Registers it as the one the framework starts and logs the choice.
const char* choosePlatform();

// Whether the run is a hidden one on the headless platform that shows its alerts on the display.
bool showsAlertsOnTheDisplay();
// For such a run, the screens that an alert is sized against become the display's: its monitors
// with their work areas and scales and the pointer, so that the alert fits the screen it is
// shown on and its views draw at that screen's scale (GTK loading for it as for the first alert).
// Nothing for any other run.
void takeTheDisplaysScreens();

} // namespace Quillmark::WQD
