// Stored custom-settings states are outside data (the user's preferences file, presets): the
// input is read as an attribute tree, binary or, by its first byte, XML, and applied to a fixed
// model of three levels; what the model then stores, applied again, must change nothing. Each
// input runs twice: with a plain persistence handler, and with an accordion coordinator that
// registers what the stored "Expanded" and "Exclusive" say and must read back what it wrote.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionCoordinator.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quillmark;
using namespace Quillmark::CustomSettings;

namespace {

class FuzzPersistence : public IPersistenceHandler
{
public:
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	void storeItemState(const std::string& itemID, FAttributes& attributes) override
	{
		attributes.setString8("Expanded", itemID.c_str());
	}
	void storeModelState(const std::string& modelName, FAttributes& attributes) override
	{
		attributes.setInt64("Exclusive", int64(modelName.size()));
	}
};

ItemPtr item(const char* name, int32 style = 0, const char* id = "")
{
	ItemDesc desc;
	desc.name = name;
	desc.id = id;
	desc.style = style;
	return ItemImpl::make(desc);
}

ModelImplPtr makeModel(IPersistenceHandler& handler)
{
	ModelImplPtr model = ModelImpl::make();
	model->name = "Fuzz";
	model->persistenceHandler = &handler;
	const char* names[] = {"a", "b", "twin", "twin", "fixed"};
	const char* ids[] = {"", "", "x", "y", ""};
	const int32 styles[] = {kItemSizable, 0, kItemSizable, 0, kItemFixed};
	for(int i = 0; i < 5; i++)
	{
		ItemPtr top = item(names[i], styles[i], ids[i]);
		for(int j = 0; j < 3; j++)
		{
			ItemPtr middle = item(std::string(1, char('p' + j)).c_str(), j == 1 ? kItemSizable : 0);
			middle->addChild(item("leaf", kItemSizable));
			middle->addChild(item("leaf", 0, "2"));
			top->addChild(middle);
		}
		model->addItem(top);
	}
	model->finishSetup();
	return model;
}

// Names, visibility and sizes in pre-order: what a second application must leave alone.
void describe(const Item& item, std::string& out)
{
	for(const ItemPtr& child : item.getChildren())
	{
		out += child->getName();
		out += child->isHidden() ? "-" : "+";
		out += std::to_string(child->getUserSize());
		out += '(';
		describe(*child, out);
		out += ')';
	}
}

IPtr<FMemoryStream> streamOf(const uint8_t* data, size_t size)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	if(size > 0)
		stream->writeRaw(data, int64(size));
	stream->seek(0, 0);
	return stream;
}

// What the model's extra data and its top-level items' extra data give a coordinator that has
// seen nothing yet, with the defaults false for the model and true for every other item.
std::string registerStates(AccordionCoordinator& coordinator, ModelImpl& model)
{
	coordinator.registerExclusive(model.name, model.extraData.get(), false);
	bool other = false;
	for(const ItemPtr& child : model.getRootItem()->getChildren())
		coordinator.registerExpanded(child->getID(), child->getExtraData(), other = !other);
	std::string text = coordinator.isExclusive(model.name) ? "x" : "-";
	for(const auto& [id, expanded] : coordinator.getExpandedStates())
		text += id + (expanded ? "+" : "-");
	return text;
}

void check(IPersistenceHandler& handler, FAttributes* tree, AccordionCoordinator* coordinator)
{
	ModelImplPtr model = makeModel(handler);
	model->applySettings(tree);
	std::string registered;
	if(coordinator)
		registered = registerStates(*coordinator, *model);
	(void)model->isDefault();
	IPtr<FAttributes> stored = owned(new FAttributes);
	model->storeSettings(stored);
	std::string before;
	describe(*model->getRootItem(), before);
	model->applySettings(stored);
	std::string after;
	describe(*model->getRootItem(), after);
	if(before != after)
		std::abort();
	if(coordinator)
	{
		IPtr<AccordionCoordinator> fresh = owned(new AccordionCoordinator);
		if(registerStates(*fresh, *model) != registered)
			std::abort();
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	IPtr<FMemoryStream> stream = streamOf(data, size);
	IPtr<FAttributes> tree = owned(new FAttributes);
	if(size > 0 && data[0] == '<')
	{
		FXmlArchive archive(stream.get(), FXmlArchive::kRead);
		archive.readAttributes("Setup", *tree);
	}
	else
	{
		FBinArchive archive(stream.get(), FBinArchive::kRead);
		archive.readAttributes(*tree);
	}

	FuzzPersistence handler;
	check(handler, tree, nullptr);
	IPtr<AccordionCoordinator> coordinator = owned(new AccordionCoordinator);
	check(*coordinator, tree, coordinator);
	return 0;
}
