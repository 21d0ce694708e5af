// Custom-settings models from skin text: the completion step caching each model once, the
// item attributes, clones, and the "customview" element's view with the controller the owner
// may hold under the settings name.

#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/CustomSettingsSkinModels.h"
#include "gui/customsettings/CustomSettingsView.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/tests/SkinTestSupport.h"
#include "gui/tests/ViewCreationSupport.h"

#include <gtest/gtest.h>

namespace Quillmark::CustomSettings {
namespace {

// Skin text goes through the parser, and the tests check what its settings elements turn into:
// cached models, item descriptions, cloned trees, and views with their controllers. Completing a
// description fills the one ModelCache that all tests share, so the fixture empties it before and
// after each test. Some tests then look models up by name, others read the parsed nodes directly,
// and the last one creates views through the wizard. Trees are compared as the comma-joined names
// of one level of children, so nested items need a call of their own.
std::string childNames(const Item* item)
{
	std::string text;
	for(const ItemPtr& child : item->getChildren())
		text += (text.empty() ? "" : ",") + child->getName();
	return text;
}

class CustomSettingsSkinModelsTest : public ViewCreationTesting::WizardFixture
{
protected:
	void SetUp() override
	{
		WizardFixture::SetUp();
		cache().clear();
		// Makes the custom-settings view known to the wizard, which the "customview" elements in
		// the last test need.
		registerWithUIWizard();
	}
	void TearDown() override
	{
		// Emptied before the base fixture is torn down, so no cached model outlives what it was
		// built from or reaches the next test.
		cache().clear();
		WizardFixture::TearDown();
	}
	static ModelCache& cache() { return ModelCache::instance(); }
	static std::string resources(const std::string& body) { return "<skin><resources>" + body + "</resources></skin>"; }
	// The description of a skin text, completed (one reference held here).
	UIDescription& parse(const std::string& text)
	{
		std::string error;
		UIDescription* description = SkinTesting::parseSkin(text, &error);
		EXPECT_NE(description, nullptr) << error;
		// The vector takes over the reference from the parser. It keeps the description alive
		// until the fixture ends, so the returned reference and the nodes found through it stay
		// valid. Later calls may move the vector's pointers, but not the descriptions.
		descriptions.push_back(owned(description));
		return *description;
	}

