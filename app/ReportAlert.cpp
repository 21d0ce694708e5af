#include "app/ReportAlert.h"

#include "core/AlertDialog.h"
#include "gui/app/UController.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "library/ContentRegistration.h"
#include "library/LibraryAlerts.h"

#include <algorithm>

namespace Quillmark::WQD {

namespace ReportAlertDetail {

// Lines of text that size themselves to their text.
constexpr int32 kLineStyle = UTextDisplay::kNoTitle | UTextDisplay::kLabelLook | UTextDisplay::kAutoSize;
constexpr int32 kLineWidth = 400;
constexpr int32 kTitleHeight = 20;
constexpr int32 kItemHeight = 15;
// Both bars, each hidden while it is not needed; not transparent: the white lines need the
// dark ground on any dialog background.
constexpr uint64 kReportListStyle =
    UScrollView::kHScroll | UScrollView::kVScroll | UScrollView::kAutoHideHorizontal | UScrollView::kAutoHideVertical;
constexpr int32 kMinimumHeight = 60;

GTK::Font fontOf(int32 role)
{
	UScheme* scheme = UScheme::getCurrent(UScheme::getDefault());
	GTK::Font font = scheme && role >= 0 && role < UScheme::kFontCount ? scheme->getFont(role) : GTK::Font();
	font.setColor(GTK::Color(GTK::kWhiteColor));
	return font;
}

void addLine(URowColumn& column, const std::string& text, int32 height, const GTK::Font& font)
{
	// A line that names a file whose name is no UTF-8 shows it whole, its odd bytes as U+FFFD.
	const std::u16string line = alertText(text);
	// An empty line keeps its size (it does not size itself to its text), so that it still
	// stands as a line.
	const int32 style = text.empty() ? kLineStyle & ~UTextDisplay::kAutoSize : kLineStyle;
	auto* display = new UTextDisplay(Rect(0, 0, kLineWidth, height), style, nullptr, nullptr);
	display->setTextStyle(font);
	display->setTextFromString(line.c_str());
	// Sized to its text now: the column lays its lines out by their sizes.
	display->sizeToFit(0, 0);
	column.addView(display);
}

} // namespace ReportAlertDetail

void addReportSection(URowColumn& column, const ReportSection& section, int32 fontRole)
{
	using namespace ReportAlertDetail;
	const GTK::Font titleFont = fontOf(fontRole < 0 ? 5 : fontRole);
	const GTK::Font itemFont = fontRole < 0 ? fontOf(1) : titleFont;
	// Every piece of the title is a line, the last one even when empty.
	size_t start = 0;
	for(;;)
	{
		size_t end = section.title.find('\n', start);
		addLine(column, section.title.substr(start, end == std::string::npos ? std::string::npos : end - start), kTitleHeight,
		        titleFont);
		if(end == std::string::npos)
			break;
		start = end + 1;
	}
	for(const std::string& item : section.items)
		if(!item.empty())
			addLine(column, "  - " + item, kItemHeight, itemFont);
}

UScrollView* makeReportScrollView(URowColumn* column, const Rect& rect)
{
	auto* scroll = new UScrollView(rect, column, ReportAlertDetail::kReportListStyle, 0);
	scroll->setClientBackground(GTK::Brush(GTK::Color(GTK::kGray80Color)));
	return scroll;
}

int32 showReportAlert(Alert::Configuration& configuration, const std::vector<ReportSection>& sections)
{
	using namespace ReportAlertDetail;
	// The limit: three quarters of the monitor under the mouse. Without a monitor there is no
	// limit (a limit of nothing would hide the report).
	int32 maxWidth = 0x7FFFFFFF;
	int32 maxHeight = 0x7FFFFFFF;
	Geometry::Point mouse;
	if(UI::IMonitors* monitors = UMonitors::instance(); monitors && UController::instance().getMousePosition(mouse))
		for(int32 index = 0; index < monitors->getCount(); index++)
		{
			Rect rect;
			if(monitors->getMonitorRect(index, false, rect) == 0 && rect.pointInside(Point(int32(mouse.x), int32(mouse.y))))
			{
				maxWidth = int32(rect.getWidth() * 0.75);
				maxHeight = int32(rect.getHeight() * 0.75);
				break;
			}
		}

	auto* column = new URowColumn(Rect(0, 0, kLineWidth, kMinimumHeight), UViewLayouter::kVertical);
	for(const ReportSection& section : sections)
		addReportSection(*column, section);
	column->sizeToFit(0, 0);
	const Rect content = column->getFrameRect();
	const int32 bar = UScheme::getCurrent(UScheme::getDefault())->getMetric(UScrollView::kScrollbarWidthMetric);
	const int32 width = std::min(maxWidth, content.getWidth() + bar);
	const int32 height = std::min(maxHeight, std::max(content.getHeight(), kMinimumHeight) + bar);
	IPtr<UScrollView> scroll = owned(makeReportScrollView(column, Rect(0, 0, width, height)));
	configuration.setAccessoryView(static_cast<FObject*>(scroll.get()));
	int32 answer = Alert::fillAndRun(configuration, nullptr);
	configuration.setAccessoryView(nullptr);
	return answer;
}

} // namespace Quillmark::WQD
