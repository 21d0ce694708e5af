/*
 * Holds content that a wizard builds from a named template, and replaces it when the watched value
 * reports a change. update and attached lead to rebuild, which keeps builds from nesting and calls
 * build to swap the content and fit the frame. Variables saved at construction are put in scope
 * for later builds. When the value or the controller reports message 2 or 3, the view lets go of
 * it and the next build leaves the view without content.
 */
#include "gui/views/UDependentRodaridView.h"

#include "base/Saturate.h"
#include "base/values/Value.h"
#include "gui/app/UBaseView.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace UDependentRodaridViewDetail {

// A copy of the saved variables with variables of its own.
IPtr<WizardVariableMomento> copyVariables(const WizardVariableMomento* source)
{
	if(!source)
		return {};
	IPtr<WizardVariableMomento> copy = owned(new WizardVariableMomento(source->getWizard()));
	for(int32 index = 0; index < source->size(); index++)
		if(UIWizardVariable* variable = source->get(index))
			copy->append(new UIWizardVariable(*variable));
	return copy;
}

std::string utf8Of(const String& text)
{
	// The conversion changes the string in place, so it works on a copy. Null text becomes an
	// empty string, since a std::string must not be made from a null pointer.
	String copy(text);
	copy.toMultiByte(kCP_UTF8);
	return copy.text8() ? copy.text8() : "";
}

} // namespace UDependentRodaridViewDetail

UDependentRodaridView::UDependentRodaridView(const Rect& rect, Binding::Value* value, const char8* templateName,
                                             IController* controller, const char8* controllerName, UIWizard* wizard,
                                             int32 mode)
: UView(rect, nullptr), mode(mode), value(value), controllerName(controllerName ? controllerName : ""),
  templateName(templateName ? templateName : ""), wizard(wizard ? wizard : UIWizard::getInstance())
{
	// Each registration is undone in forgetValue, which the destructor also calls.
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
	watchController(controller);
	// Saved for later rebuilds; the first build below runs while the wizard's variables are still
	// the same ones, so it needs no scope.
	if(this->wizard)
		variables = owned(this->wizard->saveVariables());
	rebuild();
}

UDependentRodaridView::UDependentRodaridView(UBaseView* root, Binding::Value* value, int32 mode)
: UView(root ? root->getFrameRect() : Rect(), nullptr), mode(mode), value(value),
  templateName(root ? UDependentRodaridViewDetail::utf8Of(root->getTitle()) : ""), wizard(UIWizard::getInstance())
{
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
	watchController(root ? root->getController() : nullptr);
	if(!root)
		return;
	// This reference goes with the content; build() releases it when it takes the content out.
	root->addRef();
	// This view has taken over the root's place, so the root moves to its origin: a root at (40,
	// 30, 140, 80) becomes (0, 0, 100, 50).
	root->setRect(Rect(0, 0, root->getFrameRect().getWidth(), root->getFrameRect().getHeight()), false);
	addView(root);
	content = root;
	sizeToFit(0, 0);
	// The root's flags now govern how this view follows its parent, so they are read before the
	// root gets the ones that tie it to this view.
	setAttachFlags(root->getAttachFlags());
	root->setAttachFlags(kAttachMask);
}

// Copying builds nothing; pendingRebuild leaves that to attached(), which uses the copy's own
// variables.
UDependentRodaridView::UDependentRodaridView(const UDependentRodaridView& other)
: UView(other), pendingRebuild(true), mode(other.mode), value(other.value), controllerName(other.controllerName),
  templateName(other.templateName), wizard(other.wizard),
  variables(UDependentRodaridViewDetail::copyVariables(other.variables.get()))
{
	if(value)
		value->addDependent(static_cast<CmObject*>(this));
	watchController(other.controller);
}

UDependentRodaridView::~UDependentRodaridView()
{
	forgetValue();
	forgetController();
}

void UDependentRodaridView::watchController(IController* newController)
{
	controller = newController;
	if(!controller)
		return;
	controllerObject = objectCast(controller);
	// Without an object to watch for its end, the controller is kept alive instead.
	if(controllerObject)
		controllerObject->addDependent(static_cast<CmObject*>(this));
	else
		heldController = controller;
}

void UDependentRodaridView::forgetController()
{
	if(controllerObject)
		controllerObject->removeDependent(static_cast<CmObject*>(this));
	controllerObject = nullptr;
	heldController.reset();
	controller = nullptr;
}

void UDependentRodaridView::forgetValue()
{
	if(value)
		value->removeDependent(static_cast<CmObject*>(this));
	value = nullptr;
}

