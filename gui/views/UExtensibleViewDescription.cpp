#include "gui/views/UExtensibleViewDescription.h"

#include "base/OneTimeProcedure.h"
#include "gui/views/UExtensibleView.h"
#include "gui/controls/USeparatorView.h"
#include "gui/views/UViewTreeInformer.h"

namespace Quillmark {

namespace UExtensibleViewDescriptionDetail {

bool registerDescriber()
{
	UViewTreeInformer::registerDescriber(describeExtensibleViewExtension);
	return true;
}

OneTimeProcedure registration(registerDescriber, "UExtensibleView", 50);

} // namespace UExtensibleViewDescriptionDetail

bool describeExtensibleViewExtension(UView* view, Core::String& tag, Core::String&)
{
	auto* owner = view ? castTo<UExtensibleView>(view->getParent()) : nullptr;
	// The extensible view's other children are its base view and its separator.
	if(owner && view != owner->getBaseView() && !castTo<USeparatorView>(view))
		tag = "ext";
	return false;
}

} // namespace Quillmark
