#pragma once
// How the layouter places classic views: every placement goes through the view's own open state
// and rect request protocol, and every arrangement is applied, changed or not.

#include "ui/context/Layouter.h"

namespace Quillmark {

class ULayoutCallback : public UI::ILayoutCallback
{
public:
	static ULayoutCallback& instance();

	void layoutArranged(UI::ArrangedRecord& record) override;
	void applyItem(UI::View& child, const UI::Layout::SceneItem& item, uint32 index) override;
};

} // namespace Quillmark
