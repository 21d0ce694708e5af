/*
 * Checks where a component registered under a colon-separated path turns up as an item in the
 * settings model whose focus path covers it. The fixture ties a registry to a configuration that
 * fetches the models through a callback, so a registration or removal shows at once in a model's
 * root item, which the tests read back as a comma-separated list of ids. Strategists choose the
 * place among the siblings. Components registered before their model is available are filled in by
 * an explicit install step. The last test runs the same path through the process-wide registry and
 * model cache, and has to empty both itself.
 */
#include "base/ClassFactory.h"
#include "base/CmObject.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/zones/IStrategist.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/ZoneViewsDynamicConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::ZoneViews {
namespace {

using CustomSettings::Item;
using CustomSettings::ItemDesc;
using CustomSettings::ItemImpl;
using CustomSettings::ItemPtr;
using CustomSettings::ModelCache;
using CustomSettings::ModelImpl;
using CustomSettings::ModelImplPtr;
using CustomSettings::kItemTemplate;
using ZoneComponents::IdPath;
using ZoneComponents::IIndexStrategy;
using ZoneComponents::INeighborStrategy;
using ZoneComponents::IZoneComponentContext;
using ZoneComponents::IZoneComponentProvider;
using ZoneComponents::ProviderRegistry;
using ZoneComponents::ZoneComponentInfo;

// Placement needs a provider to register with but no component from it, so creation answers
// ResultFalse. The constant reference counts let it be a fixture member or a local that release
// does not delete.
class NoProvider : public IZoneComponentProvider
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	tresult createComponent(const char8*, IZoneComponentContext*, FUnknown**) override { return ResultFalse; }
	void releaseComponent(const char8*, IZoneComponentContext*, FUnknown*) override {}
};

ItemPtr skinItem(const char* name)
{
	ItemDesc desc;
	// Id and focus id are the same for a skin item, while a component may have an id that differs
	// from its focus id.
	desc.id = name;
	desc.focusID = name;
	desc.type = kItemTemplate;
	return ItemImpl::make(desc);
}

// The children keep the order given. An empty path makes a model that no registration reaches.
ModelImplPtr makeModel(const char* name, const char* path, std::vector<const char*> children)
{
	ModelImplPtr model = ModelImpl::make();
	model->name = name;
	model->setFocusPath(path);
	for(const char* child : children)
		model->getRootItem()->addChild(skinItem(child).get());
	return model;
}

std::string idsOf(const Item* item)
{
	std::string text;
	// The comma goes in before every id but the first, so no children give an empty text.
	for(const ItemPtr& child : item->getChildren())
		text += (text.empty() ? "" : ",") + child->getID();
	return text;
}

// A strategist made by its class id and configured through its strategy face; null for none.
IPtr<FUnknown> makeStrategist(const char* kind, const char* neighbor, int32 value)
{
	if(!*kind)
		return {};
	// An object that is no strategist at all, to see that a wrong object is treated like none.
	if(std::string(kind) == "object")
		return owned(static_cast<FUnknown*>(static_cast<IDependent*>(new CmObject)));
	const bool byNeighbor = std::string(kind) == "neighbor";
	// The interface id serves as the class id as well. It also fixes the type made, which is why
	// the casts below go without queryInterface.
	auto made = owned(ClassFactory::instance()->createByCID(byNeighbor ? INeighborStrategy::iid : IIndexStrategy::iid));
	if(!made)
		return {};
	if(byNeighbor)
	{
		auto* face = static_cast<INeighborStrategy*>(made.get());
		face->setNeighbor(neighbor);
		face->setPosition(value);
	}
	else
		static_cast<IIndexStrategy*>(made.get())->setIndex(value);
	return made;
}

class ZoneComponentPlacementTest : public ::testing::Test
{
protected:
	tresult registerWith(const char* path, FUnknown* strategist, const char* id = nullptr)
	{
		ZoneComponentInfo info;
		info.strategist = strategist;
		// A null id is allowed: the item then takes the last part of the path as its id.
		info.id = id;
		return registry->registerComponent(path, &info, &provider);
	}

	// The order of these members matters: the configuration is built from the registry pointer and
	// its callback reads models, so both are declared before it and outlive it. The callback
	// returns the current list on each call, so a test may exchange the models at any time.
	IPtr<ProviderRegistry> registry = owned(new ProviderRegistry);
	std::vector<ModelImplPtr> models;
	ZoneViewsDynamicConfiguration configuration{registry.get(), [this] { return models; }};
	NoProvider provider;
};

