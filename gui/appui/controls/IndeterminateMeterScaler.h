#pragma once
// The behaviour of meters that show activity of unknown length: from the moment it is attached
// it steps the bound value up and down between its ends, one step every 20 ms, and takes no
// input; a reset stops it.

#include "gui/appui/controls/BehaviorCommon.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class IndeterminateMeterScaler : public BehaviorCommon
{
public:
	static constexpr uint32 kStepPeriod = 20;

	bool isInteractive() override { return false; }
	void attach() override;
	void initState() override;
	void resetState() override;

	class NeutralState;
	class IndeterminateRepeatState;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
