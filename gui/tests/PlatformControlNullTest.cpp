#include "base/values/IntValue.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/tests/ViewTestSupport.h"

#include <gtest/gtest.h>

namespace Quillmark::ViewTesting {

using PlatformControlNullTest = ViewTest;

// Without a platform that makes native controls the views are plain controls: no native
// control, no host view, nothing pushed, and the value still bound.
TEST_F(PlatformControlNullTest, WithoutNativeControlsTheViewsArePlainControls)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<UPlatformControl> views[] = {
	    owned<UPlatformControl>(new UPlatformTextButton(Rect(0, 0, 80, 20), value, u"OK")),
	    owned<UPlatformControl>(new UPlatformCheckBox(Rect(0, 0, 80, 20), value, u"Keep")),
	    owned<UPlatformControl>(new UPlatformRadioButton(Rect(0, 0, 80, 20), value, u"One")),
	    owned<UPlatformControl>(new UPlatformProgressBar(Rect(0, 0, 80, 20), 4)),
	    owned<UPlatformControl>(new UPlatformScrollBar(Rect(0, 0, 16, 80), 1, nullptr)),
	    owned<UPlatformControl>(new UPlatformListBox(Rect(0, 0, 80, 80), nullptr)),
	};
	for(auto& view : views)
	{
		EXPECT_EQ(view->getPlatformControl(), nullptr);
		EXPECT_EQ(view->getHostView(), nullptr);
		EXPECT_FALSE(view->hasChildren());
		EXPECT_EQ(view->getFocusableView(), view.get());
		view->update(view->getValue(), 1);
		window->addView(view);
		view->addRef(); // the window's
		view->sizeToFit(0, 0);
		window->removeView(view);
		view->release();
	}
	EXPECT_EQ(views[0]->getValue(), value.get());
	EXPECT_TRUE(views[4]->getValue()->isTypeOf("UScrollValue", true));
	EXPECT_TRUE(views[5]->getValue()->isTypeOf("Binding::StringListValue", true));
	// Made by name, the base class is the plain control; the kinds cannot be made so.
	FUnknown* made = UPlatformControl::classRecord.createInstance();
	ASSERT_NE(made, nullptr);
	auto* control = static_cast<CmObject*>(static_cast<IDependent*>(made));
	EXPECT_STREQ(control->isA(), "UControl");
	control->release();
	EXPECT_EQ(UPlatformCheckBox::classRecord.createInstance(), nullptr);
}

} // namespace Quillmark::ViewTesting
