#include "platform/flatcanvas/src/Filters.h"

#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/flatcanvas/src/ImageBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

// One parameter: its tag (FVariant's integer, float or object) and value.
struct Parameter
{
	Parameter(uint16 type = FVariant::kFloat) : type(type) {}

	uint16 type;
	int64 integer = 0;
	double number = 0;
	IPtr<FUnknown> object;
};

// Pixels are premultiplied; the colour filters work on straight colour and premultiply again.
struct Straight
{
	double r, g, b, a; // 0 to 1
};

// One division a pixel: the colour filters run on every pixel of large bitmaps.
Straight unpremultiply(const uint8* p)
{
	if(p[3] == 0)
		return {0, 0, 0, 0};
	double inverse = 1.0 / p[3];
	return {std::min(1.0, p[2] * inverse), std::min(1.0, p[1] * inverse), std::min(1.0, p[0] * inverse), p[3] / 255.0};
}

// Compiles to min and max instructions where std::clamp may branch.
inline float clamp01f(float value)
{
	value = value > 0.0f ? value : 0.0f;
	return value < 1.0f ? value : 1.0f;
}

// A value of 0 to 1 to its byte, rounded half up.
uint8 channel(double value)
{
	return uint8(value * 255.0 + 0.5);
}

void premultiply(uint8* p, const Straight& c)
{
	double a = std::clamp(c.a, 0.0, 1.0);
	p[0] = channel(std::clamp(c.b, 0.0, 1.0) * a);
	p[1] = channel(std::clamp(c.g, 0.0, 1.0) * a);
	p[2] = channel(std::clamp(c.r, 0.0, 1.0) * a);
	p[3] = channel(a);
}

