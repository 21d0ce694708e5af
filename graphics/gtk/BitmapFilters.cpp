// The filters and scaled copies of bitmaps: the pixel work is done by the graphics library's
// named filters, except for the nearest-neighbour scaling, which resamples here.

#include "base/FVariant.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/PixelIterator.h"
#include "graphics/gtk/Rounding.h"
#include "graphics/gtk/Vector.h"

#include <cmath>
#include <cstring>

namespace Quillmark::GTK {

namespace BitmapFiltersDetail {

// Numeric filter parameters, switches included, go in as doubles through this helper.
void setFloat(Graphics::IBitmapFilter* filter, const char8* name, double value)
{
	filter->setParameter(name, FVariant(value));
}

// Gives the filter a platform bitmap and reads its result back: answers whether the read
// succeeded and sets `result` to the bitmap it gave, if any.
bool runFilter(Graphics::IBitmapFilter* filter, Graphics::IPlatformBitmap* input, IPtr<Graphics::IPlatformBitmap>& result)
{
	filter->setParameter("Bitmap", FVariant(static_cast<FUnknown*>(input)));
	FVariant output;
	// A failed read leaves the result untouched; so does a value that is no object, which still
	// answers true. Callers therefore pass an empty pointer and check it when they need a bitmap.
	if(filter->getParameter("Bitmap", output, 1) != ResultOk)
		return false;
	if((output.getType() & FVariant::kObject) && output.getObject())
		result = queryInterfaceOf<Graphics::IPlatformBitmap>(output.getObject());
	return true;
}

} // namespace BitmapFiltersDetail

IPtr<Graphics::IBitmapFilter> Bitmap::createFilter(const char8* name)
{
	Graphics::IFilterFactory* filters = getBitmapFilterFactory();
	return filters ? owned(filters->createFilter(name)) : IPtr<Graphics::IBitmapFilter>();
}

bool Bitmap::applyFilter(Graphics::IBitmapFilter* filter)
{
	if(impl->representations.empty() || !impl->representations.front().bitmap || !filter)
		return false;
	// The entry is copied because addRepresentation may change the vector it came from; the copy
	// keeps the input bitmap referenced and its scale readable.
	BitmapRepresentation first = impl->representations.front();
	IPtr<Graphics::IPlatformBitmap> result;
	if(BitmapFiltersDetail::runFilter(filter, first.bitmap, result))
		// A successful read without a bitmap removes the representation.
		addRepresentation(result, first.scale);
	return true;
}

// Runs the filter on one representation and wraps the result as a new bitmap. A scale of 0 or
// below picks the first entry instead of the nearest one. The result gets the source's scale, so
// its size in points follows from the pixels the filter returned.
Bitmap* Bitmap::filteredCopy(Graphics::IBitmapFilter* filter, double scale) const
{
	BitmapRepresentation source = scale > 0 ? getNearestRepresentation(scale) : getRepresentation(0);
	if(!source || !filter)
		return nullptr;
	IPtr<Graphics::IPlatformBitmap> result;
	if(!BitmapFiltersDetail::runFilter(filter, source.bitmap, result) || !result)
		return nullptr;
	auto* copy = new Bitmap(result, source.scale);
	copy->setAlpha(alpha);
	return copy;
}

bool Bitmap::adjustHSL(int32 hue, int32 saturation, int32 luminance)
{
	IPtr<Graphics::IBitmapFilter> filter = createFilter("AdjustHSL");
	if(filter)
	{
		// Zero maps to 0.5; hue -180 to 180 degrees and the two shifts -100 to 100 each cover 0 to
		// 1. Hue 90 becomes 0.75, saturation -100 becomes 0.
		BitmapFiltersDetail::setFloat(filter, "hueOffset", hue / 360.0 + 0.5);
		BitmapFiltersDetail::setFloat(filter, "saturationShift", saturation / 200.0 + 0.5);
		BitmapFiltersDetail::setFloat(filter, "luminanceShift", luminance / 200.0 + 0.5);
	}
	return applyFilter(filter);
}

namespace BitmapFiltersDetail {

// Sets the parameters shared by desaturate and desaturated. The member functions make the filter
// and pass it in, since createFilter is protected; a null one passes through for applyFilter or
// filteredCopy to reject.
IPtr<Graphics::IBitmapFilter> desaturateFilter(IPtr<Graphics::IBitmapFilter> filter, float grayFactor, float alphaFactor)
{
	if(filter)
	{
		setFloat(filter, "grayFactor", grayFactor);
		setFloat(filter, "alphaFactor", alphaFactor);
	}
	return filter;
}

IPtr<Graphics::IBitmapFilter> mirrorFilter(IPtr<Graphics::IBitmapFilter> filter, bool horizontal, bool vertical)
{
	if(filter)
	{
		setFloat(filter, "horizontal", horizontal ? 1.0 : 0.0);
		setFloat(filter, "vertical", vertical ? 1.0 : 0.0);
	}
	return filter;
}

} // namespace BitmapFiltersDetail

bool Bitmap::desaturate(float grayFactor, float alphaFactor)
{
	return applyFilter(BitmapFiltersDetail::desaturateFilter(createFilter("Desaturate"), grayFactor, alphaFactor));
}

bool Bitmap::tint(const Color& color, float factor)
{
	IPtr<Graphics::IBitmapFilter> filter = createFilter("Tint");
	if(filter)
	{
		filter->setParameter("color", FVariant(int64(color.toARGB())));
		BitmapFiltersDetail::setFloat(filter, "factor", factor);
	}
	return applyFilter(filter);
}

bool Bitmap::tint(const Color& color, int32 percent)
{
	return tint(color, float(percent % 101) / 100.0f);
}

bool Bitmap::mirror(bool horizontal, bool vertical)
{
	return applyFilter(BitmapFiltersDetail::mirrorFilter(createFilter("Mirror"), horizontal, vertical));
}

Bitmap* Bitmap::desaturated(float grayFactor, float alphaFactor) const
{
	return filteredCopy(BitmapFiltersDetail::desaturateFilter(createFilter("Desaturate"), grayFactor, alphaFactor), -1);
}

Bitmap* Bitmap::mirrored(bool horizontal, bool vertical) const
{
	return filteredCopy(BitmapFiltersDetail::mirrorFilter(createFilter("Mirror"), horizontal, vertical), -1);
}

Bitmap* Bitmap::rotated(float degrees, bool extend) const
{
	IPtr<Graphics::IBitmapFilter> filter = createFilter("Rotate");
	if(filter)
	{
		// The angle goes in as a fraction of a full turn: 90 degrees becomes 0.25.
		BitmapFiltersDetail::setFloat(filter, "angle", degrees / 360.0);
		BitmapFiltersDetail::setFloat(filter, "extend", extend ? 1.0 : 0.0);
		BitmapFiltersDetail::setFloat(filter, "interpolation", 1.0);
	}
	return filteredCopy(filter, -1);
}

// Works on a temporary cut-out, so this bitmap keeps its colours. An empty source rectangle gives
// no cut-out and the answer is false, as it is when no filter can be made.
bool Bitmap::drawDesaturated(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination) const
{
	double ownScale = impl->representations.empty() ? 0 : impl->representations.front().scale;
	OwnedBitmap sub(getSubBitmap(source, ownScale));
	if(!sub || !sub->desaturate(0.5f, 0.5f))
		return false;
	return sub->drawWithAlpha(device, Rect(0, 0, sub->getWidth(), sub->getHeight()), destination, 0, sub->getAlpha());
}

// ---- scaled copies ----

Bitmap* Bitmap::getScaledCopy(const Geometry::IntSize& size, int32 mode, double scale) const
{
	bool sameSize = size.width == impl->width && size.height == impl->height;
	// A plain copy is enough when the size is unchanged and a representation of the wanted scale
	// exists; -1 accepts whatever is stored. A bitmap without representations matches only scale
	// 0.
	if(sameSize && (scale == -1 || (impl->representations.empty() ? scale == 0 : getNearestRepresentation(scale).scale == scale)))
		return new Bitmap(*this);
	// The target counts pixels while size stays in points: 15 points at scale 1.5 are 22.5 and so
	// 23 pixels. With -1 the two are equal.
	Geometry::IntSize target = size;
	double s = 1.0;
	if(scale != -1)
	{
		target = {ceilInt32(scale * size.width), ceilInt32(scale * size.height)};
		s = scale;
	}
	if(mode == 1)
		return scaledCopyByFilter(target, s);
	if(mode == 0)
	{
		if(getWidth() > 2 * int64(target.width) || getHeight() > 2 * int64(target.height))
		{
			// A strong reduction goes through one size midway between the current and the wanted
			// one: 100 to 20 passes through 60. Both steps use mode 1, so this branch isn't
			// entered again. The halfway size is in points, since getScaledCopy applies the scale
			// itself; the 64-bit sums can't overflow.
			Geometry::IntSize halfway{int32((int64(size.width) + getWidth()) / 2), int32((int64(size.height) + getHeight()) / 2)};
			OwnedBitmap intermediate(getScaledCopy(halfway, 1, s));
			return intermediate ? intermediate->getScaledCopy(size, 1, s) : nullptr;
		}
		return scaledCopyByFilter(target, s);
	}
	if(mode == 3)
		return scaledCopyNearest(target, s);
	return scaledCopyByDrawing(target, s);
}

Bitmap* Bitmap::scaledCopyByFilter(Geometry::IntSize pixels, double scale) const
{
	BitmapRepresentation source = getNearestRepresentation(scale);
	if(!source)
		return nullptr;
	// The result will carry the source's scale, so the pixel count is converted to it. 40 pixels
	// wanted at 2.0 from a 1.0 source become 20 pixels at 1.0, the same 20 points. Scale 0 is left
	// out because it would divide by zero.
	if(source.scale != scale && scale != 0)
		pixels = {ceilInt32(source.scale * pixels.width / scale), ceilInt32(source.scale * pixels.height / scale)};
	IPtr<Graphics::IBitmapFilter> filter = createFilter("PNMScale");
	if(!filter)
		return nullptr;
	IPtr<Graphics::Vector> destination = owned(new Graphics::Vector(pixels.width, pixels.height));
	filter->setParameter("destinationSize", FVariant(static_cast<FUnknown*>(static_cast<Graphics::IVector*>(destination))));
	IPtr<Graphics::IPlatformBitmap> result;
	if(!BitmapFiltersDetail::runFilter(filter, source.bitmap, result) || !result)
		return nullptr;
	auto* copy = new Bitmap(result, source.scale);
	copy->setAlpha(alpha);
	return copy;
}

Bitmap* Bitmap::scaledCopyNearest(Geometry::IntSize pixels, double scale) const
{
	BitmapRepresentation source = getNearestRepresentation(scale);
	Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
	if(!source || !service)
		return nullptr;
	if(source.scale != scale && scale != 0)
		pixels = {ceilInt32(source.scale * pixels.width / scale), ceilInt32(source.scale * pixels.height / scale)};
	IPtr<Graphics::IPlatformBitmap> target = owned(service->createBitmap(pixels.width, pixels.height));
	if(!target)
		return nullptr;
	{
		// The block ends both iterators before the target is handed to the new bitmap.
		PixelIterator reader(source.bitmap, Graphics::kLockRead);
		PixelIterator writer(target, Graphics::kLockWrite);
		if(!reader.isValid() || !writer.isValid())
			return nullptr;
		// Source pixels per target pixel. From 100 to 40 columns the step is 2.5, and truncation
		// reads columns 0, 2, 5, 7 and so on.
		float stepX = float(reader.getWidth()) / float(writer.getWidth());
		float stepY = float(reader.getHeight()) / float(writer.getHeight());
		bool sameFormat = reader.getFormat() == writer.getFormat();
		float sourceY = 0;
		for(int32 y = 0; y < writer.getHeight(); y++, sourceY += stepY)
		{
			// Accumulated positions can reach the source's size on large enlargements: they
			// stay on the last row and column.
			int32 rowIndex = std::min(int32(sourceY), reader.getHeight() - 1);
			const uint8* in = reader.rowFromStart(rowIndex);
			uint8* out = writer.rowFromStart(y);
			float sourceX = 0;
			for(int32 x = 0; x < writer.getWidth(); x++, sourceX += stepX)
			{
				const uint8* p = in + std::min(int32(sourceX), reader.getWidth() - 1) * 4;
				uint8* q = out + x * 4;
				if(sameFormat)
					std::memcpy(q, p, 4);
				else
				{
					// Different formats order the four bytes differently, so each channel goes
					// through its own offset; the values themselves aren't converted.
					q[writer.redOffset] = p[reader.redOffset];
					q[writer.greenOffset] = p[reader.greenOffset];
					q[writer.blueOffset] = p[reader.blueOffset];
					q[writer.alphaOffset] = p[reader.alphaOffset];
				}
			}
		}
	}
	return new Bitmap(target, source.scale);
}

Bitmap* Bitmap::scaledCopyByDrawing(Geometry::IntSize pixels, double scale) const
{
	Graphics::IHiDPIBitmapDrawing* service = queryHiDPIBitmapDrawing();
	IPtr<Graphics::IPlatformBitmap> target = service ? owned(service->createBitmap(pixels.width, pixels.height))
	                                                 : IPtr<Graphics::IPlatformBitmap>();
	IPtr<Graphics::IDrawDevice> device = createDrawDevice(target);
	BitmapRepresentation source = getDefaultRepresentation();
	if(!device || !source)
		return nullptr;
	// The opacity goes into the pixels here, so it isn't set on the copy as well, which would
	// apply it twice.
	device->drawBitmap(source.bitmap, {0, 0, double(pixels.width), double(pixels.height)}, alpha);
	// The device is let go before its target is wrapped, so no drawing is left open on it.
	device.reset();
	return new Bitmap(target, scale);
}

} // namespace Quillmark::GTK
