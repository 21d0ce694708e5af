/*
 * Creates textures from bitmaps, skin nodes or named painters, and paints them into views. Skin
 * nodes are resolved to a bitmap and flags and then go through createFromBitmap, while
 * createPainted picks a class by weave number. Painted textures mostly get their image's bitmap
 * and leave the layout to the tiling functions. Bitmap textures that follow an alignment ask
 * getAlignOrigin, and for scaling getAlignSize, where the pattern is anchored, so that
 * neighbouring views can show parts of one continuous picture. UTextureView holds a counted
 * reference to its texture and draws it over its client area.
 */
#include "gui/view/UTexture.h"

#include "graphics/UBitmapOpacityScope.h"
#include "graphics/UCachedBitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/SkinKeywords.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <cstdlib>

namespace Quillmark {

namespace {

// The index of the monitor whose full frame holds the screen point; -1 when none does.
int32 findMonitorAt(const Point& point, Geometry::Rect& frame)
{
	UI::Platform::IMonitorInfo* monitors = UI::Platform::getFactory()->getMonitorInfo();
	if(!monitors)
		return -1;
	const int32 count = monitors->getMonitorCount();
	for(int32 index = 0; index < count; ++index)
	{
		Geometry::Rect rect;
		if(!monitors->getMonitorRect(index, 0, rect))
			continue;
		// The right and bottom edges are excluded, so a point on a shared edge belongs to one
		// monitor: with frames 0 to 1920 and 1920 to 3840, x 1920 is on the second. The frame
		// argument is written on a hit alone.
		if(point.x >= rect.left() && point.x < rect.right() && point.y >= rect.top() && point.y < rect.bottom())
		{
			frame = rect;
			return index;
		}
	}
	return -1;
}

// The value in 0 to size - 1 that is congruent to value modulo size.
int32 positiveModulo(int32 value, int32 size)
{
	// The remainder takes the sign of value in C++, so -3 modulo 10 comes out as -3 and is raised
	// to 7. The size must be above zero; UTiledTexture::draw checks this before calling.
	const int32 rest = value % size;
	return rest < 0 ? rest + size : rest;
}

} // namespace

// ---- UTexture ----

UTexture* UTexture::createFromBitmap(UBitmap* bitmap, int32 style, int32 alignment, int32 alpha)
{
	if(!bitmap)
		return nullptr;
	// Tiling is tested first and wins when both bits are set. With neither bit there is no
	// texture.
	if(style & kTiled)
		return new UTiledTexture(bitmap, alignment, alpha);
	if(style & kScale)
		return new UScaleTexture(bitmap, alignment, alpha);
	return nullptr;
}

UTexture* UTexture::createFromAttributes(const FTagNode* node)
{
	if(!node)
		return nullptr;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	if(!description)
		return nullptr;
	UBitmap* bitmap = description->getBitmap(node->findAttribute("texture"));
	if(!bitmap)
		return nullptr;
	// If no style keyword sets a bit, style stays 0 and createFromBitmap returns null, so a node
	// needs a usable style to yield a texture.
	int32 style = 0;
	int32 alignment = 0;
	parseKeywordFlags(node->findAttribute("style"), textureStyleKeywords(), style);
	parseKeywordValue(node->findAttribute("align"), textureAlignmentKeywords(), alignment);
	int32 alpha = 255;
	// A missing or empty attribute means 255. Text without leading digits is read by strtol as 0.
	if(const char8* text = node->findAttribute("alpha"); text && *text)
		alpha = int32(std::strtol(text, nullptr, 10));
	return createFromBitmap(bitmap, style, alignment, alpha);
}

UTexture* UTexture::createPainted(const char8* painterName, int32 weave, uint32 styleFlags, const Rect& margins)
{
	// Unknown painters are turned away here, before an object is allocated.
	if(!painterName || !*painterName || !Painters::hasPainter(painterName))
		return nullptr;
	UTexturePaintedWeave* texture = nullptr;
	switch(weave)
	{
	case 1: texture = new UTexturePaintedTiledHoriz(painterName, styleFlags); break;
	case 3: texture = new UTexturePaintedTiledMarginHoriz(painterName, styleFlags, margins); break;
	case 6: texture = new UTexturePaintedTiledMarginArea(painterName, styleFlags, margins); break;
	case 7: texture = new UTexturePaintedTiledMarginEdge(painterName, styleFlags, margins); break;
	// This class takes neither flags nor margins, so both arguments are ignored for weave 8; weave
	// 1 likewise ignores the margins.
	case 8: texture = new UTexturePaintedScaledArea(painterName); break;
	case 11: texture = new UTexturePaintedScaledMarginArea(painterName, styleFlags, margins); break;
	case 12: texture = new UTexturePaintedScaledMarginEdge(painterName, styleFlags, margins); break;
	default: return nullptr;
	}
	// The margin area and margin edge classes request no size in their draw methods, so the
	// default size rendered here is what they work from.
	texture->getImage().renderDefaultSize();
	return texture;
}

UTexture* UTexture::createPaintedWithColor(const char8* painterName, int32 weave, const UColor& color, uint32 styleFlags,
                                           const Rect& margins)
{
	UTexture* texture = createPainted(painterName, weave, styleFlags, margins);
	// A null texture from createPainted is passed on unharmed: setProperty ignores it and null is
	// returned.
	UTexturePaintedWeave::setColorProperty(texture, "color", color);
	return texture;
}

// ---- painted textures ----

UTexturePaintedWeave::UTexturePaintedWeave(const char8* painterName, uint32 styleFlags, const Rect& margins)
: image(painterName), margins(margins)
{
	image.setFlags(styleFlags);
}

void UTexturePaintedWeave::setProperty(UTexture* texture, const char8* name, const char8* text)
{
	// The type check has to come before the static_cast, since callers may pass any kind of
	// texture. Other kinds and null are ignored, and a null text is set as an empty string.
	auto* painted = texture && texture->isTypeOf("UTexturePaintedWeave", true) ? static_cast<UTexturePaintedWeave*>(texture) : nullptr;
	if(painted && name)
		painted->image.setParameter(name, text ? text : "");
}

void UTexturePaintedWeave::setColorProperty(UTexture* texture, const char8* name, const UColor& color)
{
	// The temporary string lives until the end of the full expression, so its c_str stays valid
	// during the call.
	setProperty(texture, name, Painters::formatRgba(color.toARGB()).c_str());
}

// A destination of no width or height shows nothing; the margin layouts would still draw their
// fixed edges into it.
void UTexturePaintedTiledHoriz::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	if(destination.isEmpty())
		return;
	// The height grows in whole steps so that small resizes reuse the bitmap.
	Point stepped(0, 0);
	UCachedBitmap::stepSize(0x12, Point(image.getDefaultSize().width, destination.getHeight()), stepped);
	// The width is the default one; the stepped size contributes its height alone.
	image.render({image.getDefaultSize().width, stepped.y});
	GTK::ImageTiling::drawTiledHoriz(device, bitmapFor(device), destination, updateRect);
}