	std::vector<IPtr<UIDescription>> descriptions;
};

TEST_F(CustomSettingsSkinModelsTest, CompletingASkinCachesTheFirstModelOfEachName)
{
	// The items cover the placement rules: "loose" has only a side and no kind, "group" nests an
	// item without a type, and the plain view element is no item at all. The second "tools" comes
	// too late, as the name is already cached by then.
	parse(resources("<customsettings name='tools' titleNT='Tools' style='vertical reorder' focus-path-id='main:top'>"
	                "<customitem name='a' type='template'/>"
	                "<customitem name='loose' type='left'/>"
	                "<customitem name='group' type='control'><customitem name='inner'/></customitem>"
	                "<customitem name='line' type='divider'/>"
	                "<view name='ignored'/>"
	                "</customsettings>"
	                "<customsettings name='tools' titleNT='Second'><customitem name='z'/></customsettings>"));
	ModelPtr model = cache().find("tools");
	ASSERT_TRUE(model);
	// Title and style are read from the implementation class, so the interface pointer is cast and
	// checked first.
	auto* impl = dynamic_cast<ModelImpl*>(model.get());
	ASSERT_NE(impl, nullptr);
	EXPECT_EQ(impl->title, u"Tools");
	EXPECT_EQ(impl->style, kModelReorder) << "the view kind's words are no style flags";
	// The path text is split at the colon, giving two ids.
	EXPECT_EQ(model->getFocusPath(), (IdPath{"main", "top"}));
	EXPECT_EQ(childNames(model->getRootItem().get()), "a,group,line") << "an item without a kind bit is not placed";
	Item* group = model->getRootItem()->getChild(1);
	EXPECT_EQ(childNames(group), "inner");
	EXPECT_EQ(group->getChild(0)->getKind(), kItemTemplate) << "an item without a type is a template";

	// A later parse builds its model again and drops it: the cached one keeps its tree.
	parse(resources("<customsettings name='tools'><customitem name='other'/></customsettings>"));
	// Comparing the pointers shows that the entry was not replaced by an equal model; the names
	// below show that its tree was not changed either.
	EXPECT_EQ(cache().find("tools").get(), model.get());
	EXPECT_EQ(childNames(cache().find("tools")->getRootItem().get()), "a,group,line");
}

TEST_F(CustomSettingsSkinModelsTest, ItemAttributesBecomeTheDescription)
{
	struct Case
	{
		const char8* attributes;
		int32 priority;
		int32 type;
		int32 style;
	};
	// A '#' makes the priority hexadecimal: '#10' is 16, and '#1ff', which is 511, ends as 255.
	// The decimal -1000000 passes unchanged. Words combine into flags and unknown ones are
	// skipped, so "nolisting-x" sets nothing while "hidden" beside it still counts. Without a type
	// attribute the type stays 0 at this stage; such an item becomes a template only when the
	// model is built.
	const Case cases[] = {
	    {"priority='#10'", 16, 0, 0},
	    {"priority='#1ff' type='control push right'", 255, kItemControl | kItemPush | kItemRight, 0},
	    {"priority='42' style='fixed sizable'", 42, 0, kItemFixed | kItemSizable},
	    {"priority='-1000000' style='nolisting-x hidden'", -1000000, 0, kItemHidden},
	    {"type='onoff widget' style='unknown'", 0, kItemOnOff | kItemWidget, 0},
	};
	for(const Case& c : cases)
	{
		UIDescription& description =
		    parse(resources(std::string("<customsettings name='p'><customitem name='x' ") + c.attributes + "/></customsettings>"));
		// Looks in the description of this case rather than in the cache. All cases use the name
		// "p", and the cache would keep returning the model of the first.
		FCustomSettingsNode* settings = findSettingsNode(description, "p");
		ASSERT_NE(settings, nullptr);
		ItemDesc desc = readItemDesc(*settings->getChildren().at(0));
		EXPECT_EQ(desc.priority, c.priority) << c.attributes;
		EXPECT_EQ(desc.type, c.type) << c.attributes;
		EXPECT_EQ(desc.style, c.style) << c.attributes;
	}

	// Nearly all values differ from each other, so an attribute read into the wrong field shows
	// up.
	UIDescription& description = parse(resources(
	    "<customsettings name='q'><customitem name='n' id='7' title='Shown' titleNT='Raw' tipNT='Plain tip'"
	    " extra='e' condition='c' command='Edit|Copy' controller='sub' family='f' symbol='s' help='h'"
	    " focus-id='fid' shortcut='Ctrl+K' color='#ff0000'/></customsettings>"));
	ItemDesc desc = readItemDesc(*findSettingsNode(description, "q")->getChildren().at(0));
	EXPECT_EQ(desc.name, "n");
	EXPECT_EQ(desc.id, "7");
	EXPECT_EQ(desc.title, u"Shown") << "\"title\" wins over \"titleNT\"";
	EXPECT_EQ(desc.tooltip, u"Plain tip");
	// Seven fields are checked in one string, in the order of the sum: "e", "c", "Edit|Copy",
	// "sub", "f", "s", "h".
	EXPECT_EQ(desc.extra + desc.condition + desc.command + desc.controller + desc.family + desc.symbol + desc.help,
	          "ecEdit|Copysubfsh");
	EXPECT_EQ(desc.focusID, "fid");
	// The expected key comes from the same text parser. Two failed parses would compare equal, so
	// the test also requires that the shortcut is not empty.
	UKeyCode expected;
	expected.fromString(u"Ctrl+K", false);
	EXPECT_FALSE(desc.shortcut.isEmpty());
	EXPECT_EQ(desc.shortcut, expected);
	ASSERT_NE(desc.attributes, nullptr);
	// The 15 include "color" and the overruled "titleNT".
	EXPECT_EQ(desc.attributes->count(), 15) << "every attribute is kept, also those no field reads";
}

TEST_F(CustomSettingsSkinModelsTest, ACloneReplacesTheRootAndDropsEarlierItems)
{
	// Elements are handled in document order. In "copy" the clone throws away "a" and "b", brings
	// "x" and "y", and "c" is then appended. "early" names a model that follows it in the text, so
	// nothing is found at that point and only "d" remains.
	parse(resources("<customsettings name='base'><customitem name='x'/><customitem name='y'/></customsettings>"
	                "<customsettings name='copy'><customitem name='a'/><customitem name='b'/>"
	                "<customsettingsclone name='base'/><customitem name='c'/></customsettings>"
	                "<customsettings name='early'><customsettingsclone name='later'/><customitem name='d'/></customsettings>"
	                "<customsettings name='later'><customitem name='l'/></customsettings>"));
	ModelPtr base = cache().find("base");
	ModelPtr copy = cache().find("copy");
	ASSERT_TRUE(base && copy);
	EXPECT_EQ(childNames(copy->getRootItem().get()), "x,y,c");
	EXPECT_EQ(childNames(base->getRootItem().get()), "x,y") << "the source keeps its own tree";
	// The items are separate objects, so a change to the copy's items does not reach the source.
	EXPECT_NE(copy->getRootItem()->getChild(0), base->getRootItem()->getChild(0));
	EXPECT_EQ(childNames(cache().find("early")->getRootItem().get()), "d") << "a clone of a model not yet cached is ignored";
}

// An object of another class under the settings name; the owner must not take it for a
// custom-settings controller.
class Stranger : public CmObject
{
public:
	SW_OBJECT_CLASS(Stranger, CmObject)
};

TEST_F(CustomSettingsSkinModelsTest, TheCustomViewTakesOnlyACustomSettingsControllerFromItsOwner)
{
	// Each template holds a single customview, so the view under test is child 0 of its root.
	// "nowhere" has no settings element, and "rows" has no factory attribute.
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><resources><customsettings name='tools' factory='toolbar vertical'><customitem name='a'/></customsettings>"
	    "<customsettings name='rows' style='accordion-x toolbar'/></resources>"
	    "<templates><template name='t' size='0,0,300,60'><customview settings='tools' size='0,0,200,30' spacing='1,2,3,4'/>"
	    "</template><template name='r'><customview settings='rows' size='0,0,50,20'/></template>"
	    "<template name='ghost'><customview settings='nowhere' size='0,0,50,20'/></template></templates></skin>"))
	    << ViewCreationTesting::utf8(wizard.getErrorText());
	// The roots stay while the test runs: each view holds its controller.
	std::vector<IPtr<UView>> roots;
	// Creates a new view tree on each call and returns the controller its view ended up with,
	// after checking that it is tied to that view and to the owner. The pointer is borrowed: it
	// stays valid through the root kept in the list. Null means that the template gave no
	// custom-settings view.
	auto settingsOf = [&](const char8* templateName) -> ControllerImpl* {
		IPtr<UView> root = owned(wizard.createView(templateName, controller, nullptr));
		roots.push_back(root);
		UView* child = root ? root->getChild(0) : nullptr;
		auto* view = castTo<View>(child);
		if(!view)
			return nullptr;
		ControllerImpl* impl = view->getSettingsController()->getImpl();
		EXPECT_EQ(impl->getView(), view);
		EXPECT_EQ(impl->getOwner(), controller);
		return impl;
	};

