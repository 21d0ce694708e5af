#pragma once
// The process-wide registry of zone components: contributions of plug-ins and other modules,
// kept in a tree by colon-separated ID path below the eight zone roots ("project" or "mixer",
// then "lowerzone", "rightzone", "leftzone" or "toolbar"). It tells its listeners of every
// change and answers the custom-settings controllers which view a component item shows and
// which value a parameter item controls.

#include "base/FObject.h"
#include "core/ListenerList.h"
#include "gui/zones/IZoneComponentsProviderRegistry.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark {

class CmObject;
class IController;

namespace CustomSettings {
class Item;
}

namespace ZoneComponents {

class ProviderRegistry;

// One node of the registry's tree; owned by its parent, the root by the registry.
class PathEntry
{
public:
	// Hands the widget's notices on to the registry, for this entry's own path only.
	class WidgetChangeListener : public IWidgetChangeListener
	{
	public:
		explicit WidgetChangeListener(PathEntry& entry) : entry(entry) {}
		void widgetChanged(const IdPath& idPath, IZoneComponentContext* context) override;

		IWidgetChangeListener* registry = nullptr;

	private:
		PathEntry& entry;
	};

	explicit PathEntry(std::string name);
	PathEntry(const PathEntry&) = delete;
	PathEntry& operator=(const PathEntry&) = delete;
	// Stops listening to the widget and deletes the children.
	~PathEntry();

	PathEntry* childAt(int32 index) const;
	int32 indexOf(const PathEntry* child) const;
	int32 childCount() const { return static_cast<int32>(children.size()); }
	// Takes the child over.
	void addChild(PathEntry* child);
	void removeChild(PathEntry* child);
	void setCreator(ICreator* creator);
	void setWidget(IWidget* widget);
	// The names from this entry up to the root, outermost first, the root left out.
	void pathOf(IdPath& list) const;
	bool operator==(const PathEntry& other) const;

	std::string name;
	std::string id;
	std::u16string title;
	std::u16string tip;
	std::u16string description;
	std::string symbol;
	int32 priority = 0;
	IPtr<FUnknown> strategist;
	int32 componentType = 0;
	int32 itemNumber = 0;
	Core::ReferencePtr<ICreator> creator;
	Core::ReferencePtr<IWidget> widget;
	WidgetChangeListener widgetListener{*this};
	// Held: an observer that outside code hands over may otherwise go while it is registered.
	Core::ReferencePtr<IMoveObserver> moveObserver;
	std::vector<std::unique_ptr<PathEntry>> children;
	PathEntry* parent = nullptr;
};

class ProviderRegistry : public FObject, public IZoneComponentsProviderRegistry, public IWidgetChangeListener
{
public:
	SW_OBJECT_CLASS(ProviderRegistry, FObject)

	// The process's registry: made on first use with `create`, never again once the process
	// releases its singletons.
	static ProviderRegistry* instance(bool create = true);

	ProviderRegistry();
	ProviderRegistry(const ProviderRegistry&) = delete;
	ProviderRegistry& operator=(const ProviderRegistry&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// ---- IZoneComponentsProviderRegistry ----
	tresult registerComponent(const char8* idPathText, const ZoneComponentInfo* info, IZoneComponentProvider* provider) override;
	tresult updateComponentInfo(const char8* idPathText, const ZoneComponentInfo* info) override;
	tresult unregisterComponent(const char8* idPathText) override;
	tresult invalidateComponent(const char8* idPathText) override;

	virtual void broadcastWidgetChanged(const IdPath& idPath, IZoneComponentContext* context);
	// The embedded face: the same as broadcastWidgetChanged.
	void widgetChanged(const IdPath& idPath, IZoneComponentContext* context) override;

	// True when the walk made a new entry; an existing path changes nothing.
	bool addComponent(const IdPath& parts, ICreator* creator, IWidget* widget, const ZoneComponentInfo* info);
	PathEntry* findEntry(const IdPath& parts) const;
	int32 childCount(const IdPath& parts) const;
	PathEntry* childAt(const IdPath& parts, int32 index) const;
	// The leaves below the entry, depth first; the entry itself when it has no children.
	void collectLeaves(const IdPath& parts, std::vector<PathEntry*>& list) const;
	void setWidget(const IdPath& parts, IWidget* widget);
	void setMoveObserver(const IdPath& parts, IMoveObserver* observer);
	// One reference for the caller, or null.
	UView* createView(const IdPath& parts, IZoneComponentContext* context) const;
	Core::ReferencePtr<IParameterList> getParameters(const IdPath& parts, IZoneComponentContext* context) const;
	void notifyMove(const IdPath& fromParts, const IdPath& toParts, IZoneComponentContext* context);
	void notifyAdded(const IdPath& parts);
	void notifyRemoved(const IdPath& parts);
	void notifyChanged(const IdPath& parts);
	void notifyInvalidated(const IdPath& parts);
	void addListener(IProviderRegistryListener* listener);
	void removeListener(IProviderRegistryListener* listener);

	// What the custom-settings controllers' hooks ask, given the item and its controller's
	// zone context: the component's view (one reference for the caller) and the parameter
	// value that an item made from a parameter controls (borrowed).
	UView* createItemView(const CustomSettings::Item* item, IZoneComponentContext* context) const;
	CmObject* findItemValue(const CustomSettings::Item* item, IZoneComponentContext* context) const;
	// The controller's zone context, counted, or null.
	static IPtr<IZoneComponentContext> contextOf(IController* controller);

	const PathEntry& getRoot() const { return root; }

protected:
	~ProviderRegistry() override;

private:
	template <class Call>
	void forEachListener(Call&& call);

	PathEntry root{"root"};
	Model::ListenerList<IProviderRegistryListener*>* listeners = nullptr;

	static std::atomic<ProviderRegistry*> gInstance;
};

} // namespace ZoneComponents
} // namespace Quillmark
