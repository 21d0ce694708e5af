/*
 * Passes simple drawing calls on to one toolkit device, the target, on which the context holds a
 * reference. A drawing call first checks the target and its pointer arguments and does nothing
 * when one is missing. Pen, brush, font and clip are set on the target and not stored here, so
 * they stay in force for the calls that follow. Polygons, fonts and bitmaps arrive as plain
 * interface pointers and are resolved to framework objects first; an object of the wrong kind is
 * passed over.
 */
#include "ui/plugin/UDrawContext.h"

#include "graphics/UBitmap.h"
#include "graphics/UColor.h"
#include "graphics/UFont.h"
#include "ui/plugin/ComponentDrawDevice.h"
#include "ui/plugin/UHostPolygon.h"

#include <cmath>

namespace Quillmark {

namespace UDrawContextDetail {

// Sends all pending drawing state before the draw device is handed out.
constexpr GTK::IDevice::PrepareMode kPrepareAll = GTK::IDevice::PrepareMode(7);
// The float nearest a full turn.
constexpr float kFullTurn = 6.2831855f;

// The packed colour with its 16-bit alpha taken from a float alpha. The alpha comes from
// outside code: values beyond 0 to 1 (and NaN) are brought into the range first, since the
// conversion to an integer is undefined for them.
GTK::Color colorWithAlpha(uint32 packed, float alpha)
{
	UColor color(packed);
	// NaN needs its own test, since both comparisons inside std::clamp are false for it and it
	// would come out unchanged.
	double clamped = std::isnan(alpha) ? 0.0 : std::clamp(double(alpha), 0.0, 1.0);
	// The float replaces the alpha byte of the packed colour and is cut, not rounded: 1.0 gives
	// 65535, and 0.5 gives 32767 from 32767.5.
	color.setAlpha(uint16(int32(clamped * 65535.0)));
	return color;
}

// A bitmap for one call: a framework bitmap itself, or a temporary one around an object that
// answers the platform bitmap interface. Empty when the object is neither.
class BitmapArgument
{
public:
	explicit BitmapArgument(FUnknown* object)
	{
		if(UBitmap* framework = objectCast<UBitmap>(object))
		{
			// A framework bitmap is only borrowed. No reference is taken, so the caller's object
			// must live as long as this argument does.
			bitmap = framework;
			return;
		}
		void* answer = nullptr;
		if(!object || object->queryInterface(Graphics::IPlatformBitmap::iid, &answer) != ResultOk || !answer)
			return;
		auto* platform = static_cast<Graphics::IPlatformBitmap*>(answer);
		wrapper = owned(new UBitmap(platform, 1.0));
		// Gives back the reference that queryInterface added. The wrapper has to be made first,
		// while that reference still holds the platform bitmap.
		platform->release();
		bitmap = wrapper.get();
	}
	BitmapArgument(const BitmapArgument&) = delete;
	BitmapArgument& operator=(const BitmapArgument&) = delete;

