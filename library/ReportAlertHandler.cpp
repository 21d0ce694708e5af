#include "library/ReportAlertHandler.h"

#include "core/AlertDialog.h"

namespace Quillmark::WQD {

namespace {

ReportAlertHandler gReportAlertHandler = nullptr;

} // namespace

void setReportAlertHandler(ReportAlertHandler handler)
{
	gReportAlertHandler = handler;
}

ReportAlertHandler getReportAlertHandler()
{
	return gReportAlertHandler;
}

int32 raiseReportAlert(Alert::Configuration& configuration, const std::vector<ReportSection>& sections)
{
	if(ReportAlertHandler handler = gReportAlertHandler)
		return handler(configuration, sections);
	return Alert::fillAndRun(configuration, nullptr);
}

} // namespace Quillmark::WQD
