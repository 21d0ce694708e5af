#pragma once
// The renderer a control's "custom-draw" attribute asks for, made by the custom renderer
// provider of the template being built.

#include "gui/appui/renderers/IRenderer.h"

namespace Quillmark::AppUI {

class CreatorParams;

namespace Controls {

// The provider is the controller, or the listener of its "creator-value-name" value when that
// is a controller, or that one's "creator-controller" object when it is a controller. Empty on
// every miss: no attribute, controller or provider, or an id the provider does not know.
Renderers::RendererPtr createCustomDrawRenderer(const CreatorParams& params);

} // namespace Controls
} // namespace Quillmark::AppUI