// A copy of the input's pixels, the surface the filters write their result into.
ImageBitmap* copyOf(cairo_surface_t* source)
{
	ImageBitmap* copy = ImageBitmap::create(cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
	if(!copy)
		return nullptr;
	cairo_t* context = cairo_create(copy->surface());
	cairo_set_operator(context, CAIRO_OPERATOR_SOURCE);
	cairo_set_source_surface(context, source, 0, 0);
	cairo_paint(context);
	cairo_destroy(context);
	cairo_surface_flush(copy->surface());
	return copy;
}

template <class PixelFunction>
void forEachPixel(ImageBitmap* bitmap, PixelFunction function)
{
	cairo_surface_t* surface = bitmap->surface();
	cairo_surface_flush(surface);
	uint8* data = cairo_image_surface_get_data(surface);
	int32 stride = cairo_image_surface_get_stride(surface);
	for(int32 y = 0; y < bitmap->height(); y++)
		for(int32 x = 0; x < bitmap->width(); x++)
			function(data + ptrdiff_t(y) * stride + x * 4);
	cairo_surface_mark_dirty(surface);
}

void toHsl(const Straight& c, double& h, double& s, double& l)
{
	double maxC = std::max({c.r, c.g, c.b}), minC = std::min({c.r, c.g, c.b});
	l = (maxC + minC) / 2;
	h = s = 0;
	if(maxC == minC)
		return;
	double d = maxC - minC;
	s = l <= 0.5 ? d / (maxC + minC) : d / (2 - maxC - minC);
	if(c.r == maxC)
		h = (c.g - c.b) / d;
	else if(c.g == maxC)
		h = 2 + (c.b - c.r) / d;
	else
		h = 4 + (c.r - c.g) / d;
	h /= 6;
	if(h < 0)
		h += 1;
}

double hueChannel(double p, double q, double t)
{
	t -= std::floor(t);
	if(t < 1.0 / 6)
		return p + (q - p) * 6 * t;
	if(t < 0.5)
		return q;
	if(t < 2.0 / 3)
		return p + (q - p) * (2.0 / 3 - t) * 6;
	return p;
}

Straight fromHsl(double h, double s, double l, double a)
{
	if(s <= 0)
		return {l, l, l, a};
	double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
	double p = 2 * l - q;
	return {hueChannel(p, q, h + 1.0 / 3), hueChannel(p, q, h), hueChannel(p, q, h - 1.0 / 3), a};
}

class Filter : public Counted<IBitmapFilter>
{
public:
	// The parameters the filter takes besides "Bitmap", with their tags and start values.
	explicit Filter(std::initializer_list<std::pair<const char*, Parameter>> declared)
	{
		parameters.emplace("Bitmap", Parameter(FVariant::kObject));
		for(const auto& [name, start] : declared)
			parameters.emplace(name, start);
	}

	tresult setParameter(const char8* name, const FVariant& value) override
	{
		auto found = name ? parameters.find(name) : parameters.end();
		if(found == parameters.end())
			return 2;
		uint16 type = value.getType() & ~FVariant::kOwner;
		Parameter& p = found->second;
		// Integers pass for float parameters too, and the other way round.
		if(p.type == FVariant::kFloat && (type == FVariant::kFloat || type == FVariant::kInteger))
			p.number = type == FVariant::kFloat ? value.getFloat() : double(value.getInt());
		else if(p.type == FVariant::kInteger && (type == FVariant::kInteger || type == FVariant::kFloat))
			p.integer = type == FVariant::kInteger ? value.getInt() : int64(value.getFloat());
		else if(p.type == FVariant::kObject && type == FVariant::kObject)
			p.object = value.getObject();
		else
			return 2;
		return ResultOk;
	}

	tresult getParameter(const char8* name, FVariant& value, int32) override
	{
		auto found = name ? parameters.find(name) : parameters.end();
		if(found == parameters.end())
			return 2;
		if(std::strcmp(name, "Bitmap") == 0)
		{
			cairo_surface_t* input = surfaceOf(queryAs<IPlatformBitmap>(found->second.object));
			if(!input)
				return ResultFalse;
			IPlatformBitmap* result = run(input);
			if(!result)
				return ResultFalse;
			// The variant is filled field by field: its setters live in the program, not here.
			value.type = FVariant::kObject | FVariant::kOwner;
			value.value.object = result;
			return ResultOk;
		}
		const Parameter& p = found->second;
		value.type = p.type;
		if(p.type == FVariant::kFloat)
			value.value.floatValue = p.number;
		else if(p.type == FVariant::kInteger)
			value.value.intValue = p.integer;
		else
		{
			value.value.object = p.object.get();
			if(p.object)
			{
				p.object->addRef();
				value.type |= FVariant::kOwner;
			}
		}
		return ResultOk;
	}

protected:
	// The result with one reference; null when the filter cannot work on the input.
	virtual IPlatformBitmap* run(cairo_surface_t* input) = 0;

	double number(const char* name) const { return parameters.at(name).number; }
	int64 integer(const char* name) const { return parameters.at(name).integer; }
	FUnknown* object(const char* name) const { return parameters.at(name).object; }

private:
	std::map<std::string, Parameter> parameters;
};

Parameter floatStart(double value)
{
	Parameter p(FVariant::kFloat);
	p.number = value;
	return p;
}

// Each parameter is 0.5 for no change: hue by (p - 0.5) turns, saturation and lightness by
// (p - 0.5) × 200 percent, as the toolkit's colour adjustment does.
class AdjustHslFilter : public Filter
{
public:
	AdjustHslFilter()
	: Filter({{"hueOffset", floatStart(0.5)}, {"saturationShift", floatStart(0.5)}, {"luminanceShift", floatStart(0.5)}})
	{
	}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		ImageBitmap* result = copyOf(input);
		if(!result)
			return nullptr;
		double hueShift = number("hueOffset") - 0.5;
		double saturation = (number("saturationShift") - 0.5) * 2;
		double luminance = (number("luminanceShift") - 0.5) * 2;
		forEachPixel(result, [&](uint8* p) {
			if(p[3] == 0)
				return;
			Straight c = unpremultiply(p);
			double h, s, l;
			toHsl(c, h, s, l);
			h += hueShift;
			s = std::clamp(s * (1 + std::min(saturation, 1.0)), 0.0, 1.0);
			l = luminance >= 0 ? l + (1 - l) * luminance : l + l * luminance;
			premultiply(p, fromHsl(h, s, std::clamp(l, 0.0, 1.0), c.a));
		});
		return result;
	}
};

