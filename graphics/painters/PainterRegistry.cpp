/*
 * Stores what a skin defines, documents by painter name and by effect name, and makes new painters
 * and effects from it. PicMill is the single holder of the generator and the registry, and the
 * free functions at the end forward to it. Objects made here are not remembered; sharing them by
 * name is left to the caller. Changing the generator empties the registry, so definitions have to
 * be added after setGenerator.
 */
#include "graphics/painters/PainterRegistry.h"

#include "base/IList.h"
#include "core/SingletonList.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/Rounding.h"
#include "graphics/painters/SVGPainter.h"

namespace Quillmark::Painters {

void PainterRegistry::clear()
{
	painters.clear();
	effects.clear();
}

void PainterRegistry::addPainter(const PainterData& data)
{
	// Since null documents are refused here, the create methods can use a definition's document
	// unchecked.
	if(!data.document || painters.count(data.name))
		return;
	double width = 0, height = 0;
	data.document->getDocumentSize(width, height);
	// The document's own size, limited to the int32 range, becomes the default size of each
	// painter made from it.
	painters[data.name] =
	    PainterDefinition{data.document, {GTK::saturatingInt32(width), GTK::saturatingInt32(height)}, data.bindings};
}

void PainterRegistry::addEffects(PictureMill::IDocument* document)
{
	if(!document)
		return;
	IPtr<IList> list = createHostList();
	if(!list || document->listEffects(list) != ResultOk)
		return;
	for(int32 i = 0; i < list->getCount(); i++)
	{
		// List items that do not offer the effect interface are skipped, and the rest are still
		// entered.
		IPtr<PictureMill::IEffectEntry> entry = GTK::queryInterfaceOf<PictureMill::IEffectEntry>(list->getAt(i));
		if(!entry)
			continue;
		const char8* name = entry->getEffectName();
		// All effects of one document share it, each entry holding a reference.
		effects[name ? name : ""] = document;
	}
}

Painter* PainterRegistry::createPainter(const std::string& name) const
{
	auto found = painters.find(name);
	if(found == painters.end())
		return nullptr;
	const PainterDefinition& definition = found->second;
	// Painters of one name share the registered document; SVGPainter applies parameters to a clone
	// when it renders.
	return new SVGPainter(definition.document, definition.defaultSize, definition.bindings);
}

Painter* PainterRegistry::createDerivedPainter(const std::string& baseName) const
{
	auto found = painters.find(baseName);
	if(found == painters.end())
		return nullptr;
	const PainterDefinition& definition = found->second;
	// If cloning fails the painter is still created, but without a document its render returns
	// null.
	IPtr<PictureMill::IDocument> copy = owned(definition.document->cloneDocument());
	return new SVGPainter(copy, definition.defaultSize, definition.bindings);
}

SVGEffect* PainterRegistry::createEffect(const std::string& name) const
{
	auto found = effects.find(name);
	return found == effects.end() ? nullptr : new SVGEffect(found->second, name);
}

namespace PicMillDetail {

// At exit the registry is emptied and the generator released.
class Reset : public Core::ISingleton
{
public:
	bool terminate() override { return true; }
	~Reset() override { PicMill::instance().setGenerator(nullptr); }
};

} // namespace PicMillDetail

PicMill& PicMill::instance()
{
	// Kept until the process ends: the reset at exit runs after the function-local statics are
	// gone, and it still needs the instance.
	static auto* picMill = new PicMill;
	return *picMill;
}

PicMill::PicMill() : registry(std::make_unique<PainterRegistry>())
{
	Core::registerSingleton(std::make_unique<PicMillDetail::Reset>());
}

PicMill::~PicMill()
{
	registry.reset();
	generator.reset();
}

void PicMill::setGenerator(PictureMill::IGenerator* newGenerator)
{
	// Documents are let go before the generator they were read with. The reset at exit takes this
	// same path.
	registry->clear();
	generator = newGenerator;
}

bool isAvailable()
{
	return PicMill::instance().getGenerator() != nullptr;
}

PictureMill::IGenerator* getPicMill()
{
	return PicMill::instance().getGenerator();
}

void clearImageCache()
{
	// Painters and effects that already exist are unaffected, as are the bitmaps in the painters'
	// own caches.
	PicMill::instance().getRegistry().clear();
}

Painter* createPainter(const std::string& name)
{
	return PicMill::instance().getRegistry().createPainter(name);
}

SVGEffect* createEffect(const std::string& name)
{
	return PicMill::instance().getRegistry().createEffect(name);
}

Painter* createDerivedPainter(const std::string& baseName)
{
	return PicMill::instance().getRegistry().createDerivedPainter(baseName);
}

} // namespace Quillmark::Painters
