#pragma once
// Window zones: windows whose areas hold contents that the user opens and closes at will (a
// pane below a list, a side panel). A content is a view built on demand from a skin template
// and placed into one of the window's named layout areas. The process-wide handler keeps, per
// window, which contents belong in which areas, which command names open or close them, which
// are open in which container with the size each last had, and the object that builds them;
// it stores that state when the window closes and puts it back when it opens again.

#include "base/Types.h"
#include "core/IReference.h"
#include "core/RefPtr.h"

#include <map>
#include <string>
#include <string_view>

namespace Quillmark {

class FAttributes;
class UView;

namespace WindowZones {

namespace Entity {

// One content seen in a container.
class Zone : public Core::SimpleReference<int>
{
public:
	explicit Zone(std::string identifier = {}) : identifier(std::move(identifier)) {}

	std::string identifier;
	bool exists = false;
	double defaultWidth = 0;
	double defaultHeight = 0;
};

using ZoneRef = Core::RefPtr<Zone>;

// A container view of a window and the zones seen in it, by content identifier.
class Container : public Core::SimpleReference<int>
{
public:
	explicit Container(std::string identifier = {}) : identifier(std::move(identifier)) {}

	std::string identifier;
	std::map<std::string, ZoneRef> zones;
};

using ContainerRef = Core::RefPtr<Container>;

} // namespace Entity

class IViewCreator;

// Registration of a window's links and command names; each call answers the same object.
class IWidgetProps
{
public:
	virtual IWidgetProps& link(const char8* rodaridId, const char8* areaId) = 0;
	virtual IWidgetProps& mapNameToRodarid(const char8* name, const char8* rodaridId) = 0;
	virtual IWidgetProps& mapNameToArea(const char8* name, const char8* areaId) = 0;

protected:
	~IWidgetProps() = default;
};

namespace Entity {

// The zone state of one window.
class WidgetStatus : public Core::SimpleReference<int>, public IWidgetProps
{
public:
	explicit WidgetStatus(std::string identifier = {}) : identifier(std::move(identifier)) {}

	IWidgetProps& link(const char8* rodaridId, const char8* areaId) override;
	IWidgetProps& mapNameToRodarid(const char8* name, const char8* rodaridId) override;
	IWidgetProps& mapNameToArea(const char8* name, const char8* areaId) override;

	bool isLinked(std::string_view rodaridId) const { return rodaridToArea.find(rodaridId) != rodaridToArea.end(); }
	bool knowsName(const std::string& name) const { return nameToRodarid.count(name) || nameToArea.count(name); }

	std::string identifier;
	// Not retained; the creator's end takes it away from every state.
	IViewCreator* creator = nullptr;
	std::map<std::string, ContainerRef> containers;
	// Own copies of the callers' texts.
	std::map<std::string, std::string> nameToRodarid;
	std::map<std::string, std::string> nameToArea;
	std::map<std::string, std::string, std::less<>> rodaridToArea;
	std::map<std::string, std::string> areaToRodarid;
};

using WidgetStatusRef = Core::RefPtr<WidgetStatus>;

} // namespace Entity

// Builds the contents of one window.
class IViewCreator
{
public:
	virtual ~IViewCreator() = default;
	// A new view (one reference for the caller) or null.
	virtual UView* createView(const char8* rodaridId) = 0;
	virtual void onViewInserted(const char8* rodaridId, UView* view) = 0;
	virtual void onViewWillBeRemoved(const char8* rodaridId) = 0;
	virtual void onViewRemoved(const char8* rodaridId) = 0;
	virtual void onViewRestored(const char8* rodaridId, UView* view) = 0;
	virtual void describeWindow(const char8* windowId) = 0;
	virtual void onAttach() = 0;
};

// The handler as its callers see it. "Window" is a view whose UI identifier names the window.
class IContext
{
public:
	virtual ~IContext() = default;
	virtual IWidgetProps* registerWindow(const char8* windowId) = 0;
	virtual IWidgetProps* registerWindow(const char8* windowId, const char8* storageName) = 0;
	virtual void unregisterWindow(const char8* windowId) = 0;
	virtual void addCommandCategory(const char8* category) = 0;
	virtual void removeCommandCategory(const char8* category) = 0;
	virtual void attach(IViewCreator* creator, UView* window) = 0;
	virtual void detach(UView* window) = 0;
	virtual void saveState(UView* window, FAttributes& attributes) = 0;
	virtual bool restoreState(UView* window, FAttributes& attributes) = 0;
	virtual std::string getStorageName(UView* window) = 0;
	virtual bool isRodaridShownInActiveWindow(const char8* name) = 0;
	virtual bool isRodaridShown(const char8* name, UView* window) = 0;
	virtual void showRodarid(const char8* name, UView* window) = 0;
	virtual void hideRodarid(const char8* name, UView* window) = 0;
	virtual bool toggleRodaridIfKnown(const char8* name, UView* window, bool checkOnly) = 0;
	virtual void reopenLinkedRodarids(UView* window) = 0;
	virtual bool fitWindow(UView* view) = 0;
	virtual void setSuspended(bool flag) = 0;
};

// The handler's face; the handler is made on first use.
IContext* getContext();

} // namespace WindowZones
} // namespace Quillmark
