// A window's attribute set and its per-type defaults, through FAttributes and a temporary
// settings pool: which keys are written when, how they come back, and stored values that are
// out of range.

#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"
#include "components/FDefaultPool.h"
#include "gui/app/UBaseView.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Quillmark::HeadlessTesting {

namespace {

constexpr uint32 kRemember = UWindow::kStyleRememberSize | UWindow::kStyleRememberPos;
// "Opacity" is written only when both styles are set. The table below checks that the transparent
// style alone does not bring it.
constexpr uint32 kOpacityStyle = UWindow::kStyleTransparent | UWindow::kStyleMenu;

class FullScreenWindow : public UWindow
{
public:
	using UWindow::UWindow;
	int32 getWindowType() const override { return kFullScreenWindow; }
};

// Gives every test a fresh settings pool, so defaults written by one test cannot reach the windows
// of another.
class WindowAttributesTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		pool = owned(new FDefaultPool);
		UWindow::setDefaultPool(pool);
	}
	void TearDown() override
	{
		for(IPtr<UWindow>& made : windows)
			made->closeAndRelease();
		windows.clear();
		// The pool is detached after the windows have closed, because closing a window may still
		// write its defaults there.
		UWindow::setDefaultPool(nullptr);
		pool.reset();
		HeadlessTest::TearDown();
	}
	// The type name is set before the window opens, because it names the pool section whose
	// defaults the first open applies. A null name leaves it unset. The fixture keeps a reference,
	// so the answered pointer stays good even after closeAndRelease().
	UWindow* make(uint32 style, const char8* typeName = "Kind", bool open = true)
	{
		windows.push_back(owned(new UWindow(Rect(100, 100, 400, 300), style, u"attributes")));
		UWindow* made = windows.back();
		if(typeName)
			made->setWindowTypeName(typeName);
		if(open)
			made->open();
		return made;
	}
	static IPtr<FAttributes> stored(UWindow& window)
	{
		IPtr<FAttributes> attributes = owned(new FAttributes);
		EXPECT_TRUE(window.storeAttributes(*attributes));
		return attributes;
	}
	static void setPoint(FAttributes& attributes, const char8* name, int64 x, int64 y)
	{
		// Builds the nested set in which a point is stored, with x under "H" and y under "V". It
		// is adopted by the outer set, so it must not be released here.
		auto* tree = new FAttributes;
		tree->setInt64("H", x);
		tree->setInt64("V", y);
		attributes.setObject(name, tree, FAttributes::kAdopted);
	}

	IPtr<FDefaultPool> pool;
	std::vector<IPtr<UWindow>> windows;
};

} // namespace

TEST_F(WindowAttributesTest, KeysAreWrittenOnlyUnderTheirConditions)
{
	// Each row opens a window with a style, puts it into a state (2 maximized, 1 minimized, 0 left
	// as it is) and names keys that must or must not be written. "Placement" comes with the
	// maximized state only.
	const struct
	{
		uint32 style;
		int32 state;
		std::vector<const char8*> present;
		std::vector<const char8*> absent;
	} cases[] = {
	    {0, 0, {"Position", "AttrDefaultVersion", "MenubarLines"}, {"Size", "Maximized", "Minimized", "Opacity", "Placement"}},
	    {UWindow::kStyleSizable, 0, {"Size"}, {"Maximized", "Minimized"}},
	    {UWindow::kStyleTransparent, 0, {}, {"Opacity"}},
	    {kOpacityStyle, 0, {"Opacity"}, {}},
	    {UWindow::kStyleMaximize, 2, {"Maximized", "Placement"}, {"Minimized"}},
	    {UWindow::kStyleMinimize, 1, {"Minimized"}, {"Maximized", "Placement"}},
	};
	for(const auto& entry : cases)
	{
		UWindow* window = make(entry.style);
		if(entry.state)
			window->setWindowState(entry.state);
		IPtr<FAttributes> attributes = stored(*window);
		for(const char8* key : entry.present)
			EXPECT_TRUE(attributes->contains(key)) << key << " for style " << entry.style;
		for(const char8* key : entry.absent)
			EXPECT_FALSE(attributes->contains(key)) << key << " for style " << entry.style;
		window->closeAndRelease();
	}

	// The normal frame of a maximized document window is its placement.
	UWindow* maximized = make(UWindow::kStyleMaximize);
	maximized->setWindowState(2);
	Rect placement;
	ASSERT_TRUE(readRectAttributes(*stored(*maximized), "Placement", placement));
	// This is the frame the window was made with, not the one it fills while maximized, so that it
	// can go back there later.
	EXPECT_EQ(placement, Rect(100, 100, 400, 300));
}

