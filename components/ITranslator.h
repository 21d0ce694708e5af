#pragma once
// The translation interfaces: the receiver through which the translation-file readers hand over
// what they read, and the lookup interfaces that components reach by interface id.

#include "base/FUnknown.h"

namespace Quillmark {

// Results of the receiver: stored, not stored, or stop reading.
enum TranslationResult : int32
{
	kTranslationStored = 0,
	kTranslationNotStored = 1,
	kTranslationStopReading = 4
};

class ITranslationReceiver
{
public:
	virtual int32 addLanguage(const char8* code, const char16* name) = 0;
	virtual int32 addTranslation(const char16* key, const char8* language, const char16* text) = 0;
	virtual int32 addTranslation(const char16* key, const char16* context, const char8* language,
	                             const char16* text) = 0;

protected:
	~ITranslationReceiver() = default;
};

class ITranslator : public FUnknown
{
public:
	SW_INTERFACE_IID(0xACA41C61, 0xEEA94EFE, 0x9C61A09F, 0xFC185D47)

	// 0 when read, 1 when not; errorLine (when given) is set to 0.
	virtual tresult readTranslation(const void* data, int32 size, int32* errorLine) = 0;
	// The kind of lookup this translator offers: always 3 (contexts, fallback language, pseudo).
	virtual int32 getTranslatorKind() = 0;
	// Copies the current code with its terminator; the buffer holds at least three bytes.
	virtual tresult getLanguage(char8* code) = 0;
	// Copies the translation; 2 for a null text, a null buffer or size 0.
	virtual tresult translateInto(const char16* text, char16* out, int32 size) = 0;

protected:
	~ITranslator() = default;
};

class ITranslator2 : public ITranslator
{
public:
	SW_INTERFACE_IID(0x43634416, 0x41C14C3B, 0x85593DE8, 0xAA53E652)

	virtual const char16* translate(const char16* text) = 0;
	virtual tresult loadTranslationResource(int32 flags, const char16* resourcePath, const char8* name) = 0;

protected:
	~ITranslator2() = default;
};

} // namespace Quillmark
