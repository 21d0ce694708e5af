#pragma once
// The headers of accordion sections, whose bound value is the section's expanded state. The
// editable header toggles on a click on its title and on a release on its expand triangle (the
// widget), edits its title in place after a double click, hands an Option-click to the
// control's custom action and steps its colour index by the Option-wheel. The other header is a
// release switch that, while any such header lives, has every finished drag in the application
// put its source control back into its idle state: the platform drag swallows the release the
// control would have seen.

#include "gui/app/UDragPack.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/TextCaptureParams.h"

namespace Quillmark::AppUI::Controls::Behaviors {

class AccordionHeaderBehavior : public CommonSwitchBase
{
public:
	// Bit of the text options' `options`: a double click does not edit the title.
	static constexpr uint8 kNoTitleEdit = 0x1;

	// The title edits the "title-value" aux value of an aux-value proxy, in font style 1.
	void initState() override;
	void resetState() override;
	const TextCapture::Params* getTextOptions() override { return &textOptions; }
	TextCapture::Params& getTextOptionsToChange() { return textOptions; }
	// Only Option alone, and only when the custom action takes it; no reset, no aux command.
	bool handleClick(UI::MouseEvent& event) override;
	// With Option alone: the "color-index" aux value, else the bound value, inverted.
	void handleMouseWheel(UI::MouseEvent& event) override;

	class NeutralState;

private:
	TextCapture::Params textOptions;
};

class AccordionHeaderWithResetOnDragBehavior : public ReleaseSwitchBase
{
public:
	// Each header holds one share of the resetter.
	AccordionHeaderWithResetOnDragBehavior();
	~AccordionHeaderWithResetOnDragBehavior() override;

	// Off at the maximum, else on; no Option-click hand-over.
	void handleMouseRelease(UI::MouseEvent& event) override;
};

// Puts the source control of every finished drag back into its neutral state with its hover and
// pressed looks cleared. One at most lives, registered with the drag observers while any header
// holds a share; the observer list holds the only reference.
class DragCompletionResetter : public CmObject, public IGlobalDragObserver
{
public:
	SW_OBJECT_CLASS(DragCompletionResetter, CmObject)
	CmObject* clone() const override { return nullptr; }

	// Null when none lives.
	static DragCompletionResetter* instance();
	static int32 countShares();
	// The first share makes and registers it; the last one unregisters it, which frees it.
	static void addShare();
	static void removeShare();

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	void dragStarted(UDragPack*) override {}
	void dragFinished(UDragPack* pack) override;
	void dragMoved(UDragPack*) override {}
	void dragPackChanged(UDragPack*) override {}

	// Leaves the observer list.
	~DragCompletionResetter() override;

private:
	DragCompletionResetter() = default;
	IGlobalDragObserver* asObserver() { return static_cast<IGlobalDragObserver*>(this); }
};

} // namespace Quillmark::AppUI::Controls::Behaviors