	// A value binding under the name: a new controller for the cached model.
	controller->addValue("tools");
	ControllerImpl* fromModel = settingsOf("t");
	ASSERT_NE(fromModel, nullptr);
	// The same object, not a copy: the new controller shares the cached model.
	EXPECT_EQ(fromModel->getModel().get(), cache().find("tools").get());
	EXPECT_NE(dynamic_cast<VerticalViewFactory*>(fromModel->getViewFactory().get()), nullptr)
	    << "the first kind in the list's order, not in the text's";

	// Another class under the name is passed over too.
	IPtr<Stranger> stranger = owned(new Stranger);
	// The inner cast names the base through which FUnknown is reached, so that the conversion
	// takes one definite path.
	controller->setObject(static_cast<FUnknown*>(static_cast<IDependent*>(stranger.get())), "tools", true);
	ControllerImpl* pastStranger = settingsOf("t");
	ASSERT_NE(pastStranger, nullptr);
	EXPECT_EQ(pastStranger->getModel().get(), cache().find("tools").get());

	// A custom-settings controller under the name is taken, with its own model.
	ModelImplPtr ownModel = ModelImpl::make();
	// This model is finished but never put into the cache, so a controller using it cannot be
	// mistaken for one made from the cached "tools".
	ownModel->finishSetup();
	IPtr<ControllerImpl> supplied = owned(new ControllerImpl(ownModel.get()));
	controller->setObject(static_cast<FUnknown*>(static_cast<IDependent*>(supplied.get())), "tools", true);
	// Identity matters here: an equal but newly created controller would fail.
	EXPECT_EQ(settingsOf("t"), supplied.get());
	// The owner holds the controller it supplied and the controller holds its owner: the test
	// ends that circle as the owner's teardown would.
	supplied->setOwner(nullptr);

	// Without the element of the name: no view, whatever is cached.
	ModelImplPtr ghost = ModelImpl::make();
	// Named before it is added, so the cache holds a model for "nowhere". The null result then has
	// to come from the missing element, not from an empty cache.
	ghost->name = "nowhere";
	cache().add(ghost.get());
	EXPECT_EQ(settingsOf("ghost"), nullptr);

	// Not cached: the view's own model is built from the element and not cached.
	cache().clear();
	ControllerImpl* built = settingsOf("r");
	ASSERT_NE(built, nullptr);
	EXPECT_EQ(built->getModel()->getName(), "rows");
	// Looked up after the view exists, which shows that building the model left the cache as it
	// was.
	EXPECT_FALSE(cache().find("rows"));
	EXPECT_NE(dynamic_cast<ToolbarViewFactory*>(built->getViewFactory().get()), nullptr)
	    << "the kind from \"style\"; a word joined by '-' names none";
}

} // namespace
} // namespace Quillmark::CustomSettings
