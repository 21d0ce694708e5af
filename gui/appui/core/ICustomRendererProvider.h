#pragma once
// What a controller answers to draw what no built-in renderer does: a control whose
// "custom-draw" attribute names an id asks the provider of its template for a renderer.

#include "base/FUnknown.h"
#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI::Controls {

class IParams;

class ICustomRendererProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x7D1E4A93, 0x5B2C40F8, 0x9E3A61C7, 0x24F08B5D)

	// A new renderer for the parameters' id, or an empty reference for an id it does not know.
	virtual Renderers::RendererPtr createCustomRenderer(IParams& params) = 0;

protected:
	~ICustomRendererProvider() = default;
};

} // namespace Quillmark::AppUI::Controls