void UTexturePaintedTiledMarginHoriz::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	if(destination.isEmpty())
		return;
	// Uses the exact height here, without the stepping of UTexturePaintedTiledHoriz.
	image.render({image.getDefaultSize().width, destination.getHeight()});
	GTK::ImageTiling::drawTiledMarginHoriz(device, bitmapFor(device), destination, updateRect, margins);
}

void UTexturePaintedTiledMarginArea::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	if(destination.isEmpty())
		return;
	GTK::ImageTiling::drawTiledMarginArea(device, bitmapFor(device), destination, updateRect, margins);
}

void UTexturePaintedTiledMarginEdge::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	if(destination.isEmpty())
		return;
	GTK::ImageTiling::drawTiledMarginEdge(device, bitmapFor(device), destination, updateRect, margins);
}

void UTexturePaintedScaledArea::draw(GTK::IDevice& device, const Rect& destination, const Rect&, UView*)
{
	if(destination.isEmpty())
		return;
	image.draw(device, destination);
}

void UTexturePaintedScaledMarginArea::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	const int32 width = destination.getWidth();
	const int32 height = destination.getHeight();
	// Nothing to cover: no bitmap of no size.
	if(width <= 0 || height <= 0)
		return;
	// The finished layout is kept in cached, so repainting at an unchanged size skips the scaling
	// and just copies the bitmap.
	if(!cached || cached->getWidth() != width || cached->getHeight() != height)
	{
		UBitmap* painted = bitmapFor(device);
		// A size too large to make leaves nothing to draw.
		cached = owned(UBitmap::create(width, height, 1.0));
		// A failed creation leaves cached null, so the next draw tries again.
		if(!cached)
			return;
		// Laid out at the bitmap's origin, so that it lands on the destination wherever that lies.
		const Rect area(0, 0, width, height);
		// The offscreen device is destroyed at the end of this block, before the bitmap is drawn
		// below.
		GTK::Offscreen offscreen(cached.get());
		if(painted)
			GTK::ImageTiling::drawScaledMarginArea(offscreen, painted, area, area, margins);
	}
	// The update rect decides whether to draw at all; the bitmap is then drawn whole.
	Rect visible;
	updateRect.intersection(destination, visible);
	if(!visible.isEmpty())
		device.drawBitmapAt(cached.get(), Point(destination.left, destination.top), 0);
}

