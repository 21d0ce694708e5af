#pragma once
// The attributes of a skin element as name/value pairs in document order. The static forms
// read any attribute array the tokenizer hands on; a node keeps its element's attributes in an
// owned list of this class.

#include "archive/xml/FXmlAttribute.h"
#include "base/CmArray.h"
#include "gui/skin/SkinKeywords.h"

namespace Quillmark {

class UColor;
class Rect;

class XmlAttributeList : public CmArray
{
public:
	SW_OBJECT_CLASS(XmlAttributeList, CmArray)

	// An owning list; the copy clones every attribute.
	XmlAttributeList();
	XmlAttributeList(const CmArray& attributes);
	XmlAttributeList(const XmlAttributeList& other) : XmlAttributeList(static_cast<const CmArray&>(other)) {}
	XmlAttributeList& operator=(const XmlAttributeList&) = delete;

	CmObject* clone() const override { return new XmlAttributeList(*this); }
	// Takes every attribute of the other list: values of names present are replaced, others
	// appended.
	void merge(const CmArray& other);

	// The attribute of a name, null when absent.
	static FXmlAttribute* find(const CmArray& list, const char8* name);
	static bool has(const CmArray& list, const char8* name) { return find(list, name) != nullptr; }
	// The value text; the empty text when absent.
	static const char8* getValue(const CmArray& list, const char8* name);
	// Null when absent.
	static const char8* findValue(const CmArray& list, const char8* name);
	// Copies the value into out; false (out untouched) when absent.
	static bool copyValue(const CmArray& list, const char8* name, std::string& out);
	// True when present and not empty, the integer read into out; out untouched otherwise.
	static bool getInt(const CmArray& list, const char8* name, int32& out);
	static bool setInt(CmArray& list, const char8* name, int32 value);
	// "x,y,width,height" into left, top, right, bottom; false when absent or not four numbers.
	static bool getRect(const CmArray& list, const char8* name, Rect& rect);
	static bool setRect(CmArray& list, const char8* name, const Rect& rect);
	// Replaces the value of the first attribute of the name or appends a new one; true.
	static bool setValue(CmArray& list, const char8* name, const char8* value);
	// The keyword flags of the table found in the value; false and 0 when absent or empty.
	static bool getFlags(const CmArray& list, const char8* name, const SkinKeyword* table, int32& flags);
	// The value read as a skin colour.
	static bool getUColor(const CmArray& list, const char8* name, UColor& color);
	// The value read as a number (decimal, or hexadecimal after "0x" or "#"): packed 0xAARRGGBB.
	static bool getColor(const CmArray& list, const char8* name, uint32& color);
};

} // namespace Quillmark
