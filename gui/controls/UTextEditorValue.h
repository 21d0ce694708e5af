#pragma once
// The value behind the multi-line editor: it holds one counted editor buffer, which several
// values may share.

#include "base/values/Value.h"
#include "gui/controls/UTextEditorBuffer.h"

namespace Quillmark {

class ITextEditorValue : public FUnknown
{
public:
	SW_INTERFACE_IID(0x39775E18, 0x4AF34ED7, 0xAF85ADDF, 0x4C4739A4)

	virtual void appendText(const char16* text, bool scrollToEnd) = 0;

protected:
	~ITextEditorValue() = default;
};

class UTextEditorValue : public Binding::Value, public ITextEditorValue
{
public:
	SW_OBJECT_CLASS_NAMED("UTextEditorValue", Binding::Value)

	// Takes a reference on the buffer; without one a new UTF-16 buffer is made.
	explicit UTextEditorValue(UTextEditorBuffer* buffer = nullptr);
	UTextEditorValue(const UTextEditorValue& other);
	~UTextEditorValue() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return Binding::Value::addRef(); }
	uint32 release() override { return Binding::Value::release(); }

	UTextEditorBuffer* getBuffer() const { return buffer; }
	void setBuffer(UTextEditorBuffer* newBuffer);

	void toString(String& out) override;
	// Tells no listener; an attached view bound to this value shows the new text.
	void fromString(const char16* text) override;
	void appendText(const char16* text, bool scrollToEnd) override;
	CmObject* clone() const override { return new UTextEditorValue(*this); }

private:
	UTextEditorBuffer* buffer = nullptr;
};

} // namespace Quillmark
