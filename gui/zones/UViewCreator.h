#pragma once
// The base of the objects that build a window's zone contents from skin templates. It also
// carries the window's whole zone life cycle as plain operations: register the window and its
// links, attach, restore the stored state (with fall-backs), store it again and detach.

#include "gui/zones/WindowZones.h"

#include <string>

namespace Quillmark {

class IController;

namespace WindowZones {

class UViewCreator : public IViewCreator
{
public:
	UViewCreator() = default;
	// No state of the handler may still name a creator that is gone.
	~UViewCreator() override;
	UViewCreator(const UViewCreator&) = delete;
	UViewCreator& operator=(const UViewCreator&) = delete;

	// The template named by the content identifier, built by the wizard building now.
	UView* createView(const char8* rodaridId) override;
	void onViewInserted(const char8*, UView*) override {}
	void onViewWillBeRemoved(const char8*) override {}
	void onViewRemoved(const char8*) override {}
	void onViewRestored(const char8*, UView*) override {}
	void describeWindow(const char8*) override {}
	void onAttach() override {}

	static IWidgetProps* registerWindow(const char8* windowId);
	static IWidgetProps* registerWindow(const char8* windowId, const char8* storageName);
	static void unregisterWindow(const char8* windowId);
	void attach(UView* window);
	static void storeAndDetach(UView* window);
	static void saveState(UView* window, FAttributes& attributes);
	// The given attributes, the named default set of the window's storage name, the window's
	// state in the default project workspace, else the linked contents that ask for it.
	static void restoreState(UView* window, FAttributes& attributes);

	void setController(IController* value) { controller = value; }
	IController* getController() const { return controller; }

protected:
	// Handed to every template the creator builds; not retained.
	IController* controller = nullptr;
};

} // namespace WindowZones
} // namespace Quillmark
