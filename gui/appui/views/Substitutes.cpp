/*
 * Replaces the child of a placeholder control when it is attached and when its value changes. The
 * constructor collects descriptions from the control elements of the node. Each build then clears
 * the children, lets the subclass choose a description, makes its view through the wizard or the
 * controller, and fixes the layout size to the outcome. Two flags keep a change that arrives
 * during a build from starting a nested one.
 */
#include "gui/appui/views/Substitutes.h"

#include "base/FMessage.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/values/ControlValue.h"
#include "gui/appui/views/LayoutItem.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"

namespace Quillmark::AppUI {

// ---- SubstituteBase ----

SubstituteBase::SubstituteBase(const CreatorParams& params)
: UControl(Rect(), nullptr, Values::createControlValue(params).get(), 0), controller(params.getController())
{
	if(controller)
		controller->addRef();
	setRect(toPixelRect(params.getLocaleData()), true);
	if(FTagNode* node = params.getNode())
	{
		FNodeClassFilter controls(kSkinControl);
		std::vector<FTagNode*> found;
		node->findNodes(controls, found, true);
		for(FTagNode* control : found)
			if(const XmlAttributeList* attributes = control->getAttributes())
				descriptions.push_back(SubstituteDescPtr::adopt(new SubstituteDesc(*attributes)));
	}
}

SubstituteBase::~SubstituteBase()
{
	if(controller)
		controller->release();
}

bool SubstituteBase::attached(UView* parent)
{
	rebuild();
	return UView::attached(parent);
}

void SubstituteBase::update(CmObject* changed, int32 message)
{
	// A change of the control's own value ends here and is not passed on to UControl.
	if(message == FObject::kChanged && changed && changed == static_cast<CmObject*>(getValue()))
	{
		rebuild();
		return;
	}
	UControl::update(changed, message);
}

int32 SubstituteBase::notify(FMessage* message)
{
	if(message && message->nameEquals("Wheel"))
		return 1;
	return UControl::notify(message);
}

void SubstituteBase::rebuild()
{
	if(rebuilding)
	{
		rebuildPending = true;
		return;
	}
	// What the template builds may remove the substitute from its parent.
	IPtr<UView> keep(this);
	rebuilding = true;
	buildOnce();
	// Two builds are the limit for one call, so a template that changes the value whenever it is
	// built cannot loop.
	if(rebuildPending)
		buildOnce();
	rebuildPending = false;
	rebuilding = false;
}

void SubstituteBase::buildOnce()
{
	removeAllViews();
	if(!controller)
		return;
	SubstituteDescPtr description = chooseDescription();
	UView* view = createSubstituteView(description.get());
	description.reset();
	const double width = getWidth();
	double height = 0;
	if(view)
	{
		addView(view);
		height = view->getHeight();
	}
	UI::SizeLimits limits;
	// Equal limits pin the size: a placeholder 200 wide with a view 40 high is held at 200 by 40,
	// and without a view its height becomes 0.
	limits.size = limits.minSize = limits.maxSize = {width, height};
	setLayoutSpec(limits);
	// Starting at the new view includes its own layout as well as those around it.
	relayoutUp(view ? view : this);
}

UView* SubstituteBase::createSubstituteView(const SubstituteDesc* description)
{
	if(!description || !controller)
		return nullptr;
	const char8* name = description->getAttribute("view");
	// Rebuilds run outside any build, where only the shared wizard is left.
	if(UIWizard* wizard = UIWizard::getActiveWizard())
		if(UView* view = UIWizard::collapseSingleChildContainer(wizard->createView(name, controller, nullptr)))
			return view;
	FViewNode node;
	node.setData(name);
	UView* made = controller->createView(&node, nullptr);
	// Only a null result or a UBaseView goes through the collapse; if that yields nothing, the
	// controller's result is returned as it is.
	if(!made || made->isTypeOf("UBaseView"))
		if(UView* collapsed = UIWizard::collapseSingleChildContainer(made))
			return collapsed;
	return made;
}

// ---- Substitute ----

SubstituteDescPtr Substitute::chooseDescription()
{
	return getDescriptions().empty() ? SubstituteDescPtr() : getDescriptions().front();
}

} // namespace Quillmark::AppUI
