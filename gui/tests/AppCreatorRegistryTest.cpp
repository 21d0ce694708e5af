// The creator registry: skin tags outside the parser's table become the registered types' nodes,
// the wizard's path finds their creators, aliases resolve one level, and unknown tags reach the
// node listeners.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/controls/UControl.h"
#include "gui/skin/UIDescription.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace Quillmark::AppUI {
namespace {

// Lets a unique_ptr give back its reference through release instead of deleting the object. A
// unique_ptr does not call its deleter for null, so a failed parse needs no check here.
struct ReleaseDescription
{
	void operator()(UIDescription* description) const { description->release(); }
};
using DescriptionPtr = std::unique_ptr<UIDescription, ReleaseDescription>;

FTagNode* makeControlNode() { return new AppControlNode; }

// The two makers differ in the type they return, so a dynamic_cast on the result tells which
// creator ran. Both take their bounds from the params.
UControl* makeControl(const CreatorParams& params) { return new UControl(params.getRect(), nullptr, nullptr, 0); }
UView* makeView(const CreatorParams& params) { return new UView(params.getRect(), nullptr); }

// The name lists can hold a name more than once, so the tests count copies instead of only looking
// for one.
int64 countOf(const std::vector<std::string>& names, const char8* name)
{
	return std::count(names.begin(), names.end(), name);
}

// Writes "tag:element:name;" for each unknown element. With two listeners on one log, the tag
// shows who was called and in which order.
struct RecordingListener : IAppNodeListener
{
	explicit RecordingListener(std::string* log, const char* tag) : log(log), tag(tag) {}
	void unknownAppNode(const char8* tagName, const CmArray& attributes) override
	{
		*log += std::string(tag) + ":" + tagName + ":" + XmlAttributeList::getValue(attributes, "name") + ";";
	}
	std::string* log;
	const char* tag;
};

TEST(AppCreatorRegistry, SkinTagsBecomeTheRegisteredTypesNodes)
{
	// One name is the beginning of the other, so the lookup has to compare whole names. These
	// entries stay in the process-wide registry, which is why each test uses names of its own.
	ASSERT_TRUE(registerAppControl("reg-check-box", makeControl, makeControlNode));
	ASSERT_TRUE(registerAppControl("reg-check-box-indeterminate", makeControl, makeControlNode));
	registerAppAlias("reg-check-box-indeterminate", "reg-block-box");
	// Process-lifetime listeners: the list has no removal.
	static std::string log;
	// The log is static as well, because a later parse in the same process still writes through
	// these pointers.
	static RecordingListener first(&log, "1"), second(&log, "2");
	addAppNodeListener(&first);
	addAppNodeListener(&second);

	std::string error;
	DescriptionPtr description(SkinTesting::parseSkin(
	    "<skin><reg-check-box name='c' title='On' data='lost' size='0,0,40,20'/>"
	    "<reg-block-box name='b'/><reg-nothing name='n'/></skin>",
	    &error));
	ASSERT_TRUE(description) << error;
	FTagNode* root = description->getRoot();
	FTagNode* check = root->findChild("c");
	ASSERT_NE(check, nullptr);
	EXPECT_NE(dynamic_cast<AppControlNode*>(check), nullptr);
	EXPECT_EQ(check->getKind(), kSkinControl);
	EXPECT_TRUE(check->isKind(kSkinView));
	EXPECT_STREQ(check->getData(), "reg-check-box") << "the type name overwrites a data attribute";
	EXPECT_STREQ(check->getAttributeText("title"), "On");
	EXPECT_STREQ(check->getAttributeText("size"), "0,0,40,20");

	FTagNode* block = root->findChild("b");
	ASSERT_NE(block, nullptr);
	EXPECT_STREQ(block->getData(), "reg-block-box") << "an alias tag stays the type name";
	EXPECT_TRUE(getAppControlCreator(block->getData()));
	// The element had no size attribute, so the rectangle is set on the node; the creator gets it
	// from there through its params.
	static_cast<FViewNode*>(block)->setRect(Rect(1, 2, 30, 40));
	IPtr<UView> made = owned(createAppView(block, nullptr));
	ASSERT_TRUE(made);
	// The node's data is the alias, so a control here means that the alias led to the target's
	// creator.
	EXPECT_NE(dynamic_cast<UControl*>(made.get()), nullptr);
	EXPECT_EQ(made->getFrameRect(), Rect(1, 2, 30, 40));

	// Both listeners hear of the same element, in the order they were added.
	EXPECT_NE(log.find("1:reg-nothing:n;2:reg-nothing:n;"), std::string::npos) << log;
	EXPECT_EQ(log.find("reg-check-box"), std::string::npos) << log;
}

TEST(AppCreatorRegistry, RegistrationsReplaceAndAliasesResolveOneLevel)
{
	struct Case
	{
		const char* name;
		bool view;
		bool control;
		bool node;
	};
	registerAppView("reg-twice", makeView, makeControlNode);
	// The second registration replaces the whole entry and not just one slot: the view creator
	// from the line above is gone, as the first row of the table expects.
	registerAppControl("reg-twice", makeControl, makeControlNode);
	registerAppNode("reg-node-only", makeControlNode);
	registerAppView("reg-target", makeView, nullptr);
	registerAppAlias("reg-target", "reg-alias");
	// Looking this up gives "reg-alias", which has no entry of its own. The search stops there and
	// finds nothing.
	registerAppAlias("reg-alias", "reg-alias-of-alias");
	const Case cases[] = {
	    {"reg-twice", false, true, true},  {"reg-node-only", false, false, true},
	    {"reg-target", true, false, false}, {"reg-alias", true, false, false},
	    {"reg-alias-of-alias", false, false, false}, {"reg-unknown", false, false, false},
	};
	for(const Case& c : cases)
	{
		std::optional<AppCreatorEntry> entry = findAppCreators(c.name);
		EXPECT_EQ(bool(getAppViewCreator(c.name)), c.view) << c.name;
		EXPECT_EQ(bool(getAppControlCreator(c.name)), c.control) << c.name;
		// An entry may exist without a node creator, as "reg-target" does, so both the entry and
		// its slot are tested.
		EXPECT_EQ(entry && entry->createNode, c.node) << c.name;
	}
	// The name is still listed among the views although its entry now holds only a control
	// creator: replacing an entry does not clean the other list.
	EXPECT_EQ(countOf(getAppViewNames(), "reg-twice"), 1);
	EXPECT_EQ(countOf(getAppControlNames(), "reg-twice"), 1);
	// True although its node creator is null; the question is whether the name has an entry, not
	// whether it can make a node.
	EXPECT_TRUE(isAppNodeRegistered("reg-target"));
	EXPECT_FALSE(isAppNodeRegistered("reg-alias")) << "aliases are not consulted";

	// The empty and the null name share key 0 and register nothing.
	EXPECT_EQ(hashTypeName(""), 0u);
	EXPECT_EQ(hashTypeName(nullptr), 0u);
	// Fixes the hash to one 64-bit value, so a change to the function is noticed even if lookups
	// still agree with each other.
	EXPECT_EQ(hashTypeName("a"), 0xaf63dc4c8601ec8cull);
	EXPECT_FALSE(registerAppView("", makeView, nullptr));
	EXPECT_FALSE(registerAppView(nullptr, makeView, nullptr));

	// Setting one slot reaches the target through an alias.
	setAppControlCreator("reg-alias", makeControl);
	EXPECT_TRUE(getAppControlCreator("reg-target"));
	// The view creator set at registration is still there; setting one slot leaves the other
	// alone.
	EXPECT_TRUE(getAppViewCreator("reg-target"));
	// Setting a slot does not create an entry: an unknown name stays unknown.
	setAppViewCreator("reg-unknown", makeView);
	EXPECT_FALSE(findAppCreators("reg-unknown"));

	// Unregistering a name registered twice leaves one copy listed, and its aliases.
	registerAppView("reg-double", makeView, nullptr);
	registerAppView("reg-double", makeView, nullptr);
	registerAppAlias("reg-double", "reg-double-alias");
	// Two registrations under one name share one entry but add two list items. This removes the
	// entry and one item, so 2 copies become 1.
	unregisterAppNode("reg-double");
	EXPECT_EQ(countOf(getAppViewNames(), "reg-double"), 1);
	EXPECT_FALSE(findAppCreators("reg-double"));
	EXPECT_EQ(getAppCreatorRegistry().aliases.count(hashTypeName("reg-double-alias")), 1u);
	// Nothing is checked afterwards; the call only has to return for a name without an entry.
	unregisterAppNode("reg-never-registered");
}

TEST(AppCreatorRegistry, ACreatorMayRegisterTypesWhileItRuns)
{
	// Registering moves the entries; the creator running must not be one of them.
	registerAppView("reg-busy", [](const CreatorParams& params) -> UView* {
		// Ten new names make it likely that the storage has to grow and move while this creator is
		// still running.
		for(int32 i = 0; i < 10; i++)
			registerAppView(("reg-busy-" + std::to_string(i)).c_str(), makeView, makeControlNode);
		// Also replaces the entry that is being run, so the caller must hold its own copy of the
		// creator for the return below to work.
		registerAppView("reg-busy", makeView, nullptr);
		return new UView(params.getRect(), nullptr);
	}, makeControlNode);
	AppControlNode node;
	// The data names the type to create, as it does for a node that came from the parser.
	node.setData("reg-busy");
	node.setRect(Rect(0, 0, 5, 5));
	IPtr<UView> made = owned(createAppView(&node, nullptr));
	ASSERT_TRUE(made);
	EXPECT_EQ(made->getFrameRect(), Rect(0, 0, 5, 5));
	EXPECT_TRUE(isAppNodeRegistered("reg-busy-9"));
}

} // namespace
} // namespace Quillmark::AppUI
