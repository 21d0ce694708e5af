// A top-anchored tab zone of two rows in a GTK window: tab b is selected, so its sub-tabs fill
// the second row; a click on the first row's handle of c chooses c, whose page shows in the
// content area and whose row of sub-tabs goes. The screenshots are kept.
#include "platform/gtk3/tests/Gtk3DesktopTest.h"

#include "core/ComponentContext.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/UpdateTimer.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/window/UWindow.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::Gtk3TabZonesTesting {

using std::chrono::milliseconds;

// A page that fills itself in its colour.
class PageView : public UView
{
public:
	PageView(uint32 argb) : UView(Rect(0, 0, 100, 100), nullptr), colour(argb) {}
	// The colour goes down first, so whatever the base class draws comes out on top of it.
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(colour)));
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}
	uint32 colour;
};

// Makes a page for the items "a", "b1", "b2" and "c".
class PageOwner : public FController
{
public:
	UView* createView(FViewNode* node, UIDescription*) override
	{
		// A missing node and a node without a name both become the empty string, which matches no
		// page and ends in null. So does "b", which only groups its sub-tabs.
		const std::string name = node && node->getName() ? node->getName() : "";
		// The page of c has a colour of its own, so that one pixel read from the screen tells it
		// from the others.
		if(name == "c")
			return new PageView(0xFF3060C0);
		if(name == "a" || name == "b1" || name == "b2")
			return new PageView(0xFFC06030);
		return nullptr;
	}
};

// Builds an item whose name, focus id and title are the same text. Children are made before their
// parent, so tab("b", {tab("b1"), tab("b2")}) works from the inside out.
CustomSettings::ItemPtr tab(const char* name, std::vector<CustomSettings::ItemPtr> children = {})
{
	CustomSettings::ItemDesc desc;
	desc.name = name;
	desc.focusID = name;
	desc.type = CustomSettings::kItemTemplate;
	// Widens the name character by character, which is right for ASCII names only.
	desc.title = std::u16string(name, name + std::char_traits<char>::length(name));
	CustomSettings::ItemPtr item = CustomSettings::ItemImpl::make(desc);
	for(const CustomSettings::ItemPtr& child : children)
		item->addChild(child.get());
	return item;
}

class Gtk3TabZonesTest : public Gtk3Testing::Gtk3DesktopTest
{
protected:
	void SetUp() override
	{
		Gtk3DesktopTest::SetUp();
		// A skip or a fatal failure in the base set-up only returns from that function, so it has
		// to be asked for before application is used.
		if(IsSkipped() || HasFatalFailure())
			return;
		// The job queue is shared by the process; its worker is remembered here and put back in
		// releaseModels.
		previousWorker = Threading::getJobQueue().getWorker();
		Model::registerDefaultEventQueue(*application, Model::getNoQueueWorker());
		AppUI::registerAppControl("zone-tab-handle", &AppUI::Controls::createZoneTabHandle,
		                          [] { return static_cast<FTagNode*>(new AppUI::AppControlNode); });
	}
	void closeWindows() override
	{
		if(window)
		{
			// The zone leaves the window before the window closes. A successful removal is
			// followed by one release by hand, apart from the reference of the member, which the
			// next step drops.
			if(zone && window->removeView(zone.get()))
				zone->release();
			zone = nullptr;
			window->closeAndRelease();
		}
		window.reset();
		// Closing may have queued jobs, which run here while the models still exist.
		drain();
	}
	void releaseModels() override
	{
		// Undoes the set-up: the event queue leaves the registry and the earlier worker returns.
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
	}
	bool translated() const override { return false; }
	static void drain()
	{
		// Repeats until a pass finds nothing, because a job may queue further ones. A job that
		// queues itself again would keep this running for ever.
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}

	Model::IQueueWorker* previousWorker = nullptr;
	IPtr<UWindow> window;
	IPtr<ZoneViews::TabZoneView> zone;
};

