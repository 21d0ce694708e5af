#pragma once
// An integer value whose text is chosen by a kind: sample rates, channel counts, bit depths,
// bit rates, byte sizes, points in time, durations or hexadecimal numbers.

#include "base/values/IntValue.h"

namespace Quillmark {

class UFormatedValue : public Binding::IntValue
{
public:
	SW_OBJECT_CLASS(UFormatedValue, Binding::IntValue)

	enum Kind : int32
	{
		kPlain = -1,
		kSampleRate = 0,
		kChannels = 1,
		kBitDepth = 2,
		kBitRate = 3,
		kSize = 4,
		kPointInTime = 5,
		kDuration = 6,
		kHexadecimal = 7
	};

	// A point in time takes the whole int32 range whatever range is given.
	UFormatedValue(int32 kind, int32 minimum, int32 maximum);
	UFormatedValue(const UFormatedValue& other) = default;

	CmObject* clone() const override { return new UFormatedValue(*this); }

	int32 getKind() const { return kind; }
	void toString(String& text) override;
	// A point in time reads its text back as a local date and time; every other kind reads
	// text as the integer value does.
	void fromString(const char16* text) override;

private:
	int32 kind;
};

} // namespace Quillmark
