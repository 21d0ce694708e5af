#pragma once
// A painter shown at the size of the area it covers: the value a view or a skin texture embeds.
// It keeps the bitmap rendered for its size and the scale of the device it last drew on, and
// makes it again (from the painter's cache, or by rendering) when one of them changes.

#include "base/Point.h"
#include "base/Rect.h"
#include "core/RefPtr.h"
#include "graphics/UBitmap.h"
#include "graphics/painters/Painter.h"

#include <string>

namespace Quillmark {
class UWindow;
namespace GTK {
class IDevice;
}
} // namespace Quillmark

namespace Quillmark::SVG {

class PainterImage
{
public:
	enum Flags : uint32
	{
		kHorizontalExpandOnly = 0x1,
		kVerticalExpandOnly = 0x2
	};

	explicit PainterImage(const char8* painterName = nullptr);
	PainterImage(const PainterImage&) = delete;
	PainterImage& operator=(const PainterImage&) = delete;

	// With a name the painter is looked up again (none when unknown); the bitmap goes anyway.
	void setPainter(const char8* painterName);
	Painters::Painter* getPainter() const { return painter.get(); }

	Geometry::IntSize getDefaultSize() const;
	float getDefaultAspectRatio() const;
	const Geometry::IntSize& getSize() const { return size; }
	Geometry::IntSize getPixelSize() const;
	double getScale() const { return scale; }
	uint32 getFlags() const { return flags; }
	void setFlags(uint32 value) { flags = value; }
	UBitmap* getBitmap() const { return bitmap; }

	// The directory name of the painter up to its first '('.
	std::string getPainterBaseName() const;
	// The painter becomes the derived painter of the base name for these parameters.
	void setParameters(const std::string& baseName, const Painters::ParameterMap& parameters);
	void setParameterOf(const std::string& baseName, const std::string& name, const std::string& value);
	// Starts again from the base painter: a second parameter replaces the first.
	void setParameter(const std::string& name, const std::string& value);
	void setColorParameter(const std::string& baseName, const std::string& name, uint32 packedColor);

	// Takes a new size; only an image already shown is re-fetched (from the cache), never
	// rendered here.
	void render(const Geometry::IntSize& newSize);
	void renderDefaultSize();
	void ensureBitmap();
	UBitmap* setScale(double newScale);
	void drawAt(GTK::IDevice& device, const Point& point);
	void draw(GTK::IDevice& device, const Rect& destination);
	void requestPreRender(const Geometry::IntSize& logicalSize, UWindow* window);
	void setImage(Graphics::IPlatformBitmap* image, double imageScale);

private:
	bool prepareForDevice(GTK::IDevice& device);

	IPtr<UBitmap> bitmap;
	Core::RefPtr<Painters::Painter> painter;
	Geometry::IntSize size{0, 0};
	uint32 flags = 0;
	double scale = 1.0;
};

// The image's flags from and to the style keywords of painted textures ("horizontal-expand-only",
// "vertical-expand-only", "expand-only").
uint32 parsePainterImageFlags(const char8* text);
std::string formatPainterImageFlags(uint32 flags);

} // namespace Quillmark::SVG