TEST_F(Gtk3TabZonesTest, AClickOnATabHandleChoosesItsPage)
{
	CustomSettings::ModelImplPtr model = CustomSettings::ModelImpl::make();
	model->name = "GtkTabs";
	model->addItem(tab("a"));
	model->addItem(tab("b", {tab("b1"), tab("b2")}));
	model->addItem(tab("c"));
	// The model is finished before the controller is built on it.
	model->finishSetup();
	IPtr<PageOwner> owner = owned(new PageOwner);
	IPtr<ZoneViews::TabZoneController> controller = owned(new ZoneViews::TabZoneController(model.get(), owner));
	FUniversalNode node;
	auto* anchor = new FPropertyNode;
	anchor->setName("anchor");
	anchor->setData("top");
	node.addChild(anchor);
	zone = owned(controller->createZoneView(Rect(10, 10, 410, 250), node));
	// Choosing b2 also opens its parent b, which is what brings up the second row.
	controller->selectItem(model->findItem(CustomSettings::Filters::ItemFocusIDFilter("b2")));

	window = owned(new UWindow(Rect(100, 100, 520, 360), 0, u"Tab Zones"));
	window->addView(IPtr<UView>(zone));
	window->open();
	drain();
	GtkWidget* shown = static_cast<GtkWidget*>(window->getNativeWindow());
	ASSERT_NE(shown, nullptr);
	// Origin and pixels can be read only from a window that is on the screen, so the test stops if
	// it never gets there.
	ASSERT_TRUE(Gtk3Testing::pumpUntil([&] {
		GdkWindow* own = gtk_widget_get_window(shown);
		return own && gdk_window_is_viewable(own);
	}));
	gtk_window_present(GTK_WINDOW(shown));
	Gtk3Testing::pumpUntil([shown] { return gtk_window_is_active(GTK_WINDOW(shown)); });
	ASSERT_EQ(controller->getSelectedFocusId(), "b2");
	// Row 0 holds a, b and c; row 1 has a view only while the chosen tab has sub-tabs.
	ASSERT_NE(controller->getTabController(1)->getRowView(), nullptr) << "two rows";
	Gtk3Testing::pumpFor(milliseconds(300));
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "tab-zone-two-rows").empty());

	// The handle of c, the third of the first row, in window coordinates.
	ZoneViews::TabContainerView* row = controller->getTabController(0)->getRowView();
	ASSERT_EQ(row->getEntries().size(), 3u);
	UView* handle = row->getEntries()[2].view;
	// The point starts in the handle's own coordinates and is turned into window coordinates in
	// place.
	Point centre(handle->getWidth() / 2, handle->getHeight() / 2);
	handle->localToWindow(centre);
	int originX = 0;
	int originY = 0;
	gdk_window_get_origin(gtk_widget_get_window(shown), &originX, &originY);
	// Faked motion uses screen coordinates, hence the window's origin is added: a centre at (250,
	// 20) in a window at (100, 100) becomes (350, 120).
	Gtk3Testing::fakeMotion(originX + centre.x, originY + centre.y);
	// Lets the toolkit see the pointer over the handle before the button goes down; press and
	// release are kept apart in the same way.
	Gtk3Testing::pumpFor(milliseconds(100));
	Gtk3Testing::fakeButton(1, true);
	Gtk3Testing::pumpFor(milliseconds(50));
	Gtk3Testing::fakeButton(1, false);
	// The condition runs the queued jobs itself at each look, so a choice that is made through a
	// job is seen too.
	Gtk3Testing::pumpUntil([&] {
		drain();
		return controller->getSelectedFocusId() == "c";
	});
	EXPECT_EQ(controller->getSelectedFocusId(), "c");
	EXPECT_EQ(controller->getTabController(1)->getRowView(), nullptr) << "c has no sub-tabs";
	// Leaves time for the new page to be painted before its pixel is read.
	Gtk3Testing::pumpFor(milliseconds(300));

	// c's page shows in the content area.
	UView* content = controller->getContentView();
	ASSERT_NE(content, nullptr);
	Point inside(content->getWidth() / 2, content->getHeight() / 2);
	content->localToWindow(inside);
	const int64 page = Gtk3Testing::pixelAt(shown, inside.x, inside.y);
	// If no pixel could be read, the answer is -1, whose lower 24 bits are 0xFFFFFF, so the
	// comparison fails as it should.
	EXPECT_EQ(page & 0xFFFFFF, 0x3060C0) << std::hex << page;
	EXPECT_FALSE(Gtk3Testing::screenshot(shown, "tab-zone-chosen-by-click").empty());
}

} // namespace Quillmark::Gtk3TabZonesTesting
