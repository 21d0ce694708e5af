#pragma once
// The interface of a media attribute set: named values (tagged values in and out) with a word
// of entry flags each. Results are 0 for success and 1 for failure; names are 8-bit texts.

#include "base/FUnknown.h"
#include "base/FVariant.h"

namespace Quillmark::QuMedia {

class IAttributes : public FUnknown
{
public:
	SW_INTERFACE_IID(0x254502B4, 0xEBEB4C39, 0xA9CA4BE3, 0x8E37338E)

	// Whether a live entry (not a removed marker) of that name exists.
	virtual bool has(const char8* name) = 0;
	// Fills the value holder (releasing what it owned) from a live entry; texts are lent and
	// valid while the entry is unchanged, objects come with a reference and the owner bit.
	virtual tresult get(const char8* name, FVariant& value) = 0;
	// Always 0; an empty value removes the name unless the set keeps empty values.
	virtual tresult set(const char8* name, const FVariant& value, uint32 flags) = 0;
	// 0 when an entry of that name existed, removed markers included.
	virtual tresult remove(const char8* name) = 0;
	// Entries including removed markers.
	virtual int32 count() = 0;
	virtual const char8* getIDAt(int32 index) = 0;
	// The entry's name and flags; with a value holder, null when its value cannot be given.
	virtual const char8* getAt(int32 index, uint32& flags, FVariant* value) = 0;
	virtual tresult getFlags(const char8* name, uint32& flags) = 0;
	virtual tresult setFlags(const char8* name, uint32 flags) = 0;

protected:
	~IAttributes() = default;
};

} // namespace Quillmark::QuMedia
