// Builds another program's clipboard or drag data from outside bytes (a plain text, a rich text,
// a list of paths and a bitmap's pixel size, as records of a kind byte, a 16-bit length and the
// content) and reads it as the application does: through an incoming converter, through
// Clipboard::getObject on the headless platform's clipboard and through a drag pack's converted
// objects. Whatever it holds, every reading answers without crashing, and each object the
// converter makes is of a kind it can make.
#include "base/CmString.h"
#include "files/FPath.h"
#include "graphics/UBitmap.h"
#include "gui/app/Clipboard.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UDragPack.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "platform/headless/Headless.h"
#include "platform/headless/HeadlessClipboard.h"
#include "ui/platform/IFactory.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Pixels of any size the input names; nothing can be read from them.
class FuzzPixels : public UI::Platform::CountedPlatformObject<Graphics::IPlatformBitmap>
{
public:
	FuzzPixels(double width, double height) : width(width), height(height) {}
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == Graphics::IPlatformBitmap::iid || iid == FUnknown::iid)
			return answer(static_cast<Graphics::IPlatformBitmap*>(this), object);
		return refuse(object);
	}
	void getPixelSize(double& w, double& h) override
	{
		w = width;
		h = height;
	}
	Graphics::IPixelAccess* lock(int32) override { return nullptr; }

private:
	double width, height;
};

// The outside data: the headless platform's plain source plus a bitmap.
class FuzzSource : public UI::Platform::Headless::SimpleDataSource
{
public:
	bool hasBitmap() override { return bool(pixels); }
	FUnknown* getBitmap() override { return pixels.get(); }
	IPtr<FuzzPixels> pixels;
};

std::u16string unitsOf(const uint8_t* data, size_t size)
{
	std::u16string text;
	for(size_t index = 0; index + 1 < size; index += 2)
		text.push_back(char16(data[index] | (data[index + 1] << 8)));
	return text;
}

double dimensionOf(const uint8_t* data, size_t size, size_t at)
{
	uint32_t value = 0;
	for(size_t index = 0; index < 4 && at + index < size; ++index)
		value |= uint32_t(data[at + index]) << (8 * index);
	// Mostly ordinary sizes, sometimes anything a double can hold.
	if(value & 0x80000000u)
	{
		double any = 0;
		std::memcpy(&any, data + at, std::min<size_t>(sizeof(any), size > at ? size - at : 0));
		return any;
	}
	return double(value & 0xFFFF);
}

void readAll(UDataConverter& in)
{
	const uint32 objects = in.getObjectCount();
	for(uint32 index = 0; index <= objects; ++index)
	{
		CmObject* object = in.getCmObject(int32(index));
		if(object && !object->isTypeOf("CmString") && !object->isTypeOf("FPath") && !object->isTypeOf("UBitmap"))
			__builtin_trap();
	}
	String text;
	in.getText(text);
	in.getRTFText(text);
	const uint32 paths = in.getFileCount();
	for(uint32 index = 0; index <= paths; ++index)
		in.getPathObject(int32(index));
	in.hasBitmap();
	if(UBitmap* bitmap = in.getUBitmap())
		(void)bitmap->getWidth();
	in.getBitmap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool installed = UI::Platform::Headless::install();
	(void)installed;

	IPtr<FuzzSource> source = owned(new FuzzSource);
	size_t at = 0;
	while(at + 3 <= size)
	{
		const uint8_t kind = data[at];
		const size_t length = std::min<size_t>(size_t(data[at + 1] | (data[at + 2] << 8)), size - at - 3);
		const uint8_t* content = data + at + 3;
		switch(kind % 4)
		{
		case 0: source->setString(unitsOf(content, length)); break;
		case 1: source->setRTF(unitsOf(content, length)); break;
		case 2: source->addFile(unitsOf(content, length)); break;
		case 3:
			source->pixels = owned(new FuzzPixels(dimensionOf(content, length, 0), dimensionOf(content, length, 4)));
			break;
		}
		at += 3 + length;
	}

	IPtr<UDataConverter> in = owned(new UDataConverter(source, UDataConverter::kIncoming));
	readAll(*in);

	// The clipboard holds another program's copy of it.
	auto* clipboard =
	    static_cast<UI::Platform::Headless::HeadlessClipboard*>(UI::Platform::getFactory()->getClipboard());
	clipboard->injectOutsideContent(source);
	Clipboard::getObject(nullptr);
	Clipboard::getObject("FPath");
	Clipboard::getObject("CmString");

	// Dragged in from another program.
	{
		UDragPack pack(IPtr<IDataSource>(owned<IDataSource>(new UDataConverter(source, UDataConverter::kIncoming))));
		for(int32 index = -1; index <= pack.countObjects(); ++index)
			for(const char8* wanted : {"CmString", "FPath", "UBitmap", "UView"})
				IPtr<FUnknown> converted = owned(pack.getConvertedObject(index, wanted));
	}
	Clipboard::clear();
	clipboard->injectOutsideContent(nullptr);
	return 0;
}