// Each colour channel moves toward the pixel's luma by grayFactor; alpha is multiplied by
// alphaFactor.
class DesaturateFilter : public Filter
{
public:
	DesaturateFilter() : Filter({{"grayFactor", floatStart(1.0)}, {"alphaFactor", floatStart(1.0)}}) {}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		ImageBitmap* result = copyOf(input);
		if(!result)
			return nullptr;
		const double gray = number("grayFactor");
		const double alpha = number("alphaFactor");
		// Row by row without calls or branches, so that the compiler can run pixels side by side.
		cairo_surface_t* surface = result->surface();
		cairo_surface_flush(surface);
		uint8* data = cairo_image_surface_get_data(surface);
		const int32 stride = cairo_image_surface_get_stride(surface);
		const int32 width = result->width(), height = result->height();
		const float grayF = float(gray), alphaF = float(alpha);
		for(int32 y = 0; y < height; y++)
		{
			uint32* row = reinterpret_cast<uint32*>(data + ptrdiff_t(y) * stride);
			for(int32 x = 0; x < width; x++)
			{
				const uint32 pixel = row[x];
				const float a = float(pixel >> 24);
				// A clear pixel has no colour: dividing by 1 keeps it 0.
				const float inverse = 1.0f / (a > 1.0f ? a : 1.0f);
				const float r = clamp01f(float((pixel >> 16) & 0xFF) * inverse);
				const float g = clamp01f(float((pixel >> 8) & 0xFF) * inverse);
				const float b = clamp01f(float(pixel & 0xFF) * inverse);
				const float luma = 0.299f * r + 0.587f * g + 0.114f * b;
				const float outA = clamp01f(a * (1.0f / 255.0f) * alphaF);
				const float scale = outA * 255.0f;
				const uint32 outR = uint32(clamp01f(r + (luma - r) * grayF) * scale + 0.5f);
				const uint32 outG = uint32(clamp01f(g + (luma - g) * grayF) * scale + 0.5f);
				const uint32 outB = uint32(clamp01f(b + (luma - b) * grayF) * scale + 0.5f);
				row[x] = uint32(scale + 0.5f) << 24 | outR << 16 | outG << 8 | outB;
			}
		}
		cairo_surface_mark_dirty(surface);
		return result;
	}
};

// Colour channels move toward the tint colour by factor × the tint's alpha; a negative factor
// moves them away. Alpha stays.
class TintFilter : public Filter
{
public:
	TintFilter() : Filter({{"color", Parameter(FVariant::kInteger)}, {"factor", floatStart(1.0)}}) {}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		ImageBitmap* result = copyOf(input);
		if(!result)
			return nullptr;
		uint32 color = uint32(integer("color"));
		double factor = number("factor") * ((color >> 24) / 255.0);
		Straight tint{((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0, 1};
		forEachPixel(result, [&](uint8* p) {
			if(p[3] == 0)
				return;
			Straight c = unpremultiply(p);
			premultiply(p, {c.r + (tint.r - c.r) * factor, c.g + (tint.g - c.g) * factor, c.b + (tint.b - c.b) * factor, c.a});
		});
		return result;
	}
};

// A parameter of 0.5 or more mirrors along that axis.
class MirrorFilter : public Filter
{
public:
	MirrorFilter() : Filter({{"horizontal", floatStart(0)}, {"vertical", floatStart(0)}}) {}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		int32 width = cairo_image_surface_get_width(input), height = cairo_image_surface_get_height(input);
		ImageBitmap* result = ImageBitmap::create(width, height);
		if(!result)
			return nullptr;
		bool horizontal = number("horizontal") >= 0.5, vertical = number("vertical") >= 0.5;
		cairo_surface_flush(input);
		const uint8* from = cairo_image_surface_get_data(input);
		int32 fromStride = cairo_image_surface_get_stride(input);
		uint8* to = cairo_image_surface_get_data(result->surface());
		int32 toStride = cairo_image_surface_get_stride(result->surface());
		for(int32 y = 0; y < height; y++)
		{
			const uint8* row = from + ptrdiff_t(vertical ? height - 1 - y : y) * fromStride;
			uint8* out = to + ptrdiff_t(y) * toStride;
			for(int32 x = 0; x < width; x++)
				std::memcpy(out + x * 4, row + (horizontal ? width - 1 - x : x) * 4, 4);
		}
		cairo_surface_mark_dirty(result->surface());
		return result;
	}
};

