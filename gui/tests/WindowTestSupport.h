#pragma once
// What the window tests share: the headless platform around each test, a controller and a
// window listener that record what they hear, and windows that count their own end.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"
#include "ui/context/WindowListeners.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

// Logs every message name; answers what `answers` holds for the name (else 0); `onMessage`
// runs first and may act on the window.
class RecordingController : public FController
{
public:
	int32 notify(FMessage* message) override
	{
		std::string name = message ? message->getName() : "";
		log.push_back(name);
		if(onMessage)
			onMessage(message);
		auto it = answers.find(name);
		return it == answers.end() ? 0 : it->second;
	}
	int32 count(const std::string& name) const { return int32(std::count(log.begin(), log.end(), name)); }

	std::vector<std::string> log;
	std::map<std::string, int32> answers;
	std::function<void(FMessage*)> onMessage;
};

class RecordingWindowListener : public UI::WindowAdapter<>
{
public:
	void windowOpened(const UI::WindowEvent& event) override
	{
		log.push_back(event.stateBefore == UI::kWindowNotOpened ? "opened" : "reopened");
	}
	void windowClosed(const UI::WindowEvent&) override { log.push_back("closed"); }
	void windowMinimizedChanged(const UI::WindowEvent&) override { log.push_back("minimized"); }
	void windowMaximizedChanged(const UI::WindowEvent&) override { log.push_back("maximized"); }
	void focusControllerChanging(const UI::WindowEvent&) override { log.push_back("focus-changing"); }
	void focusControllerChanged(const UI::WindowEvent&) override { log.push_back("focus-changed"); }
	void renderScaleChanged(const UI::ScaleEvent& event) override
	{
		log.push_back("render " + std::to_string(event.oldScale) + ">" + std::to_string(event.newScale));
	}
	bool windowCanClose(const UI::WindowEvent&) override
	{
		log.push_back("can-close");
		return allowClose;
	}

	std::vector<std::string> log;
	bool allowClose = true;
};

// A document window that counts how many windows of its kind ended.
class CountedWindow : public UWindow
{
public:
	explicit CountedWindow(const Rect& rect = Rect(100, 100, 300, 250), uint32 style = 0)
	: UWindow(rect, style, u"counted")
	{
		alive()++;
	}
	~CountedWindow() override { alive()--; }
	static int32& alive()
	{
		static int32 count = 0;
		return count;
	}
};

class WindowCoreTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		CountedWindow::alive() = 0;
	}
	void TearDown() override
	{
		EXPECT_EQ(CountedWindow::alive(), 0) << "a window outlived its test";
		HeadlessTest::TearDown();
	}
	// A new window (one reference for the test).
	IPtr<CountedWindow> makeWindow(const Rect& rect = Rect(100, 100, 300, 250), uint32 style = 0)
	{
		return owned(new CountedWindow(rect, style));
	}
};

} // namespace Quillmark::WindowTesting
