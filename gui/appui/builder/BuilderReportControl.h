#pragma once
// What a control type's creator hands out when it found its skin node incomplete: a control in
// the node's place that shows "error: " and the node's type name in gold and lists the reported
// texts in a menu when it is clicked, so that skin authors see which node is wrong and why.

#include "base/String.h"
#include "gui/controls/UControl.h"

#include <string>
#include <vector>

namespace Quillmark::AppUI {

class CreatorParams;

namespace Controls {

class BuilderReportControl : public UControl
{
public:
	SW_OBJECT_CLASS(BuilderReportControl, UControl)
	SW_CLASS_RECORD

	// One reference for the caller, with the node's title, tooltip and rectangle; null when the
	// node gives no view.
	static UView* create(const CreatorParams& params, const std::vector<std::string>& errors);

	BuilderReportControl() = default;

	const std::vector<std::string>& getErrors() const { return errors; }
	const String& getDisplayText() const { return displayText; }

	int32 draw(const Rect& updateRect) override;
	// The texts in a menu below the control; choosing one does nothing.
	bool onMouseDown(const Point& where) override;

private:
	std::vector<std::string> errors;
	String displayText;
};

} // namespace Controls
} // namespace Quillmark::AppUI