	const GTK::Bitmap* get() const { return bitmap; }

private:
	// Points at the caller's bitmap or at the wrapper's, so it must not be used after this object
	// is gone.
	const GTK::Bitmap* bitmap = nullptr;
	IPtr<UBitmap> wrapper;
};

const Geometry::Polygon* polygonOf(FUnknown* object)
{
	// Only the framework's own polygon class is accepted; another implementation of the polygon
	// interface gives null. The result points into the object and lives no longer than it.
	UHostPolygon* polygon = objectCast<UHostPolygon>(object);
	return polygon ? &polygon->getPolygon() : nullptr;
}

// Modes 0 frame, 1 fill, 2 fill then frame; other modes draw nothing.
template <class Frame, class Fill>
void drawInMode(int32 mode, Frame frame, Fill fill)
{
	// The fill comes first because a fill drawn later would cover the inner part of the outline.
	if(mode == IDrawContext::kFill || mode == IDrawContext::kFillAndFrame)
		fill();
	if(mode == IDrawContext::kFrame || mode == IDrawContext::kFillAndFrame)
		frame();
}

} // namespace UDrawContextDetail

UDrawContext::UDrawContext(GTK::IDevice* device) : target(device)
{
	if(target)
		target->retain();
}

UDrawContext::~UDrawContext()
{
	if(target)
		target->release();
}

tresult UDrawContext::setOffscreen(GTK::IDevice* device)
{
	if(target)
		target->release();
	target = device;
	if(!target)
		return ResultFalse;
	target->retain();
	return ResultOk;
}

tresult UDrawContext::queryInterface(const FUID& iid, void** obj)
{
	// The draw device is a separate object made for each request, so two requests give two
	// objects. It is bound to the target of that moment: a later setOffscreen does not move it.
	// Without a target the request goes on to the base class.
	SW_QUERY_INTERFACE(iid, obj, IDrawContext)
	if(iid == Graphics::IDrawDevice::iid && target)
	{
		Graphics::IDrawDevice* device = target->DEPRECATED_toDrawDevice(UDrawContextDetail::kPrepareAll);
		if(!device)
		{
			*obj = nullptr;
			return ResultNoInterface;
		}
		*obj = static_cast<Graphics::IDrawDevice*>(new Graphics::ComponentDrawDevice(device, 0, 0));
		return ResultOk;
	}
	return FObject::queryInterface(iid, obj);
}

void UDrawContext::setPen(uint32 color, int32 width, float alpha)
{
	if(!target)
		return;
	// Starts from a fresh pen, so attributes other than colour and width go back to their defaults
	// with each call.
	GTK::Pen pen;
	pen.setColor(UDrawContextDetail::colorWithAlpha(color, alpha));
	pen.setWidth(width);
	target->setPen(pen);
}

void UDrawContext::setBrush(uint32 color, float alpha)
{
	if(!target)
		return;
	GTK::Brush brush;
	brush.setColor(UDrawContextDetail::colorWithAlpha(color, alpha));
	target->setBrush(brush);
}

void UDrawContext::setFont(const char16* family, int32 size, uint32 style, float alpha)
{
	if(!target)
		return;
	GTK::Font font;
	// A named family starts from a fresh font, so a text colour set earlier is lost; without a
	// name the current font is copied, colour included. Outside code that wants its own text
	// colour with a new family calls setTextColor after setFont.
	if(family && family[0])
		font.setName(String(family));
	else
		font = target->getFont();
	font.setSize(float(size));
	font.setStyle(int32(style));
	GTK::Color color = font.getColor();
	// Only the alpha of the helper's result is used, so the packed 0 does not turn the text black.
	color.alpha = UDrawContextDetail::colorWithAlpha(0, alpha).alpha;
	font.setColor(color);
	target->setFont(font);
}

void UDrawContext::setFontObject(FUnknown* object)
{
	if(!target)
		return;
	if(UFont* font = objectCast<UFont>(object))
		target->setFont(*font);
}

void UDrawContext::setTextColor(uint32 color)
{
	if(!target)
		return;
	// Works on a copy of the current font, so family, size and style stay. The packed colour
	// brings its own alpha, which replaces the one given to setFont.
	GTK::Font font(target->getFont());
	font.setColor(GTK::Color(color));
	target->setFont(font);
}

void UDrawContext::drawLine(const Point* from, const Point* to)
{
	if(!target || !from || !to)
		return;
	target->moveTo(*from);
	target->lineTo(*to);
}

void UDrawContext::drawRect(const Rect* rect, int32 mode)
{
	if(!target || !rect)
		return;
	UDrawContextDetail::drawInMode(
	    mode, [&] { target->frameRect(*rect); }, [&] { target->fillRect(*rect); });
}

void UDrawContext::drawEllipse(const Rect* rect, int32 mode)
{
	if(!target || !rect)
		return;
	using UDrawContextDetail::kFullTurn;
	UDrawContextDetail::drawInMode(
	    mode, [&] { target->frameArc(*rect, 0.0f, kFullTurn); },
	    [&] { target->fillArc(*rect, 0.0f, kFullTurn, false); });
}

void UDrawContext::drawPolygon(FUnknown* object, int32 mode)
{
	const Geometry::Polygon* polygon = UDrawContextDetail::polygonOf(object);
	if(!target || !polygon)
		return;
	UDrawContextDetail::drawInMode(
	    mode, [&] { target->framePolygon(*polygon); }, [&] { target->fillPolygon(*polygon); });
}

void UDrawContext::drawPolyline(FUnknown* object)
{
	const Geometry::Polygon* polygon = UDrawContextDetail::polygonOf(object);
	if(!target || !polygon)
		return;
	// Antialiasing belongs to the pen, so it is switched on in a copy. Without putting the saved
	// pen back, later lines and frames would be smoothed too.
	GTK::Pen before = target->getPen();
	GTK::Pen smooth = before;
	smooth.setAntialias(true);
	target->setPen(smooth);
	target->drawPolyline(*polygon);
	target->setPen(before);
}

void UDrawContext::drawString(const char16* text, const Rect* rect, uint32 flags, int32 mode)
{
	if(!target || !text || !rect)
		return;
	target->drawStringInRect(text, *rect, flags, mode);
}

void UDrawContext::getStringWidth(const char16* text, int32* width)
{
	// On a missing target or text the width is left untouched, so a caller should set it to a
	// known value beforehand.
	if(!target || !text || !width)
		return;
	*width = target->getFont().getStringWidth(text);
}

void UDrawContext::drawBitmapAt(FUnknown* object, const Point* point)
{
	if(!target || !point)
		return;
	// Lives until the function returns, so a temporary wrapper is still there while the target
	// draws from it.
	UDrawContextDetail::BitmapArgument bitmap(object);
	if(bitmap.get())
		target->drawBitmapAt(bitmap.get(), *point, 0);
}

void UDrawContext::setClipRect(const Rect* rect)
{
	if(target && rect)
		target->setClipRect(*rect);
}

void UDrawContext::getClipRect(Rect* rect)
{
	// Without a target the caller's rectangle keeps its old contents.
	if(target && rect)
		target->getClipRect(*rect);
}

void UDrawContext::drawBitmap(FUnknown* object, const Rect* source, const Rect* destination)
{
	if(!target || !source || !destination)
		return;
	UDrawContextDetail::BitmapArgument bitmap(object);
	if(bitmap.get())
		target->drawBitmap(bitmap.get(), *source, *destination, 0);
}

void UDrawContext::alphaBlend(FUnknown* object, const Rect* source, const Rect* destination, uint8 alpha)
{
	if(!target || !source || !destination)
		return;
	UDrawContextDetail::BitmapArgument bitmap(object);
	if(bitmap.get())
		target->alphaBlend(bitmap.get(), *source, *destination, alpha);
}

} // namespace Quillmark
