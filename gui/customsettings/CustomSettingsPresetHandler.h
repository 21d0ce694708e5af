#pragma once
// The preset storage that every custom-settings model owns: a preset is the model's stored item
// states, made and applied as one attribute tree. The presets are kept in the preset pool's
// plain list named after the model; the handler also builds the preset control of the setup
// dialog and the preset entries of the setup options menu.

#include "base/CmObject.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/IPresetStorage.h"

#include <string>

namespace Quillmark {

class FPresetList;
class IController;
class UMenu;

namespace CustomSettings {

class ModelImpl;

class PresetHandler : public CmObject, public IPresetStorage
{
public:
	SW_OBJECT_CLASS_NAMED("CustomSettings::PresetHandler", CmObject)

	// Made by the model in its constructor. Preset controls keep the handler, and may outlive a
	// model that is not cached: the model is reached only while its weak guard says it lives.
	explicit PresetHandler(ModelImpl& model);
	CmObject* clone() const override { return nullptr; }

	// A new "FAttributes" with the model's stored item states; null once the model is gone.
	FObject* createPresetData(FUnknown* owner) override;
	// Takes an "FAttributes" only, then tells the model's listeners later.
	bool applyPresetData(FUnknown* owner, FObject* data) override;

	// The list the presets are kept in: the own name, else the model's.
	std::string getPresetListName() const;
	void setPresetListName(std::string name) { listName = std::move(name); }

	// A preset controller over the named list (one reference for the caller); null without a
	// list name.
	IController* createPresetController();
	// A separator and one entry per preset, tags first to last (both included), aimed at the
	// target; nothing at all for an empty list.
	void addPresetMenuItems(UMenu& menu, CmObject* target, int32 firstTag, int32 lastTag);
	void applyPreset(int32 index);

private:
	// The model while it lives, else null.
	ModelImpl* liveModel() const;
	// The pool's list (borrowed), or null without a name.
	FPresetList* presetList() const;

	ModelImpl* model;
	Core::ReferencePtr<Core::WeakAddressRef> modelGuard;
	std::string listName;
};

} // namespace CustomSettings
} // namespace Quillmark