TEST_F(ZoneComponentPlacementTest, StrategistsPlaceTheNewItemAmongItsSiblings)
{
	struct Case
	{
		const char* kind; // "neighbor", "index", "object" (answers no strategist face) or none
		const char* neighbor;
		int32 value;
		std::vector<const char*> siblings;
		const char* order;
	};
	// For a neighbour, 1 means before it and 2 after it; another value, or a neighbour that is not
	// there, puts the item last. An index names the sibling to follow: 0 gives a,new,b,c. Past the
	// end means last, -1 means first and -2 last again. With no strategist, or an object that is
	// none, the item goes in as with index 0.
	const Case cases[] = {
	    {"neighbor", "a", 1, {"a", "b", "c"}, "new,a,b,c"},
	    {"neighbor", "a", 2, {"a", "b", "c"}, "a,new,b,c"},
	    {"neighbor", "c", 1, {"a", "b", "c"}, "a,b,new,c"},
	    {"neighbor", "c", 7, {"a", "b", "c"}, "a,b,c,new"},
	    {"neighbor", "a", 0, {"a", "b", "c"}, "a,b,c,new"},
	    {"neighbor", "x", 0, {"a", "b", "c"}, "a,b,c,new"},
	    {"neighbor", "x", 1, {"a", "b", "c"}, "a,b,c,new"},
	    {"neighbor", "x", 2, {"a", "b", "c"}, "a,b,c,new"},
	    {"neighbor", "x", 1, {}, "new"},
	    {"index", "", 0, {"a", "b", "c"}, "a,new,b,c"},
	    {"index", "", 1, {"a", "b", "c"}, "a,b,new,c"},
	    {"index", "", 3, {"a", "b", "c"}, "a,b,c,new"},
	    {"index", "", -1, {"a", "b", "c"}, "new,a,b,c"},
	    {"index", "", -2, {"a", "b", "c"}, "a,b,c,new"},
	    {"", "", 0, {"a", "b", "c"}, "a,new,b,c"},
	    {"", "", 0, {}, "new"},
	    {"object", "", 0, {"a", "b", "c"}, "a,new,b,c"},
	};
	for(const Case& c : cases)
	{
		// A fresh model for each case, so no order carries over from the case before.
		models = {makeModel("zone", "project:toolbar", c.siblings)};
		IPtr<FUnknown> strategist = makeStrategist(c.kind, c.neighbor, c.value);
		ASSERT_EQ(registerWith("project:toolbar:new", strategist), ResultOk);
		EXPECT_EQ(idsOf(models[0]->getRootItem().get()), c.order) << c.kind << " " << c.neighbor << " " << c.value;
		// Frees the path for the next case and must leave the siblings in their first order, which
		// a newly made model supplies for comparison.
		ASSERT_EQ(registry->unregisterComponent("project:toolbar:new"), ResultOk);
		EXPECT_EQ(idsOf(models[0]->getRootItem().get()), idsOf(makeModel("", "", c.siblings)->getRootItem().get()));
	}
}

TEST_F(ZoneComponentPlacementTest, StrategistsAnswerOnlyTheirOwnFaces)
{
	for(const FUID& classId : {INeighborStrategy::iid, IIndexStrategy::iid})
	{
		auto made = owned(ClassFactory::instance()->createByCID(classId));
		ASSERT_NE(made, nullptr);
		void* face = nullptr;
		EXPECT_EQ(made->queryInterface(IStrategist::iid, nullptr), ResultInvalidArgument);
		ASSERT_EQ(made->queryInterface(IStrategist::iid, &face), ResultOk);
		// A successful query adds a reference, which has to be given back for each face.
		static_cast<IStrategist*>(face)->release();
		ASSERT_EQ(made->queryInterface(classId, &face), ResultOk);
		static_cast<FUnknown*>(face)->release();
		const FUID& other = classId == INeighborStrategy::iid ? IIndexStrategy::iid : INeighborStrategy::iid;
		// Set to something other than null first, so the check below proves that the failed query
		// itself wrote the null.
		face = &face;
		EXPECT_EQ(made->queryInterface(other, &face), ResultNoInterface);
		EXPECT_EQ(face, nullptr);
	}
}

