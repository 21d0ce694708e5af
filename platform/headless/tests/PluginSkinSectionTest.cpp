/*
 * Expanding sections are built here with a host skin current, and the content each one gets is
 * checked. A section looks for its named template in the current skin first and then, through its
 * controller, in the skin of the plug-in object. The fixture keeps both skins, the current-wizard
 * setting and the values of the sections alive for the whole test.
 */
#include "HeadlessTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/plugview/UPluginController.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UExpandView.h"

namespace Quillmark::HeadlessTesting {

namespace ExpandPluginSkinTesting {

// Each skin has one template under a name the other lacks. The heights, 30 here and 60 in the
// plug-in's, tell which skin a view was built from.
constexpr const char8* kHostSkin =
    "<skin><templates><template name='host-body' size='0,0,200,30'><view size='0,0,200,30'/></template></templates></skin>";
constexpr const char8* kPluginSkin =
    "<skin><templates><template name='plugin-body' size='0,0,200,60'><view size='0,0,200,60'/></template></templates></skin>";

} // namespace ExpandPluginSkinTesting

using namespace ExpandPluginSkinTesting;

class ExpandPluginSkinTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		ASSERT_TRUE(hostWizard.parseDescription(kHostSkin));
		ASSERT_TRUE(pluginWizard->parseDescription(kPluginSkin));
		// The call returns the previous setting, which TearDown puts back. With animation off, the
		// tests can look at the children straight after expand().
		animations = UController::instance().setAnimationAllowed(false);
	}
	void TearDown() override
	{
		UController::instance().setAnimationAllowed(animations);
		HeadlessTest::TearDown();
	}

	// A section of its own value whose content template is named, for the controller given.
	UExpandView* section(const char8* body, IController* controller)
	{
		// The view gets only a raw pointer to its value, so the list holds the owning reference
		// until the fixture goes.
		values.push_back(owned(new Binding::IntValue(0, 1)));
		auto* view = new UExpandView(Rect(0, 0, 200, 20), UExpandView::kVertical, u"section", "", body, controller,
		                             values.back().get(), "id");
		// The view is handed to the window, and callers use the returned pointer without owning
		// it.
		window->addView(view);
		return view;
	}

	UIWizard hostWizard;
	// Makes hostWizard the current one for as long as this member lives. It must stay declared
	// after hostWizard, so that it is destroyed first.
	UIWizard::AlternateWizard current{&hostWizard};
	IPtr<UIWizard> pluginWizard = owned(new UIWizard);
	std::vector<IPtr<Binding::IntValue>> values;
	bool animations = true;
};

TEST_F(ExpandPluginSkinTest, ContentMissingFromTheSkinComesFromThePluginsOwnSkin)
{
	// The casts name one path up to FUnknown, the type the controller takes its plug-in object as.
	FUnknown* pluginObject = static_cast<IDependent*>(static_cast<FObject*>(pluginWizard.get()));
	IPtr<UPluginController> controller = owned(new UPluginController(pluginObject));
	UExpandView* fromPlugin = section("plugin-body", controller->asController());
	EXPECT_TRUE(fromPlugin->expand());
	ASSERT_EQ(fromPlugin->getChildCount(), 1);
	// A height of 60 can only come from the plug-in's template.
	EXPECT_EQ(fromPlugin->getChild(0)->getHeight(), 60);
	EXPECT_EQ(UIWizard::getCurrentWizard(), &hostWizard) << "the plug-in's wizard is current only while it builds";

	// The host's own template still comes first.
	UExpandView* fromHost = section("host-body", controller->asController());
	EXPECT_TRUE(fromHost->expand());
	ASSERT_EQ(fromHost->getChildCount(), 1);
	EXPECT_EQ(fromHost->getChild(0)->getHeight(), 30);

	// A plug-in object that is no wizard, or a controller that is no plug-in controller: nothing.
	IPtr<UPluginController> plain = owned(new UPluginController(nullptr));
	// With no plug-in object there is no second skin to ask, so expand() reports failure.
	EXPECT_FALSE(section("plugin-body", plain->asController())->expand());
	IPtr<FController> other = owned(new FController);
	EXPECT_FALSE(section("plugin-body", other.get())->expand());
	// A null controller is answered with null, so callers need no check of their own before
	// asking.
	EXPECT_EQ(UPluginController::createViewFromPluginSkin(nullptr, "plugin-body"), nullptr);
}

} // namespace Quillmark::HeadlessTesting
