#pragma once
// What the GTK platform's tests share: the display they run on, pumping the main loop for a
// while, synthetic key and button presses through XTest, and screenshots as PNG files in the
// folder SHELFWRIGHT_SCREENSHOT_DIR names.

#include "platform/gtk3/Gtk3Application.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "ui/platform/IContext.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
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
// Runs the main run loop until `done` answers true, however long a busy machine takes for the
// state to come; false when it never came (StateWait::kNeverAfter), which it also reports at
// the place of the wait.
bool pumpUntil(const std::function<bool()>& done, const char* file = __builtin_FILE(), int line = __builtin_LINE());
// A top-level window of that size shown and mapped (waited for).
GtkWidget* showWindow(const char* title, int width, int height, int x = -1, int y = -1);
// Presses or releases a key (an X key symbol) or a mouse button through the X server, as the
// user would; the server's state changes with it.
void fakeKey(unsigned keySymbol, bool press);
// Waits until the X server sends the keyboard's keys to the top-level window, which GTK already
// takes for the active one. The window manager may take a window for focused while the server
// refused its focus change (one older than the last): the keys XTest fakes go where the server
// says, so the window then takes the keyboard from the server itself.
bool giveKeyboard(GtkWidget* window, const char* file = __builtin_FILE(), int line = __builtin_LINE());
void fakeButton(unsigned button, bool press);
void fakeMotion(int x, int y);
// Puts a key event for the window into GDK's queue, as the display would deliver it (an
// auto-repeat is a press while the key is down, which XTest cannot fake).
void postKey(GtkWidget* window, unsigned keyValue, bool press);
// Writes the window's pixels as "<name>.png" into the screenshot folder; the path, or empty.
std::string screenshot(GtkWidget* window, const char* name);
// The window's pixel at a point of its GDK window (pixels), 0xRRGGBB; -1 when it has none.
int64 pixelAt(GtkWidget* window, int x, int y);

// A second program on the same display: this test program once more, running only the test
// the filter names, with the environment variables given. What it writes to its standard
// output is read while our loop is pumped; it is ended when this goes.
class OtherTestProgram
{
public:
	OtherTestProgram(const std::string& testFilter, const std::vector<std::pair<std::string, std::string>>& environment);
	~OtherTestProgram();
	OtherTestProgram(const OtherTestProgram&) = delete;
	OtherTestProgram& operator=(const OtherTestProgram&) = delete;
	// Pumps until the program wrote the whole line (or ended); true when it did.
	bool waitForLine(const std::string& line);
	// Everything it wrote so far.
	const std::string& output() const { return heard; }

private:
	// Reads what is there; false once the program closed its output.
	bool readSome();

	int child = -1;
	int reading = -1;
	std::string heard;
};

// A window peer that records what its platform window tells it, and draws itself in its colour
// with coloured child rectangles over it.
class RecordingPeer : public UI::Platform::CountedPlatformObject<UI::Platform::IWindowPeer>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;

	tresult onDragEvent(const UI::Platform::DragEventRecord& event, int32& result) override;
	tresult onFrameChanged(const Geometry::Rect& frame, const Geometry::Rect& client) override;
	tresult onBackingScaleChanged(double scale) override;
	tresult onWindowStateChanged(uint8 state, double value) override;
	tresult onSizingBegin() override;
	tresult onSizingEnd() override;
	tresult onActivate(bool active) override;
	tresult onShown(bool visible) override;
	tresult onCloseRequest() override;
	tresult onConstrainFrame(Geometry::Rect& rect) override;
	tresult onDraw(const UI::Platform::DrawEventRecord& event) override;
	tresult onRenderInto(Graphics::IDrawDevice* device, const Geometry::Rect& rect) override;
	tresult onMouseEvent(const UI::Platform::MouseEventRecord& event) override;
	tresult onMouseWheel(const UI::Platform::WheelEventRecord& event) override;
	tresult onKeyEvent(const UI::Platform::KeyEventRecord& event) override;
	tresult getSizeConstraints(Geometry::Size& minimum, Geometry::Size& maximum) override;
	tresult getFrameAndClientRect(Geometry::Rect& frame, Geometry::Rect& client) override;

	// What was heard in order ("activate 1", "close", "state 2", "sizing begin" ...).
	std::vector<std::string> heard;
	int32 count(const std::string& what) const;
	std::vector<std::pair<Geometry::Rect, Geometry::Rect>> frames;
	std::vector<UI::Platform::MouseEventRecord> mice;
	std::vector<UI::Platform::WheelEventRecord> wheels;
	std::vector<UI::Platform::KeyEventRecord> keys;
	std::vector<UI::Platform::DragEventRecord> drags;
	int32 draws = 0;
	// The dirty rectangles of the last draw.
	std::vector<Geometry::Rect> lastDirty;

	uint32 colour = 0xFF3366CC;
	std::vector<std::pair<Geometry::Rect, uint32>> children;
	tresult closeAnswer = ResultFalse;
	std::function<void()> onClose;
	std::function<void(const UI::Platform::MouseEventRecord&)> onMouse;
	std::function<void(const UI::Platform::KeyEventRecord&)> onKey;
	// Told of each drag message while its data package is still there.
	std::function<void(const UI::Platform::DragEventRecord&)> onDrag;
	tresult keyAnswer = ResultOk;
	tresult constraintsAnswer = ResultFalse;
	Geometry::Size minimum;
	Geometry::Size maximum;
	int32 dragEffect = 2;
	tresult dragAnswer = ResultOk;

