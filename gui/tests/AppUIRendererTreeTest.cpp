// The renderer tree of the newer controls: rectangles by part through groups and the root,
// refused children, the tree mask, drawing order at pixels and the debug renderer.

#include "ViewTestSupport.h"

#include "graphics/gtk/Brush.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/renderers/DrawDebugLayoutRects.h"
#include "gui/appui/renderers/RendererGroup.h"
#include "gui/view/ViewDrawPortFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Renderers {
namespace {

// Fills its rectangle in its colour and logs what reaches it.
class Leaf : public RendererBase
{
public:
	// The log is optional and not owned: with null, note() records nothing, and otherwise the
	// vector has to outlive the leaf.
	Leaf(uint8 part, uint16 mask, uint32 color, std::vector<std::string>* log) : part(part), mask(mask), color(color), log(log) {}
	uint16 getUpdateMask() const override { return mask; }
	uint8 getPart() const override { return part; }
	void draw(GTK::ViewDrawPort& port) override
	{
		port.getDevice()->setBrush(GTK::Brush(GTK::Color(color)));
		port.getDevice()->fillRect(rect);
	}
	void attached(IProduct*) override { note("attached"); }
	void removed(IProduct*) override { note("removed"); }
	void setup(IProduct*, const CreatorParams&) override { note("setup"); }
	void updateLayout(IProduct*) override { note("layout"); }
	void updateColors(IProduct*, Colors::IAlgorithm*) override { note("colors"); }
	void updateState(IProduct*, Colors::IAlgorithm*) override { note("state"); }

private:
	// Entries read "part:event", so a title leaf that is attached adds "3:attached" and a symbol
	// leaf "8:attached". The order of entries in one shared log is how the tests see the order of
	// a walk.
	void note(const char* what)
	{
		if(log)
			log->push_back(std::to_string(part) + ":" + what);
	}
	uint8 part;
	uint16 mask;
	uint32 color;
	std::vector<std::string>* log;
};

// The new leaf's first reference passes to the returned pointer, which is what makes the exact
// reference counts checked further down possible.
RendererPtr leaf(uint8 part, uint16 mask = 0, uint32 color = 0xFF000000, std::vector<std::string>* log = nullptr)
{
	return RendererPtr::adopt(new Leaf(part, mask, color, log));
}

// Gives a plain group a part of its own, so that a rectangle can be addressed to the group as well
// as to the renderers below it.
class TestGroup : public RendererGroup
{
public:
	uint8 getPart() const override { return kGadgetPart; }
};

TEST(AppUIRendererTree, PartsAreFoundDepthFirstAndSetEverywhereButAtTheGroupsOwnPart)
{
	auto root = Core::ReferencePtr<RendererRoot>::adopt(new RendererRoot);
	// Starts as a non-empty rectangle, so the comparison with Rect() shows that getRect() has
	// really written to it.
	Rect out(1, 1, 1, 1);
	EXPECT_TRUE(root->getRect(kRootPart, out));
	EXPECT_EQ(out, Rect());
	EXPECT_FALSE(root->getRect(kTitlePart, out)) << "an empty root";

	std::vector<std::string> log;
	// Just this title and the symbol write to the log. The second title and the gadget stay
	// silent, which is why each pass over this tree is expected to give two entries.
	RendererPtr firstTitle = leaf(kTitlePart, 0, 0, &log);
	RendererPtr secondTitle = leaf(kTitlePart);
	auto gadget = RendererPtr::adopt(new TestGroup);
	RendererPtr symbol = leaf(kSymbolPart, 0, 0, &log);
	gadget->addRenderer(symbol);
	root->addRenderer(firstTitle);
	root->addRenderer(RendererPtr());
	root->addRenderer(gadget);
	root->addRenderer(secondTitle);
	// The group itself and a group holding it would make every walk endless.
	root->addRenderer(RendererPtr(root.get()));
	// The gadget is already a child of the root here, so taking the root in would close a circle:
	// root, gadget, root.
	gadget->addRenderer(RendererPtr(root.get()));
	// Two titles and the gadget; the null pointer and the root itself were not taken.
	EXPECT_EQ(root->getChildren()->count, 3);
	EXPECT_EQ(gadget->getChildren()->count, 1);

	struct Case
	{
		uint8 part;
		Rect given;
		bool taken;
		Rect root, firstTitle, secondTitle, gadget, symbol;
	} cases[] = {
	    // Both titles take a foreign part; the root keeps its own.
	    {kTitlePart, Rect(1, 2, 3, 4), true, Rect(), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(), Rect()},
	    // The gadget's own part stops at the gadget: its symbol is not asked.
	    {kGadgetPart, Rect(5, 5, 9, 9), true, Rect(), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(5, 5, 9, 9), Rect()},
	    {kSymbolPart, Rect(6, 6, 8, 8), true, Rect(), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(5, 5, 9, 9), Rect(6, 6, 8, 8)},
	    {kRootPart, Rect(0, 0, 20, 20), true, Rect(0, 0, 20, 20), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(5, 5, 9, 9),
	     Rect(6, 6, 8, 8)},
	    {kValuePart, Rect(7, 7, 7, 7), false, Rect(0, 0, 20, 20), Rect(1, 2, 3, 4), Rect(1, 2, 3, 4), Rect(5, 5, 9, 9),
	     Rect(6, 6, 8, 8)},
	};
	// The rows build on each other, because the tree is not reset between them. Each row lists the
	// rectangles after its own call and those before it: the gadget row still expects Rect(1, 2,
	// 3, 4) for both titles. A new row in the middle changes what the later ones must expect.
	for(const Case& c : cases)
	{
		SCOPED_TRACE(int(c.part));
		EXPECT_EQ(root->setRect(c.part, c.given), c.taken);
		Rect rect;
		root->getRect(kRootPart, rect);
		EXPECT_EQ(rect, c.root);
		EXPECT_EQ(static_cast<RendererBase*>(firstTitle.get())->getOwnRect(), c.firstTitle);
		EXPECT_EQ(static_cast<RendererBase*>(secondTitle.get())->getOwnRect(), c.secondTitle);
		EXPECT_EQ(static_cast<RendererBase*>(gadget.get())->getOwnRect(), c.gadget);
		EXPECT_EQ(static_cast<RendererBase*>(symbol.get())->getOwnRect(), c.symbol);
	}
	// Set on the renderer directly, past the root, so that the two titles differ and the next
	// lookup tells which of them answers.
	static_cast<RendererBase*>(secondTitle.get())->setRect(kTitlePart, Rect(9, 9, 10, 10));
	EXPECT_TRUE(root->getRect(kTitlePart, out));
	EXPECT_EQ(out, Rect(1, 2, 3, 4)) << "the first title answers";
	EXPECT_TRUE(root->getRect(kSymbolPart, out)) << "found below the gadget";
	EXPECT_FALSE(root->getRect(kValuePart, out));
	// The successful symbol lookup left (6, 6, 8, 8) in it, so a failed lookup empties the
	// rectangle instead of leaving the old one.
	EXPECT_EQ(out, Rect());
	EXPECT_EQ(root->getTextAccessor(kTitlePart), nullptr) << "a group hands out no child's accessor";

	root->attached(nullptr);
	root->updateColors(nullptr, nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"3:attached", "8:attached", "3:colors", "8:colors"}));

	// A renderer that joins a group already in the tree is reached too.
	RendererPtr lateValue = leaf(kValuePart);
	// No renderer had this part in the table's last row, where setRect() returned false. The same
	// call now succeeds through the gadget, although the gadget itself joined the root long
	// before.
	gadget->addRenderer(lateValue);
	EXPECT_TRUE(root->setRect(kValuePart, Rect(7, 7, 8, 8)));
	EXPECT_EQ(static_cast<RendererBase*>(lateValue.get())->getOwnRect(), Rect(7, 7, 8, 8));
}

