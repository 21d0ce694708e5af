#pragma once
// A view that shows the view tree of a skin template and builds it again whenever a value it
// watches changes, with the skin variables that were in force where it was declared. After a
// rebuild it sizes itself, its content or its window according to its mode.

#include "base/String.h"
#include "gui/view/UView.h"

#include <string>

namespace Quillmark {

class IController;
class UBaseView;
class UIWizard;
class WizardVariableMomento;

namespace Binding {
class Value;
}

class UDependentRodaridView : public UView
{
public:
	SW_OBJECT_CLASS(UDependentRodaridView, UView)

	enum Mode : int32
	{
		kFitToContent = 0,
		kSizeWindow = 1,
		kSizeChild = 2,
		kSizeChildWidth = 3,
		kSizeChildHeight = 4
	};

	// Builds the content at once. A null wizard takes the application's.
	UDependentRodaridView(const Rect& rect, Binding::Value* value, const char8* templateName, IController* controller,
	                      const char8* controllerName, UIWizard* wizard, int32 mode);
	// A window's root view becomes the content; it is rebuilt from the template of its title.
	UDependentRodaridView(UBaseView* content, Binding::Value* value, int32 mode);
	// The copy watches the same value and controller with variables of its own and builds its
	// content when it is first attached: contents are never shared.
	UDependentRodaridView(const UDependentRodaridView& other);
	~UDependentRodaridView() override;

	CmObject* clone() const override { return new UDependentRodaridView(*this); }

	using UView::update;
	void update(CmObject* changed, int32 message) override;
	bool attached(UView* parent) override;

	// Replaces the content by a new build of the template.
	void rebuild();

	UView* getContent() const { return content; }
	Binding::Value* getWatchedValue() const { return value; }
	bool isRebuildPending() const { return pendingRebuild; }
	int32 getMode() const { return mode; }

private:
	bool pendingRebuild = false;
	bool rebuilding = false;
	bool rebuildAgain = false;
	int32 mode;
	// Not counted; the view is its dependent.
	Binding::Value* value;
	IController* controller;
	std::string controllerName;
	std::string templateName;
	// A child.
	UView* content = nullptr;
	IPtr<UIWizard> wizard;
	// Watched for its end; a controller without one is held instead.
	FObject* controllerObject = nullptr;
	IPtr<IController> heldController;
	IPtr<WizardVariableMomento> variables;

	void watchController(IController* newController);
	void forgetController();
	void forgetValue();
	void rebuildWithVariables();
	void build();
};

} // namespace Quillmark
