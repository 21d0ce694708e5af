/*
 * Paints the saturation/value plane for the model's hue into a cached bitmap, draws a two-tone
 * ring over it and turns a mouse press into one edit of both values. Data runs two ways: a change
 * of the model reaches update, which refreshes bitmap and marker from the model's values, while
 * the drag loop turns mouse positions into percentages and performs them on those values. The
 * bitmap depends on the hue alone, so moving the marker never refills it. The control is a
 * dependent of the model from construction on and has to leave that list before it lets the model
 * go.
 */
#include "gui/appui/colors/pickers/ColorSatValControl.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/pickers/IModel.h"

#include <algorithm>
#include <numbers>

namespace Quillmark::AppUI::Colors::Pickers {

ColorSatValControl::ColorSatValControl(const Rect& rect, IModel* model)
: UControl(rect, nullptr, nullptr, 0), model(model)
{
	if(model)
		model->getObject()->addDependent(static_cast<CmObject*>(this));
}

ColorSatValControl::~ColorSatValControl()
{
	if(model)
		model->getObject()->removeDependent(static_cast<CmObject*>(this));
}

// Detaching first leaves the control without a model while the rest runs, so the destructor does
// not remove the dependency a second time. The reference the member held is then given back by
// hand.
void ColorSatValControl::releaseModel()
{
	IModel* going = model.detach();
	going->getObject()->removeDependent(static_cast<CmObject*>(this));
	// A model at its last reference is going already: only the pointer is dropped.
	if(going->getObject()->getRefCount() >= 2)
		going->release();
}

Rect ColorSatValControl::ringRect(const Point& marker, int32 width)
{
	// Half the ring's side: a control 96 wide gives 6 - 2 = 4, and from a width of 160 on it stays
	// at 10 - 2 = 8.
	const int32 grow = std::clamp(width / 16, 0, 10) - 2;
	return Rect(marker.x - grow, marker.y - grow, marker.x + grow, marker.y + grow);
}

void ColorSatValControl::fillField(UBitmap& bitmap, int32 hue)
{
	GTK::BitmapRepresentation pixels = bitmap.getRepresentationForScale(1.0);
	if(!pixels.bitmap)
		return;
	GTK::PixelIterator access(pixels.bitmap, Graphics::kLockWrite);
	const int32 width = access.getWidth(), height = access.getHeight();
	const int32 red = access.redOffset, green = access.greenOffset, blue = access.blueOffset,
	            alpha = access.alphaOffset;
	GTK::Color color;
	for(int32 row = 0; row < height; row++)
	{
		uint8* pixel = access.rowStart(row);
		if(!pixel)
			break;
		// Row 50 of 200 gets value 75. The top row is at 100.
		const int32 value = int32((1.f - float(row) / float(height)) * 100.f);
		for(int32 column = 0; column < width; column++, pixel += 4)
		{
			color.setHSV(hue, int32(float(column) / float(width) * 100.f), value);
			// The colour's channels have 16 bits; the upper byte is what the bitmap stores, so
			// 0xFFFF becomes 0xFF.
			pixel[red] = uint8(color.red >> 8);
			pixel[green] = uint8(color.green >> 8);
			pixel[blue] = uint8(color.blue >> 8);
			pixel[alpha] = 0xFF;
		}
	}
}

void ColorSatValControl::updateMarker()
{
	Binding::Value* saturation = model ? model->getValue(IModel::kSat) : nullptr;
	Binding::Value* value = model ? model->getValue(IModel::kVal) : nullptr;
	const int32 width = getWidth(), height = getHeight();
	// Without both values or a size the marker stays where it was.
	if(!saturation || !value || width <= 0 || height <= 0)
		return;
	// In a 200 by 200 control, saturation 25 and value 25 put the marker at (50, 150): y runs down
	// while value runs up.
	marker.x = Binding::truncateToInt32(saturation->getValue() / 100.0 * width);
	marker.y = Binding::truncateToInt32((100.0 - value->getValue()) / 100.0 * height);
}

void ColorSatValControl::updateField()
{
	Binding::Value* hueValue = model ? model->getValue(IModel::kHue) : nullptr;
	if(!hueValue)
		return;
	const int32 hue = hueValue->getValue();
	// The cached hue starts at -1, so a first hue of 0 or more always gets past this test.
	if(hue == fieldHue)
		return;
	if(!field)
	{
		// The field keeps the size it was first made at.
		const int32 width = getWidth(), height = getHeight();
		if(width <= 0 || height <= 0)
			return;
		field = owned(new UBitmap(Point(width, height), UBitmap::kDefaultFormat, 1.0));
	}
	// Recorded only once a bitmap exists, so a control that had no size yet tries again at the
	// next call.
	fieldHue = hue;
	fillField(*field, hue);
}

bool ColorSatValControl::attached(UView* parent)
{
	// The constructor computes neither bitmap nor marker; both are first made here from the
	// model's present values.
	updateField();
	updateMarker();
	return UControl::attached(parent);
}

void ColorSatValControl::update(CmObject* changed, int32 message)
{
	if(model && changed && changed == model->getObject())
	{
		if(message == FObject::kDestroyed || message == 3)
		{
			releaseModel();
			// The model is gone at this point, and the message is not passed on to the base class.
			// Bitmap and marker keep their last state.
			return;
		}
		if(message == FObject::kChanged)
		{
			updateField();
			updateMarker();
			invalid();
		}
	}
	UControl::update(changed, message);
}

int32 ColorSatValControl::draw(const Rect& updateRect)
{
	const int32 width = getWidth(), height = getHeight();
	GTK::PortDevice port(this);
	if(field)
		port.drawBitmapAt(field.get(), Point(0, 0), 0);
	Rect ring = ringRect(marker, width);
	constexpr float kFullTurn = float(2 * std::numbers::pi);
	port.setPen(GTK::Pen(GTK::Color(GTK::kBlackColor), 2, true));
	port.frameArc(ring, 0, kFullTurn);
	// A white ring just inside the black one keeps the marker visible on light and dark colours
	// alike.
	ring.inset(1, 1);
	port.setPen(GTK::Pen(GTK::Color(GTK::kWhiteColor), 2, true));
	port.frameArc(ring, 0, kFullTurn);
	port.setPenColor(GTK::kBlackColor);
	port.frameRect(Rect(0, 0, width, height));
	return UControl::draw(updateRect);
}

bool ColorSatValControl::onMouseDown(const Point&)
{
	IPtr<Binding::Value> saturation(model ? model->getValue(IModel::kSat) : nullptr);
	IPtr<Binding::Value> value(model ? model->getValue(IModel::kVal) : nullptr);
	const int32 width = getWidth(), height = getHeight();
	if(!saturation || !value || width <= 0 || height <= 0)
		return false;
	// The served events may close the popup: the control and both values stay until the
	// gesture's brackets are closed.
	IPtr<ColorSatValControl> keep(this);
	for(Binding::Value* edited : {saturation.get(), value.get()})
	{
		edited->setEditState(true);
		edited->beginEdit();
	}
	UController& controller = UController::instance();
	while(getWindow())
	{
		Point mouse;
		if(!getMouseLocation(mouse))
			break;
		// Both far edges are included, so dragging to or past the right edge reaches saturation
		// 100 and the bottom edge value 0.
		const Point at(std::clamp(mouse.x, 0, width), std::clamp(mouse.y, 0, height));
		if(at != marker)
		{
			marker = at;
			const int32 s = Binding::truncateToInt32(float(at.x) / float(width) * 100.f);
			const int32 v = Binding::truncateToInt32((1.f - float(at.y) / float(height)) * 100.f);
			// Several positions can share a percentage: at a width of 400, x from 100 to 103 all
			// give 25, and moving among them performs no edit.
			if(s != saturation->getValue() || v != value->getValue())
			{
				saturation->performEdit(s);
				value->performEdit(v);
				invalid();
			}
		}
		// Checked after the position was used, so even a click released at once sets the values.
		// With no button down, no further events are served.
		if(controller.getMouseButtons() == 0 || !controller.processEventOrMessages())
			break;
	}
	saturation->endEdit(true);
	value->endEdit(true);
	saturation->setEditState(false);
	value->setEditState(false);
	return true;
}

} // namespace Quillmark::AppUI::Colors::Pickers
