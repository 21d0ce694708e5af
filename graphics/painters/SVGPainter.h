#pragma once
// A painter over a generator document: parameters set attributes of the bound elements on a
// copy of the document, so the registered one never changes.

#include "graphics/painters/Painter.h"
#include "graphics/painters/PainterRegistry.h"

namespace Quillmark::Painters {

class SVGPainter : public Painter
{
public:
	SVGPainter(PictureMill::IDocument* document, const Geometry::IntSize& defaultSize, const BindingMap& bindings);

	Graphics::IPlatformBitmap* render(const Geometry::IntSize& size) override;

	PictureMill::IDocument* getDocument() const { return document; }

private:
	IPtr<PictureMill::IDocument> document;
	BindingMap bindings;
};

class SVGEffect : public Effect
{
public:
	SVGEffect(PictureMill::IDocument* document, const std::string& name) : document(document), name(name) {}

	void apply(Graphics::IPlatformBitmap* representation) override;

	const std::string& getName() const { return name; }

private:
	IPtr<PictureMill::IDocument> document;
	std::string name;
};

} // namespace Quillmark::Painters
