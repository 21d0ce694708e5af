#pragma once
// The report of a library operation shown to the user: an alert with titled lists in a
// scrolling column below its message.

#include "base/Types.h"

#include <vector>

namespace Quillmark {

class URowColumn;
class UScrollView;
class Rect;

namespace Alert {
class Configuration;
}

namespace WQD {

struct ReportSection;


// Adds the section to the column: a line per line of its title in the scheme font of the role
// (5, "data", for -1), then "  - " and each non-empty item, in role 1 ("label") for -1, else in
// the title's font; white text.
void addReportSection(URowColumn& column, const ReportSection& section, int32 fontRole = -1);

// The scrolling view of a report column in the rectangle: both bars, each hidden while it is
// not needed, over a dark ground that the white lines read on. Takes the column's reference.
UScrollView* makeReportScrollView(URowColumn* column, const Rect& rect);

// Runs the alert with the sections below its message, at most three quarters of the monitor
// under the mouse in each direction (scrolling beyond). The alert service's answer.
int32 showReportAlert(Alert::Configuration& configuration, const std::vector<ReportSection>& sections);

} // namespace WQD
} // namespace Quillmark
