// The window's own messages: the routing of its notify, the messages its controller hears, and
// the deferred close through the messenger.
#include "WindowTestSupport.h"

#include "base/FMessenger.h"
#include "gui/app/UBaseView.h"

namespace Quillmark::WindowTesting {
namespace {

class RecordingBaseView : public UBaseView
{
public:
	RecordingBaseView() : UBaseView(Rect(0, 0, 50, 50)) {}
	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		return 5;
	}
	std::vector<std::string> log;
};

TEST_F(WindowCoreTest, NotifyRoutesEachMessageToItsReceiver)
{
	enum Setup
	{
		kNothing,
		kController,
		kFocusController,
		kFocusControllerSilent
	};
	struct Case
	{
		const char* name;
		Setup setup;
		int32 answer;
		const char* heardBy; // "controller", "focus", "base" or ""
	};
	const Case cases[] = {
	    {"MenuSelect", kController, -1, ""},
	    {"Activate", kController, 1, ""},
	    {"redrawWindow", kController, 1, ""},
	    {"Custom", kController, 7, "controller"},
	    {"Custom", kFocusController, 9, "focus"},
	    {"Custom", kFocusControllerSilent, 7, "controller"},
	    {"Custom", kNothing, 5, "base"},
	    // A context menu never reaches the content view through the window.
	    {"ContextMenu", kNothing, 0, ""},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.name) + " " + std::to_string(int(c.setup)));
		IPtr<CountedWindow> window = makeWindow();
		auto* base = new RecordingBaseView;
		window->addView(base);
		IPtr<RecordingController> controller = owned(new RecordingController);
		IPtr<RecordingController> focus = owned(new RecordingController);
		controller->answers["Custom"] = 7;
		focus->answers["Custom"] = c.setup == kFocusControllerSilent ? 0 : 9;
		if(c.setup != kNothing)
			window->setController(controller);
		if(c.setup == kFocusController || c.setup == kFocusControllerSilent)
			window->setFocusController(focus);
		controller->log.clear();
		focus->log.clear();
		window->open();
		IPtr<FMessage> message = owned(new FMessage(c.name));
		EXPECT_EQ(window->notify(message), c.answer);
		std::string heard = c.heardBy;
		EXPECT_EQ(controller->count(c.name), heard == "controller" ? 1 : 0);
		EXPECT_EQ(std::count(base->log.begin(), base->log.end(), c.name), heard == "base" ? 1 : 0);
		if(heard == "focus")
			EXPECT_EQ(focus->count(c.name), 1);
		window->closeAndRelease();
	}
}

TEST_F(WindowCoreTest, TheControllerHearsTheWindowsEventsWithTheWindowAttached)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> controller = owned(new RecordingController);
	std::vector<std::string> seen;
	controller->onMessage = [&](FMessage* message) {
		CmObject* attached = message->getObject("Window");
		std::string line = message->getName();
		if(message->hasAttribute("State"))
			line += " State=" + std::to_string(message->getInt("State"));
		seen.push_back(line + (attached == window.get() ? " +Window" : ""));
	};
	window->setController(controller);
	window->open();
	seen.clear();
	window->setTitle(u"renamed");
	window->beginSizing();
	EXPECT_TRUE(window->isSizing());
	window->endSizing();
	window->windowActivated();
	window->becameMainWindow();
	window->resignedMainWindow();
	EXPECT_EQ(seen, (std::vector<std::string>{"MsgWindowTitle +Window", "MsgWindowSizeStart", "MsgWindowSizeEnd",
	                                          "MsgWindowOnActivate State=1 +Window",
	                                          "MsgWindowMainWindowChange State=1 +Window",
	                                          "MsgWindowMainWindowChange State=0 +Window"}));
	EXPECT_EQ(platformOf(*window)->getTitle(), u"renamed");
	window->closeAndRelease();
	EXPECT_EQ(seen.back(), "Before Close +Window");

	// A window that never opened is cancelled instead.
	IPtr<CountedWindow> unopened = makeWindow();
	unopened->setController(controller);
	unopened->closeAndRelease();
	EXPECT_EQ(seen.back(), "Window Canceled");
}

TEST_F(WindowCoreTest, ADeferredCloseArrivesOnceThroughTheMessenger)
{
	IPtr<CountedWindow> window = makeWindow();
	IPtr<RecordingController> controller = owned(new RecordingController);
	window->setController(controller);
	window->open();
	window->closeDeferred();
	window->closeDeferred();
	EXPECT_FALSE(window->hasWindowFlag(UWindow::kClosing));
	FMessenger::instance()->deliverMessages();
	EXPECT_TRUE(window->hasWindowFlag(UWindow::kClosing));
	EXPECT_EQ(controller->count("MsgCloseRequest"), 1);
	window.reset();
	EXPECT_EQ(CountedWindow::alive(), 0);

	// A window that goes before its message is delivered takes the message with it.
	IPtr<CountedWindow> gone = makeWindow();
	gone->open();
	gone->closeDeferred();
	gone->closeAndRelease();
	EXPECT_FALSE(FMessenger::instance()->hasMessages(gone->asUnknown(), "closeWindow"));
}

} // namespace
} // namespace Quillmark::WindowTesting
