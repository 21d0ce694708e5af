#pragma once
// The preset storage that every custom-settings model owns: a preset is the model's stored item
// states, made and applied as one attribute tree.

#include "base/CmObject.h"
#include "gui/IPresetStorage.h"

#include <string>

namespace Quillmark::CustomSettings {

class ModelImpl;

class PresetHandler : public CmObject, public IPresetStorage
{
public:
	SW_OBJECT_CLASS_NAMED("CustomSettings::PresetHandler", CmObject)

	// The model owns the handler; the back link is not counted.
	explicit PresetHandler(ModelImpl& model) : model(&model) {}
	CmObject* clone() const override { return nullptr; }

	// A new "FAttributes" with the model's stored item states.
	FObject* createPresetData(FUnknown* owner) override;
	// Takes an "FAttributes" only, then tells the model's listeners later.
	bool applyPresetData(FUnknown* owner, FObject* data) override;

	// The list the presets are kept in: the own name, else the model's.
	std::string getPresetListName() const;
	void setPresetListName(std::string name) { listName = std::move(name); }

private:
	ModelImpl* model;
	std::string listName;
};

} // namespace Quillmark::CustomSettings
