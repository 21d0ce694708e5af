#pragma once
// The behaviour of search fields: a text entry whose clear widget (part 6, tooltip "Clear
// Search") commits a running edit, empties the search text with a commit, or pulses the first
// aux value of an aux-value proxy, and edits on.

#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::TextCapture {
class Agent;
}

namespace Quillmark::AppUI::Controls::Behaviors {

class SearchField : public BehaviorCommon
{
public:
	explicit SearchField(const TextCapture::Params& params) : params(params) {}

	void connect(IProduct* product) override;
	bool isInteractive() override { return true; }
	const TextCapture::Params* getTextOptions() override { return &params; }
	void initState() override;
	void resetState() override;
	bool tracksHover() override { return true; }
	bool hasTooltip() override { return true; }
	bool getTooltip(String& text, const Point& where) override;
	// 6 over the clear widget.
	uint8 hitPart(const UI::MouseEvent& event) override;

	// The clear widget's release: the agent's edit is committed and a new one started.
	void clearSearch(TextCapture::Agent& agent);

	class NeutralState;
	class FocusState;

private:
	TextCapture::Params params;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