TEST(AppUIRendererTree, EveryPassReachesTheChildrenInOrderAndTheGroupHoldsThemUntilItGoes)
{
	std::vector<std::string> log;
	auto root = Core::ReferencePtr<RendererRoot>::adopt(new RendererRoot);
	auto gadget = RendererPtr::adopt(new TestGroup);
	RendererPtr title = leaf(kTitlePart, 0, 0, &log);
	RendererPtr symbol = leaf(kSymbolPart, 0, 0, &log);
	RendererPtr value = leaf(kValuePart, 0, 0, &log);
	gadget->addRenderer(symbol);
	for(const RendererPtr& child : {title, gadget, value})
		root->addRenderer(child);
	// The other reference is the local pointer's. The copies in the loop's initializer list are
	// gone by now and do not count.
	EXPECT_EQ(static_cast<Leaf*>(title.get())->referenceCount(), 2) << "one reference for the group";

	CreatorParams params(nullptr, nullptr);
	root->setup(nullptr, params);
	root->updateLayout(nullptr);
	root->updateState(nullptr, nullptr);
	root->removed(nullptr);
	// The order is title, the symbol inside the gadget, then value, for every pass. Removal runs
	// in that same order, not in reverse.
	EXPECT_EQ(log, (std::vector<std::string>{"3:setup", "8:setup", "4:setup", "3:layout", "8:layout", "4:layout", "3:state",
	                                         "8:state", "4:state", "3:removed", "8:removed", "4:removed"}));

	// Both resets are needed: the local pointer still holds the gadget after the root has gone,
	// and the gadget holds the symbol.
	root.reset();
	gadget.reset();
	EXPECT_EQ(static_cast<Leaf*>(title.get())->referenceCount(), 1);
	EXPECT_EQ(static_cast<Leaf*>(symbol.get())->referenceCount(), 1) << "the gadget released its child too";
}

