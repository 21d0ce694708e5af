#pragma once
// A value shown mirrored in its range (a skin value name with a leading '!'); its text is the
// target's own.

#include "gui/values/ValueProxy.h"

namespace Quillmark::AppUI::Values {

class InvertValueProxy : public Binding::ValueProxy
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Values::InvertValueProxy", Binding::ValueProxy)

	explicit InvertValueProxy(Binding::Value* target) : ValueProxy(target) {}

	// max + min - v, in 64 bits and held inside int32.
	int32 getValue() override;
	void setValue(int32 value) override;
	void performEdit(int32 value) override;
	float getNormalized() override;
	void setNormalized(float normalized) override;

private:
	int32 mirrored(int32 value);
};

// Null for a null value.
IPtr<InvertValueProxy> createInvertValueProxy(Binding::Value* value);

} // namespace Quillmark::AppUI::Values
