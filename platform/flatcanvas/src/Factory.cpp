// The library's factory and its exported entry point.

#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/src/DrawDevice.h"
#include "platform/flatcanvas/src/Filters.h"
#include "platform/flatcanvas/src/Fonts.h"
#include "platform/flatcanvas/src/ImageBitmap.h"
#include "platform/flatcanvas/src/ImageDecoder.h"
#include "platform/flatcanvas/src/Path.h"
#include "platform/flatcanvas/src/Recording.h"

#include <cstring>

namespace Quillmark::Graphics::FlatCanvas {

namespace {

// One object carries all four interfaces, so decoding, size reading and recording share the
// factory's lifetime.
class Factory : public Counted<IFactory, IImageDecoder, IImageSizeReader, IDrawingRecording>
{
public:
	// The new path's first reference passes to the caller.
	IGraphicsPath* createPath() override { return new Path; }
	IDrawDevice* createDrawDevice(IPlatformBitmap* bitmap) override { return DrawDevice::create(bitmap); }
	// The services are made once with the factory. These getters pass out the same object at each
	// call and add no reference, so a caller that outlives the factory needs one of its own.
	IHiDPIBitmapDrawing* getBitmapService() override { return bitmaps; }
	IFilterFactory* getFilterFactory() override { return filters; }
	IFontCollection* getFontCollection() override { return fonts; }
	IPlatformBitmap* createBitmapFromStream(IBStream* stream) override { return decodeBitmap(stream); }
	tresult readImageSize(IBStream* stream, int32& width, int32& height) override
	{
		// Without the namespace the name would find this method itself and call it without end.
		return FlatCanvas::readImageSize(stream, width, height);
	}
	// No platform draw-command recorder is offered.
	FUnknown* createDrawCommandRecorder() override { return nullptr; }
	IDrawDevice* createRecordingDevice(double width, double height) override
	{
		return DrawDevice::createRecording(width, height);
	}
	IPicture* endRecording(IDrawDevice* device) override { return endRecordingOf(device); }
	IPicturePlayer* createPlayer() override { return new PicturePlayer; }

private:
	IPtr<BitmapService> bitmaps = owned(new BitmapService);
	IPtr<FilterFactory> filters = owned(new FilterFactory);
	// Cheap to make here: the collection's constructor reads no fonts, and the configuration loads
	// at the first fontConfig().
	IPtr<FontCollection> fonts = owned(new FontCollection);
};

} // namespace

} // namespace Quillmark::Graphics::FlatCanvas

extern "C" __attribute__((visibility("default"))) Quillmark::FUnknown*
createGraphicsFactory2(const Quillmark::FUID* interfaceId, const Quillmark::char8* backEndName)
{
	using namespace Quillmark;
	if(!interfaceId || !backEndName || std::strcmp(backEndName, "default") != 0)
		return nullptr;
	// Each call builds a separate factory, so a font registered through one is unknown to another.
	IPtr<Graphics::IFactory> factory = owned<Graphics::IFactory>(new Graphics::FlatCanvas::Factory);
	void* answer = nullptr;
	// On failure `factory` drops the only reference and the object goes.
	if(factory->queryInterface(*interfaceId, &answer) != ResultOk)
		return nullptr;
	// The query's reference is the caller's; the one made here goes with `factory`.
	return static_cast<FUnknown*>(answer);
}