void UTexturePaintedScaledMarginEdge::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView*)
{
	if(destination.isEmpty())
		return;
	GTK::ImageTiling::drawScaledMarginEdge(device, bitmapFor(device), destination, updateRect, margins);
}

// ---- UAlignBitmapTexture ----

// Only the low 8 bits of the alpha count.
class UAlignBitmapTexture::OpacityScope : public UBitmapOpacityScope
{
public:
	// An alpha of 128 gives an opacity of about 0.5, and 255 gives 1. Because of the mask, 256
	// counts as 0 and 300 as 44.
	OpacityScope(UBitmap* bitmap, int16 alpha) : UBitmapOpacityScope(bitmap, float(double(alpha & 0xFF) / 255.0)) {}
};

UAlignBitmapTexture::UAlignBitmapTexture(UBitmap* bitmap, int32 alignment, int32 alpha)
: bitmap(bitmap), alignment(alignment), alpha(int16(alpha))
{
}

// Moves point from the view's coordinates into those of the alignment's reference, so callers
// start with (0, 0) to get the view's origin there. Without a view the point is left alone. False
// means an alignment outside the known range.
bool UAlignBitmapTexture::getAlignOrigin(const UView* view, Point& point) const
{
	if(alignment < kAlignClient || alignment > kAlignGlobal)
		return false;
	if(!view || alignment == kAlignClient)
		return true;
	// In this range the alignment value is itself the number of parents to climb, ending early at
	// the topmost view. With 2, a view at (10, 5) in a parent at (20, 30), with no other offsets,
	// turns (0, 0) into (30, 35).
	if(alignment <= kAlignAncestor8)
	{
		const UView* current = view;
		for(int32 level = 0; level < alignment && current && current->getParent(); ++level)
		{
			current->localToParent(point);
			current = current->getParent();
		}
		return true;
	}
	if(alignment == kAlignWindow)
	{
		view->localToWindow(point);
		return true;
	}
	view->localToScreen(point);
	// Screen point (2000, 100) on a monitor that starts at (1920, 0) becomes (80, 100). When no
	// monitor holds the point it stays in screen coordinates, as for the global alignment.
	if(alignment == kAlignMonitor)
	{
		Geometry::Rect frame;
		if(findMonitorAt(point, frame) >= 0)
		{
			point.x -= int32(frame.left());
			point.y -= int32(frame.top());
		}
	}
	return true;
}

