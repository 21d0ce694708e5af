// The view inspector's key handling and its hold on the selected view.

#include "base/UpdateHandler.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UView.h"
#include "gui/views/UISpy.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

class UISpyTest : public ::testing::Test
{
protected:
	// Dependents hear of their objects through the update handler.
	void SetUp() override { UpdateHandler::instance(true); }
	void TearDown() override { UISpy::releaseInstance(); }
};

UKeyCode spyKey(uint8 virtualKey, uint8 modifiers = UISpy::kSpyModifiers)
{
	return UKeyCode(0, virtualKey, modifiers);
}

} // namespace

TEST_F(UISpyTest, NudgesTheSelectedViewOnlyWithExactlyOptionAndCommand)
{
	EXPECT_EQ(UISpy::instance(false), nullptr);
	UISpy* spy = UISpy::instance(true);
	ASSERT_NE(spy, nullptr);
	IPtr<UView> parent = owned(new UView(Rect(0, 0, 200, 100), nullptr));
	IPtr<UView> view = owned(new UView(Rect(10, 10, 60, 30), nullptr));
	parent->addView(view);
	EXPECT_FALSE(spy->onKeyDown(spyKey(UKeyCode::kRightArrow)));
	spy->selectView(view.get());

	const struct
	{
		UKeyCode key;
		bool handled;
		Rect after;
	} cases[] = {
	    {spyKey(UKeyCode::kRightArrow), true, Rect(11, 10, 61, 30)},
	    {spyKey(UKeyCode::kDownArrow), true, Rect(11, 11, 61, 31)},
	    {spyKey(UKeyCode::kLeftArrow), true, Rect(10, 11, 60, 31)},
	    {spyKey(UKeyCode::kUpArrow), true, Rect(10, 10, 60, 30)},
	    {spyKey(UKeyCode::kRightArrow, UISpy::kSpyModifiers | UKeyCode::kShift), false, Rect(10, 10, 60, 30)},
	    {spyKey(UKeyCode::kRightArrow, UKeyCode::kCommand), false, Rect(10, 10, 60, 30)},
	    {UKeyCode(u'S', 0, UISpy::kSpyModifiers), false, Rect(10, 10, 60, 30)},
	};
	for(const auto& c : cases)
	{
		EXPECT_EQ(spy->onKeyDown(c.key), c.handled);
		EXPECT_EQ(view->getFrameRect(), c.after);
	}
}

// Neither order of destruction leaves a link to a freed object.
TEST_F(UISpyTest, SelectionEndsWithTheViewAndTheSpyLeavesItsView)
{
	UISpy* spy = UISpy::instance(true);
	IPtr<UView> view = owned(new UView(Rect(10, 10, 60, 30), nullptr));
	spy->selectView(view.get());
	view.reset();
	EXPECT_EQ(spy->getSelectedView(), nullptr);
	EXPECT_FALSE(spy->onKeyDown(spyKey(UKeyCode::kRightArrow)));

	IPtr<UView> kept = owned(new UView(Rect(0, 0, 5, 5), nullptr));
	spy->selectView(kept.get());
	UISpy::releaseInstance();
	EXPECT_EQ(UISpy::instance(false), nullptr);
	kept.reset();
}

} // namespace Quillmark
