// The view inspector's tree over plain views: labels, the window root, removals while the tree
// is shown and the rebuild of a large tree.

#include "gui/tests/GTreeViewerTestSupport.h"

#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeEntry.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeView.h"
#include "gui/views/UExtensibleView.h"
#include "gui/views/UExtensibleViewDescription.h"
#include "gui/views/UISpy.h"
#include "gui/views/UViewTreeInformer.h"

#include <gtest/gtest.h>

#include <thread>

namespace Quillmark::TreeViewerTesting {

namespace {

constexpr int32 kAllEntries = GTreeIterator::kAll | GTreeIterator::kDescend;

// The test's own thread is the GUI thread; posted jobs wait until the test runs them.
class HeldJobsWorker : public Model::IQueueWorker
{
public:
	void wake() override {}
	bool isWorkerThread() override { return std::this_thread::get_id() == guiThread; }
	std::thread::id guiThread = std::this_thread::get_id();
};

bool tagsKnobs(UView* view, Core::String& tag, Core::String& description)
{
	if(std::string(view->getName().text8()) != "knob")
		return false;
	tag = "Knob";
	description = "turns";
	return true;
}

std::string narrowName(GTree* tree, GTreeEntry* entry)
{
	const char16* name = tree->getEntryName(entry);
	return name ? narrow(name) : std::string();
}

} // namespace

class ViewTreeInformerTest : public GTreeViewerTest
{
protected:
	void SetUp() override
	{
		GTreeViewerTest::SetUp();
		previousWorker = Threading::getJobQueue().getWorker();
		Model::registerDefaultEventQueue(*application, &worker);
		views = owned(new UViewTreeInformer);
		viewer = owned(new GTreeView(Rect(0, 0, 200, 300), views, 0, 0x2, 16));
		// An open window: top (a, b (c), d)
		host = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tree"));
		top = owned(new UView(Rect(0, 0, 300, 200), nullptr));
		host->addView(top);
		host->open();
		for(const char16* name : {u"a", u"b", u"d"})
		{
			IPtr<UView> child = owned(new UView(Rect(0, 0, 10, 10), nullptr));
			child->setName(name);
			top->addView(child);
		}
		b = top->getChild(1);
		IPtr<UView> c = owned(new UView(Rect(0, 0, 5, 5), nullptr));
		c->setName(u"c");
		b->addView(c);
	}
	void TearDown() override
	{
		runJobs();
		UISpy::releaseInstance();
		viewer.reset();
		views.reset();
		top.reset();
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		GTreeViewerTest::TearDown();
	}
	static void runJobs()
	{
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	// Every entry's name, depth first; naming an entry reads its view.
	std::vector<std::string> names()
	{
		std::vector<std::string> out;
		GTree* tree = views->getTree();
		for(int32 i = 0; GTreeEntry* entry = tree->getEntryAt(i, kAllEntries); i++)
			out.push_back(narrowName(tree, entry));
		return out;
	}
	UView* selectedView()
	{
		GTreeEntry* focus = viewer->getTreeViewer()->getFocusEntry();
		return focus ? castTo<UView>(focus->getData()) : nullptr;
	}

	HeldJobsWorker worker;
	Model::IQueueWorker* previousWorker = nullptr;
	IPtr<UViewTreeInformer> views;
	IPtr<GTreeView> viewer;
	IPtr<UView> top;
	UView* b = nullptr;
};

TEST_F(ViewTreeInformerTest, LabelsNameTheClassTheTagAndTheName)
{
	UViewTreeInformer::registerDescriber(tagsKnobs);
	const struct
	{
		const char16* name;
		const char8* label;
	} cases[] = {
	    {nullptr, "UView"},
	    {u"volume", "UView (\"volume\")"},
	    {u"knob", "UView | Knob (\"knob\")"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = owned(new UView(Rect(), nullptr));
		if(c.name)
			view->setName(c.name);
		EXPECT_EQ(UViewTreeInformer::makeViewLabel(view.get()), c.label);
	}
	UViewTreeInformer::unregisterDescriber(tagsKnobs);

	// The extensible view's describer writes its tag for the extension but never answers.
	UExtensibleView::Description description;
	description.rect = Rect(0, 0, 100, 100);
	IPtr<UExtensibleView> extensible = owned(new UExtensibleView(description));
	IPtr<UView> extension = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	extensible->addView(extension);
	Core::String tag;
	Core::String text;
	EXPECT_FALSE(describeExtensibleViewExtension(extension.get(), tag, text));
	EXPECT_EQ(tag, "ext");
	IPtr<UView> loose = owned(new UView(Rect(), nullptr));
	tag.clear();
	EXPECT_FALSE(describeExtensibleViewExtension(loose.get(), tag, text));
	EXPECT_EQ(tag, "");
	EXPECT_EQ(UViewTreeInformer::makeViewLabel(extension.get()), "UView");
}

TEST_F(ViewTreeInformerTest, ShowingAViewListsItsRootAndSelectsIt)
{
	UView* c = b->getChild(0);
	views->showView(c);
	EXPECT_EQ(views->getRootView(), host.get());
	EXPECT_EQ(names(), (std::vector<std::string>{"Views", "UWindow", "UView", "UView (\"a\")", "UView (\"b\")",
	                                             "UView (\"c\")", "UView (\"d\")"}));
	EXPECT_EQ(views->getCountedEntries(), 7);
	EXPECT_EQ(selectedView(), c);
	ASSERT_NE(UISpy::instance(false), nullptr);
	EXPECT_EQ(UISpy::instance(false)->getSelectedView(), c);

	// Without following windows the root stays; a view outside it finds no entry.
	IPtr<UView> other = owned(new UView(Rect(), nullptr));
	views->setFollowsWindow(false);
	views->showView(other);
	EXPECT_EQ(views->getRootView(), host.get());
	EXPECT_EQ(views->getTree()->findEntry(other.get()), nullptr);
	EXPECT_EQ(views->getCountedEntries(), 7);
}

// The removed view may be freed before the posted job: its entries leave the tree at once.
TEST_F(ViewTreeInformerTest, RemovalDropsEntriesAtOnceAndRestoresTheSelection)
{
	UView* d = top->getChild(2);
	views->showView(d);
	views->reloadTree(b->getCore());
	ASSERT_TRUE(top->removeView(b));
	// The parent's reference comes back with the removal: b and its child are freed here.
	b->release();
	b = nullptr;
	EXPECT_EQ(names(), (std::vector<std::string>{"Views", "UWindow", "UView", "UView (\"a\")", "UView (\"d\")"}));
	runJobs();
	EXPECT_EQ(names(), (std::vector<std::string>{"Views", "UWindow", "UView", "UView (\"a\")", "UView (\"d\")"}));
	EXPECT_EQ(selectedView(), d);

	// A selected view that is removed is not restored.
	UView* a = top->getChild(0);
	views->showView(a);
	views->reloadTree(a->getCore());
	EXPECT_EQ(selectedView(), nullptr);
	ASSERT_TRUE(top->removeView(a));
	a->release();
	runJobs();
	EXPECT_EQ(selectedView(), nullptr);
	EXPECT_EQ(names(), (std::vector<std::string>{"Views", "UWindow", "UView", "UView (\"d\")"}));
}

TEST_F(ViewTreeInformerTest, LargeTreeUnloadsEverythingAndRebuilds)
{
	for(int32 i = 0; i < UViewTreeInformer::kLargeTreeEntries; i++)
		top->addView(owned(new UView(Rect(0, 0, 1, 1), nullptr)));
	UView* d = top->getChild(2);
	views->showView(d);
	EXPECT_EQ(views->getCountedEntries(), 7 + UViewTreeInformer::kLargeTreeEntries);
	UView* last = top->getChild(top->getChildCount() - 1);
	views->reloadTree(last->getCore());
	EXPECT_EQ(views->getTree()->countEntries(kAllEntries), 1);
	ASSERT_TRUE(top->removeView(last));
	last->release();
	runJobs();
	EXPECT_EQ(views->getCountedEntries(), 6 + UViewTreeInformer::kLargeTreeEntries);
	EXPECT_EQ(selectedView(), d);
}

} // namespace Quillmark::TreeViewerTesting