private:
	void paint(Graphics::IDrawDevice& device, const std::vector<Geometry::Rect>& areas) const;
};

// A platform window of the running factory for the peer: kind, style flags, frame (outer
// corner and client size); one reference for the caller.
UI::Platform::IWindow* makeWindow(UI::Platform::IWindowPeer* peer, uint8 kind, uint32 flags, const Geometry::Rect& frame,
                                  void* owner = nullptr, void* parent = nullptr);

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
	bool hasIdleWork() override { return idleWork; }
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
	// What hasIdleWork answers: the application loop's idle tick runs while it is true.
	bool idleWork = true;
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

// The program's application object as the platform's modal phases reach it: each running
// modal loop or session is an open record, and an end takes the oldest match, as the program
// keeps them. The modal depth is noted as each phase begins.
class ModalRecordingPrincipal : public UI::Platform::Gtk3::IPrincipalApplication
{
public:
	struct Record
	{
		const void* window = nullptr;
		const void* session = nullptr;
		bool operator==(const Record&) const = default;
	};

	int32 runModalForWindow(const void* window, const std::function<int32()>& loop) override
	{
		open.push_back({window, nullptr});
		noteBegin();
		const int32 result = loop ? loop() : 0;
		endFirst([window](const Record& record) { return record.window == window && !record.session; });
		return result;
	}
	const void* beginModalSession(const void* window, const std::function<const void*()>& begin) override
	{
		const void* session = begin ? begin() : nullptr;
		open.push_back({window, session});
		noteBegin();
		return session;
	}
	void endModalSession(const void* session) override
	{
		endFirst([session](const Record& record) { return session && record.session == session; });
	}

	std::vector<Record> open;
	std::vector<int32> depthsAtBegin;
	int32 ended = 0;

private:
	void noteBegin()
	{
		auto* factory = UI::Platform::Gtk3::Gtk3Factory::get();
		depthsAtBegin.push_back(factory ? factory->getGtk3EventHandler().getModalDepth() : -1);
	}
	void endFirst(const std::function<bool(const Record&)>& matches)
	{
		for(auto at = open.begin(); at != open.end(); ++at)
			if(matches(*at))
			{
				open.erase(at);
				ended++;
				return;
			}
	}
};

// A platform test whose platform's application holds a ModalRecordingPrincipal.
template<class Base>
class WithModalRecords : public Base
{
protected:
	void SetUp() override
	{
		UI::Platform::Gtk3::Gtk3Application::setPrincipalFactory([this] {
			auto made = std::make_unique<ModalRecordingPrincipal>();
			principal = made.get();
			return std::unique_ptr<UI::Platform::Gtk3::IPrincipalApplication>(std::move(made));
		});
		Base::SetUp();
	}
	void TearDown() override
	{
		Base::TearDown();
		UI::Platform::Gtk3::Gtk3Application::setPrincipalFactory(nullptr);
		principal = nullptr;
	}

	ModalRecordingPrincipal* principal = nullptr;
};

} // namespace Quillmark::Gtk3Testing
