// The skin container that a controller value switches: the bit the value picks (negative,
// large and scaled values included), the collapse that hands the parent a zero-size rectangle,
// the value's own enabled state with "enable active", and the element built from a skin.

#include "app/DisabledView.h"

#include "../../gui/tests/ValueTestSupport.h"
#include "../../gui/tests/ViewCreationSupport.h"
#include "base/values/IntValue.h"
#include "gui/skin/UIWizard.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <limits>

namespace Quillmark::HeadlessTesting {

// Puts DisabledView containers into the headless window and switches them through a
// Binding::IntValue. A test sets the value, calls Testing::deliverDeferred so that the change
// reaches the view, and then reads the view's active state, frame and children; a check before
// that delivery could still see the old state. The last test gets its views from a skin instead.
class DisabledViewTest : public HeadlessTest
{
protected:
	WQD::DisabledView* makeView(Binding::Value* value, uint32 mask = WQD::DisabledView::kDefaultEnableMask,
	                            float scale = 1.0f)
	{
		auto* view = new WQD::DisabledView(Rect(0, 0, 100, 40), value, u"switched", mask, scale);
		window->addView(view);
		return view;
	}
};

TEST_F(DisabledViewTest, TheValuePicksABitOfTheMask)
{
	struct Case
	{
		int32 value;
		float scale;
		int32 bit;
	};
	const float nan = std::numeric_limits<float>::quiet_NaN();
	const float infinity = std::numeric_limits<float>::infinity();
	// The rows fit this rule: add a half to value times scale, cut toward zero, keep the low five
	// bits. 3 × 0.5 gives 1.5, then 2; -2 gives -1.5, then -1, whose low bits are 31; 7 × -1 gives
	// -6.5, then -6, which is 26. A product that is no number or too large for an int32 picks bit
	// 0.
	const Case cases[] = {
	    {0, 1.0f, 0},           {1, 1.0f, 1},         {31, 1.0f, 31},     {32, 1.0f, 0},
	    {33, 1.0f, 1},          {-1, 1.0f, 0},        {-2, 1.0f, 31},     {-33, 1.0f, 0},  {-34, 1.0f, 31},
	    {2147483647, 1.0f, 0},  {-2147483647 - 1, 1.0f, 0},               {1, 0.5f, 1},
	    {2, 0.5f, 1},           {3, 0.5f, 2},         {5, nan, 0},        {5, infinity, 0},
	    {7, -1.0f, 26},
	};
	for(const Case& c : cases)
		EXPECT_EQ(WQD::DisabledView::bitIndexOf(c.value, c.scale), c.bit) << c.value << " * " << c.scale;

	// With the default mask only bit 0 means inactive.
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(-100, 100));
	WQD::DisabledView* view = makeView(value);
	ViewTesting::PaintView* child = add(view, Rect(0, 0, 20, 20), "child");
	for(int32 number : {0, 1, 31, -1, -2, 32, 64, 65})
	{
		value->setValue(number);
		Testing::deliverDeferred();
		// The table above has checked bitIndexOf, so it can serve as the expectation here: 32, 64
		// and -1 give bit 0 and an inactive view, 65 gives bit 1 and an active one.
		bool expected = WQD::DisabledView::bitIndexOf(number, 1.0f) != 0;
		EXPECT_EQ(view->isActive(), expected) << number;
		EXPECT_EQ(view->isEnabled(), expected) << number;
		// The children ask their parent: an inactive container takes no input below it.
		EXPECT_EQ(child->isEnabled(), expected) << number;
	}
	// Outside requests do not override the value.
	value->setValue(0);
	Testing::deliverDeferred();
	view->setEnabled(true);
	EXPECT_FALSE(view->isEnabled());
}

