/*
 * Loads the SVG files named by a skin's painter and effect items and enters them in the painter
 * registry. The calling thread first collects the items and copies names and parameter bindings
 * into entries sized up front. loadSVGs then fills in the documents, on several threads when the
 * file system permits it, with FFileSystemWrapper giving the generator access to the files.
 * Registration comes last and runs on the calling thread, painters before effects, so the registry
 * is not touched by the parallel runs.
 */
#include "gui/painters/PainterLoader.h"

#include "archive/FResourceArchive.h"
#include "base/FObject.h"
#include "base/ToUtf8String.h"
#include "core/Dispatcher.h"
#include "files/FNPath.h"
#include "files/FStream.h"
#include "files/FVFileSystem.h"
#include "graphics/painters/PainterRegistry.h"
#include "gui/skin/FTagNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"

#include <vector>

namespace Quillmark::Painters {

namespace {

// The generator's file interface over the skin's file system.
class FFileSystemWrapper : public FObject, public PictureMill::IFileAccessor
{
public:
	SW_OBJECT_CLASS_NAMED("Painters::FFileSystemWrapper", FObject)

	explicit FFileSystemWrapper(FFileSystem* fileSystem) : fileSystem(fileSystem) { fileSystem->addRef(); }
	// Balances the reference taken in the constructor, which keeps the file system alive as long
	// as the generator may hold the wrapper.
	~FFileSystemWrapper() override { fileSystem->release(); }

	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, PictureMill::IFileAccessor)
		return FObject::queryInterface(iid, obj);
	}
	// Both bases declare the counting methods; forwarding them here gives the object a single
	// count, whichever interface it is used through.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	tresult openFile(const char8* path, IBStream** stream) override
	{
		if(!path || !stream)
			return ResultInvalidArgument;
		String text;
		text.fromUTF8(path);
		text.toWideString();
		FNPath filePath(text.text16(), 0);
		FStream* opened = fileSystem->openFile(&filePath, 5, nullptr);
		if(!opened)
			return ResultFalse;
		*stream = opened;
		return ResultOk;
	}

	tresult closeFile(IBStream* stream) override
	{
		if(!stream)
			return ResultInvalidArgument;
		// Only a stream that really is an FStream can go back to the file system; another kind of
		// stream is refused and stays open.
		auto* object = dynamic_cast<FStream*>(objectCast(stream, "FStream"));
		if(!object)
			return ResultInvalidArgument;
		fileSystem->closeFile(object);
		return ResultOk;
	}

private:
	FFileSystem* fileSystem;
};

// One slot per effect item, so that parallel runs write to separate objects.
struct EffectData
{
	IPtr<PictureMill::IDocument> document;
};

std::vector<FTagNode*> collectItems(FTagNode* collection, FNodeFilter&& filter)
{
	std::vector<FTagNode*> items;
	collection->findNodes(filter, items, false);
	return items;
}

// Archives that share one stream among their entries are read one entry after another.
bool canLoadInParallel(FFileSystem* fileSystem)
{
	auto* virtualSystem = dynamic_cast<FVFileSystem*>(fileSystem);
	if(!virtualSystem || !fileSystem->isTypeOf("FVFileSystem", true))
		return true;
	// The stream restriction concerns a virtual file system lying over a resource archive. Any
	// other combination has already answered true or does so here.
	FFileSystem* archive = virtualSystem->getUnderlying();
	if(!archive || !archive->isTypeOf("FResourceArchive", true))
		return true;
	auto* resources = dynamic_cast<FResourceArchive*>(archive);
	return resources && (resources->getFlags() & FFileArchive::kSeparateStreams) != 0;
}

template <class Data, class Function>
void loadSVGs(std::vector<Data>& entries, bool parallel, Function&& loadItem)
{
	std::shared_ptr<Dispatcher> dispatcher = Dispatcher::getInstance();
	// Fewer than two entries gain nothing from the dispatcher. The lambda refers to locals of the
	// callers, and the entries are read right after this call, so apply has to return only when
	// every run has ended.
	if(parallel && entries.size() >= 2 && dispatcher)
		dispatcher->apply(Dispatcher::QoS::kUserInitiated, entries.size(), [&](size_t index) { loadItem(index); });
	else
		for(size_t index = 0; index < entries.size(); index++)
			loadItem(index);
}

} // namespace

void loadFromDescription(UIDescription* description, FTagNode* collection)
{
	PictureMill::IGenerator* generator = getPicMill();
	if(!generator || !description || !collection || !description->getFileSystem())
		return;
	IPtr<FFileSystemWrapper> wrapper = owned(new FFileSystemWrapper(description->getFileSystem()));

	std::vector<FTagNode*> painterItems = collectItems(collection, FTagItemNodeHasAttributeFilter("painter"));
	std::vector<FTagNode*> effectItems =
	    collectItems(collection, FTagItemNodeHasAttributeValueFilter("type", "effect"));

	std::string basePath = toUtf8String(description->getSkinPath().getFolder());
	// A folder "skins" becomes "skins/", so "knob.svg" gives "skins/knob.svg". An empty folder
	// gets no slash, which would turn the path into an absolute one.
	if(!basePath.empty() && basePath.back() != '/')
		basePath += '/';
	bool parallel = canLoadInParallel(description->getFileSystem());

	// Each run writes its own entry only; the wrapper and the generator are shared.
	std::vector<PainterData> painters(painterItems.size());
	for(size_t i = 0; i < painterItems.size(); i++)
	{
		FTagNode* item = painterItems[i];
		painters[i].name = item->getAttributeText("painter");
		for(FTagNode* child : item->getChildren())
			if(child->isKind(kSkinProperty))
				painters[i].bindings[child->getName()] =
				    ParameterBinding{child->getName(), child->getAttributeText("value"), child->getAttributeText("extra")};
	}
	loadSVGs(painters, parallel, [&](size_t index) {
		std::string path = basePath + painterItems[index]->getAttributeText("file");
		painters[index].document = owned(generator->loadDocument(wrapper, path.c_str()));
	});

	std::vector<EffectData> effects(effectItems.size());
	loadSVGs(effects, parallel, [&](size_t index) {
		std::string path = basePath + effectItems[index]->getAttributeText("file");
		effects[index].document = owned(generator->loadDocument(wrapper, path.c_str()));
	});

	PainterRegistry& registry = PicMill::instance().getRegistry();
	for(const PainterData& data : painters)
		registry.addPainter(data);
	for(const EffectData& data : effects)
		registry.addEffects(data.document);
}

} // namespace Quillmark::Painters
