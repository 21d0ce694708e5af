/*
 * Lays out a meter track and the bar that shows its value, and draws them with optional scale
 * lines over them. An update computes both rectangles in floating point, stores their outlines and
 * then places the lines; drawing uses the stored outlines. The indeterminate meter lets that run
 * first and then reshapes the bar into a moving segment. Any code that changes either rectangle
 * must rebuild the outlines afterwards.
 */
#include "gui/appui/widgets/MeterStripWidget.h"

#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/RoundRect.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Posture.h"
#include "gui/appui/widgets/WidgetDrawing.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <algorithm>

namespace Quillmark::AppUI::Widgets {

MeterStripWidget::MeterStripWidget(int32 extent, int32 lineCount) : ScaleWidgetBase(extent)
{
	// Fewer than two lines, or an extent with no direction, leaves scaleLines null, which the
	// update and draw code test for.
	if(lineCount < 2)
		return;
	if(extent == kExtentTop || extent == kExtentMiddle || extent == kExtentBottom)
		scaleLines = std::make_shared<ScaleLinesVerti>(lineCount);
	else if(extent == kExtentLeft || extent == kExtentCenter || extent == kExtentRight)
		scaleLines = std::make_shared<ScaleLinesHoriz>(lineCount);
}

MeterStripWidget::~MeterStripWidget() = default;

void MeterStripWidget::updateState(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(product)
		updateGeometry(product, algorithm);
}

void MeterStripWidget::updateGeometry(IProduct* product, Colors::IAlgorithm* algorithm)
{
	Rect gadget;
	product->getPartRect(Renderers::kGadgetPart, gadget);
	const Point frame = product->getSize();
	// The margin is an eighth of the smaller frame side, at least 3: a 200 by 40 frame gives 5,
	// and a 16 by 100 frame gives 3 instead of 2.
	const int32 g = std::max(3, std::min(frame.x, frame.y) / 8);
	// Every size stays at 0 or more: a tiny gadget gives an empty meter.
	Graphics::RectF m{double(gadget.left + g), double(gadget.top + g), std::max(0.0, double(gadget.getWidth() - 2 * g)),
	                  std::max(0.0, double(gadget.getHeight() - 2 * g))};
	const uint16 posture = product->getPosture();
	if(posture != 0)
	{
		// Neighbouring meters are widened by one on an inner side. With x 5 and width 90, a left
		// cell becomes 5 and 91, while a right one becomes 4 and 91 and keeps its right edge at
		// 95. A grid passes through this block and the vertical one below.
		if(posture & (kPostureRow | kPostureGrid))
		{
			if(posture & kPostureLeft)
				m.width += 1;
			else if(posture & (kPostureRight | kPostureFence))
				m.x -= 1, m.width += 1;
		}
		if(posture & (kPostureColumn | kPostureGrid))
		{
			if(posture & kPostureTop)
				m.height += 1;
			else if(posture & (kPostureBottom | kPostureUnderscore))
				m.y -= 1, m.height += 1;
		}
	}
	meterRect = m;
	const double v = normalizedOf(product->getValue());
	Graphics::RectF bar = m;
	const double atX = m.x + v * m.width;
	// Vertical positions count downwards, so the value is reversed: at 0.25 in a height of 100 the
	// mark lies 75 below the top.
	const double atY = m.y + (1 - v) * m.height;
	switch(extent)
	{
	case kExtentNone:
	case kExtentClip:
		// Without a direction the bar is all or nothing: empty at 0, the full meter otherwise.
		if(v == 0)
			bar.width = bar.height = 0;
		break;
	case kExtentLeft:
		bar.width = v * m.width;
		break;
	case kExtentCenter:
	{
		// The bar spans from the middle to the value on either side: 0.25 of a width of 100 covers
		// 25 to 50, and 0.5 gives width 0.
		const double middle = m.x + m.width / 2;
		bar.x = std::min(atX, middle);
		bar.width = std::abs(middle - atX);
		break;
	}
	case kExtentRight:
		bar.x = atX;
		bar.width = m.x + m.width - atX;
		break;
	case kExtentTop:
		// Hangs from the top down to the mark, so it shrinks as the value rises; the bottom extent
		// fills the rest.
		bar.height = (1 - v) * m.height;
		break;
	case kExtentMiddle:
	{
		const double middle = m.y + m.height / 2;
		bar.y = std::min(atY, middle);
		bar.height = std::abs(atY - middle);
		break;
	}
	case kExtentBottom:
		bar.y = atY;
		bar.height = m.y + m.height - atY;
		break;
	default:
		break;
	}
	barRect = bar;
	rebuildOutlines();
	if(scaleLines)
	{
		// Colours go first, because a colour change makes the following placeLines store them in
		// the lines even if no size changed.
		if(algorithm)
			scaleLines->updateColors(trackColor, valueFillColor, *algorithm);
		scaleLines->placeLines(meterRect, barRect);
	}
}

void MeterStripWidget::rebuildOutlines()
{
	meterOutline = makeOutline(GTK::RoundRect(meterRect.x, meterRect.y, meterRect.width, meterRect.height, 1));
	barOutline = makeOutline(GTK::RoundRect(barRect.x, barRect.y, barRect.width, barRect.height, 1));
}

void MeterStripWidget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!device || meterRect.width <= 0 || meterRect.height <= 0)
		return;
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		draw.setAntialias(true);
		fillShape(draw, meterOutline.get(), trackColor);
		if(barRect.width > 0 && barRect.height > 0)
			fillShape(draw, barOutline.get(), valueFillColor);
	});
	if(scaleLines)
		scaleLines->draw(port);
}

void IndeterminateMeterStripWidget::updateGeometry(IProduct* product, Colors::IAlgorithm* algorithm)
{
	MeterStripWidget::updateGeometry(product, algorithm);
	Binding::Value* value = product->getValue();
	// Measured from the middle of the range, -0.5 to 0.5; a missing value counts as the low end.
	const double p = value ? normalizedOf(value) - 0.5 : -0.5;
	const Graphics::RectF& m = meterRect;
	if(extent == kExtentBottom)
	{
		const double length = m.height / 3;
		const double half = length * 0.5 - 2 * p * p * length;
		const double top = std::min(barRect.y - half, m.y + m.height - 5);
		const double bottom = std::max(m.y + 5, barRect.y + half);
		barRect.y = top;
		barRect.height = std::max(0.0, bottom - top);
	}
	else if(extent == kExtentLeft)
	{
		const double length = m.width / 3;
		const double half = length * 0.5 - 2 * p * p * length;
		// Relies on the base having ended the bar at the value. In a meter 90 wide at x 0, length
		// is 30: value 0.5 gives 30 to 60, value 0 shrinks to 0 to 5, and value 1 to 85 to 90. The
		// limits of 5 keep a short piece visible at both ends.
		const double end = barRect.x + barRect.width;
		const double x0 = std::min(end - half, m.x + m.width - 5);
		const double x1 = std::max(m.x + 5, end + half);
		barRect.x = x0;
		barRect.width = std::max(0.0, x1 - x0);
	}
	else
		return;
	// The base call made outlines for the plain bar, so they are replaced for the segment.
	rebuildOutlines();
}

} // namespace Quillmark::AppUI::Widgets