// True tells that the alignment is known, not that a size was found: without a view, window,
// monitor, desktop or parent, size keeps the caller's value. UScaleTexture::draw passes zeros in
// and gives up if they remain.
bool UAlignBitmapTexture::getAlignSize(const UView* view, Point& size) const
{
	if(alignment < kAlignClient || alignment > kAlignGlobal)
		return false;
	if(!view)
		return true;
	switch(alignment)
	{
	case kAlignClient:
		size = view->getClientSize();
		break;
	case kAlignWindow:
		if(UWindow* window = view->getWindow())
			size = static_cast<UView*>(window)->getClientSize();
		break;
	case kAlignMonitor:
	{
		Point origin(0, 0);
		view->localToScreen(origin);
		Geometry::Rect frame;
		if(findMonitorAt(origin, frame) >= 0)
			size = Point(int32(frame.size.width), int32(frame.size.height));
		break;
	}
	case kAlignGlobal:
		if(UDesktop* desktop = UDesktop::getInstance())
			size = desktop->getClientSize();
		break;
	default:
	{
		const UView* current = view->getParent();
		if(!current)
			break;
		// Level starts at 1 because the parent already is the first step. Alignment 3 thus ends at
		// the same ancestor as the three steps in getAlignOrigin.
		for(int32 level = 1; level < alignment && current->getParent(); ++level)
			current = current->getParent();
		size = current->getClientSize();
		break;
	}
	}
	return true;
}

// ---- the bitmap textures ----

void UImageTexture::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view)
{
	if(!bitmap)
		return;
	// The bitmap lies at the view's origin in its own size, clipped to the update rect: 32 by 32
	// with an update rect of 10, 0, 50, 40 leaves 10, 0, 32, 32. One rectangle can therefore serve
	// as both source and target.
	Rect source(0, 0, bitmap->getWidth(), bitmap->getHeight());
	if(updateRect.left > 0)
		source.left = std::max(source.left, updateRect.left);
	if(updateRect.top > 0)
		source.top = std::max(source.top, updateRect.top);
	source.right = std::min(source.right, updateRect.right);
	source.bottom = std::max(std::min(source.bottom, updateRect.bottom), source.top);
	if(source.isEmpty())
		return;
	OpacityScope opacity(bitmap.get(), alpha);
	device.drawBitmap(bitmap.get(), source, source, 0);
}

void UTiledTexture::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view)
{
	Point origin(0, 0);
	if(!bitmap || !getAlignOrigin(view, origin))
		return;
	const int32 width = bitmap->getWidth();
	const int32 height = bitmap->getHeight();
	// An empty bitmap leaves nothing to repeat.
	if(width <= 0 || height <= 0 || destination.isEmpty())
		return;
	// The phase tells how far into a tile the view's origin falls. With width 32 and origin 70 it
	// is 6, so the first tile starts at -6 and shows its columns 6 to 31 at 0 to 25.
	const int64 phaseX = positiveModulo(origin.x, width);
	const int64 phaseY = positiveModulo(origin.y, height);
	// The grid in 64 bits, so that cells near the ends of the coordinate range do not wrap.
	auto cellStart = [](int64 coordinate, int64 phase, int64 size) {
		const int64 shifted = coordinate + phase;
		// Rounds down for negative values too, where plain division would round towards zero and
		// leave a gap at the start. Coordinate -10 with phase 6 and size 32 gives shifted -4,
		// index -1 and a cell start of -38, and that cell covers -10.
		const int64 index = shifted >= 0 ? shifted / size : -((-shifted + size - 1) / size);
		return index * size - phase;
	};
	OpacityScope opacity(bitmap.get(), alpha);
	for(int64 top = cellStart(destination.top, phaseY, height); top < destination.bottom; top += height)
	{
		for(int64 left = cellStart(destination.left, phaseX, width); left < destination.right; left += width)
		{
			// Clips the tile to the destination, so that border tiles do not spill over.
			Rect part(int32(std::max<int64>(left, destination.left)), int32(std::max<int64>(top, destination.top)),
			          int32(std::min<int64>(left + width, destination.right)),
			          int32(std::min<int64>(top + height, destination.bottom)));
			if(part.isEmpty())
				break;
			Rect source = part;
			// Moves the clipped part back by the tile's start, which turns it into bitmap
			// coordinates; source and part keep the same size, so nothing is stretched.
			source = Rect(source.left - int32(left), source.top - int32(top), source.right - int32(left), source.bottom - int32(top));
			device.drawBitmap(bitmap.get(), source, part, 0);
		}
	}
}

