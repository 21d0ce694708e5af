/*
 * Shows one colour component as a gradient strip with a handle, using an adaptor as the link to
 * the colour value. Setup creates the adaptor, updateState turns pending changes into rectangles
 * and colours, and draw paints from those stored results. The adaptor can be null, in which case
 * updating stops after the basic geometry and nothing is drawn.
 */
#include "gui/appui/widgets/ColorComponentWidget.h"

#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/glyphs/Glyphs.h"
#include "gui/appui/widgets/WidgetDrawing.h"
#include "gui/skin/IController.h"
#include "gui/values/UColorValue.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <cmath>
#include <string>

namespace Quillmark::AppUI::Widgets {

namespace {
constexpr uint16 kPendingSize = 0x200;

void strokeFrame(Graphics::IDrawDevice& draw, Rect rect, int32 grow, double radius, uint32 color, double width,
                 bool antialias)
{
	rect.inset(-grow);
	draw.setAntialias(antialias);
	Outline frame = makeOutline(GTK::RoundRect(rect.left, rect.top, rect.getWidth(), rect.getHeight(), radius));
	strokeShape(draw, frame.get(), color, width);
}
} // namespace

ColorComponentWidget::~ColorComponentWidget() = default;

void ColorComponentWidget::setup(IProduct* product, const CreatorParams& params)
{
	SlimSliderStripHorizWidget::setup(product, params);
	// A controller without this interface gives a null provider, which is still passed on; the
	// outcome is judged by whether an adaptor comes back.
	IPtr<Colors::IColorComponentProvider> provider =
	    GTK::queryInterfaceOf<Colors::IColorComponentProvider>(params.getController());
	Core::ReferencePtr<Controls::IParams> custom = Core::ReferencePtr<Controls::IParams>::adopt(Custom::Params::fromAttribute(params, "custom-draw"));
	const std::string name = custom && custom->hasEntries() ? std::string(custom->getText(0)) : std::string();
	adaptor = Colors::createComponentAdaptor(provider.get(), name.c_str());
	if(adaptor && product)
		adaptor->connectControl(product->getValue());
}

void ColorComponentWidget::updateState(IProduct* product, Colors::IAlgorithm* algorithm)
{
	if(!product)
		return;
	updateGeometry(product);
	// The strip has no fill.
	fillRect = {};
	valueFillColor = 0;
	if(!adaptor)
		return;
	// The strip is rebuilt for a pending value just when that value is a colour value.
	if(product->isDirty(kPendingValue))
		if(castTo<UColorValue>(product->getValue()))
			adaptor->rebuildStrip();
	if(product->isDirty(kPendingSize))
	{
		Rect track;
		getRect(kStripTrackPart, track);
		// Half the track height is taken off the left and right ends: a 200 by 10 track gives a
		// 190 by 10 gradient. The adaptor is told the same size, so its strip and gradientRect
		// must change together.
		const int32 inset = std::max(0, track.getHeight()) / 2;
		gradientRect = track;
		gradientRect.inset(inset, 0);
		adaptor->setStripSize(Point(gradientRect.getWidth(), gradientRect.getHeight()));
	}
	const Rect handle = toIntegerRect(handleRect);
	// The glyph is larger than the handle and sits slightly lower. For a height of 30 both edges
	// move down by 1 and every side then grows by 10, giving a glyph 50 high; below 25 the shift
	// is 0. An inverted handle counts as height 0.
	const int32 height = std::max(0, handle.getHeight());
	handleGlyphRect = handle;
	handleGlyphRect.top += height / 25;
	handleGlyphRect.bottom += height / 25;
	handleGlyphRect.inset(-(height / 3));
	if(!algorithm)
		return;
	if(adaptor->isControlEnabled())
	{
		handleColor = adaptor->getComponentColor().toARGB();
		handleFrameColor = algorithm->getColor(34);
		outerBorderColor = algorithm->getColor(46);
	}
	else
	{
		// The second border colour the previous update took.
		handleColor = secondBorderColor;
		handleFrameColor = algorithm->getColor(35);
		outerBorderColor = 0;
	}
	innerBorderColor = algorithm->getColor(38);
	// Has to stay after the branch above, whose disabled case still reads the earlier value;
	// before the first assignment that value is 0.
	secondBorderColor = algorithm->getColor(39);
}

void ColorComponentWidget::draw(GTK::ViewDrawPort& port)
{
	GTK::IDevice* device = port.getDevice();
	if(!adaptor || !device)
		return;
	const int32 h = gradientRect.getHeight();
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		// While disabled the gradient is left out, but both frames and the handle are still drawn.
		if(adaptor->isControlEnabled())
			if(IPtr<UBitmap> strip = adaptor->getStrip())
			{
				GTK::BitmapRepresentation pixels = strip->getRepresentationForScale(1.0);
				if(pixels.bitmap && !gradientRect.isEmpty())
					draw.drawBitmap(pixels.bitmap, {double(gradientRect.left), double(gradientRect.top),
					                                double(gradientRect.getWidth()), double(h)},
					                1.0);
			}
		// Each radius is half the height of the grown rectangle, which keeps the ends round: a
		// height of 10 grows to 12 with radius 6, then to 14 with radius 7.
		strokeFrame(draw, gradientRect, 1, h / 2 + 1, outerBorderColor, 2, true);
		strokeFrame(draw, gradientRect, 2, h / 2 + 2, innerBorderColor, 1, false);
	});
	// Drawn last so that the handle lies over the strip and its frames.
	Glyphs::drawColorSliderHandleGlyph(*device, handleGlyphRect, 0, handleFrameColor, handleColor);
}

} // namespace Quillmark::AppUI::Widgets
