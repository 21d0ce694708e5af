/*
 * Joins FObject's reference count with String's text, so that text set through either string
 * interface lands in the same storage.
 */
#pragma once
// A reference-counted string that other components fill through IString and IStringResult.

#include "base/FObject.h"
#include "base/IString.h"
#include "base/String.h"

namespace Quillmark {

class StringObject : public FObject, public String, public IStringResult, public IString
{
public:
	SW_OBJECT_CLASS(StringObject, FObject)

	StringObject() = default;
	using String::String;

	tresult queryInterface(const FUID& iid, void** obj) override;
	// Serves the bases together, so a pointer to either interface counts on the one counter in
	// FObject.
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// IStringResult
	void setText(const char8* text) override { assign(text); }
	// IString
	void setText8(const char8* text) override { assign(text); }
	void setText16(const char16* text) override { assign(text); }
	const char8* getText8() override { return text8(); }
	const char16* getText16() override { return text16(); }
	// The qualifier matters: an unqualified call would find this override again and recurse
	// without end.
	void take(void* buffer, bool wide) override { String::take(buffer, wide); }
	bool isWideString() const override { return String::isWideString(); }
};

} // namespace Quillmark
