#pragma once
// The base of every renderer: an atomic count starting at 1, its own rectangle and the answers
// of a leaf (no children, nothing forwarded).

#include "gui/appui/renderers/IRenderer.h"

#include <atomic>

namespace Quillmark::AppUI::Renderers {

class RendererBase : public Core::ReferenceImpl<IRenderer, std::atomic<int>>
{
public:
	const Children* getChildren() const override { return nullptr; }
	void addRenderer(const RendererPtr&) override {}
	// Its own rectangle for its own part; an empty one and false for any other.
	bool getRect(uint8 part, Rect& rect) const override;
	void attached(IProduct*) override {}
	void removed(IProduct*) override {}
	void setup(IProduct*, const CreatorParams&) override {}
	ITextAccessor* getTextAccessor(uint8) override { return nullptr; }
	ISymbolAccessor* getSymbolAccessor(uint8) override { return nullptr; }
	void updateLayout(IProduct*) override {}
	void updateColors(IProduct*, Colors::IAlgorithm*) override {}
	void updateState(IProduct*, Colors::IAlgorithm*) override {}
	bool setRect(uint8 part, const Rect& rect) override;

	const Rect& getOwnRect() const { return rect; }

protected:
	~RendererBase() override = default;

	Rect rect;
};

} // namespace Quillmark::AppUI::Renderers
