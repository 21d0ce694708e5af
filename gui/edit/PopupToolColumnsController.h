#pragma once
// The number of columns of a skin-built tool popup ("numColumns", 0 to the number of visible
// tools), kept in the editor's settings group as "tool-columns".

#include "gui/controls/UValueContainer.h"

namespace Quillmark {

class FDefaults;
class GEditController;

class PopupToolColumnsController : public UValueContainer
{
public:
	SW_OBJECT_CLASS(PopupToolColumnsController, UValueContainer)

	static constexpr const char8* kSettingsKey = "tool-columns";
	static constexpr const char8* kValueName = "numColumns";
	static constexpr const char8* kObjectName = "columns";

	// Starts with the stored number, cut to the visible tools, else with that number. The settings
	// group is taken here and held: the owner may be half gone when this one goes.
	explicit PopupToolColumnsController(GEditController* owner);
	PopupToolColumnsController(const PopupToolColumnsController&) = delete;
	// Stores the number.
	~PopupToolColumnsController() override;
	CmObject* clone() const override { return nullptr; }

	// A columns controller kept (and owned) among the owner's named objects under "columns";
	// borrowed.
	static PopupToolColumnsController* create(GEditController* owner);

	Binding::Value* getColumns() const { return columns; }

private:
	IPtr<FDefaults> settings;
	Binding::Value* columns = nullptr;
};

} // namespace Quillmark
