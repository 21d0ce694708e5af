#pragma once
// The '|'-separated parameters of a control's "custom-draw" and "custom-data" attributes: each
// piece readable as its text, its first integer and its hash.

#include "base/Types.h"
#include "core/IReference.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark::AppUI {

class CreatorParams;

namespace Controls {

// Every list holds at least one entry. An index at or beyond the count answers the empty text,
// 0 and false.
class IParams : public Core::IReference
{
public:
	virtual bool hasEntries() const = 0;
	virtual int32 count() const = 0;
	virtual bool textEquals(uint32 index, std::string_view text) const = 0;
	virtual bool hashEquals(uint32 index, int32 hash) const = 0;
	virtual bool numberEquals(uint32 index, int64 number) const = 0;
	// Valid while the list lives.
	virtual std::string_view getText(uint32 index) const = 0;
	virtual int32 getHash(uint32 index) const = 0;
	virtual int64 getNumber(uint32 index) const = 0;
};

} // namespace Controls

namespace Custom {

struct ParamEntry
{
	// The first signed integer of the piece (held at the int64 ends), 0 when there is none.
	int64 number = 0;
	int32 hash = 0;
	// Untrimmed.
	std::string text;
};

// h = h * 64 + c modulo 0xabcd1234 in unsigned 32 bits, each byte sign-extended; 0 when empty.
int32 hashParamText(std::string_view text);

class Params : public Core::ReferenceImpl<Controls::IParams, std::atomic<int>>
{
public:
	explicit Params(std::string_view text);

	// The attribute of the node being built (empty when absent), one reference for the caller.
	static Params* fromAttribute(const CreatorParams& params, const char8* attributeName);
	// Split at every '|', empty pieces included.
	static std::vector<ParamEntry> parse(std::string_view text);

	bool hasEntries() const override { return !entries.empty(); }
	int32 count() const override { return static_cast<int32>(entries.size()); }
	bool textEquals(uint32 index, std::string_view text) const override;
	bool hashEquals(uint32 index, int32 hash) const override;
	bool numberEquals(uint32 index, int64 number) const override;
	std::string_view getText(uint32 index) const override;
	int32 getHash(uint32 index) const override;
	int64 getNumber(uint32 index) const override;

private:
	const ParamEntry* entry(uint32 index) const { return index < entries.size() ? &entries[index] : nullptr; }

	std::vector<ParamEntry> entries;
};

// True when the node being built has a non-empty attribute of that name.
bool hasCustomDraw(const CreatorParams& params);
bool hasCustomData(const CreatorParams& params);

} // namespace Custom
} // namespace Quillmark::AppUI
