#pragma once
// The steps that every composing creator of the newer control layer takes in the same order:
// a builder on the node (the value found by the builder), a new behaviour and layout handed
// over, the node asked what it has, renderers added in drawing order to the control or into a
// gadget, the node's authoring errors reported, product bits set, and the control (or its
// report control) handed out. It holds the title value the node names until the control is
// finished, so that no path of a creator leaks it.

#include "gui/appui/builder/ControlBuilder.h"
#include "gui/appui/builder/SwitchCreator.h"
#include "gui/appui/renderers/IRenderer.h"
#include "gui/appui/strings/TextStyle.h"
#include "gui/appui/symbols/SymbolData.h"

#include <initializer_list>

namespace Quillmark {

class UControl;

namespace AppUI::Controls {

class ComposingBuilder : public ControlBuilder
{
public:
	// Without a value the builder finds the control value itself.
	explicit ComposingBuilder(const CreatorParams& params, Binding::Value* value = nullptr);
	// Finishes the control before the title value is let go.
	~ComposingBuilder() override;

	// A new behaviour or layout of the class, handed over; the builder's reference is the
	// creator's one, released with the builder.
	template <class T, class... Args>
	void makeBehavior(Args&&... args)
	{
		setBehavior(makePart<T>(static_cast<Args&&>(args)...).get());
	}
	template <class T, class... Args>
	void makeLayout(Args&&... args)
	{
		setLayout(makePart<T>(static_cast<Args&&>(args)...).get());
	}

	// Looks up the "title-value" once (later calls answer the first result) and rebinds the
	// control to the aux-value proxy that carries it; true when one was found.
	bool bindTitle();
	// Null before bindTitle or when the node names none.
	Binding::Value* getTitleValue() const { return titleValue.get(); }
	// A title text on the node or a bound title value.
	bool hasTitle() const;
	bool hasSymbol() const;
	bool hasCustomDraw() const;

	// Adds the renderer to the group when one is given, else to the control's renderer root;
	// answers the renderer, so that a gadget can be filled next.
	Renderers::RendererPtr add(const Renderers::RendererPtr& renderer, Renderers::IRenderer* group = nullptr);
	template <class T, class... Args>
	Renderers::RendererPtr addNew(Args&&... args)
	{
		return add(makeRenderer<T>(static_cast<Args&&>(args)...));
	}
	// The title renderer: an AuxStateTitle over the bound title value, else a Title.
	Renderers::RendererPtr addTitle(const Strings::TextStyle& style, Renderers::IRenderer* group = nullptr);
	Renderers::RendererPtr addSymbol(const Symbols::SymbolColorIds& colors, Renderers::IRenderer* group = nullptr);
	// The custom-draw renderer the node's "custom-draw" names; nothing is added when no
	// provider makes one.
	void addCustomDraw(Renderers::IRenderer* group = nullptr);

	// Each text in the order given.
	void reportErrors(std::initializer_list<const char8*> texts);

	// The control with the creator's reference or, after an error, the report control; the
	// control is finished when the builder ends.
	UControl* createControl();

private:
	IPtr<Binding::Value> titleValue;
	bool titleBound = false;
};

} // namespace AppUI::Controls
} // namespace Quillmark