TEST_F(DisabledViewTest, ACollapsedViewHandsItsParentAnEmptyRectangle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
	// Set to 1 before the views are made, and again at the end of each round, so every mode starts
	// from an active view of 100 by 40.
	value->setValue(1);
	for(int32 mode : {WQD::DisabledView::kCollapse, WQD::DisabledView::kCollapseHorizontally,
	                  WQD::DisabledView::kCollapseVertically, WQD::DisabledView::kHide})
	{
		WQD::DisabledView* view = makeView(value);
		view->setMode(mode);
		ViewTesting::PaintView* child = add(view, Rect(0, 0, 60, 30), "child");
		value->setValue(0);
		Testing::deliverDeferred();
		const Rect& rect = view->getFrameRect();
		// kHide closes the child too, though it keeps the view's 100 by 40.
		EXPECT_FALSE(child->isOpen()) << mode;
		EXPECT_EQ(rect.getWidth(), mode == WQD::DisabledView::kCollapse || mode == WQD::DisabledView::kCollapseHorizontally
		                               ? 0
		                               : 100)
		    << mode;
		EXPECT_EQ(rect.getHeight(), mode == WQD::DisabledView::kCollapse || mode == WQD::DisabledView::kCollapseVertically
		                                ? 0
		                                : 40)
		    << mode;
		value->setValue(1);
		Testing::deliverDeferred();
		EXPECT_TRUE(child->isOpen()) << mode;
		// Both sides are fitted, so it is 60 by 30 also where just one side had collapsed; the 100
		// by 40 does not come back. kHide is left out, as it never gave up its size.
		if(mode != WQD::DisabledView::kHide)
		{
			// Active again, it fits its children.
			EXPECT_EQ(view->getFrameRect().getWidth(), 60) << mode;
			EXPECT_EQ(view->getFrameRect().getHeight(), 30) << mode;
		}
		// Taken out and released, or the view would stay bound to the same value and be switched
		// along with the next round's.
		window->removeView(view);
		view->release();
	}
}

TEST_F(DisabledViewTest, EnableActiveAlsoNeedsTheValueEnabled)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
	value->setValue(1);
	WQD::DisabledView* plain = makeView(value);
	WQD::DisabledView* strict = makeView(value);
	strict->setEnableActive(true);
	value->setEnabled(false);
	Testing::deliverDeferred();
	EXPECT_TRUE(plain->isActive());
	EXPECT_FALSE(strict->isActive());
	value->setEnabled(true);
	Testing::deliverDeferred();
	EXPECT_TRUE(strict->isActive());
	// Not even a set mask bit makes it active while the value is disabled.
	value->setEnabled(false);
	value->setValue(2);
	Testing::deliverDeferred();
	EXPECT_FALSE(strict->isActive());
}

TEST_F(DisabledViewTest, TheSkinElementReadsItsAttributes)
{
	WQD::DisabledView::registerCreator();
	UIWizard wizard;
	UIWizard::AlternateWizard scope(&wizard);
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='page' size='0,0,200,100'>"
	    "<disabledview name='options' param='level' enable-mask='4' scale='0.5' mode='CollapseH' size='0,0,80,20'>"
	    "<view size='0,0,80,20'/></disabledview>"
	    "<disabledview name='odd' param='level' mode='sideways' size='0,30,80,20'/>"
	    "<disabledview name='orphan' param='nothing' size='0,60,80,20'/>"
	    "</template></templates></skin>"));
	IPtr<ViewCreationTesting::RecordingController> controller = owned(new ViewCreationTesting::RecordingController);
	auto* level = new Binding::IntValue(0, 10);
	// Has to be in place before createView, as the elements get the value their param names from
	// the controller.
	controller->values["level"] = level;
	level->setValue(4);
	IPtr<UView> root = owned(wizard.createView("page", controller, nullptr));
	ASSERT_TRUE(root);
	WQD::DisabledView* options = nullptr;
	WQD::DisabledView* odd = nullptr;
	int32 switched = 0;
	for(int32 i = 0; i < root->getChildCount(); i++)
		if(auto* view = castTo<WQD::DisabledView>(root->getChild(i)))
		{
			// A third view would land in odd and replace the right one, which is why the count is
			// checked first.
			switched++;
			String name(view->getName());
			name.toMultiByte(kCP_UTF8);
			(std::string(name.text8()) == "options" ? options : odd) = view;
		}
	// Without its value the element makes no view of this kind.
	EXPECT_EQ(switched, 2);
	ASSERT_TRUE(options && odd);
	EXPECT_EQ(options->getEnableMask(), 4u);
	EXPECT_FLOAT_EQ(options->getScale(), 0.5f);
	EXPECT_EQ(options->getMode(), WQD::DisabledView::kCollapseHorizontally);
	EXPECT_EQ(options->getChildCount(), 1);
	// 4 × 0.5 picks bit 2, which the mask holds.
	EXPECT_TRUE(options->isActive());
	// The unknown mode "sideways" falls back to kGreyOut, and an absent enable-mask to the
	// default.
	EXPECT_EQ(odd->getMode(), WQD::DisabledView::kGreyOut);
	EXPECT_EQ(odd->getEnableMask(), WQD::DisabledView::kDefaultEnableMask);
	// 2 × 0.5 picks bit 1; the mask 4 holds only bit 2, so the view turns inactive, and CollapseH
	// takes its width.
	level->setValue(2);
	Testing::deliverDeferred();
	EXPECT_FALSE(options->isActive());
	EXPECT_EQ(options->getFrameRect().getWidth(), 0);
}

} // namespace Quillmark::HeadlessTesting
