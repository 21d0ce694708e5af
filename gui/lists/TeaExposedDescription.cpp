/*
 * Gives the view inspector a tag for views that expose properties. A describer is registered
 * through a one-time procedure; for each view it asks for the property interface and looks up the
 * text named "type".
 */
#include "gui/lists/TeaExposedDescription.h"

#include "base/OneTimeProcedure.h"
#include "gui/lists/TeaExposed.h"
#include "gui/view/UView.h"
#include "gui/views/UViewTreeInformer.h"

namespace Quillmark::DevAzuva::Expose {

namespace TeaExposedDescriptionDetail {

bool registerProvider()
{
	UViewTreeInformer::registerDescriber(describeExposedType);
	return true;
}

OneTimeProcedure registration(registerProvider, "ITeaExposed", 50);

} // namespace TeaExposedDescriptionDetail

bool describeExposedType(UView* view, Core::String& tag, Core::String& description)
{
	if(!view)
		return false;
	void* face = nullptr;
	// A successful query hands out a reference, which the `release` at the end gives back.
	if(view->queryInterface(ITeaExposed::iid, &face) != ResultOk || !face)
		return false;
	auto* exposed = static_cast<ITeaExposed*>(face);
	Core::String found;
	for(const Prop& property : exposed->getExposedProperties())
	{
		if(property.name != "type")
			continue;
		if(property.getter)
		{
			// Only a value that really is a text is taken.
			PropValue value = property.getter(*exposed);
			if(const Core::String* string = std::get_if<Core::String>(&value))
				found = *string;
		}
		// The first property of that name decides, even when it has no getter or holds no text.
		break;
	}
	tag = std::move(found);
	description.clear();
	exposed->release();
	return true;
}

} // namespace Quillmark::DevAzuva::Expose