void UScaleTexture::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view)
{
	Point origin(0, 0);
	Point size(0, 0);
	// Needs a view, unlike the tiled texture, because the source is worked out from the view's
	// client rect.
	if(!bitmap || !view || !getAlignOrigin(view, origin) || !getAlignSize(view, size))
		return;
	const int32 width = bitmap->getWidth();
	const int32 height = bitmap->getHeight();
	// Nothing to stretch, or nothing to stretch it over.
	if(width <= 0 || height <= 0 || size.x <= 0 || size.y <= 0)
		return;
	// The scale is the reference area's size over the bitmap's. With a bitmap 100 wide over an
	// area of 400 it is 4, and a view 200 wide at origin 100 shows bitmap columns 25 to 75.
	const float scaleX = float(size.x) / float(width);
	const float scaleY = float(size.y) / float(height);
	Rect source = view->getClientRect();
	source = Rect(source.left + origin.x, source.top + origin.y, source.right + origin.x, source.bottom + origin.y);
	source.left = int32(float(source.left) / scaleX);
	source.top = int32(float(source.top) / scaleY);
	source.right = int32(float(source.right) / scaleX);
	source.bottom = int32(float(source.bottom) / scaleY);
	// A view reaching beyond the reference area would ask for pixels outside the bitmap. The right
	// and bottom edges are also kept from falling below left and top.
	source.left = std::max(source.left, 0);
	source.top = std::max(source.top, 0);
	source.right = std::max(std::min(source.right, width), source.left);
	source.bottom = std::max(std::min(source.bottom, height), source.top);
	OpacityScope opacity(bitmap.get(), alpha);
	// The source matches the client rect, which UTextureView::draw also passes as the destination,
	// so the proportions hold there.
	device.drawBitmap(bitmap.get(), source, destination, 0);
}

void UTextureWeave::draw(GTK::IDevice& device, const Rect& destination, const Rect& updateRect, UView* view)
{
	GTK::ImageTiling::draw(device, bitmap.get(), weave, destination, updateRect, margins);
}

// ---- views ----

UTextureView::UTextureView(const Rect& frame, UTexture* texture) : UView(frame, nullptr), texture(texture) {}

// The copy shares the texture and takes its own reference, matched by the release in the
// destructor. The constructor from a frame adds none and so takes over the caller's, which is how
// UTextureImageView hands in its new texture.
UTextureView::UTextureView(const UTextureView& other) : UView(other), texture(other.texture)
{
	if(texture)
		texture->addRef();
}

UTextureView::~UTextureView()
{
	if(texture)
		texture->release();
}

int32 UTextureView::draw(const Rect& updateRect)
{
	if(texture)
	{
		// The view passes itself along so that aligned textures can find their reference area.
		GTK::PortDevice port(this);
		texture->draw(port, getClientRect(), updateRect, this);
	}
	return true;
}

UTextureImageView::UTextureImageView(const Rect& frame, UBitmap* bitmap, int32 alpha)
: UTextureView(frame, new UImageTexture(bitmap, alpha))
{
}

} // namespace Quillmark