TEST(AppUIRendererTree, TheTreeMaskIsTheOrOfEveryRenderersMask)
{
	auto root = Core::ReferencePtr<RendererRoot>::adopt(new RendererRoot);
	root->addRenderer(leaf(kValuePart, 0xa45));
	root->addRenderer(leaf(kSymbolPart, 0xa05));
	// The symbol's 0xa05 has no bit that 0xa45 lacks, so the union equals the value's mask.
	EXPECT_EQ(collectUpdateMask(*root), 0xa45);
	EXPECT_EQ(collectUpdateMask(*root) & 0x20, 0) << "a pending 0x20 alone concerns no renderer";
	auto gadget = RendererPtr::adopt(new TestGroup);
	gadget->addRenderer(RendererPtr::adopt(new DrawDebugLayoutRects));
	root->addRenderer(gadget);
	// The debug renderer sits one level down, so its bits arrive only if the walk enters the
	// gadget. It adds 0x180 to what was there, and the result is 0xbc5.
	EXPECT_EQ(collectUpdateMask(*root), 0xa45 | 0x3c1);
}

TEST(AppUIRendererTree, LaterChildrenPaintOverEarlierOnesAndTheDebugRendererPaintsNothing)
{
	GTK::Bitmap target(20, 20, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory factory(offscreen.get());
	auto root = Core::ReferencePtr<RendererRoot>::adopt(new RendererRoot);
	RendererPtr red = leaf(kTitlePart, 0, 0xFFFF0000);
	RendererPtr blue = leaf(kValuePart, 0, 0xFF0000FF);
	// The two squares share the area from 8 to 12 on both axes. Pixel (10, 10) lies in it and
	// shows the painting order, (2, 2) belongs to red alone, and (18, 2) lies in neither.
	red->setRect(kTitlePart, Rect(0, 0, 12, 12));
	blue->setRect(kValuePart, Rect(8, 8, 20, 20));
	auto debug = Core::ReferencePtr<DrawDebugLayoutRects>::adopt(new DrawDebugLayoutRects);
	root->addRenderer(red);
	root->addRenderer(blue);
	root->addRenderer(RendererPtr(debug.get()));
	// The leaves ignore the product, so the bitmap's address serves merely as a recognisable
	// non-null pointer to compare with getProduct().
	root->attached(reinterpret_cast<IProduct*>(&target));
	EXPECT_EQ(debug->getProduct(), reinterpret_cast<IProduct*>(&target));
	{
		UI::IViewDrawPortFactory& ports = factory;
		GTK::ViewDrawPort port = ports.createDrawPort(0, 0, {{0, 0}, {20, 20}});
		root->draw(port);
	}
	EXPECT_EQ(ViewTesting::pixelOf(target, 2, 2), 0xFFFF0000u);
	EXPECT_EQ(ViewTesting::pixelOf(target, 10, 10), 0xFF0000FFu) << "the later child on top";
	EXPECT_EQ(ViewTesting::pixelOf(target, 18, 2), 0u) << "nothing of the debug renderer";
	root->removed(nullptr);
	EXPECT_EQ(debug->getProduct(), nullptr);
}

} // namespace
} // namespace Quillmark::AppUI::Renderers
