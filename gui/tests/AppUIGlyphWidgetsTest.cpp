// The glyph widgets: update mask, preferred size, colours by state, the glyph and rectangle each
// draws with, the stepper's reversed ends, the partial check box and the remove widget's
// background.

#include "AppUIWidgetTestSupport.h"

#include "graphics/gtk/ComplexShape.h"
#include "gui/appui/widgets/GlyphWidgets.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmark::AppUI::Widgets {
namespace {

using namespace WidgetTesting;

// What the last recorded glyph call received. Assigning {} brings it back to zero calls, which the
// tests do before each drawing they check.
struct GlyphCall
{
	int32 count = 0;
	Rect rect;
	uint32 state = 0, color = 0, color2 = 0;
};
// Global because a glyph is a plain function pointer and can't carry an object to record into.
GlyphCall lastCall;

// Paints nothing. The count adds up while the other fields are overwritten, so a glyph drawn twice
// shows as 2 rather than going unnoticed.
void recordGlyph(GTK::IDevice&, const Rect& rect, uint32 state, uint32 color, uint32 color2)
{
	lastCall.count++;
	lastCall.rect = rect;
	lastCall.state = state;
	lastCall.color = color;
	lastCall.color2 = color2;
}

// The widget with its glyph swapped for the recorder; the glyph it had is kept for the test.
template <class W>
class Recorded : public W
{
public:
	// Runs after W's constructor, so the glyph saved here is the one the widget chose for itself.
	// The swap has to come second or that choice would be lost.
	Recorded()
	{
		original = this->glyph;
		this->glyph = recordGlyph;
	}
	Glyphs::GlyphFunction original;
};

// One widget class with what it should ask for, take and draw. The four colour fields are ids,
// resolved through idColor when compared.
struct GlyphRow
{
	const char* label;
	// Makes the widget and hands its own glyph back through the parameter, as the returned base
	// pointer no longer gives access to it.
	std::function<WidgetBaseRenderer*(Glyphs::GlyphFunction&)> make;
	uint16 mask;
	int32 width, height;
	// An id of 0 in the disabled fields stands for invisible, expected as 0x00FFFFFF and not
	// looked up as a colour.
	uint16 primary, secondary, disabledPrimary, disabledSecondary;
	Glyphs::GlyphFunction glyph;
	Rect drawn; // for a widget rectangle (0, 0, 40, 20)
};

template <class W>
std::function<WidgetBaseRenderer*(Glyphs::GlyphFunction&)> recorded()
{
	return [](Glyphs::GlyphFunction& original) {
		auto* widget = new Recorded<W>;
		original = widget->original;
		return static_cast<WidgetBaseRenderer*>(widget);
	};
}

using GlyphWidgets = WidgetTest;

// Takes each widget through the same course: mask and size, then its colours enabled and disabled,
// then one drawing into the recorder. The row's own glyph is checked by pointer, since the
// recorder has replaced it.
TEST_F(GlyphWidgets, EachClassAsksItsSizeTakesItsColoursAndDrawsItsGlyph)
{
	const Rect widgetRect(0, 0, 40, 20);
	// The box and radio glyphs keep a sixth of the height free on each side: 20 / 6 truncates to
	// 3, so 0, 0, 40, 20 becomes 3, 3, 37, 17.
	const Rect inset3(3, 3, 37, 17);
	const GlyphRow rows[] = {
	    {"option menu", recorded<OptionMenuWidget>(), 0xA15, 25, 25, 44, 42, 45, 43, Glyphs::drawOptionMenuGlyph, widgetRect},
	    {"value up-down", recorded<ValueUpDownWidget>(), 0xA05, 25, 25, 44, 42, 45, 43, Glyphs::drawValueUpDownGlyph,
	     widgetRect},
	    {"command bullet", recorded<CommandBulletWidget>(), 0xA05, 25, 25, 44, 42, 45, 43, Glyphs::drawCommandBulletGlyph,
	     widgetRect},
	    {"expand triangle", recorded<ExpandTriangleWidget>(), 0xA05, 25, 25, 44, 42, 45, 43,
	     Glyphs::drawExpandTriangleGlyphLeft, widgetRect},
	    {"info triangle", recorded<InfoTriangleWidget>(), 0xA05, 25, 25, 44, 42, 45, 43, Glyphs::drawInfoTriangleGlyph,
	     widgetRect},
	    {"colour menu, invisible when disabled", recorded<ColorMenuWidget>(), 0xA05, 25, 25, 44, 42, 0, 0,
	     Glyphs::drawOptionMenuGlyph, widgetRect},
	    {"radio button", recorded<RadioButtonWidget>(), 0xA15, 25, 25, 49, 47, 50, 48, Glyphs::drawRadioButtonGlyph, inset3},
	    {"check box", recorded<CheckBoxWidget>(), 0xA15, 25, 25, 49, 47, 50, 48, Glyphs::drawCheckBoxGlyph, inset3},
	    {"cross box", recorded<CrossBoxWidget>(), 0xA15, 25, 25, 49, 47, 50, 48, Glyphs::drawCrossBoxGlyph, inset3},
	    {"toggle in the whole widget", recorded<ToggleWidget>(), 0xA15, 37, 25, 49, 47, 50, 48, Glyphs::drawToggleGlyph,
	     widgetRect},
	};
	for(const GlyphRow& row : rows)
	{
		SCOPED_TRACE(row.label);
		Glyphs::GlyphFunction original = nullptr;
		WidgetBaseRenderer* widget = row.make(original);
		// The test's own reference, which the release at the end of the pass gives back.
		widget->retain();
		IPtr<WidgetControl> control = owned(makeWidgetControl(nullptr, {widget}));
		EXPECT_EQ(widget->getUpdateMask(), row.mask);
		EXPECT_EQ(original, row.glyph);
		// The cast matters: with several base classes the accessor part may have another address
		// than the widget. The assertion stops the test before a wrong or null accessor is used
		// below.
		ASSERT_EQ(control->getWidgetAccessor(), static_cast<IWidgetAccessor*>(widget));
		EXPECT_EQ(control->getWidgetAccessor()->getWidgetWidth(), row.width);
		EXPECT_EQ(control->getWidgetAccessor()->getWidgetHeight(), row.height);
		control->setPartRect(Renderers::kWidgetPart, widgetRect);

		for(bool enabled : {true, false})
		{
			control->setStateDirect(kStateEnabled, enabled);
			// The colours are worked out in the update, so it has to follow each change of state
			// before they are read.
			update(control, *widget);
			const uint32 primary = enabled ? idColor(row.primary) : (row.disabledPrimary ? idColor(row.disabledPrimary) : 0x00FFFFFF);
			const uint32 secondary =
			    enabled ? idColor(row.secondary) : (row.disabledSecondary ? idColor(row.disabledSecondary) : 0x00FFFFFF);
			EXPECT_EQ(widget->getPrimaryColor(), primary) << enabled;
			EXPECT_EQ(widget->getSecondaryColor(), secondary) << enabled;
		}
		// The loop above ended disabled, so the enabled bit is set again here together with the
		// maximum. Both must reach the glyph unchanged.
		control->setStateDirect(kStateEnabled | kStateAtMaximum, true);
		update(control, *widget);
		// Cleared after the update and just before the drawing, so the count of 1 belongs to the
		// drawing alone.
		lastCall = {};
		GTK::Bitmap target(40, 20, 0, 1.0);
		drawInto(target, *widget);
		EXPECT_EQ(lastCall.count, 1);
		EXPECT_EQ(lastCall.rect, row.drawn);
		EXPECT_EQ(lastCall.state, kStateEnabled | kStateAtMaximum);
		EXPECT_EQ(lastCall.color, widget->getPrimaryColor());
		EXPECT_EQ(lastCall.color2, widget->getSecondaryColor());
		widget->release();
	}

	// The navigation tab: 4 by 4, one colour for both, the widget rectangle unchanged.
	auto* nav = new NavTabTopWidget;
	nav->retain();
	IPtr<WidgetControl> control = owned(makeWidgetControl(nullptr, {nav}));
	EXPECT_EQ(nav->getWidgetWidth(), 4);
	EXPECT_EQ(nav->getWidgetHeight(), 4);
	EXPECT_EQ(nav->getUpdateMask(), 0xA05);
	struct Tab
	{
		uint32 state;
		uint16 id;
	};
	// With both bits the id is 2. Without the visible bit it is 132, and without the maximum bit
	// 133.
	for(const Tab& t : {Tab{kStateAtMaximum | kStateVisible, 2}, Tab{kStateAtMaximum, 132}, Tab{kStateVisible, 133}})
	{
		// setStateDirect touches only the bits it is given, so all of them are cleared first;
		// otherwise the previous row's bits would stay set.
		control->setStateDirect(~0u, false);
		control->setStateDirect(t.state, true);
		update(control, *nav);
		EXPECT_EQ(nav->getPrimaryColor(), idColor(t.id)) << t.id;
		EXPECT_EQ(nav->getSecondaryColor(), idColor(t.id)) << t.id;
	}
	nav->release();
}

// Makes the widget's two choosing methods callable from a test, so the choice can be checked
// without drawing. Their behaviour stays the same.
template <class W>
class Chooser : public W
{
public:
	using W::chooseGlyph;
	using W::chooseRect;
};

TEST_F(GlyphWidgets, ChoiceInsetsThePartialBoxAndTheSteppersReversedEnds)
{
	// A sixth of the height: 20 gives 3, 5 gives none.
	auto* box = new Chooser<CheckBoxPartialWidget>;
	box->retain();
	IPtr<WidgetControl> control = owned(makeWidgetControl(nullptr, {box}));
	// The inset comes from the height, not the width: 40 wide and 20 high gives 3, not 6. The
	// height of -7 would truncate to -1 and push the rectangle outwards, so it has to come back
	// untouched.
	for(auto [widget, glyph] : {std::pair{Rect(10, 0, 50, 20), Rect(13, 3, 47, 17)}, std::pair{Rect(0, 0, 5, 5), Rect(0, 0, 5, 5)},
	                            std::pair{Rect(0, 0, 5, -7), Rect(0, 0, 5, -7)}})
	{
		control->setPartRect(Renderers::kWidgetPart, widget);
		box->updateLayout(control);
		EXPECT_EQ(box->getGlyphRect(), glyph);
	}
	// The full box only at the maximum.
	using Choice = std::pair<uint32, Glyphs::GlyphFunction>;
	// A state with neither end set counts as partial too, so the partial glyph is the default and
	// the maximum the exception.
	for(auto [state, glyph] : {Choice{kStateAtMaximum, Glyphs::drawCheckBoxGlyph},
	                           Choice{kStateAtMinimum, Glyphs::drawCheckBoxPartialGlyph}, Choice{0, Glyphs::drawCheckBoxPartialGlyph}})
	{
		control->setStateDirect(~0u, false);
		control->setStateDirect(state, true);
		update(control, *box);
		EXPECT_EQ(box->chooseGlyph(), glyph) << state;
	}
	box->release();

	auto* stepper = new OptionMenuValueUpDownWidget;
	stepper->retain();
	IPtr<WidgetControl> owner = owned(makeWidgetControl(nullptr, {stepper}));
	owner->setPartRect(Renderers::kWidgetPart, Rect(0, 0, 25, 25));
	struct Step
	{
		// The control's state and the state the glyph should receive. Minimum and maximum trade
		// places on the way: a control at its minimum passes the maximum bit, while both bits
		// together look the same after the swap. The enabled bit passes through as it is.
		uint32 state, passed;
		int32 behavior;
		Glyphs::GlyphFunction glyph;
	};
	for(const Step& s : {Step{kStateAtMinimum, kStateAtMaximum, 4, Glyphs::drawValueUpDownGlyph},
	                     Step{kStateAtMaximum, kStateAtMinimum, 0, Glyphs::drawOptionMenuGlyph},
	                     Step{kStateAtMinimum | kStateAtMaximum, kStateAtMinimum | kStateAtMaximum, 6, Glyphs::drawOptionMenuGlyph}})
	{
		owner->setStateDirect(~0u, false);
		owner->setStateDirect(s.state | kStateEnabled, true);
		// Set before the update, because that is where the drawer is chosen: 4 gives the up-down
		// glyph here, 0 and 6 the option menu.
		owner->behaviorState = s.behavior;
		update(owner, *stepper);
		// target returns null when the std::function holds another type or nothing, so this must
		// hold before the next line dereferences it.
		ASSERT_NE(stepper->drawer.target<Glyphs::GlyphFunction>(), nullptr);
		EXPECT_EQ(*stepper->drawer.target<Glyphs::GlyphFunction>(), s.glyph);
		// Replaced only after the real glyph was checked. The update of the next pass has to put a
		// real one back, or that check would find the recorder.
		stepper->drawer = recordGlyph;
		lastCall = {};
		GTK::Bitmap target(25, 25, 0, 1.0);
		drawInto(target, *stepper);
		EXPECT_EQ(lastCall.state, s.passed | kStateEnabled) << s.state;
	}
	// An emptied drawer draws nothing and does not throw.
	stepper->drawer = nullptr;
	lastCall = {};
	GTK::Bitmap target(25, 25, 0, 1.0);
	// Calling an empty std::function throws std::bad_function_call, so the widget has to test its
	// drawer before using it.
	drawInto(target, *stepper);
	EXPECT_EQ(lastCall.count, 0);
	stepper->release();
}

// Follows one widget from behaviour state 6, where the background shows, to 0, where it doesn't,
// and then to disabled.
TEST_F(GlyphWidgets, TheRemoveWidgetShowsItsBackgroundOnlyWhileThePointerIsOnIt)
{
	ASSERT_NE(GTK::Testing::loadedFactory(), nullptr);
	auto* remove = new RemoveWidget;
	remove->retain();
	IPtr<WidgetControl> control = owned(makeWidgetControl(nullptr, {remove}));
	control->setPartRect(Renderers::kWidgetPart, Rect(0, 0, 40, 20));
	EXPECT_EQ(remove->getUpdateMask(), 0x1A15);
	control->setStateDirect(kStateEnabled, true);
	control->behaviorState = 6;
	update(control, *remove);
	ASSERT_TRUE(remove->showsBackground());
	EXPECT_EQ(remove->getBackgroundColor(), idColor(54));
	ASSERT_NE(remove->getBackgroundShape(), nullptr);
	// The background inset by trunc(20 × 0.15) = 3.
	Graphics::RectF bounds{1e9, 1e9, 0, 0};
	// The extremes start far outside the widget, so the first corner replaces them. Right and
	// bottom are kept apart from bounds, which serves only for its x and y.
	double right = -1e9, bottom = -1e9;
	for(const auto& segment : remove->getBackgroundShape()->getSegments())
	{
		bounds.x = std::min(bounds.x, segment.corner.x);
		bounds.y = std::min(bounds.y, segment.corner.y);
		right = std::max(right, segment.corner.x);
		bottom = std::max(bottom, segment.corner.y);
	}
	EXPECT_EQ(bounds.x, 3);
	EXPECT_EQ(bounds.y, 3);
	EXPECT_EQ(right, 37);
	EXPECT_EQ(bottom, 17);
	GTK::Bitmap shown(40, 20, 0, 1.0);
	drawInto(shown, *remove);
	// The background starts at 3, so (4, 4) is just inside it and (1, 1) falls in the free margin.
	EXPECT_EQ(ViewTesting::pixelOf(shown, 4, 4), idColor(54)) << "inside the background, outside the cross";
	EXPECT_EQ(ViewTesting::pixelOf(shown, 1, 1), 0u);

	// Away from it: the old shape stays, undrawn; disabled keeps the background colour.
	const GTK::ComplexShape::ShapePoints* kept = remove->getBackgroundShape();
	control->behaviorState = 0;
	update(control, *remove);
	EXPECT_FALSE(remove->showsBackground());
	// A shape that is still there doesn't mean it is drawn: showsBackground decides, so code that
	// needs to know must ask that and not test the shape for null.
	EXPECT_EQ(remove->getBackgroundShape(), kept);
	EXPECT_EQ(remove->getBackgroundColor(), 0u);
	// A new bitmap, as the background painted into the first one would still be there.
	GTK::Bitmap hidden(40, 20, 0, 1.0);
	drawInto(hidden, *remove);
	EXPECT_EQ(ViewTesting::pixelOf(hidden, 4, 4), 0u);
	control->setStateDirect(kStateEnabled, false);
	update(control, *remove);
	EXPECT_EQ(remove->getPrimaryColor(), idColor(45));
	EXPECT_EQ(remove->getSecondaryColor(), idColor(43));
	remove->release();
}

} // namespace
} // namespace Quillmark::AppUI::Widgets
