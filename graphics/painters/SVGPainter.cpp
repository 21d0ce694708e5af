/*
 * Renders a document at a requested size with the painter's parameters applied as element
 * attributes. Parameters are first grouped by the element they change. Without changes the shared
 * document is rendered directly, otherwise a clone is altered and rendered, which leaves the
 * original as it was.
 */
#include "graphics/painters/SVGPainter.h"

#include "base/ClassFactory.h"
#include "base/IList.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::Painters {

IPtr<IList> createHostList()
{
	ClassFactory* classes = ClassFactory::instance(true);
	IPtr<FUnknown> object = classes ? owned(classes->createByCID(IList::iid)) : IPtr<FUnknown>();
	return GTK::queryInterfaceOf<IList>(object);
}

SVGPainter::SVGPainter(PictureMill::IDocument* document, const Geometry::IntSize& defaultSize,
                       const BindingMap& bindings)
: Painter(defaultSize), document(document), bindings(bindings)
{
}

Graphics::IPlatformBitmap* SVGPainter::render(const Geometry::IntSize& size)
{
	if(size.width < 1 || size.height < 1 || !document)
		return nullptr;
	// Element id to the attributes set on it, in name order of the parameters.
	std::map<std::string, IPtr<IList>> changes;
	for(const auto& [name, value] : getParameters())
	{
		auto binding = bindings.find(name);
		PictureMill::IGenerator* generator = getPicMill();
		// Parameters without a binding have no effect on the picture.
		if(binding == bindings.end() || !generator)
			continue;
		// For example, a binding with value "body" and extra "fill" turns the parameter value
		// "red" into fill = red on element "body".
		IPtr<PictureMill::IElementAttribute> attribute =
		    owned(generator->createAttribute(binding->second.extra.c_str(), value.c_str()));
		if(!attribute)
			continue;
		IPtr<IList>& list = changes[binding->second.value];
		if(!list)
			list = createHostList();
		// Without a list the entry is erased again, so that no null list reaches the document and
		// an otherwise unchanged picture skips the clone.
		if(list)
			list->append(attribute);
		else
			changes.erase(binding->second.value);
	}
	if(changes.empty())
		return document->renderDocument(size.width, size.height);
	IPtr<PictureMill::IDocument> copy = owned(document->cloneDocument());
	if(!copy)
		return nullptr;
	for(const auto& [id, list] : changes)
		copy->setElementAttributes(id.c_str(), list);
	return copy->renderDocument(size.width, size.height);
}

void SVGEffect::apply(Graphics::IPlatformBitmap* representation)
{
	if(document && representation)
		document->applyEffect(name.c_str(), representation);
}

} // namespace Quillmark::Painters
