#pragma once
// Makes a classic view class its own drawable: the view core then hands the view every drawing
// pass with the full draw data (fractional update rectangle, offset on the port, port factory)
// instead of converting it into the classic integer draw call. A derived class overrides the
// passes of `UI::IDrawable` it needs; the adapter's defaults draw nothing and let the children
// be drawn after the view's own content.

#include "gui/view/UView.h"
#include "ui/context/IDrawable.h"

namespace Quillmark {

template <class T>
class UViewDrawable : public T, public UI::DrawableAdapter
{
public:
	using T::T;
	~UViewDrawable() override = default;

	// The view itself; no separate drawable is ever made.
	UI::IDrawable* getDrawable() override { return static_cast<UI::DrawableAdapter*>(this); }

	// The classic passes stay those of the base, for callers that draw through them directly.
	int32 draw(const Rect& updateRect) override { return T::draw(updateRect); }
	void drawBackground(const Rect& updateRect) override { T::drawBackground(updateRect); }

	// The drawable's passes, reachable from the class as well as from its drawable face.
	void draw(const UI::ViewDrawData& data) override { UI::DrawableAdapter::draw(data); }
	void drawBackground(const UI::ViewDrawData& data) override { UI::DrawableAdapter::drawBackground(data); }
};

} // namespace Quillmark
