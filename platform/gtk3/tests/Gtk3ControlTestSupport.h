#pragma once
// What the tests of the GTK native controls share: a document window of ours with controls
// embedded as plug views (through the platform's plug-view wrappers, as the toolkit's
// native-control views embed them), and clicks and keys at a widget as the user gives them.

#include "platform/gtk3/Gtk3PlugViewWrapper.h"
#include "platform/gtk3/Gtk3Window.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <string>
#include <vector>

namespace Quillmark::Gtk3Testing {

// The hosting view's side of an embedded control: it records focus requests.
class RecordingPlugHost : public UI::Platform::CountedPlatformObject<UI::Platform::IFramePlugView>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	tresult resizeView(IPlugView*, PlugViewRect*) override { return ResultOk; }
	tresult reserved() override { return ResultOk; }
	tresult requestFocus() override;
	tresult reportException(const char8*, int32) override { return ResultOk; }

	int32 focusRequests = 0;
};

// Records what a control tells its listener, as lines ("focus 1", "state 0" ...).
struct Heard
{
	std::vector<std::string> lines;
	void add(const std::string& line) { lines.push_back(line); }
	int32 count(const std::string& line) const;
	std::string last() const { return lines.empty() ? std::string() : lines.back(); }
};

class Gtk3ControlTest : public Gtk3PlatformTest
{
protected:
	void TearDown() override;

	// A document window, shown and active; false without one.
	bool openWindow(int width = 400, int height = 300);
	// The control in a plug-view container at the rectangle of the window; null on failure.
	UI::Platform::Gtk3::Gtk3PlugViewWrapper* embed(IPlugView* control, const Geometry::Rect& rect);
	// A click (press and release of the left button) at a point of the widget.
	void clickAt(GtkWidget* widget, int x, int y, int clicks = 1);
	// The press, the move and the release of a left-button drag between points of the widget.
	void dragIn(GtkWidget* widget, int fromX, int fromY, int toX, int toY);
	// A key pressed and released through the X server (X key symbols), with Shift or Control
	// held around it.
	void typeKey(unsigned keySymbol, bool shift = false, bool control = false);
	void typeText(const char* letters);
	GtkWidget* nativeWindow() const;
	std::string shot(const char* name);
	// The pixel at a point of the widget, 0xRRGGBB.
	int64 pixelOf(GtkWidget* widget, int x, int y);

	IPtr<RecordingPeer> peer;
	IPtr<UI::Platform::Gtk3::Gtk3Window> window;
	IPtr<RecordingPlugHost> host = owned(new RecordingPlugHost);
	std::vector<IPtr<UI::Platform::IPlugViewWrapperView>> wrappers;
};

} // namespace Quillmark::Gtk3Testing
