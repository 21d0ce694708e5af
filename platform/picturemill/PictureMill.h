#pragma once
// The image generator the painters draw their SVG documents with, as the painters call it: a
// generator that loads documents through a file accessor of the program and makes attribute
// objects, documents that render into platform bitmaps, and the effect entries of effect
// documents. Every object is counted; objects handed out carry one reference for the caller.

#include "base/FUnknown.h"

namespace Quillmark {
class IBStream;
class IList;
namespace Graphics {
class IFactory;
class IPlatformBitmap;
} // namespace Graphics
} // namespace Quillmark

namespace Quillmark::PictureMill {

// The program's side: opens the files a document is read from.
class IFileAccessor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6E1D2C85, 0x0F4B4A39, 0x9C58E1A7, 0x3B20D4F6)

	// path is zero-terminated UTF-8; 0 with a stream that holds one reference for the caller.
	virtual tresult openFile(const char8* path, IBStream** stream) = 0;
	virtual tresult closeFile(IBStream* stream) = 0;

protected:
	~IFileAccessor() = default;
};

// One attribute (name, value) to set on an element.
class IElementAttribute : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2AC40F51, 0x77E34B0D, 0xA1F6C2D8, 0x5E9B3A14)

	virtual const char8* getAttributeName() = 0;
	virtual const char8* getAttributeValue() = 0;

protected:
	~IElementAttribute() = default;
};

// One effect (filter) an effect document defines.
class IEffectEntry : public FUnknown
{
public:
	SW_INTERFACE_IID(0x367B0C4B, 0x59CE482D, 0xBDCAFD8D, 0x2250C26A)

	// The two slots before the name are kept for the interface's layout; callers use only the
	// name.
	virtual int32 reservedSlot1() = 0;
	virtual int32 reservedSlot2() = 0;
	// Zero-terminated, or null.
	virtual const char8* getEffectName() = 0;

protected:
	~IEffectEntry() = default;
};

class IDocument : public FUnknown
{
public:
	SW_INTERFACE_IID(0x9D0E5B3A, 0xC4F24E17, 0x8B6AD9F0, 0x1C7E2F63)

	// A new bitmap of the pixel size with the document fitted into it; null when a side is not
	// a usable size or the document cannot be rendered.
	virtual Graphics::IPlatformBitmap* renderDocument(double width, double height) = 0;
	// From the root's "width" and "height", else from its "viewBox"; 0 where neither says.
	virtual void getDocumentSize(double& width, double& height) = 0;
	// Runs the bitmap's picture through the filter of that id, in place.
	virtual tresult applyEffect(const char8* effectName, Graphics::IPlatformBitmap* bitmap) = 0;
	// Appends one IEffectEntry per filter of the document; 0 when the list was filled.
	virtual tresult listEffects(IList* list) = 0;
	// Sets every IElementAttribute of the list on the element of that "id".
	virtual tresult setElementAttributes(const char8* elementId, IList* attributes) = 0;
	virtual IDocument* cloneDocument() = 0;

protected:
	~IDocument() = default;
};

class IGenerator : public FUnknown
{
public:
	SW_INTERFACE_IID(0x41B7E6C2, 0x3D9A4F58, 0xA2E0B71C, 0x6F84D905)

	virtual IElementAttribute* createAttribute(const char8* name, const char8* value) = 0;
	// Null when the file cannot be read or parsed.
	virtual IDocument* loadDocument(IFileAccessor* accessor, const char8* path) = 0;

protected:
	~IGenerator() = default;
};

// A generator that renders through the bitmaps of the factory (which it keeps referenced).
IGenerator* createGenerator(Graphics::IFactory* factory);

} // namespace Quillmark::PictureMill
