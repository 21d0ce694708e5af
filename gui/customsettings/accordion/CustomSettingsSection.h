#pragma once
// One section of an accordion: a header bar that opens and closes it and, while open, the
// view that the custom-settings controller makes for the section's item. The content is made
// on every expand and dropped on every collapse; a drag that hovers over a closed section for
// a while opens it. The header used when neither the owner controller nor the skin gives one
// is the DefaultHeader.

#include "base/Timer.h"
#include "core/WeakAddressRef.h"
#include "gui/controls/UControl.h"
#include "gui/view/UView.h"
#include "gui/views/IAccordionSection.h"

#include <string>

namespace Quillmark::CustomSettings {

class Controller;
class ControllerImpl;

class Section : public UView, public IAccordionSection, public ITimerCallback
{
public:
	SW_OBJECT_CLASS_NAMED("AccordionSection", UView)

	static constexpr uint32 kHoverMilliseconds = 400;
	// The spacing below content when the first section that ever got content was lower.
	static constexpr int32 kLowHeaderLimit = 22;
	static constexpr int32 kLowContentSpacing = 5;
	static constexpr int32 kContentSpacing = 18;

	// The name is the item ID the section stands for.
	Section(const Rect& rect, const std::string& name, Controller* controller);
	Section(const Section&) = delete;
	Section& operator=(const Section&) = delete;
	~Section() override;

	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	// "Interpret" and "CanInterpret" go to the parent; nothing else is handled.
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	void onHiliteStateChanged(int32 kind) override;

	// ---- in slot order ----
	virtual bool expand();
	virtual bool collapse();
	// The header's value differs from its minimum; without a header, content is shown.
	virtual bool isExpanded();
	virtual const char8* getItemID() const { return name.c_str(); }
	virtual void setDrawSeparator(bool on) { drawSeparator = on; }
	void onTimer(Timer* timer) override;

	// IAccordionSection
	bool expandSection() override { return expand(); }
	bool collapseSection() override { return collapse(); }
	bool isSectionExpanded() override { return isExpanded(); }
	const char8* getSectionID() override { return getItemID(); }
	void sectionHook() override {}

	// The controller while it lives, else null.
	ControllerImpl* getSettingsController() const;
	// The first child unless that is the content; null for the section of a control item.
	UView* getHeader() const;
	UView* getContent() const { return content.get(); }
	bool getDrawSeparator() const { return drawSeparator; }
	bool hasHoverTimer() const { return hoverTimer != nullptr; }
	// The spacing below content, fixed by the first section that ever got content; 0 until then.
	static int32 getContentSpacing();

private:
	std::string name;
	IPtr<UView> content;
	ControllerImpl* controller = nullptr;
	Core::ReferencePtr<Core::WeakAddressRef> controllerGuard;
	IPtr<Timer> hoverTimer;
	bool drawSeparator = false;
	bool wasDropTarget = false;

	// Edits the header's value to its maximum or minimum, announcing at once.
	void setHeaderValue(bool maximum);
	void makeContent();
};

// The header made when nothing else gives one: a rounded bar with the item's title, lighter
// while its section is open; a press toggles the value between its minimum and maximum.
class DefaultHeader : public UControl
{
public:
	SW_OBJECT_CLASS_NAMED("AccordionDefaultHeader", UControl)

	using UControl::UControl;

	CmObject* clone() const override { return new DefaultHeader(*this); }
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
};

} // namespace Quillmark::CustomSettings