TEST_F(ZoneComponentPlacementTest, AComponentReplacesASkinItemOfItsNameAndAnIntermediateKeepsIt)
{
	models = {makeModel("zone", "project:toolbar", {"grp", "c"})};
	Item* root = models[0]->getRootItem().get();
	// Holding references keeps the skin items alive after they leave the model, so a new item
	// cannot turn up at the same address and spoil the pointer comparisons.
	ItemPtr skinGroup(root->getChild(0));
	ItemPtr skinC(root->getChild(1));

	// The name in the path finds the skin item "c", and the component takes its place: still two
	// children, with the given "cid" as id and "c" as focus id.
	ASSERT_EQ(registerWith("project:toolbar:c", nullptr, "cid"), ResultOk);
	ASSERT_EQ(root->countChildren(), 2);
	Item* component = root->getChild(1);
	EXPECT_NE(component, skinC.get());
	EXPECT_EQ(component->getID(), "cid");
	EXPECT_EQ(component->getFocusID(), "c");
	EXPECT_EQ(component->getTypeFlags(), 0x20002);
	EXPECT_EQ(component->getIDPath(), (IdPath{"project", "toolbar", "c"}));

	// Here "grp" is a step on the way and not the target, so the same skin object stays and
	// receives the child.
	ASSERT_EQ(registerWith("project:toolbar:grp:x", nullptr), ResultOk);
	EXPECT_EQ(root->getChild(0), skinGroup.get());
	ASSERT_EQ(skinGroup->countChildren(), 1);
	EXPECT_EQ(skinGroup->getChild(0)->getID(), "x"); // no id: the entry's name

	// Only a direct child of the root goes on unregistering.
	ASSERT_EQ(registry->unregisterComponent("project:toolbar:grp:x"), ResultOk);
	EXPECT_EQ(skinGroup->countChildren(), 1);
	ASSERT_EQ(registry->unregisterComponent("project:toolbar:c"), ResultOk);
	// Removing the component does not bring back the skin item it replaced.
	EXPECT_EQ(idsOf(root), "grp");
}

TEST_F(ZoneComponentPlacementTest, InstallAllFillsEveryModelWithAnIdPathFromTheBestCoveringEntry)
{
	// Registered while no model covers the paths: nothing to fill yet.
	ASSERT_EQ(registry->registerComponent("project:toolbar:t1", nullptr, &provider), ResultOk);
	ASSERT_EQ(registry->registerComponent("mixer:lowerzone:l1", nullptr, &provider), ResultOk);
	models = {makeModel("a-lower", "mixer:lowerzone", {"first"}), makeModel("b-none", "", {}),
	          makeModel("c-toolbar", "project:toolbar", {"first"})};
	// Handing over models does nothing by itself; the entries arrive with installAll. Having no
	// strategist, they go in after the first child.
	EXPECT_EQ(idsOf(models[0]->getRootItem().get()), "first");
	configuration.installAll();
	EXPECT_EQ(idsOf(models[0]->getRootItem().get()), "first,l1");
	EXPECT_EQ(idsOf(models[1]->getRootItem().get()), "");
	EXPECT_EQ(idsOf(models[2]->getRootItem().get()), "first,t1");

	// The first in name order among the best; none when no part is shared.
	models.push_back(makeModel("d-toolbar", "project:toolbar", {}));
	// Both toolbar models share two parts with this path, and the earlier one wins. For the next
	// path a single shared part, "project", is enough.
	EXPECT_EQ(ZoneViewsDynamicConfiguration::bestCovering(models, {"project", "toolbar", "z"}).get(), models[2].get());
	EXPECT_EQ(ZoneViewsDynamicConfiguration::bestCovering(models, {"project", "leftzone"}).get(), models[2].get());
	EXPECT_EQ(ZoneViewsDynamicConfiguration::bestCovering(models, {"other"}).get(), nullptr);
}

// Works without the fixture on state the whole process shares, so whatever is registered or cached
// here must be taken out again before the end.
TEST(ZoneComponentStartUp, TheStartUpStepFillsTheCachedModelsFromTheProcessRegistry)
{
	ProviderRegistry* registry = ProviderRegistry::instance(true);
	ASSERT_NE(registry, nullptr);
	// A local the shared registry refers to, so both entries have to be unregistered before it
	// goes out of scope.
	NoProvider provider;
	ASSERT_EQ(registry->registerComponent("project:rightzone:early", nullptr, &provider), ResultOk);
	ModelImplPtr right = makeModel("right", "project:rightzone", {"first"});
	ModelImplPtr left = makeModel("left", "mixer:leftzone", {});
	ModelCache::instance().add(right.get());
	ModelCache::instance().add(left.get());

	ZoneViewsDynamicConfiguration::installAllCached();
	EXPECT_EQ(idsOf(right->getRootItem().get()), "first,early");
	// From now on the process's configuration listens.
	ASSERT_EQ(registry->registerComponent("mixer:leftzone:late", nullptr, &provider), ResultOk);
	EXPECT_EQ(idsOf(left->getRootItem().get()), "late");

	// Done while the models are still cached, so the removal reaches them and the items can be
	// seen to go; the cache is cleared after that.
	ASSERT_EQ(registry->unregisterComponent("project:rightzone:early"), ResultOk);
	ASSERT_EQ(registry->unregisterComponent("mixer:leftzone:late"), ResultOk);
	EXPECT_EQ(idsOf(right->getRootItem().get()), "first");
	EXPECT_EQ(idsOf(left->getRootItem().get()), "");
	ModelCache::instance().clear();
}

} // namespace
} // namespace Quillmark::ZoneViews
