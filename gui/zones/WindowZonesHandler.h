#pragma once
// The process-wide model of window zones (see WindowZones.h): per window, its links, command
// names, containers and zones, and the creator that builds its contents. Everything runs on
// the user-interface thread; the creator, the composer and the window may call back into the
// handler, so every operation holds the state it works on.

#include "base/CmObject.h"
#include "base/String.h"
#include "gui/zones/WindowZones.h"
#include "ui/context/AreaFinder.h"
#include "ui/context/UserResizingControl.h"

#include <string>
#include <vector>

namespace Quillmark {

class UWindow;

namespace WindowZones {

class Serializer;
class WindowAccessor;

class Handler : public CmObject, public IContext, public UI::IUserResizingControlListener
{
public:
	SW_OBJECT_CLASS_NAMED("Handler", CmObject)

	Handler();
	~Handler() override;
	Handler(const Handler&) = delete;
	Handler& operator=(const Handler&) = delete;

	static Handler* instance();
	CmObject* clone() const override { return nullptr; }

	IWidgetProps* registerWindow(const char8* windowId) override;
	IWidgetProps* registerWindow(const char8* windowId, const char8* storageName) override;
	void unregisterWindow(const char8* windowId) override;
	void addCommandCategory(const char8* category) override;
	void removeCommandCategory(const char8* category) override;
	void attach(IViewCreator* creator, UView* window) override;
	void detach(UView* window) override;
	void saveState(UView* window, FAttributes& attributes) override;
	bool restoreState(UView* window, FAttributes& attributes) override;
	std::string getStorageName(UView* window) override;
	bool isRodaridShownInActiveWindow(const char8* name) override;
	bool isRodaridShown(const char8* name, UView* window) override;
	void showRodarid(const char8* name, UView* window) override;
	void hideRodarid(const char8* name, UView* window) override;
	bool toggleRodaridIfKnown(const char8* name, UView* window, bool checkOnly) override;
	void reopenLinkedRodarids(UView* window) override;
	bool fitWindow(UView* view) override;
	void setSuspended(bool flag) override { suspended = flag; }
	bool isSuspended() const { return suspended; }

	// Commands: "Interpret" and "CanInterpret" with an "Action".
	int32 notify(FMessage* message) override;

	void userResizeStarted(UWindow* window, int64 time) override {}
	void userResizeEnded(UWindow* window, int64 time) override;

	// Brings the window's containers and zones up to date with its views.
	void rescan(UView* window);
	// The creator goes: no state may point at it any more.
	void forgetCreator(IViewCreator* creator);

	Entity::WidgetStatusRef findState(UView* window) const;
	Entity::WidgetStatusRef findStateById(const std::string& windowId) const;
	void setSerializer(Serializer* serializer);
	void setAccessor(WindowAccessor* accessor);
	Serializer* getSerializer() const { return serializer.get(); }
	WindowAccessor* getAccessor() const { return accessor.get(); }
	const std::vector<String>& getCommandCategories() const { return commandCategories; }
	// Back to a new handler's state (tests share the one handler).
	void reset();

private:
	std::map<std::string, Entity::WidgetStatusRef> windows;
	std::map<std::string, std::string> storageNames;
	Core::RefPtr<Serializer> serializer;
	Core::RefPtr<WindowAccessor> accessor;
	std::vector<String> commandCategories;
	bool suspended = false;

	bool resolve(Entity::WidgetStatus& state, const std::string& name, std::string& area, std::string& rodarid) const;
	UI::Area findTarget(UView* window, const std::string& area) const;
	UView* openRodarid(const UI::Area& target, const std::string& area, const std::string& rodarid, UView* window,
	                   bool skipFollowUp);
	void closeRodarid(const UI::Area& target, const std::string& area, const std::string& rodarid, UView* window,
	                  bool skipFollowUp);
	void toggle(const std::string& name, UView* window);
	void followUp(UView* window, UView* fitView);
	void setResizingListener(UView* window, bool add);
};

} // namespace WindowZones
} // namespace Quillmark
