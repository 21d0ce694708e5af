#pragma once
// The painter definitions and effect documents read from a skin, and the holder of the image
// generator that reads and renders them. Without a generator painters are unavailable.

#include "core/Geometry.h"
#include "core/RefPtr.h"
#include "platform/picturemill/PictureMill.h"

#include <map>
#include <memory>
#include <string>

namespace Quillmark {
class IList;
}

namespace Quillmark::Painters {

class Painter;
class SVGEffect;

// One "property" of a painter item: value names the element the parameter changes, extra the
// attribute it sets.
struct ParameterBinding
{
	std::string name;
	std::string value;
	std::string extra;
};
using BindingMap = std::map<std::string, ParameterBinding>;

struct PainterDefinition
{
	IPtr<PictureMill::IDocument> document;
	Geometry::IntSize defaultSize;
	BindingMap bindings;
};

// What loading one painter item gave.
struct PainterData
{
	std::string name;
	IPtr<PictureMill::IDocument> document;
	BindingMap bindings;
};

class PainterRegistry
{
public:
	void clear();
	// The first painter of a name wins; items without a document are left out.
	void addPainter(const PainterData& data);
	// Every effect the document defines; a later document of an effect name replaces an earlier.
	void addEffects(PictureMill::IDocument* document);

	// New objects with one reference for the caller, or null for an unknown name.
	Painter* createPainter(const std::string& name) const;
	// Over a copy of the registered document, so that parameters never reach the original.
	Painter* createDerivedPainter(const std::string& baseName) const;
	SVGEffect* createEffect(const std::string& name) const;

	const std::map<std::string, PainterDefinition>& getPainters() const { return painters; }
	const std::map<std::string, IPtr<PictureMill::IDocument>>& getEffects() const { return effects; }

private:
	std::map<std::string, PainterDefinition> painters;
	std::map<std::string, IPtr<PictureMill::IDocument>> effects;
};

class PicMill
{
public:
	static PicMill& instance();

	// Empties the registry, then holds the new generator (null: none).
	void setGenerator(PictureMill::IGenerator* generator);
	PictureMill::IGenerator* getGenerator() const { return generator; }
	PainterRegistry& getRegistry() { return *registry; }

private:
	PicMill();
	~PicMill();

	IPtr<PictureMill::IGenerator> generator;
	std::unique_ptr<PainterRegistry> registry;
};

// A new, empty host list (null when the class is not registered).
IPtr<IList> createHostList();

bool isAvailable();
// Borrowed; null without a generator.
PictureMill::IGenerator* getPicMill();
// Empties the painter definitions and effect documents.
void clearImageCache();
Painter* createPainter(const std::string& name);
SVGEffect* createEffect(const std::string& name);
Painter* createDerivedPainter(const std::string& baseName);

} // namespace Quillmark::Painters
