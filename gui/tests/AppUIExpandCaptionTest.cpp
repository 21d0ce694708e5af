// The expand caption over a column of views: its value opens and closes the view after it,
// the column lays itself out again, and a named caption keeps its state in "UGuiValues".

#include "ValueBehaviorTestSupport.h"

#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/appui/controls/ExpandCaptionTransitBehavior.h"
#include "gui/controls/UContainer.h"
#include "ui/context/View.h"
#include "ui/layout/Flow.h"

#include <optional>

namespace Quillmark::AppUI::Controls {
namespace ExpandCaptionTesting {

using namespace Behaviors;
using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;
using ControlTesting::ValueBehaviorTest;

// The one entry name the cases, forget() and storedEntry() share, so a state left by one case
// would be applied by the next unless it is removed in between.
constexpr const char8* kName = "expand caption test";

// Tests call open() to build the column and then read the value, the stored entry and the views'
// positions. Changes made after open() show in the section only once deliverChanges() has run.
class AppUIExpandCaptionTest : public ValueBehaviorTest
{
protected:
	// The window closes before the entries go: a caption saves its state when it is detached,
	// which could write the entry back after forget().
	void TearDown() override
	{
		closeWindow();
		forget();
		ValueBehaviorTest::TearDown();
	}
	static FDefaults& stored() { return *FGlobalDefaultPool::instance().getDefaults("UGuiValues", 0, true); }
	// A missing entry gives nullopt, which keeps "nothing stored" apart from a stored 0.
	static std::optional<int32> storedEntry(const char8* name)
	{
		int32 entry = 0;
		return stored().getInt(name, entry) ? std::optional<int32>(entry) : std::nullopt;
	}
	static void forget()
	{
		stored().removeValue(kName);
		stored().removeValue("");
	}
	// Size, minimum and maximum are equal, so the column's layout has no room to stretch or shrink
	// a view and the tops can be checked as exact sums.
	static UI::SizeLimits heightOf(double height)
	{
		UI::SizeLimits limits;
		limits.size = {100, height};
		limits.minSize = {100, height};
		limits.maxSize = {100, height};
		return limits;
	}
	// A column of the caption (20 high), the section (50) and a trailer (10), in a window.
	void open(Binding::Value* value, const std::string& name)
	{
		column = new UContainer(Rect(0, 0, 100, 200), nullptr);
		caption = new UniControl(value);
		caption->createDefaults();
		caption->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		caption->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer));
		caption->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 100, 20));
		caption->setRect(Rect(0, 0, 100, 20), true);
		caption->setLayoutSpec(heightOf(20));
		behavior = Core::ReferencePtr<ExpandCaptionTransitBehavior>::adopt(new ExpandCaptionTransitBehavior(name));
		caption->setBehavior(behavior);
		// The building state ends only after layout, renderer, part rectangle and behavior are in
		// place.
		caption->setStateDirect(kStateBuilding, false);
		section = new UView(Rect(0, 0, 100, 50), nullptr);
		section->setLayoutSpec(heightOf(50));
		trailer = new UView(Rect(0, 0, 100, 10), nullptr);
		trailer->setLayoutSpec(heightOf(10));
		flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
		flow->dir = Geometry::kVertical;
		UI::ViewContext::setLayout(*column->getCore(), UI::LayoutRef::share(flow.get()));
		// The order matters: the behavior acts on the view right after the caption, so the section
		// must follow it directly and the trailer shows where the column ends up.
		column->addView(static_cast<UView*>(caption));
		column->addView(section);
		column->addView(trailer);
		// When this returns the stored state has been applied; the first test reads value and
		// section without delivering changes.
		openInWindow(column, 200, 300);
	}
	static void deliverChanges() { UpdateHandler::instance()->triggerDeferredUpdates(); }
	// Reads the section's own flag, which does not depend on whether its parents are open.
	bool sectionOpen() { return section->hasFlag(UView::kOpen); }

	UContainer* column = nullptr; // the window holds the views
	UniControl* caption = nullptr;
	UView* section = nullptr;
	UView* trailer = nullptr;
	Core::RefPtr<UI::Layout::Flow> flow;
	Core::ReferencePtr<ExpandCaptionTransitBehavior> behavior;
};

TEST_F(AppUIExpandCaptionTest, TheStoredStateIsAppliedWithAnEditOrStored)
{
	// before is the entry planted ahead of open(), after the entry expected once the caption is
	// up; nullopt means no entry in both.
	struct Case
	{
		const char* what;
		std::string name;
		std::optional<int32> before;
		int32 maximum, start, expected;
		std::optional<int32> after;
		bool opened;
	};
	// In the third case the entry 99 meets a maximum of 1: the value becomes 1 and the section
	// opens, yet the entry stays 99, so limiting the value does not write back.
	const Case cases[] = {
	    {"first use stores the current value", kName, std::nullopt, 1, 1, 1, 1, true},
	    {"a stored value is applied", kName, 0, 1, 1, 0, 0, false},
	    {"a stored value is kept in range", kName, 99, 1, 0, 1, 99, true},
	    {"any value but 0 opens", kName, 2, 3, 0, 2, 2, true},
	    {"without a name nothing is stored", "", std::nullopt, 1, 0, 0, std::nullopt, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// The first case leaves an entry behind, so each round starts by removing it.
		forget();
		if(c.before)
			stored().setInt(kName, *c.before);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, c.maximum));
		value->setValue(c.start);
		open(value, c.name);
		EXPECT_EQ(value->getValue(), c.expected);
		EXPECT_EQ(storedEntry(c.name.c_str()), c.after);
		EXPECT_EQ(sectionOpen(), c.opened);
		// Closed before the next round, whose open() overwrites the fixture's view pointers and
		// whose forget() must come after any saving.
		closeWindow();
	}
}

TEST_F(AppUIExpandCaptionTest, EveryChangeOpensOrClosesTheNextViewAndTheColumnFollows)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	value->setValue(1);
	open(value, kName);
	ASSERT_TRUE(sectionOpen());
	// Caption 20 plus section 50 puts the trailer at 70; with the section closed it moves up to
	// 20.
	EXPECT_EQ(trailer->getFrameRect().top, 70);

	press(50, 10);
	mouse(Record::kUp, 50, 10, 0);
	// Checked before any delivery: the value changes at once, while the section waits for the
	// deferred update.
	EXPECT_EQ(value->getValue(), 0) << "toggled at the press";
	deliverChanges();
	EXPECT_FALSE(sectionOpen());
	EXPECT_EQ(trailer->getFrameRect().top, 20) << "the column closed the gap";

	value->setValue(1);
	deliverChanges();
	EXPECT_TRUE(sectionOpen()) << "a change from elsewhere opens it too";
	EXPECT_EQ(trailer->getFrameRect().top, 70);

	value->setValue(0);
	deliverChanges();
	// Keeps the caption alive through the removal and the final release().
	IPtr<UView> keep(static_cast<UView*>(caption));
	column->removeView(caption);
	EXPECT_EQ(storedEntry(kName), 0) << "saved when detached";
	// Gives back the column's reference, which passes to the caller on removal; keep then drops
	// the last one held here.
	caption->release();
}

} // namespace ExpandCaptionTesting
} // namespace Quillmark::AppUI::Controls
