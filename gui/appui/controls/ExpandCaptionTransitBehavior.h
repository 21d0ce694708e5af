#pragma once
// An expand caption: an on/off switch that toggles at the press and whose value opens (any value
// but 0) or closes the view that follows the control in its parent, whoever changes the value,
// with the nearest layout container around that view laying it out again. A named caption
// keeps its state in the defaults group "UGuiValues": restored when the control is attached,
// saved when it is detached.

#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/values/ValueSocket.h"

#include <string>

namespace Quillmark::AppUI::Controls::Behaviors {

class ExpandCaptionTransitBehavior : public OnOffSwitchImmediate
{
public:
	static constexpr const char8* kDefaultsGroup = "UGuiValues";

	// An empty name stores nothing.
	explicit ExpandCaptionTransitBehavior(std::string valueName) : valueName(std::move(valueName)) {}
	~ExpandCaptionTransitBehavior() override;

	// Listens to the control's value from now on.
	void connect(IProduct* product) override;
	void attach() override;
	void detach() override;

	// Opens or closes the next view to match the value.
	void transit();

private:
	std::string valueName;
	Values::ValueSocket valueSocket;

	void restoreValue();
};

} // namespace Quillmark::AppUI::Controls::Behaviors