void UDependentRodaridView::update(CmObject* changed, int32 message)
{
	if(changed && value && changed == static_cast<CmObject*>(value))
	{
		if(message == 2 || message == 3)
		{
			// Forgotten first, so that the build finds no value and empties the view.
			forgetValue();
			rebuildWithVariables();
		}
		else if(message == 1)
		{
			// While the view is closed, changes only set the flag, so several of them cost one
			// build when it is attached.
			if(isOpen())
				rebuildWithVariables();
			else
				pendingRebuild = true;
		}
		return;
	}
	if(changed && controllerObject && changed == static_cast<CmObject*>(controllerObject) &&
	   (message == 2 || message == 3))
	{
		// Nothing can be built without a controller, so the value need not be watched any longer
		// either.
		forgetValue();
		forgetController();
		rebuild();
		return;
	}
	UView::update(changed, message);
}

bool UDependentRodaridView::attached(UView* parent)
{
	if(pendingRebuild)
	{
		pendingRebuild = false;
		// Done before the base call, so the new content is already in place when the view is
		// attached.
		rebuildWithVariables();
	}
	return UView::attached(parent);
}

void UDependentRodaridView::rebuildWithVariables()
{
	WizardVariableScope scope(variables.get());
	rebuild();
}

void UDependentRodaridView::rebuild()
{
	// A change that arrives while the content is being made (its controller reacting to the
	// new views) is built once the running build is done, not inside it.
	if(rebuilding)
	{
		rebuildAgain = true;
		return;
	}
	// Code that runs during a build may release this view; the reference keeps it alive until the
	// flags are reset.
	IPtr<UView> keep(this);
	rebuilding = true;
	// However many changes arrive during one pass, they lead to a single further pass.
	do
	{
		rebuildAgain = false;
		build();
	} while(rebuildAgain);
	rebuilding = false;
}

void UDependentRodaridView::build()
{
	Rect previous;
	if(UView* old = content)
	{
		// Remembered for placing the new content and for working out how much the size changes.
		previous = old->getFrameRect();
		content = nullptr;
		// The reference is released only when the old content was really taken out.
		if(removeView(old))
			old->release();
	}

	UView* made = nullptr;
	if(value && controller && wizard)
	{
		// The template's views are made with this view's scheme as the current one.
		UScheme::ScopedCurrent scheme(getScheme());
		IController* use = controller;
		if(!controllerName.empty())
			use = UIWizard::findControllerByPath(controller, controllerName.c_str());
		if(use)
		{
			// A template holding this view again would build it without end: nested builds are
			// counted and refused past their limit.
			UIWizard::ContentBuildScope scope(wizard, templateName.c_str());
			if(scope.mayBuild())
				made = UIWizard::collapseSingleChildContainer(wizard->createView(templateName.c_str(), use, nullptr));
		}
	}

	if(!made)
	{
		const Rect& frame = getFrameRect();
		// Without content the view shrinks to nothing at its top left corner: (40, 30, 140, 80)
		// becomes (40, 30, 40, 30). A parent, if there is one, makes the change.
		const Rect target(frame.left, frame.top, frame.left, frame.top);
		if(target != frame)
		{
			if(UView* parent = getParent())
				parent->setChildViewRect(this, target, true);
			else
				setRect(target, true);
		}
		return;
	}

	Rect r(0, 0, made->getFrameRect().getWidth(), made->getFrameRect().getHeight());
	if(!previous.isEmpty())
		r.moveTo(Point(previous.left, previous.top));
	// These modes fit the content to the view in one or both directions; in the others it keeps
	// the size it was built with.
	if(mode == kSizeChildHeight)
		r.bottom = r.top + getHeight();
	else if(mode == kSizeChildWidth)
		r.right = r.left + getWidth();
	else if(mode == kSizeChild)
		r = getClientBounds();
	made->setAttachFlags(kAttachMask);
	made->setRect(r, false);
	addView(made);
	content = made;

	if(mode == kSizeWindow)
	{
		// Old content 100 wide and new content 130 wide give 30. The subtraction is done in 64
		// bits and limited to int32, so extreme sizes cannot overflow.
		int32 dx = saturateInt32(int64(r.getWidth()) - previous.getWidth());
		int32 dy = saturateInt32(int64(r.getHeight()) - previous.getHeight());
		if(dx != 0 || dy != 0)
		{
			// The content keeps the size it was built with while the view grows around it.
			const bool wasNoAutosize = hasFlag(kNoAutosize);
			setFlag(kNoAutosize, true);
			resizeWithAncestors(dx, dy);
			setFlag(kNoAutosize, wasNoAutosize);
		}
	}
	else
		sizeToFit(0, 0);
}

} // namespace Quillmark
