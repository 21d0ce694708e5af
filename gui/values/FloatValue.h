#pragma once
// The float value behind sliders, knobs and numeric boxes, with step and display precision; the
// float value with a default; and the float value whose normalised form runs through a transform.

#include "base/values/Value.h"

namespace Quillmark {

class IFloatValue : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE1A6C3F2, 0x7B0D4E59, 0x9243A8C6, 0x1F5D07B4)

	virtual void setPrecision(int32 precision) = 0;
	virtual int32 getPrecision() = 0;

protected:
	~IFloatValue() = default;
};

class IFloatValue2 : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4A92E0D5, 0xC6174B3A, 0xAE5819F7, 0x63B0D2C8)

	virtual void setStep(float step) = 0;
	virtual float getStep() = 0;

protected:
	~IFloatValue2() = default;
};

// Converts between a value's normalised form (0 to 1) and its plain value.
class IValueTransform : public FUnknown
{
public:
	SW_INTERFACE_IID(0x8D3F51B0, 0x2E6C4A17, 0xB4C9E703, 0x5A18F6D2)

	virtual float normalizedOf(float plain) = 0;
	virtual float plainOf(float normalized) = 0;

protected:
	~IValueTransform() = default;
};

class IValueTransformTarget : public FUnknown
{
public:
	SW_INTERFACE_IID(0x27C8B4E9, 0x90F34D6A, 0x81E5C2B7, 0x4F0A9D13)

	virtual void setTransform(IValueTransform* transform) = 0;
	virtual IValueTransform* getTransform() = 0;

protected:
	~IValueTransformTarget() = default;
};

namespace Binding {

class FloatValue : public Value, public IFloatValue, public IFloatValue2
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::FloatValue", Value)
	SW_CLASS_RECORD

	FloatValue();
	FloatValue(float minimum, float maximum);
	FloatValue(const FloatValue& other);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return Value::addRef(); }
	uint32 release() override { return Value::release(); }

	CmObject* clone() const override { return new FloatValue(*this); }
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

	void setValue(int32 newValue) override { setFloat(static_cast<float>(newValue)); }
	int32 getValue() override { return truncateToInt32(value); }
	int32 getMin() override { return truncateToInt32(min); }
	int32 getMax() override { return truncateToInt32(max); }
	void setMin(int32 minimum) override { setFloatMin(static_cast<float>(minimum)); }
	void setMax(int32 maximum) override { setFloatMax(static_cast<float>(maximum)); }
	float getNormalized() override;
	void setNormalized(float normalized) override;
	void decrement() override;
	void increment() override;
	void stepBy(int32 steps) override;
	void copyValueFrom(Value* source) override;
	bool getDefault(int32& out) override;
	bool setDefault(int32 newDefault) override;
	void setWrapping(bool on) override { setFlags(kWrapping, on); }
	void toString(String& text) override;
	// A number, or with a last character of "*", "+", "-" or "/" that operation with the
	// current value; unparsable text changes nothing.
	void fromString(const char16* text) override;
	float getFloatValue() override { return value; }
	float getFloatMin() override { return min; }
	float getFloatMax() override { return max; }
	void setFloatValue(float newValue, bool commitAfter) override;
	void setFloatMin(float minimum) override;
	void setFloatMax(float maximum) override;
	int32 getValueKind() override { return 2; }
	void setFloatDefault(float newDefault) override { setDefaultFloat(newDefault); }
	bool getFloatDefault(float& out) override { return getDefaultFloat(out); }
	bool resetToDefaultValue() override;
	// A variant's float stays a float here.
	bool takeFloat(float number) override
	{
		setFloat(number);
		return true;
	}

	virtual float getFloat();
	virtual void setFloat(float newValue);
	void setStep(float newStep) override;
	float getStep() override;
	virtual float constrainFloat(float newValue);
	// Where n single steps up or down take the value, each as increment and decrement take it,
	// for any whole n; the work is bounded by the float's spacings and the turns the value
	// takes to come round, not by n.
	float floatAfterSteps(double n, bool up);
	virtual void performEditFloat(float newValue);
	virtual bool getDefaultFloat(float& out);
	virtual bool setDefaultFloat(float newDefault);
	void setPrecision(int32 newPrecision) override;
	int32 getPrecision() override;
	// Above 0: the wheel edits the value continuously even when it has no step of its own.
	int32 getIntegerStep() const { return integerStep; }
	void setIntegerStep(int32 newStep) { integerStep = newStep; }

protected:
	// The points a wrapping value steps on: the minimum and each whole step above it up to the
	// maximum, the maximum itself when the step divides the span.
	struct Grid
	{
		double minimum = 0;
		double step = 1;
		double last = 0; // the index of the last point
		float low = 0.f;
		float high = 0.f;
		bool maximumIsPoint = false;
		double tolerance = 0; // in steps, within the range
	};
	// Only a wrapping value whose float holds every point of its grid apart, with room for the
	// roundings of a typed or summed value, has one.
	bool getGrid(Grid& grid);
	// The point within a rounding of a value, counted from the minimum by whole steps however far
	// outside the range; false for a value off the grid.
	static bool pointOf(const Grid& grid, float at, double& index);
	static float pointAt(const Grid& grid, double index);
	// One step up or down from a value, as increment and decrement take it (with the value's
	// grid, when it has one).
	float stepFrom(float at, bool up);
	float stepFrom(float at, bool up, const Grid* grid);
	// Wrapping, the length of a turn: as many steps as the range has values.
	double turnLength();

	float value = 0.f;
	float min = 0.f;
	float max = 1.f;
	float step = 0.f;
	int32 precision = 4;
	int32 integerStep = 0;
};

class FloatDefValue : public FloatValue
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::FloatDefValue", FloatValue)
	SW_CLASS_RECORD

	FloatDefValue() = default;
	FloatDefValue(float minimum, float maximum, float defaultValue)
	: FloatValue(minimum, maximum), defaultValue(defaultValue)
	{
	}
	FloatDefValue(const FloatDefValue& other) = default;

	CmObject* clone() const override { return new FloatDefValue(*this); }
	bool getDefaultFloat(float& out) override
	{
		out = defaultValue;
		return true;
	}
	bool setDefaultFloat(float newDefault) override
	{
		defaultValue = newDefault;
		return true;
	}

protected:
	float defaultValue = 0.f;
};

class FloatTransformValue : public FloatDefValue, public IValueTransformTarget
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::FloatTransformValue", FloatDefValue)

	FloatTransformValue() = default;
	~FloatTransformValue() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FloatDefValue::addRef(); }
	uint32 release() override { return FloatDefValue::release(); }

	// A new transform value on the same transform, in the default state otherwise.
	CmObject* clone() const override;
	float getNormalized() override;
	void setNormalized(float normalized) override;

	// The range is renewed from the transform's plain values of 0 and 1.
	void setTransform(IValueTransform* newTransform) override;
	IValueTransform* getTransform() override { return transform; }

protected:
	IValueTransform* transform = nullptr;
};

} // namespace Binding

} // namespace Quillmark
