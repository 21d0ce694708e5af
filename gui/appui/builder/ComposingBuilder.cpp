/*
 * Wraps ControlBuilder in single-step calls for creators: add is the one place where a renderer
 * goes to a group or to the control, and the title value kept by bindTitle feeds hasTitle and
 * addTitle.
 */
#include "gui/appui/builder/ComposingBuilder.h"

#include "base/values/Value.h"
#include "gui/appui/builder/CustomDrawRenderer.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/symbols/Symbol.h"

namespace Quillmark::AppUI::Controls {

ComposingBuilder::ComposingBuilder(const CreatorParams& params, Binding::Value* value) : ControlBuilder(params, value) {}

// The base destructor runs only after titleValue is gone; finishing here leaves it nothing more to
// do.
ComposingBuilder::~ComposingBuilder() { ControlBuilder::finish(); }

bool ComposingBuilder::bindTitle()
{
	// The flag, not the pointer, marks the lookup as done, so a miss is not repeated and a hit is
	// not wrapped in a second proxy.
	if(!titleBound)
	{
		titleBound = true;
		titleValue = bindTitleValue();
	}
	return titleValue != nullptr;
}

bool ComposingBuilder::hasTitle() const { return titleValue || params.hasTitle(); }

bool ComposingBuilder::hasSymbol() const { return params.hasSymbol(); }

bool ComposingBuilder::hasCustomDraw() const { return params.hasCustomDraw(); }

Renderers::RendererPtr ComposingBuilder::add(const Renderers::RendererPtr& renderer, Renderers::IRenderer* group)
{
	if(renderer)
	{
		if(group)
			group->addRenderer(renderer);
		else
			addRenderer(renderer.get());
	}
	return renderer;
}

Renderers::RendererPtr ComposingBuilder::addTitle(const Strings::TextStyle& style, Renderers::IRenderer* group)
{
	// Without an earlier bindTitle the pointer is null and the node's own title is used.
	return add(makeTitleRenderer(titleValue.get(), style), group);
}

Renderers::RendererPtr ComposingBuilder::addSymbol(const Symbols::SymbolColorIds& colors, Renderers::IRenderer* group)
{
	return add(makeRenderer<Symbols::Symbol>(colors), group);
}

void ComposingBuilder::addCustomDraw(Renderers::IRenderer* group) { add(createCustomDrawRenderer(params), group); }

void ComposingBuilder::reportErrors(std::initializer_list<const char8*> texts)
{
	for(const char8* text : texts)
		reportError(text);
}

UControl* ComposingBuilder::createControl() { return asCreatedControl(getControl()); }

} // namespace Quillmark::AppUI::Controls
