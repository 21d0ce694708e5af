#pragma once
// Views whose bound value chooses what they show: the alternate view holds its alternatives as
// children and shows the one at the value's distance from its minimum; the exchangeable view
// holds one child at a time, made anew from the skin template that the value selects in a tag
// list. Neither draws or takes wheel edits.

#include "gui/controls/UControl.h"

namespace Quillmark {

class IController;
class UIWizard;
class UTagList;

class UAlternateView : public UControl
{
public:
	SW_OBJECT_CLASS(UAlternateView, UControl)

	enum Style : int32
	{
		kResizeToChild = 0x1,
		kResizeParents = 0x2,
		kRequestParentResize = 0x4,
		kAlwaysActive = 0x8,
		kLimitLast = 0x10,
		kAnimated = 0x40
	};
	static constexpr uint32 kResizeToChildFlag = 0x8000;

	UAlternateView(const Rect& rect, Binding::Value* value, int32 style);
	UAlternateView(const UAlternateView& other) = default;
	CmObject* clone() const override { return new UAlternateView(*this); }

	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	// "Wheel" is left unhandled; the rest goes to the shown child.
	int32 notify(FMessage* message) override;
	using UView::insertView;
	bool insertView(int32 index, UView* child) override;
	bool finishCreation() override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool constrainRect(Rect& rect) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	bool isPluggable() const override { return false; }
	// Called after every switch with the shown child or null.
	virtual void alternativeChanged(UView* selected) {}

	// The child at the value's distance from its minimum, or null.
	UView* getSelectedChild();
	// Shows the selected child and hides the others.
	void switchAlternative();

private:
	bool attachedOnce = false;
	bool created = false;
};

class UExchangeableView : public UControl
{
public:
	SW_OBJECT_CLASS(UExchangeableView, UControl)

	enum Style : int32
	{
		kResizeToChild = 0x1,
		kResizeParents = 0x2,
		kNotifyParentsOnResize = 0x4,
		kRequestParentResize = 0x8,
		kAlwaysActive = 0x10,
		kAnimated = 0x20,
		kRemoveBeforeCreate = 0x40
	};
	// Exchanges made while one runs (a controller that changes the value as the new view is
	// made) wait until it ends.
	static constexpr int32 kMaximumNestedExchanges = 32;

	// Without a value an empty string list is bound; a tag list whose entry count differs from
	// the value's strings gives the value its titles. The global wizard serves without one.
	UExchangeableView(UTagList* tags, const Rect& rect, Binding::Value* value, int32 style, IController* controller,
	                  UIWizard* wizard);
	~UExchangeableView() override;

	// The controller, wizard and template belong to one view: not copied.
	CmObject* clone() const override { return nullptr; }

	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	int32 notify(FMessage* message) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	bool constrainRect(Rect& rect) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	bool isPluggable() const override { return false; }

	// Replaces the content by the view of the selected template.
	void exchange();
	// The template of the present selection, or none.
	std::string getTemplateName();

private:
	IController* controller = nullptr;
	UIWizard* wizard = nullptr;
	UTagList* tags = nullptr;
	bool exchanging = false;
	bool exchangePending = false;

	void exchangeNow();
	void runExchange();
};

} // namespace Quillmark