// "angle" in turns (clockwise on the screen); "extend" 1 grows the result to hold the whole
// rotated picture, else it keeps the input's size; "interpolation" 1 samples bilinearly, else
// the nearest pixel; "center" (a vector, pixels) is the pivot, the input's centre without it.
class RotateFilter : public Filter
{
public:
	RotateFilter()
	: Filter({{"angle", floatStart(0)}, {"extend", floatStart(0)}, {"interpolation", floatStart(1)}, {"center", Parameter(FVariant::kObject)}})
	{
	}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		double turns = number("angle");
		if(!std::isfinite(turns))
			return nullptr;
		double angle = (turns - std::floor(turns)) * 2 * std::numbers::pi;
		double width = cairo_image_surface_get_width(input), height = cairo_image_surface_get_height(input);
		double cx = width / 2, cy = height / 2;
		if(IPtr<IVector> center = queryAs<IVector>(object("center")); center && center->getCount() >= 2)
		{
			cx = center->getX();
			cy = center->getY();
			if(!std::isfinite(cx) || !std::isfinite(cy))
				return nullptr;
		}
		double outWidth = width, outHeight = height, shiftX = 0, shiftY = 0;
		if(number("extend") >= 0.5)
		{
			double c = std::abs(std::cos(angle)), s = std::abs(std::sin(angle));
			outWidth = std::ceil(width * c + height * s - 1e-9);
			outHeight = std::ceil(width * s + height * c - 1e-9);
			shiftX = (outWidth - width) / 2;
			shiftY = (outHeight - height) / 2;
		}
		ImageBitmap* result = ImageBitmap::create(pixelCount(outWidth), pixelCount(outHeight));
		if(!result)
			return nullptr;
		cairo_t* context = cairo_create(result->surface());
		cairo_translate(context, cx + shiftX, cy + shiftY);
		cairo_rotate(context, angle);
		cairo_translate(context, -cx, -cy);
		cairo_set_source_surface(context, input, 0, 0);
		cairo_pattern_set_filter(cairo_get_source(context), number("interpolation") >= 0.5 ? CAIRO_FILTER_BILINEAR
		                                                                                    : CAIRO_FILTER_NEAREST);
		cairo_paint(context);
		cairo_destroy(context);
		return result;
	}
};

// "destinationSize" (a vector of width and height in pixels): the picture resampled to that
// size, averaging when it shrinks.
class ScaleFilter : public Filter
{
public:
	ScaleFilter() : Filter({{"destinationSize", Parameter(FVariant::kObject)}}) {}

protected:
	IPlatformBitmap* run(cairo_surface_t* input) override
	{
		IPtr<IVector> size = queryAs<IVector>(object("destinationSize"));
		if(!size || size->getCount() < 2)
			return nullptr;
		ImageBitmap* result = ImageBitmap::create(pixelCount(size->getX()), pixelCount(size->getY()));
		if(!result)
			return nullptr;
		cairo_t* context = cairo_create(result->surface());
		cairo_scale(context, double(result->width()) / cairo_image_surface_get_width(input),
		            double(result->height()) / cairo_image_surface_get_height(input));
		cairo_set_source_surface(context, input, 0, 0);
		cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_GOOD);
		cairo_pattern_set_extend(cairo_get_source(context), CAIRO_EXTEND_PAD);
		cairo_paint(context);
		cairo_destroy(context);
		return result;
	}
};

} // namespace

IBitmapFilter* FilterFactory::createFilter(const char8* name)
{
	if(!name)
		return nullptr;
	std::string wanted = name;
	if(wanted == "AdjustHSL")
		return new AdjustHslFilter;
	if(wanted == "Desaturate")
		return new DesaturateFilter;
	if(wanted == "Tint")
		return new TintFilter;
	if(wanted == "Mirror")
		return new MirrorFilter;
	if(wanted == "Rotate")
		return new RotateFilter;
	if(wanted == "PNMScale")
		return new ScaleFilter;
	return nullptr;
}

} // namespace Quillmark::Graphics::FlatCanvas
