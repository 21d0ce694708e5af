// Exposures and exclusive groups in a headless window: the child an exclusive group shows by
// its index (and none past the last, closing the group), nested exposures kept closed while
// an enclosing one hides them, a disabled value leaving the content open but invisible, the
// size taken from the content on attach, and the wheel left alone.

#include "ValueTestSupport.h"
#include "ViewTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/appui/views/ExclusiveGroupLegacy.h"
#include "gui/appui/views/Exposures.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::AppUI {

class AppUIExposuresTest : public HeadlessTesting::HeadlessTest
{
protected:
	struct Nested
	{
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
		Exposure* exposure = nullptr;
	};

	// The own open flag: isOpen also asks the parents.
	static bool openFlag(UView* view) { return view->hasFlag(UView::kOpen); }

	static void set(Binding::Value* value, int32 to)
	{
		value->setValue(to);
		Testing::deliverDeferred();
	}
};

TEST_F(AppUIExposuresTest, TheGroupExposesTheChildAtItsIndexAndClosesPastTheLast)
{
	IPtr<Binding::IntValue> index = owned(new Binding::IntValue(0, 5));
	auto* group = new ExclusiveGroup(index);
	Nested children[3];
	for(Nested& child : children)
	{
		child.value->setValue(1);
		child.exposure = new Exposure(child.value);
		group->addView(child.exposure);
		add(child.exposure, Rect(0, 0, 40, 20));
	}
	window->addView(group);
	auto states = [&] {
		std::string out;
		for(Nested& child : children)
			out += std::string(openFlag(child.exposure) ? "o" : "c") + (child.exposure->isSuppressed() ? "s " : "- ");
		return out + (openFlag(group) ? "open " : "closed ") + (group->isVisible() ? "visible" : "hidden");
	};
	EXPECT_EQ(states(), "o- cs cs open visible");
	EXPECT_EQ(group->getExposedView(), children[0].exposure);
	set(index, 2);
	EXPECT_EQ(states(), "cs cs o- open visible");
	// A suppressed exposure ignores its own value.
	set(children[0].value, 0);
	set(children[0].value, 1);
	EXPECT_EQ(states(), "cs cs o- open visible");
	set(index, 3);
	EXPECT_EQ(states(), "cs cs cs closed hidden");
	EXPECT_EQ(group->getExposedView(), nullptr);
	// Reopening attaches the group again, which exposes the value's child.
	set(index, 1);
	EXPECT_EQ(states(), "cs o- cs open visible");
	EXPECT_TRUE(children[1].exposure->isOpen());
}

TEST_F(AppUIExposuresTest, ANestedExposureStaysClosedUntilTheEnclosingOneExposesIt)
{
	Nested outer, inner;
	outer.exposure = new Exposure(outer.value);
	inner.exposure = new Exposure(inner.value);
	outer.exposure->addView(inner.exposure);
	ViewTesting::PaintView* content = add(inner.exposure, Rect(0, 0, 30, 10));
	window->addView(outer.exposure);
	EXPECT_FALSE(openFlag(outer.exposure));
	EXPECT_FALSE(openFlag(inner.exposure));
	EXPECT_TRUE(inner.exposure->isSuppressed());

	set(inner.value, 1);
	EXPECT_FALSE(openFlag(inner.exposure));
	EXPECT_FALSE(content->isOpen());

	set(outer.value, 1);
	EXPECT_TRUE(outer.exposure->isOpen());
	EXPECT_TRUE(inner.exposure->isOpen());
	EXPECT_FALSE(inner.exposure->isSuppressed());
	EXPECT_TRUE(content->isOpen());

	// Its own value closes it now, and opens it again.
	set(inner.value, 0);
	EXPECT_FALSE(openFlag(inner.exposure));
	EXPECT_FALSE(inner.exposure->isVisible());
	set(inner.value, 1);
	EXPECT_TRUE(inner.exposure->isOpen());
	EXPECT_TRUE(content->isOpen());
}

TEST_F(AppUIExposuresTest, TakesItsContentsSizeAndStaysInvisibleWhileTheValueIsDisabled)
{
	Nested shown;
	shown.value->setValue(1);
	shown.value->setEnabled(false);
	shown.exposure = new Exposure(shown.value);
	// Sized as a skin's views are: by their layout specification.
	add(shown.exposure, Rect(0, 0, 40, 30))->setLayoutSpecToCurrentSize();
	window->addView(shown.exposure);
	Testing::deliverDeferred();
	EXPECT_EQ(shown.exposure->getFrameRect(), Rect(0, 0, 40, 30));
	EXPECT_TRUE(shown.exposure->isOpen());
	EXPECT_FALSE(shown.exposure->isVisible());
	shown.value->setEnabled(true);
	set(shown.value, 0);
	set(shown.value, 1);
	EXPECT_TRUE(shown.exposure->isVisible());

	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", -3.0);
	shown.exposure->notify(wheel);
	EXPECT_EQ(shown.value->getValue(), 1);
}

TEST_F(AppUIExposuresTest, AnswerTheirAncestorsAndAreNotCopied)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<ExposureBase> exposure = owned<ExposureBase>(new Exposure(value));
	IPtr<ExposureBase> group = owned<ExposureBase>(new ExclusiveGroup(value));
	IPtr<UAlternateView> legacy = owned<UAlternateView>(new Controls::ExclusiveGroupLegacy(Rect(), value));
	EXPECT_TRUE(exposure->isTypeOf("ExposureBase") && exposure->isTypeOf("UControl"));
	EXPECT_TRUE(group->isTypeOf("ExclusiveGroup") && group->isTypeOf("ExposureBase"));
	EXPECT_TRUE(legacy->isTypeOf("ExclusiveGroupLegacy") && legacy->isTypeOf("UAlternateView"));
	EXPECT_EQ(legacy->getStyle(), 11);
	EXPECT_EQ(exposure->clone(), nullptr);
	EXPECT_EQ(group->clone(), nullptr);
}

} // namespace Quillmark::AppUI
