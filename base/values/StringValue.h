#pragma once
// The text value behind text fields, labels and dialogs.

#include "base/values/Value.h"

namespace Quillmark::Binding {

class StringValue : public Value
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::StringValue", Value)
	SW_CLASS_RECORD

	StringValue() = default;
	explicit StringValue(const char16* initial);
	StringValue(const StringValue& other) : Value(other), text(other.text) {}

	CmObject* clone() const override { return new StringValue(*this); }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	// Found or not, the text is announced as changed.
	bool readAttributes(FAttributes& attributes) override;

	// 1 while the text is not empty.
	int32 getValue() override { return text.isEmpty() ? 0 : 1; }
	void toString(String& result) override;
	// Sets the text and commits, also when it did not change.
	void fromString(const char16* newText) override;
	void copyValueFrom(Value* source) override;
	int32 getValueKind() override { return 3; }

	virtual const String& getText() { return text; }

	// Announces a change when the text differs; null counts as the empty text.
	void setString(const char16* newText);
	void setStringAndCommit(const char16* newText);

protected:
	String text;
};

} // namespace Quillmark::Binding
