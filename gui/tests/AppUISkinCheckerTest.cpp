// The skin checker: the start-up list installs its listener once, however often it runs, and a
// tag that no type knows is dropped without a word while the rest of the skin builds.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Startup.h"
#include "gui/appui/views/AppNodeListener.h"
#include "gui/appui/views/AspectRatioView.h"
#include "gui/skin/UIWizard.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Quillmark::AppUI::SkinCheckers {

using AppUISkinCheckerTest = HeadlessTesting::HeadlessTest;

TEST_F(AppUISkinCheckerTest, AnUnknownTagIsSkippedSilentlyAndTheRestLoads)
{
	ASSERT_TRUE(runPreInitializers());
	ASSERT_TRUE(runPreInitializers());
	const std::vector<IAppNodeListener*>& listeners = getAppCreatorRegistry().listeners;
	EXPECT_EQ(std::count(listeners.begin(), listeners.end(), &getAppNodeListener()), 1);
	EXPECT_NE(dynamic_cast<AppNodeListenerImpl*>(&getAppNodeListener()), nullptr);

	ASSERT_TRUE(Views::AspectRatioView::registerWithUIWizard());
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,200'>"
	                                    "<view name='before' size='0,0,10,10'/>"
	                                    "<checker-unknown-tag name='odd' size='0,0,50,50'>"
	                                    "<view name='inner' size='0,20,10,10'/></checker-unknown-tag>"
	                                    "<aspect-ratio-view size='20,0,40,30'/>"
	                                    "<view name='after' size='0,40,10,10'/>"
	                                    "</template></templates></skin>"));
	EXPECT_TRUE(wizard.getErrorText().isEmpty());
	IPtr<UView> root = owned(wizard.createView("t", nullptr, nullptr));
	ASSERT_TRUE(root);
	// The tag itself makes nothing; what it holds builds in its place.
	ASSERT_EQ(root->getChildCount(), 4);
	EXPECT_EQ(root->getChild(0)->getFrameRect(), Rect(0, 0, 10, 10));
	EXPECT_EQ(root->getChild(1)->getFrameRect(), Rect(0, 20, 10, 30));
	EXPECT_NE(castTo<Views::AspectRatioView>(root->getChild(2)), nullptr);
	EXPECT_EQ(root->getChild(3)->getFrameRect(), Rect(0, 40, 10, 50));
	EXPECT_TRUE(wizard.getCreationLog().empty());
}

} // namespace Quillmark::AppUI::SkinCheckers
