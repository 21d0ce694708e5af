#pragma once
// What the painter tests share: the image generator stand-in installed over the loaded graphics
// library, documents read from texts, and a document that records what it is asked.

#include "graphics/painters/PainterRegistry.h"

#include <atomic>
#include <string>
#include <vector>

namespace Quillmark::Painters::Testing {

// Installs a generator for the test's lifetime and empties the directories afterwards.
class GeneratorScope
{
public:
	GeneratorScope();
	~GeneratorScope();

	PictureMill::IGenerator* generator() const { return installed; }
	// A document from an SVG text, or null.
	IPtr<PictureMill::IDocument> load(const std::string& text);
	// Loads the text and registers it as a painter of the name.
	void addPainter(const std::string& name, const std::string& text, const BindingMap& bindings = {});

private:
	IPtr<PictureMill::IGenerator> installed;
};

// An SVG text of a filled rectangle "box" of the size and colour ("#ff0000").
std::string rectangleDocument(int width, int height, const char* fill);

// Records setElementAttributes calls ("id:name=value,name=value") made on it and on its clones,
// and renders nothing.
class RecordingDocument : public PictureMill::IDocument
{
public:
	explicit RecordingDocument(std::vector<std::string>* calls) : calls(calls) {}
	virtual ~RecordingDocument() = default;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return ++count; }
	uint32 release() override;

	Graphics::IPlatformBitmap* renderDocument(double width, double height) override;
	void getDocumentSize(double& width, double& height) override
	{
		width = documentWidth;
		height = documentHeight;
	}
	tresult applyEffect(const char8*, Graphics::IPlatformBitmap*) override { return ResultOk; }
	tresult listEffects(IList*) override { return ResultFalse; }
	tresult setElementAttributes(const char8* elementId, IList* attributes) override;
	IDocument* cloneDocument() override;

	std::vector<std::string>* calls;
	double documentWidth = 20.9;
	double documentHeight = 10.2;
	int clones = 0;
	int renders = 0;

private:
	std::atomic<uint32> count{1};
};

} // namespace Quillmark::Painters::Testing