TEST_F(WindowAttributesTest, RestoringMaximizedFollowsTheDesktopsRestoringMark)
{
	UWindow* window = make(UWindow::kStyleMaximize | UWindow::kStyleSizable);
	IPtr<FAttributes> attributes = owned(new FAttributes);
	attributes->setInt64("Maximized", 1);
	writeRectAttributes(*attributes, "Placement", Rect(10, 20, 210, 120));

	// While the desktop carries this flag, a stored maximized state is only noted as pending. The
	// placement is taken over at once, so the normal frame is known before the window is really
	// maximized.
	desktop->setWindowFlag(0x20000, true);
	window->restoreAttributes(*attributes);
	EXPECT_FALSE(window->isMaximized());
	EXPECT_TRUE(window->hasWindowFlag(UWindow::kMaximizePending));
	Rect placement;
	ASSERT_TRUE(window->getPlacement(placement));
	EXPECT_EQ(placement, Rect(10, 20, 210, 120));
	desktop->setWindowFlag(0x20000, false);

	// The same set now maximizes the window directly, as the flag is off.
	window->restoreAttributes(*attributes);
	EXPECT_TRUE(window->isMaximized());
	// A set without "Maximized" brings a maximized window back to normal.
	IPtr<FAttributes> plain = owned(new FAttributes);
	window->restoreAttributes(*plain);
	EXPECT_FALSE(window->isMaximized());
}

TEST_F(WindowAttributesTest, StoredValuesOutOfRangeCountAsAbsent)
{
	UWindow* window = make(UWindow::kStyleSizable | UWindow::kStyleMaximize | kOpacityStyle);
	// Taken before the cases run. They share one window, and each set holds only the values it is
	// about, so a rejected size must leave exactly this one.
	const Point size = window->getSize();
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// Bad values are met in two ways. A size or placement that does not fit is ignored as a whole,
	// while single numbers are brought to the nearest bound: 7.5 becomes 1, -2 becomes 0, 99 lines
	// become 16 and -3 become 0. An opacity that is not a number becomes 0.
	const struct
	{
		const char* what;
		std::function<void(FAttributes&)> fill;
		std::function<void()> check;
	} cases[] = {
	    {"negative size", [](FAttributes& a) { setPoint(a, "Size", -10, 50); }, [&] { EXPECT_EQ(window->getSize(), size); }},
	    {"huge size", [](FAttributes& a) { setPoint(a, "Size", 50, int64(1) << 40); }, [&] { EXPECT_EQ(window->getSize(), size); }},
	    {"placement beyond int32",
	     [](FAttributes& a) {
		     a.setInt64("Maximized", 1);
		     auto* tree = new FAttributes;
		     tree->setInt64("L", 0);
		     tree->setInt64("T", 0);
		     // Two to the power of 33 does not fit into 32 bits, and cutting it down would leave
		     // 0. The whole placement has to be refused, although its other three sides are fine.
		     tree->setInt64("R", int64(1) << 33);
		     tree->setInt64("B", 10);
		     a.setObject("Placement", tree, FAttributes::kAdopted);
	     },
	     [&] {
		     Rect placement;
		     EXPECT_FALSE(window->getPlacement(placement));
	     }},
	    {"opacity above 1", [](FAttributes& a) { a.setFloat("Opacity", 7.5); }, [&] { EXPECT_EQ(window->getOpacity(), 1.0f); }},
	    {"opacity below 0", [](FAttributes& a) { a.setFloat("Opacity", -2); }, [&] { EXPECT_EQ(window->getOpacity(), 0.0f); }},
	    {"opacity not a number", [nan](FAttributes& a) { a.setFloat("Opacity", nan); }, [&] { EXPECT_EQ(window->getOpacity(), 0.0f); }},
	    {"menu bar lines above 16", [](FAttributes& a) { a.setInt64("MenubarLines", 99); }, [&] { EXPECT_EQ(window->getMenubarLines(), 16); }},
	    {"menu bar lines below 0", [](FAttributes& a) { a.setInt64("MenubarLines", -3); }, [&] { EXPECT_EQ(window->getMenubarLines(), 0); }},
	    {"position beyond int32 saturates",
	     [](FAttributes& a) { setPoint(a, "Position", int64(1) << 40, -(int64(1) << 40)); },
	     [&] {
		     Point position = window->getPosition();
		     // Tells saturating from cutting off: the low 32 bits of two to the power of 40 are
		     // all 0, so a cut value would fail this check.
		     EXPECT_GT(position.x, 0);
		     EXPECT_LT(position.y, 100000);
	     }},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		IPtr<FAttributes> attributes = owned(new FAttributes);
		entry.fill(*attributes);
		// A bad value does not make the call fail, so the rest of a stored set can still be used.
		EXPECT_TRUE(window->restoreAttributes(*attributes));
		entry.check();
	}
}

