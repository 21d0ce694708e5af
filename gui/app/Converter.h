#pragma once
// The process-wide registry of object converters (which turn a dragged or pasted object into an
// object of another class) and of file filters. With nothing registered every conversion comes
// down to the identity test: an object converts to a class it already is.

#include "base/CmObject.h"
#include "files/FFileType.h"

#include <string>
#include <vector>

namespace Quillmark {

class IObjectConverter : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3F1C0A52, 0x6B8D4E17, 0x9C2A51E0, 0x7D4B3A96)

	// Answers of canConvert.
	static constexpr tresult kConverts = 0;
	static constexpr tresult kStopAsking = 4;

	virtual tresult canConvert(FUnknown* object, const char8* typeName) = 0;
	// The converted object with a new reference, or null.
	virtual FUnknown* convert(FUnknown* object, const char8* typeName) = 0;

protected:
	~IObjectConverter() = default;
};

// A file type with a name, as file dialogs offer them.
class UFileFilter : public CmObject
{
public:
	SW_OBJECT_CLASS(UFileFilter, CmObject)

	UFileFilter(const FFileType& type, const char8* name) : type(type), name(name ? name : "") {}
	CmObject* clone() const override { return new UFileFilter(type, name.c_str()); }

	const FFileType& getFileType() const { return type; }
	const char8* getName() const { return name.c_str(); }

private:
	FFileType type;
	std::string name;
};

class Converter : public CmObject
{
public:
	SW_OBJECT_CLASS(Converter, CmObject)

	Converter() = default;
	// Shares the other's converters.
	Converter(const Converter& other) : CmObject(other), converters(other.converters) {}
	CmObject* clone() const override { return new Converter(*this); }

	// The process-wide registry; null once the process has released its services.
	static Converter* instance();

	// ---- on the process-wide registry ----
	// Kept with a reference.
	static void addConverter(IObjectConverter* converter);
	// The first converter that answers kConverts gives true; kStopAsking ends with false.
	static bool canConvert(FUnknown* object, const char8* typeName);
	// The result of the first converter that answers kConverts (a new reference, may be null).
	static FUnknown* convert(FUnknown* object, const char8* typeName);
	// As canConvert with "CmString", "FPath" and "UBitmap", falling back to the identity test.
	static bool canConvertToString(FUnknown* object) { return canConvertTo(object, "CmString"); }
	static bool canConvertToPath(FUnknown* object) { return canConvertTo(object, "FPath"); }
	static bool canConvertToBitmap(FUnknown* object) { return canConvertTo(object, "UBitmap"); }
	// A new reference: the accepting converter's result, else the object itself when it passes
	// the identity test; null otherwise.
	static FUnknown* convertToString(FUnknown* object) { return convertTo(object, "CmString"); }
	static FUnknown* convertToPath(FUnknown* object) { return convertTo(object, "FPath"); }
	static FUnknown* convertToBitmap(FUnknown* object) { return convertTo(object, "UBitmap"); }
	// Whether the object is alive and of the class (base classes included).
	static bool isIdentity(FUnknown* object, const char8* typeName);

	// Kept with a reference.
	static void addFileFilter(UFileFilter* filter);
	static int32 countFileFilters();
	// Null outside 0 to count - 1.
	static UFileFilter* getFileFilter(int32 index);
	static UFileFilter* findFileFilter(const FFileType& type);
	// Compared byte for byte; null for a null name.
	static UFileFilter* findFileFilterByName(const char8* name);

private:
	static bool canConvertTo(FUnknown* object, const char8* typeName);
	static FUnknown* convertTo(FUnknown* object, const char8* typeName);
	// The first converter answering kConverts, null when none does (or one says stop).
	IObjectConverter* findConverter(FUnknown* object, const char8* typeName) const;

	std::vector<IPtr<IObjectConverter>> converters;
	std::vector<IPtr<UFileFilter>> fileFilters;
};

} // namespace Quillmark
