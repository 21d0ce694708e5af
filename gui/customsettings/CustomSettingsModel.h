#pragma once
// A custom-settings model: the user-configurable content of one toolbar, zone or section as a
// tree of items, with the default tree that reset brings back, the stored item states
// (entry "Setup" of the model's group in the preferences' settings pool) and the listeners
// that hear of changes, in two stages and on request later through the model event queue.

#include "archive/FAttributes.h"
#include "base/FUnknown.h"
#include "core/IReference.h"
#include "core/ListenerList.h"
#include "core/WeakAddressRef.h"
#include "gui/customsettings/CustomSettingsItem.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/customsettings/CustomSettingsPresetHandler.h"

#include <memory>
#include <string>
#include <vector>

namespace Quillmark::CustomSettings {

class Model;

class IModelListener
{
public:
	virtual void modelChanged(Model* model) = 0;
	virtual void itemAdded(Item* item) = 0;
	virtual void itemRemoved(Item* item) = 0;
	virtual void modelViewOpened(Model* model) = 0;
	virtual void modelViewClosed() = 0;
	// 0 or 1: stage 0 listeners hear a change before stage 1 listeners.
	virtual int32 getNotificationStage() = 0;
	virtual ~IModelListener() = default;
};

// Adds extra data to the stored states: the accordion keeps its sections' states this way.
class IPersistenceHandler : public FUnknown
{
public:
	SW_INTERFACE_IID(0x1502DB04, 0xD5684BF5, 0x97EB12EC, 0xE1812021)

	virtual void storeItemState(const std::string& itemID, FAttributes& attributes) = 0;
	virtual void storeModelState(const std::string& modelName, FAttributes& attributes) = 0;
};

// Bits of ModelImpl::style.
enum ModelStyle : uint16
{
	kModelGrouping = 0x1,
	kModelReorder = 0x2,
	kModelSizeWindow = 0x4,
	kModelAlwaysShowContextMenu = 0x8,
	kModelControllerHandlesSetup = 0x10,
	kModelHidePresetControl = 0x20,
	kModelExclusiveExpand = 0x40,
	kModelDisableSetup = 0x80,
};

class Model : public Core::IReference
{
public:
	virtual Core::ReferencePtr<Model> share() = 0;
	virtual ItemPtr getRootItem() const = 0;
	virtual const std::string& getName() const = 0;
	virtual const IdPath& getFocusPath() const = 0;
	virtual bool hasFocusPath() const = 0;
	// Below the root's children; the root itself is never tested.
	virtual Item* findItem(const Filters::ItemFilter& filter) const = 0;
	virtual Item* findItem(const Filters::ItemFilter& filter, Item* start) const = 0;
	virtual IPresetStorage* getPresetStorage() const = 0;
	virtual bool isDefault() const = 0;
	virtual bool isWindowSizing() const = 0;

protected:
	~Model() override = default;
};
using ModelPtr = Core::ReferencePtr<Model>;

class ModelImpl : public Core::ReferenceImpl<Model>, public Core::WeakGuard
{
public:
	// The group and entry of the stored item states in the settings pool.
	static constexpr const char8* kSetupEntry = "Setup";

	ModelImpl();
	ModelImpl(const ModelImpl&) = delete;
	ModelImpl& operator=(const ModelImpl&) = delete;

	static Core::ReferencePtr<ModelImpl> make() { return Core::ReferencePtr<ModelImpl>::adopt(new ModelImpl); }

	ModelPtr share() override { return ModelPtr(this); }
	ItemPtr getRootItem() const override { return root; }
	const std::string& getName() const override { return name; }
	const IdPath& getFocusPath() const override { return focusPath; }
	bool hasFocusPath() const override { return !focusPath.empty(); }
	Item* findItem(const Filters::ItemFilter& filter) const override;
	Item* findItem(const Filters::ItemFilter& filter, Item* start) const override;
	IPresetStorage* getPresetStorage() const override;
	// True also on a model never set up, which has no default tree to differ from.
	bool isDefault() const override;
	bool isWindowSizing() const override { return style & kModelSizeWindow; }

	bool addListener(IModelListener* listener);
	void removeListener(IModelListener* listener);
	void modelHasChanged(bool deferred);
	void modelViewOpened(bool deferred);
	void modelViewClosed(bool deferred);

	void addItem(const ItemPtr& item);
	void notifyItemAdded(Item* item);
	void notifyItemRemoved(Item* item);
	void removeItems(const Filters::ItemFilter& filter);
	// Sorts by priority, keeps a deep copy as the default tree and tells the listeners later.
	void finishSetup();
	void setFocusPath(const std::string& text);
	void setItemUserSize(Item* item, int32 size);
	void showAll();
	bool getVisibleItemNames(std::vector<std::string>& names) const;
	// True when nothing needed resetting; does nothing on a model never set up.
	bool reset();
	bool applySettings(FAttributes* attributes);
	bool storeSettings(FAttributes* attributes);
	// Through the preference manager's settings pool; nothing without a manager or a name.
	void load();
	void save();

	Item* getDefaultRoot() const { return defaultRoot; }
	PresetHandler& getPresetHandler() const { return *presetHandler; }

	// Read or set directly by the controllers, the configuration dialog and the accordion.
	std::string name;
	std::u16string title;
	uint16 style = 0;
	IPtr<FAttributes> extraData;
	IPersistenceHandler* persistenceHandler = nullptr;

protected:
	~ModelImpl() override;

private:
	using Listeners = ::Quillmark::Model::ListenerList<IModelListener*>;
	enum class Notice
	{
		kChanged,
		kViewOpened,
		kViewClosed,
	};

	void notify(Notice notice, bool deferred);
	void runStages(Notice notice);
	void writeItem(FAttributes& target, const Item& item);
	void readItem(FAttributes& source, Item& item);
	void removeItemsBelow(Item& item, const Filters::ItemFilter& filter);

	ItemPtr root;
	ItemPtr defaultRoot;
	IdPath focusPath;
	IPtr<PresetHandler> presetHandler;
	Listeners* listeners = nullptr;
};
using ModelImplPtr = Core::ReferencePtr<ModelImpl>;

// Priorities among siblings: controls aligned left or top first, right or bottom last, and
// the automatic ones numbered 0, 10, 20 per parent; then each list sorted (stable).
void assignPriorities(Item& item);

} // namespace Quillmark::CustomSettings
