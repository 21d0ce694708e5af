#pragma once
// What the view tests share: a fixture with a fresh application context, the UI root context
// and a desktop, a test view that fills its client rect and logs what happens to it, a view
// listener that logs its notices, and rendering a window's rects into an offscreen.

#include "core/ComponentContext.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UDesktop.h"
#include "gui/view/URenderWindow.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"
#include "ui/context/Context.h"
#include "ui/context/ViewListeners.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::ViewTesting {

// A view with a name, an optional fill colour for its client rect, and a log of the calls the
// tests watch.
class PaintView : public UView
{
public:
	PaintView(const Rect& frame, std::string label, uint32 fillARGB = 0)
	: UView(frame, nullptr), label(std::move(label)), fill(fillARGB)
	{
	}

	int32 draw(const Rect& updateRect) override
	{
		log.push_back("draw " + std::to_string(updateRect.left) + "," + std::to_string(updateRect.top) + "," +
		              std::to_string(updateRect.right) + "," + std::to_string(updateRect.bottom));
		if(fill)
		{
			GTK::PortDevice port(this);
			port.setBrush(GTK::Brush(GTK::Color(fill)));
			port.fillRect(getClientBounds());
		}
		return UView::draw(updateRect);
	}
	bool onSized(const Rect& oldClient) override
	{
		log.push_back("sized");
		return UView::onSized(oldClient);
	}
	void onMoved() override
	{
		log.push_back("moved");
		UView::onMoved();
	}
	void onAncestorSized() override { log.push_back("ancestor sized"); }
	bool onMouseDown(const Point& where) override
	{
		log.push_back("down " + std::to_string(where.x) + "," + std::to_string(where.y));
		if(onDown)
			return onDown();
		return UView::onMouseDown(where);
	}
	int32 mouseDownOutside(UI::MouseEvent& event) override
	{
		log.push_back("down outside " + std::to_string(int(event.position.x)) + "," + std::to_string(int(event.position.y)));
		return kNotHandled;
	}
	int32 mouseUpOutside(UI::MouseEvent& event) override
	{
		log.push_back("up outside " + std::to_string(int(event.position.x)) + "," + std::to_string(int(event.position.y)));
		return kNotHandled;
	}
	int32 notify(FMessage* message) override;
	UI::IFocusable* getFocusable() override { return focusable ? focusable : UView::getFocusable(); }

	std::string label;
	uint32 fill;
	std::vector<std::string> log;
	std::function<bool()> onDown;
	UI::IFocusable* focusable = nullptr;
};

// Logs the view notices it hears, in order, by name.
class NoticeLog : public UI::ViewAdapter<>
{
public:
	void viewOpened(const UI::ViewEvent&) override { notices.push_back("opened"); }
	void viewClosed(const UI::ViewEvent&) override { notices.push_back("closed"); }
	void focusGained(const UI::ViewEvent&) override { notices.push_back("focus gained"); }
	void focusLost(const UI::ViewEvent&) override { notices.push_back("focus lost"); }
	void viewShown(const UI::ViewEvent&) override { notices.push_back("shown"); }
	void viewHidden(const UI::ViewEvent&) override { notices.push_back("hidden"); }
	void viewSized(const UI::ViewEvent&) override { notices.push_back("sized"); }
	void viewMoved(const UI::ViewEvent&) override { notices.push_back("moved"); }
	void viewAttached(const UI::ViewEvent&) override { notices.push_back("attached"); }
	void viewRemoving(const UI::ViewEvent&) override { notices.push_back("removing"); }
	void viewRemoved(const UI::ViewEvent&) override { notices.push_back("removed"); }
	void viewDestroyed(const UI::ViewEvent&) override { notices.push_back("destroyed"); }

	std::vector<std::string> notices;
};

// A pixel of the bitmap as 0xAARRGGBB (premultiplied); 0 outside.
uint32 pixelOf(GTK::Bitmap& bitmap, int32 x, int32 y);

// Draws the window's client area (or the given rects) into a new bitmap of the window's frame
// size at scale 1.
void renderWindow(UWindow& window, GTK::Bitmap& bitmap);

// A fresh application and UI context, a desktop, and an open render window at (100, 100) whose
// client area is 300 × 200.
class ViewTest : public ::testing::Test
{
protected:
	void SetUp() override;
	void TearDown() override;

	// A new view added to the parent (which takes the only reference).
	PaintView* add(UView* parent, const Rect& frame, const char* label = "", uint32 fill = 0);

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
	IPtr<UWindow> window;
};

} // namespace Quillmark::ViewTesting
