// SVG bitmaps from outside documents: the input up to its first zero byte is the document, read
// through the image generator stand-in and made a vector bitmap at scales 1 and 2; the rest is
// an element id on its first line and "name=value" attributes on the next, applied to both
// bitmaps before they are drawn again. Resized copies are made at the document's own sizes.

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/painters/PainterRegistry.h"
#include "gui/painters/SVGBitmap.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/picturemill/tests/support/BytesFile.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Quillmark::FuzzSVGBitmaps {

// Small enough to render on every run: at most 256 × 256 pixels at scale 2.
bool smallEnough(const UBitmap& bitmap)
{
	return bitmap.getWidth() <= 128 && bitmap.getHeight() <= 128;
}

void drawAt(const UBitmap& bitmap, double scale)
{
	if(smallEnough(bitmap))
		bitmap.getRepresentationForScale(scale);
}

} // namespace Quillmark::FuzzSVGBitmaps

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace Quillmark;
	static IPtr<Graphics::IFactory> factory = [] {
		setenv("XDG_CACHE_HOME", "/tmp", 0);
		IPtr<Graphics::IFactory> loaded = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(loaded);
		return loaded;
	}();
	static IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	if(!factory || !generator)
		return 0;

	std::string input(reinterpret_cast<const char*>(data), size);
	size_t split = input.find('\0');
	std::string document = input.substr(0, split);
	std::string element = "box";
	SVG::Private::AttributePairs attributes{{"fill", "#00ff00"}};
	if(split != std::string::npos)
	{
		attributes.clear();
		std::string rest = input.substr(split + 1);
		size_t line = rest.find('\n');
		element = rest.substr(0, line);
		while(line != std::string::npos)
		{
			size_t start = line + 1;
			line = rest.find('\n', start);
			std::string pair = rest.substr(start, line == std::string::npos ? std::string::npos : line - start);
			size_t equals = pair.find('=');
			attributes.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
		}
	}

	PictureMill::BytesFile bytes(document);
	IPtr<PictureMill::IDocument> image = owned(generator->loadDocument(&bytes, "fuzz.svg"));
	if(!image)
		return 0;
	for(double scale : {1.0, 2.0})
	{
		IPtr<SVG::Private::Bitmap> bitmap = owned(SVG::Private::Bitmap::create(image, scale));
		FuzzSVGBitmaps::drawAt(*bitmap, scale);
		bitmap->setElementAttributes(element.c_str(), attributes);
		FuzzSVGBitmaps::drawAt(*bitmap, scale);
		const Point sizes[] = {Point(bitmap->getHeight(), bitmap->getWidth()), Point(0, 1), Point(1, 32768)};
		for(const Point& resizedSize : sizes)
			if(IPtr<UBitmap> resized = owned(bitmap->createResized(resizedSize)))
				FuzzSVGBitmaps::drawAt(*resized, scale);
	}
	return 0;
}
