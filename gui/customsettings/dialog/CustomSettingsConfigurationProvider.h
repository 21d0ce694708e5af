#pragma once
// What the lists of the setup dialog show and change: a provider answers rows and takes toggles,
// moves, show all and reset all. ConfigurationProvider serves the listed items of one
// custom-settings model through a private controller on it, and builds the dialog's preset
// control; an owner controller may answer the interface for lists above and below.

#include "base/CmObject.h"
#include "base/FUnknown.h"
#include "base/values/Value.h"
#include "gui/customsettings/CustomSettingsController.h"

#include <string>

namespace Quillmark {

class IController;

namespace CustomSettings {

struct ItemInfo
{
	std::u16string title;
	bool visible = false;
	// The item's condition holds; an unavailable row is dimmed and not toggled.
	bool available = true;
	bool fixed = false;
	bool divider = false;
};

class IConfigurationProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5DB30B88, 0xC475CE4B, 0x8AB4B6EF, 0x362D7E3F)

	// Lists by position in the dialog.
	enum ListId : int32
	{
		kTopList = 0,
		kOwnList = 1,
		kBottomList = 2
	};
	// What the provider announces to its dependents with changed().
	enum Message : int32
	{
		kShownAll = 9753,
		kReset = 9754,
		kPresetChosen = 9755,
		kItemToggled = 9756,
		kItemMoved = 9757
	};

	virtual int32 countItems(int32 listId) = 0;
	virtual ItemInfo getItemInfo(int32 listId, int32 row) = 0;
	virtual void toggleItem(int32 listId, int32 row) = 0;
	virtual void showAll() = 0;
	virtual void resetAll() = 0;
	virtual bool allVisible() = 0;
	virtual bool isDefault() = 0;
	virtual bool isReorderable() = 0;
	// `to` is a row position from 0 to the row count (after the last row); true when moved.
	virtual bool moveItem(int32 from, int32 to) = 0;

protected:
	virtual ~IConfigurationProvider() = default;
};

class ConfigurationProvider : public CmObject, public IConfigurationProvider
{
public:
	SW_OBJECT_CLASS(ConfigurationProvider, CmObject)

	// A private controller on the controller's model, with the controller's owner.
	explicit ConfigurationProvider(ControllerImpl* controller);
	ConfigurationProvider(const ConfigurationProvider&) = delete;
	ConfigurationProvider& operator=(const ConfigurationProvider&) = delete;
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// One list whatever the id: the root's children that are listed, in child order.
	int32 countItems(int32 listId) override;
	ItemInfo getItemInfo(int32 listId, int32 row) override;
	void toggleItem(int32 listId, int32 row) override;
	void showAll() override;
	void resetAll() override;
	bool allVisible() override;
	bool isDefault() override;
	bool isReorderable() override;
	bool moveItem(int32 from, int32 to) override;

	// Made on the first request and kept (borrowed); null when the model gives none, and the
	// next request tries again.
	IController* getPresetController();
	// The preset choice; -1 for none (borrowed, null before the preset controller).
	Binding::Value* getPresetListValue() const { return presetListValue.get(); }
	ControllerImpl* getController() const { return controller.get(); }

	using CmObject::update;
	void update(CmObject* changed, int32 message) override;

protected:
	~ConfigurationProvider() override;

private:
	// The listed child of the root at the row, or null.
	Item* itemAt(int32 row) const;
	void clearPresetChoice();

	IPtr<ControllerImpl> controller;
	IPtr<IController> presetController;
	IPtr<Binding::Value> presetListValue;
};
using ConfigurationProviderPtr = IPtr<ConfigurationProvider>;

} // namespace CustomSettings
} // namespace Quillmark
