#include "gui/views/UMouseInfo.h"

#include "base/values/IntValue.h"
#include "core/ProcessClock.h"
#include "graphics/UBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/Pen.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UValueBox.h"
#include "gui/view/UScheme.h"
#include "gui/views/UISpyImageMagnifierView.h"
#include "gui/views/UISpySettings.h"
#include "gui/views/ULabel.h"
#include "gui/window/UWindow.h"

#include <cmath>

namespace Quillmark {

namespace UMouseInfoDetail {

constexpr int32 kCoordinatesWidth = 150;
constexpr int32 kZoomBoxWidth = 80;
constexpr int32 kZoomBoxStyle = 5;
// Bitmap scaling by the nearest pixel: the magnified pixels stay sharp squares.
constexpr int32 kNearestNeighbour = 3;

// Rounded half away from zero, then up to the next even number.
int32 evenCaptureExtent(int32 magnified, int32 zoom)
{
	int32 extent = int32(std::lround(double(magnified) / double(zoom)));
	if(extent % 2 != 0)
		extent++;
	return extent;
}

int32 schemeMetric(UScheme* scheme, const char8* name)
{
	const int32 index = UScheme::findMetricIndex(name);
	return scheme && index >= 0 ? scheme->getMetric(index) : 0;
}

} // namespace UMouseInfoDetail

using namespace UMouseInfoDetail;

UMouseInfo::UMouseInfo(const Point& topLeft)
: UView(Rect(topLeft.x, topLeft.y, topLeft.x + 1, topLeft.y + 1), nullptr)
{
	UScheme* scheme = getScheme();
	const int32 m = schemeMetric(scheme, "margin");
	const int32 h = schemeMetric(scheme, "datafieldheight");

	zoom = UISpySettings::getMagnifierZoom();
	zoomValue = owned(new Binding::IntValue(UISpySettings::kMinMagnifierZoom, UISpySettings::kMaxMagnifierZoom));
	zoomValue->setValue(zoom);
	zoomValue->addDependent(this);

	coordinates = new ULabel(Rect(0, 0, kCoordinatesWidth, h), u"", ULabel::kAlignLeft, 0);
	addView(coordinates);
	addView(new UValueBox(Rect(m + kCoordinatesWidth, 0, m + kCoordinatesWidth + kZoomBoxWidth, h), kZoomBoxStyle,
	                      zoomValue.get(), u"Zoom"));
	magnifier = new UISpyImageMagnifierView(Rect(0, m + h, kMagnifierWidth, m + h + kMagnifierHeight));
	addView(magnifier);
	sizeToFit(0, 0);

	registerMouseInfo(true);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerIdleView(this, true);
}

UMouseInfo::~UMouseInfo()
{
	registerMouseInfo(false);
	if(UDesktop* desktop = UDesktop::getInstance())
		desktop->registerIdleView(this, false);
	zoomValue->removeDependent(this);
}

Rect UMouseInfo::captureRect(const Point& screen, const Point& magnifierSize, int32 zoom)
{
	if(zoom < UISpySettings::kMinMagnifierZoom)
		zoom = UISpySettings::kMinMagnifierZoom;
	const int32 width = evenCaptureExtent(magnifierSize.x, zoom);
	const int32 height = evenCaptureExtent(magnifierSize.y, zoom);
	const int32 left = screen.x - width / 2;
	const int32 top = screen.y - height / 2;
	return Rect(left, top, left + width, top + height);
}

void UMouseInfo::setPosition(const Point& screen, const Point& local)
{
	String text;
	text.printf("Mouse: (%d,%d) (%d,%d)", int(screen.x), int(screen.y), int(local.x), int(local.y));
	coordinates->setName(text.text16());

	lastCapture = Time::getProcessClock()->milliseconds();
	UDesktop* desktop = UDesktop::getInstance();
	const Rect area = captureRect(screen, magnifier->getClientSize(), zoom);
	IPtr<UBitmap> capture = owned(desktop ? desktop->takeSnapshot(area) : nullptr);
	if(!capture || !capture->isValid())
		return;

	// The pointer's pixel, outlined in red.
	const int32 width = area.getWidth();
	const int32 height = area.getHeight();
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(capture.get()));
		device->setPen(GTK::Pen(GTK::Color(GTK::kRedColor), 1, false));
		device->frameRect(Rect(width / 2 - 1, height / 2 - 1, width / 2 + 2, height / 2 + 2));
	}

	GTK::OwnedBitmap scaled(capture->getScaledCopy({width * zoom, height * zoom}, kNearestNeighbour, 1.0));
	GTK::BitmapRepresentation representation = scaled ? scaled->getDefaultRepresentation() : GTK::BitmapRepresentation();
	if(!representation)
		return;
	magnifier->setImage(owned(new UBitmap(representation.bitmap.get(), representation.scale)));
}

void UMouseInfo::onIdle()
{
	if(Time::getProcessClock()->milliseconds() - lastCapture < kRefreshInterval)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	IPtr<UWindow> mouseWindow(desktop ? desktop->getMouseWindow() : nullptr);
	if(!mouseWindow || mouseWindow.get() == getWindow())
		return;
	Point local;
	if(!mouseWindow->getMouseLocation(local))
		return;
	Point screen = local;
	mouseWindow->localToScreen(screen);
	setPosition(screen, local);
}

void UMouseInfo::update(CmObject* changed, int32 message)
{
	if(changed == zoomValue.get() && message == kChanged)
	{
		zoom = zoomValue->getValue();
		UISpySettings::setMagnifierZoom(zoom);
		magnifier->setImage(nullptr);
		return;
	}
	UView::update(changed, message);
}

} // namespace Quillmark