TEST_F(WindowAttributesTest, DefaultsWrittenAtCloseAreAppliedAtTheFirstOpenOnly)
{
	UWindow* first = make(kRemember | UWindow::kStyleSizable);
	first->setPosition({150, 160});
	first->setSize({220, 130});
	// Closing writes position and size to the pool under the type name "Kind", because the style
	// asks for both to be remembered.
	first->closeAndRelease();
	FDefaults* section = pool->findDefaults("Kind");
	ASSERT_NE(section, nullptr);
	ASSERT_NE(getCmPointSetting(section, "Location"), nullptr);
	EXPECT_EQ(*getCmPointSetting(section, "Size"), Point(220, 130));
	EXPECT_EQ(getCmPointSetting(section, "MonitorIndex"), nullptr);

	// Made at (100, 100) with 300 by 200 like every window here, so the values below can only come
	// from the defaults, applied within make() as it opens.
	UWindow* second = make(kRemember | UWindow::kStyleSizable);
	EXPECT_EQ(second->getPosition(), Point(150, 160));
	EXPECT_EQ(second->getSize(), Point(220, 130));
	EXPECT_TRUE(second->hasAppliedDefaults());
	// Later opens (after hiding) keep what the window has now.
	second->setSize({250, 140});
	second->close();
	second->open();
	// The stored 220 by 130 would return if the defaults were applied at each open.
	EXPECT_EQ(second->getSize(), Point(250, 140));
}

TEST_F(WindowAttributesTest, TypeNamesComeFromTheContent)
{
	// Neither named nor opened, so the type name has to be found from the content. A UBaseView
	// gives no name of its own, and the window's class name is the answer.
	UWindow* plain = make(0, nullptr, false);
	plain->addView(new UBaseView(Rect(0, 0, 10, 10)));
	EXPECT_EQ(plain->getWindowTypeName(), "UWindow");
}

TEST_F(WindowAttributesTest, FullScreenWindowsRememberTheirMonitor)
{
	controller->setMonitors({{{{0, 0}, {1920, 1080}}, {{0, 0}, {1920, 1040}}},
	                         {{{1920, 0}, {1280, 1024}}, {{1920, 0}, {1280, 1024}}}});
	// The second monitor begins at x = 1920, so a window at x = 2000 lies on it and index 1 is
	// stored. A full-screen window stores this index in place of a location.
	windows.push_back(owned(static_cast<UWindow*>(new FullScreenWindow(Rect(2000, 100, 2300, 300), kRemember, u"full"))));
	UWindow* full = windows.back();
	full->setWindowTypeName("Full");
	full->open();
	full->closeAndRelease();
	FDefaults* section = pool->findDefaults("Full");
	ASSERT_NE(section, nullptr);
	// Starts at a value that is no index, so a missing entry cannot pass for the first monitor.
	int32 monitor = -1;
	EXPECT_TRUE(section->getInt("MonitorIndex", monitor));
	EXPECT_EQ(monitor, 1);
	EXPECT_EQ(getCmPointSetting(section, "Location"), nullptr);

	// An index the monitor table lacks leaves the next window on its own monitor (a full-screen
	// window takes the origin of the monitor it lies on as it is realised).
	section->setInt("MonitorIndex", 7);
	windows.push_back(owned(static_cast<UWindow*>(new FullScreenWindow(Rect(100, 100, 400, 300), kRemember, u"full"))));
	UWindow* next = windows.back();
	next->setWindowTypeName("Full");
	next->open();
	EXPECT_EQ(next->getPosition(), Point(0, 0));
	EXPECT_EQ(next->getMonitorIndex(), 0);
}

TEST_F(WindowAttributesTest, AMinimizedMaximizedWindowIsRememberedMaximized)
{
	UWindow* window = make(kRemember | UWindow::kStyleMaximize | UWindow::kStyleMinimize);
	// Maximized first and minimized after. What is remembered is the state the window would return
	// to, so the next one opens maximized and not as an icon.
	window->setWindowState(2);
	window->setWindowState(1);
	window->closeAndRelease();
	int32 maximized = 0;
	ASSERT_NE(pool->findDefaults("Kind"), nullptr);
	EXPECT_TRUE(pool->findDefaults("Kind")->getInt("Maximized", maximized));
	EXPECT_EQ(maximized, 1);
}

} // namespace Quillmark::HeadlessTesting
