// SVG documents through the image generator stand-in: read, sized, cloned with attributes set,
// rendered at a small size, and their effects listed and applied.

#include "base/IList.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/picturemill/PictureMill.h"
#include "platform/picturemill/tests/support/BytesFile.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace Quillmark::FuzzPictureMill {

// Feeds the input to the generator as one in-memory file, then sizes, clones, renders and applies
// effects to the document it yields. The factory and generator are function statics shared by
// later runs, while the documents and bitmaps last for one run. Attributes are set on the clone,
// and the original is the one asked for effects. List carries objects in both directions and keeps
// a reference to each until its destructor runs.
class List : public IList
{
public:
	~List()
	{
		for(FUnknown* object : objects)
			object->release();
	}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	// The count is a constant and never deletes, because both lists are locals whose scope ends
	// their life.
	uint32 release() override { return 1; }
	int32 getCount() override { return static_cast<int32>(objects.size()); }
	FUnknown* getAt(int32 index) override { return index >= 0 && index < getCount() ? objects[index] : nullptr; }
	void append(FUnknown* object) override
	{
		if(object)
		{
			// This pairs with the release in the destructor; null objects are skipped, so that
			// loop needs no check.
			object->addRef();
			objects.push_back(object);
		}
	}
	void remove(FUnknown*) override {}

	std::vector<FUnknown*> objects;
};

} // namespace Quillmark::FuzzPictureMill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	using namespace Quillmark;
	static IPtr<Graphics::IFactory> factory = [] {
		// The final 0 leaves a value already set in the environment as it is.
		setenv("XDG_CACHE_HOME", "/tmp", 0);
		return Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	}();
	static IPtr<PictureMill::IGenerator> generator = owned(PictureMill::createGenerator(factory));
	if(!factory)
		return 0;

	PictureMill::BytesFile bytes(data, size);
	IPtr<PictureMill::IDocument> document = owned(generator->loadDocument(&bytes, "fuzz.svg"));
	if(!document)
		return 0;
	double width = 0, height = 0;
	document->getDocumentSize(width, height);

	IPtr<PictureMill::IDocument> copy = owned(document->cloneDocument());
	FuzzPictureMill::List attributes;
	IPtr<PictureMill::IElementAttribute> fill = owned(generator->createAttribute("fill", "rgba(0,0,255,0.501961)"));
	IPtr<PictureMill::IElementAttribute> opacity = owned(generator->createAttribute("opacity", "0.5"));
	attributes.append(fill);
	attributes.append(opacity);
	for(const char* id : {"a", "b", "box"})
		copy->setElementAttributes(id, &attributes);

	IPtr<Graphics::IPlatformBitmap> bitmap = owned(copy->renderDocument(16, 12));
	IPtr<Graphics::IPlatformBitmap> plain = owned(document->renderDocument(7, 7));
	FuzzPictureMill::List effects;
	// Effects listed by the original are applied to the clone's bitmap, so without that bitmap
	// there is nothing to do.
	if(bitmap && document->listEffects(&effects) == ResultOk)
		for(FUnknown* object : effects.objects)
		{
			void* entry = nullptr;
			if(object->queryInterface(PictureMill::IEffectEntry::iid, &entry) != ResultOk)
				continue;
			auto* effect = static_cast<PictureMill::IEffectEntry*>(entry);
			document->applyEffect(effect->getEffectName(), bitmap);
			// Gives back the reference from queryInterface; the list still holds its own.
			effect->release();
		}
	return 0;
}
