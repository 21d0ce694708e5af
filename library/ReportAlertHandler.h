#pragma once
// How the report of a library operation reaches the user. The library builds no views: the
// program installs the alert that shows the sections in views when it starts (app/ReportAlert.h).

#include "base/Types.h"

#include <vector>

namespace Quillmark {

namespace Alert {
class Configuration;
}

namespace WQD {

struct ReportSection;

// Runs the alert with the sections below its message and answers the alert service's answer.
using ReportAlertHandler = int32 (*)(Alert::Configuration& configuration, const std::vector<ReportSection>& sections);

// Set once at start-up, on the GUI thread; null takes the installed handler away.
void setReportAlertHandler(ReportAlertHandler handler);
ReportAlertHandler getReportAlertHandler();

// The installed handler's answer; without one, the alert alone (the sections are in the log).
int32 raiseReportAlert(Alert::Configuration& configuration, const std::vector<ReportSection>& sections);

} // namespace WQD
} // namespace Quillmark
