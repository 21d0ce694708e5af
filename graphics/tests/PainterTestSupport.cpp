/*
 * Puts a generator built on the loaded graphics library into the shared PicMill while a
 * GeneratorScope lives, and supplies the documents that painters draw from. SVG text reaches the
 * generator through a file accessor that serves it from memory, and the loaded document then goes
 * to the registry under a painter's name. RecordingDocument replaces a real document where a test
 * needs the calls themselves: it and its clones write renders, attribute changes and cloning to
 * one list owned by the test.
 */
#include "graphics/tests/PainterTestSupport.h"

#include "base/IList.h"
#include "files/FMemoryStream.h"
#include "graphics/painters/PainterDirectory.h"
#include "graphics/tests/GraphicsTestSupport.h"

#include <map>

namespace Quillmark::Painters::Testing {

namespace PainterSupportDetail {

class TextFiles : public FObject, public PictureMill::IFileAccessor
{
public:
	SW_OBJECT_CLASS_NAMED("PainterTestTextFiles", FObject)

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, PictureMill::IFileAccessor)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the counting methods; forwarding them to FObject keeps a single count for
	// the object.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// The path is ignored, and each call makes a new stream of the same text. Writing leaves the
	// position at the end, hence the rewind. The stream's first reference goes to the caller, and
	// closeFile gives it up.
	tresult openFile(const char8* path, IBStream** stream) override
	{
		auto* memory = new FMemoryStream;
		int32 written = 0;
		memory->write(text.data(), static_cast<int32>(text.size()), &written);
		memory->rewind();
		*stream = memory;
		return ResultOk;
	}
	tresult closeFile(IBStream* stream) override
	{
		stream->release();
		return ResultOk;
	}

	std::string text;
};

} // namespace PainterSupportDetail

GeneratorScope::GeneratorScope() : installed(owned(PictureMill::createGenerator(GTK::Testing::loadedFactory())))
{
	PicMill::instance().setGenerator(installed);
}

GeneratorScope::~GeneratorScope()
{
	// The directories are shared by the whole process. Emptying them keeps painters and effects of
	// this test from being found by the next one.
	clearPainters();
	clearEffects();
	PicMill::instance().setGenerator(nullptr);
}

IPtr<PictureMill::IDocument> GeneratorScope::load(const std::string& text)
{
	IPtr<PainterSupportDetail::TextFiles> files = owned(new PainterSupportDetail::TextFiles);
	files->text = text;
	return owned(installed->loadDocument(files, "painter.svg"));
}

void GeneratorScope::addPainter(const std::string& name, const std::string& text, const BindingMap& bindings)
{
	PicMill::instance().getRegistry().addPainter(PainterData{name, load(text), bindings});
}

std::string rectangleDocument(int width, int height, const char* fill)
{
	std::string w = std::to_string(width), h = std::to_string(height);
	return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h + R"("><rect id="box" width=")" +
	       w + R"(" height=")" + h + R"(" fill=")" + fill + R"("/></svg>)";
}

tresult RecordingDocument::queryInterface(const FUID& iid, void** obj)
{
	if(iid == FUnknown::iid || iid == PictureMill::IDocument::iid)
	{
		// The caller receives a reference of its own and has to release it.
		addRef();
		*obj = static_cast<PictureMill::IDocument*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 RecordingDocument::release()
{
	// The result of the atomic decrement is kept, because the member may no longer be read once
	// another thread has dropped its reference or the object is deleted.
	uint32 now = --count;
	if(now == 0)
		delete this;
	return now;
}

Graphics::IPlatformBitmap* RecordingDocument::renderDocument(double width, double height)
{
	renders++;
	calls->push_back("render " + std::to_string(int(width)) + "x" + std::to_string(int(height)));
	// The bitmap is blank but has the requested size, cut to whole pixels. detach() passes its
	// reference to the caller.
	return GTK::Testing::platformBitmap(int32(width), int32(height)).detach();
}

tresult RecordingDocument::setElementAttributes(const char8* elementId, IList* attributes)
{
	std::string call = std::string(elementId) + ":";
	for(int32 i = 0; i < attributes->getCount(); i++)
	{
		void* object = nullptr;
		// The query adds a reference, which the release at the end of the loop returns.
		attributes->getAt(i)->queryInterface(PictureMill::IElementAttribute::iid, &object);
		auto* attribute = static_cast<PictureMill::IElementAttribute*>(object);
		call += std::string(i ? "," : "") + attribute->getAttributeName() + "=" + attribute->getAttributeValue();
		attribute->release();
	}
	calls->push_back(call);
	return ResultOk;
}

PictureMill::IDocument* RecordingDocument::cloneDocument()
{
	clones++;
	calls->push_back("clone");
	// The clone writes to the same list but starts with its own counters and the default size, so
	// its renders are not counted in the original.
	return new RecordingDocument(calls);
}

} // namespace Quillmark::Painters::Testing
