#pragma once
// The about box: the program's picture, name, version line and notice.

#include <string>

namespace Quillmark::WQD {

// "Shelfwright - Version <version> Build <build> (<compile date> <compile time>)", the date and
// time of the build in ISO 8601.
std::string aboutVersionLine();
// The build's date ("YYYY-MM-DD") and time ("hh:mm:ss").
std::string buildDate();
std::string buildTime();

// Shows the about box modally; it closes on a click.
void showAboutBox();

} // namespace Quillmark::WQD
