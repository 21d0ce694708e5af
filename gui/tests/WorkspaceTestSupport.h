#pragma once
// What the window layout and workspace tests share: a HOME of the test's own, a clean window
// manager around each test and factories that make counted windows of one kind.

#include "WindowTestSupport.h"

#include "core/System.h"
#include "gui/app/UDesktop.h"
#include "gui/workspace/UWindowFactory.h"
#include "gui/workspace/UWindowLayout.h"
#include "gui/workspace/UWindowManager.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace Quillmark::WindowTesting {

inline std::string layoutText(const String& text)
{
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.isWideString() || !copy.text8() ? std::string() : std::string(copy.text8());
}
inline std::string layoutText(const char16* text)
{
	return layoutText(String(text));
}
inline std::string layoutText(const char* text)
{
	return text;
}

constexpr uint32 kTestStyle = UWindow::kStyleSizable | UWindow::kStyleMinimize | UWindow::kStyleMaximize;

// Makes CountedWindows whose type name is the factory's identifier (null: windows it may not
// store). The registry holds the factory.
class TestWindowFactory : public UWindowFactory
{
public:
	explicit TestWindowFactory(const char8* id, bool storable = true) : id(id), storable(storable) {}

	const char8* getFactoryId() const override { return storable ? id.c_str() : nullptr; }
	bool isFactoryOf(UWindow* window) override { return window && window->getWindowTypeName() == id; }
	bool acceptsWindow(UWindow* window, CmObject*) override { return accepts; }
	UWindow* createWindow(CmObject*) override
	{
		created++;
		if(onCreate)
			onCreate();
		auto* window = new CountedWindow(Rect(100, 100, 300, 250), kTestStyle);
		window->setWindowTypeName(id.c_str());
		return window;
	}
	// A window of this kind, not open (one reference for the caller).
	IPtr<CountedWindow> make(const Rect& rect = Rect(100, 100, 300, 250))
	{
		auto window = owned(new CountedWindow(rect, kTestStyle));
		window->setWindowTypeName(id.c_str());
		return window;
	}

	std::string id;
	bool storable;
	bool accepts = true;
	int32 created = 0;
	std::function<void()> onCreate;
};

class WorkspaceTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		const char* home = std::getenv("HOME");
		savedHome = home ? std::optional<std::string>(home) : std::nullopt;
		root = std::filesystem::temp_directory_path() /
		       ("sw-workspace-" + std::to_string(::getpid()) + "-" +
		        ::testing::UnitTest::GetInstance()->current_test_info()->name());
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
		setenv("HOME", root.c_str(), 1);
		System::initAppFolders("Shelfwright");
		preferences = System::getAppName().preferencesFolder;
		std::filesystem::create_directories(preferences);
		manager = UWindowManager::getInstance();
		manager->reset();
	}
	void TearDown() override
	{
		manager->reset();
		closeAll();
		if(savedHome)
			setenv("HOME", savedHome->c_str(), 1);
		else
			unsetenv("HOME");
		System::initAppFolders("Shelfwright");
		std::filesystem::remove_all(root);
		WindowCoreTest::TearDown();
	}
	void closeAll()
	{
		for(const IPtr<UWindow>& window : std::vector<IPtr<UWindow>>(desktop->getWindowOrder().begin(),
		                                                             desktop->getWindowOrder().end()))
			if(window != this->window)
				window->closeAndRelease();
	}
	// A factory in the registry (borrowed; the registry holds it).
	TestWindowFactory* addFactory(const char8* id, bool storable = true)
	{
		auto factory = owned(new TestWindowFactory(id, storable));
		return factory.get();
	}
	// The open windows of the given kinds, front first.
	std::vector<UWindow*> frontOrder() const
	{
		controller->processAll();
		std::vector<UWindow*> result;
		for(UWindow* each : desktop->getWindowOrder())
			if(each != window.get() && each->isOpen())
				result.push_back(each);
		return result;
	}

	UWindowManager* manager = nullptr;
	std::filesystem::path root;
	std::string preferences;
	std::optional<std::string> savedHome;
};

} // namespace Quillmark::WindowTesting
