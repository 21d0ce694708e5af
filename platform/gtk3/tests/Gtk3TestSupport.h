#pragma once
// What the GTK platform's tests share: the display they run on, pumping the main loop for a
// while, synthetic key and button presses through XTest, and screenshots as PNG files in the
// folder SHELFWRIGHT_SCREENSHOT_DIR names.

#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "ui/platform/IContext.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

typedef struct _GtkWidget GtkWidget;

namespace Quillmark::Gtk3Testing {

// Starts GTK and waits for the window manager to show itself; false without a display.
bool startDisplay();
bool hasDisplay();

#define SW_GTK3_REQUIRE_DISPLAY()                                                                          \
	do                                                                                                     \
	{                                                                                                      \
		if(!::Quillmark::Gtk3Testing::hasDisplay())                                                        \
			GTEST_SKIP() << "no display";                                                                  \
	} while(0)

// Runs the main run loop (and with it GLib) for that long, or until `done` answers true; true
// when it did.
bool pumpFor(std::chrono::milliseconds time, const std::function<bool()>& done = {});
// A top-level window of that size shown and mapped (waited for).
GtkWidget* showWindow(const char* title, int width, int height, int x = -1, int y = -1);
// Presses or releases a key (an X key symbol) or a mouse button through the X server, as the
// user would; the server's state changes with it.
void fakeKey(unsigned keySymbol, bool press);
void fakeButton(unsigned button, bool press);
void fakeMotion(int x, int y);
// Puts a key event for the window into GDK's queue, as the display would deliver it (an
// auto-repeat is a press while the key is down, which XTest cannot fake).
void postKey(GtkWidget* window, unsigned keyValue, bool press);
// Writes the window's pixels as "<name>.png" into the screenshot folder; the path, or empty.
std::string screenshot(GtkWidget* window, const char* name);

// A platform context that records what the platform tells the application.
class RecordingContext : public UI::Platform::IContext
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	UI::Platform::ICommandLine* getCommandLine() override { return commandLine; }
	tresult getKeyDisplayString(uint32, UI::Platform::IStringResult*) override { return ResultNotImplemented; }
	tresult createDesktopDragPeer(UI::Platform::IDragPeer**) override { return ResultNotImplemented; }
	tresult canExecuteCommand(const char8* category, const char8* name) override;
	tresult executeCommand(const char8* category, const char8* name) override;
	FUnknown* createHostClasses() override { return nullptr; }
	const char16* translate(const char16* text) override { return text; }
	tresult storeWindowLocation(const char8*, const Geometry::Point&) override { return ResultOk; }
	tresult loadWindowLocation(const char8*, Geometry::Point&) override { return ResultFalse; }
	tresult writeDump() override { return ResultOk; }
	tresult doIdle(int32 flag) override;
	tresult setModifiers(uint32 modifiers) override;
	tresult performStartupActions() override;
	tresult quit(int32 flag) override;
	tresult releaseApplication() override;
	tresult openDocument(const char16*, int32) override { return ResultFalse; }
	tresult setApplicationActive(bool active) override;
	tresult setControllerFlag(uint8) override { return ResultOk; }
	tresult showAboutBox() override;
	tresult getApplicationName(UI::Platform::IStringResult*) override { return ResultFalse; }
	tresult setMessagesBlocked(bool&) override { return ResultOk; }

	// What was heard, in order ("idle 0", "modifiers 1", "startup", "quit", "release",
	// "active 1", "about", "command Edit Preferences" ...); idle turns are only counted.
	std::vector<std::string> heard;
	int32 idleTurns = 0;
	std::function<void(int32 flag)> onIdle;
	// What quit answers (0 agrees).
	tresult quitAnswer = ResultOk;
	std::function<void()> onQuit;
	tresult commandAnswer = ResultOk;
	UI::Platform::ICommandLine* commandLine = nullptr;

	int32 count(const std::string& what) const;
};

// The GTK platform installed as the running one around each test, with a recording context.
class Gtk3PlatformTest : public testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;
	virtual uint8 mode() const { return 1; }

	RecordingContext context;
	UI::Platform::Gtk3::Gtk3Factory* factory = nullptr;
};

} // namespace Quillmark::Gtk3Testing
