#pragma once
// The property bag of a control node: its "property" children gathered once, when the control is
// built, into plain properties, extended properties (whose "extra" text is kept) and tips, each
// found by the hash of its name. Names themselves are not kept; a name may occur more than once
// and look-ups find the first.

#include "base/Types.h"
#include "core/IReference.h"

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmark {

class FTagNode;

namespace AppUI {

// FNV-1a 64 over the name's bytes, each sign-extended before the XOR: the offset basis for an
// empty name, 0 for null.
uint64 hashPropertyName(const char8* name);

// The extended names read by others through their hashes; the bag and its readers share them.
inline constexpr uint64 kStringColorPropertyHash = 0x23a019dd4ae42884ull; // title and value texts
inline constexpr uint64 kWidgetColorPropertyHash = 0x4ca8a161b76cfd12ull; // widgets
inline constexpr uint64 kSwitchColorPropertyHash = 0x03c042ac1263773bull; // switch gadgets
inline constexpr uint64 kSymbolColorPropertyHash = 0x5dee2be6bece1967ull; // symbols

struct PropertyEntry
{
	uint64 nameHash = 0;
	std::string value;
	// Only extended properties carry one.
	std::string extra;
};

struct TipEntry
{
	uint64 nameHash = 0;
	// The "title", translated.
	std::u16string text;
};

class IProperties : public Core::IReference
{
public:
	// The first plain property's value; empty when none.
	virtual std::string_view findValue(const char8* name) const = 0;
	virtual std::string_view findExtendedValue(const char8* name) const = 0;
	virtual std::string_view findValueByHash(uint64 nameHash) const = 0;
	virtual std::string_view findExtendedValueByHash(uint64 nameHash) const = 0;
	virtual bool hasValues() const = 0;
	virtual bool hasExtendedValues() const = 0;
	virtual const std::vector<PropertyEntry>& getValues() const = 0;
	virtual const std::vector<PropertyEntry>& getExtendedValues() const = 0;
	virtual bool hasTips() const = 0;
	virtual uint32 countTips() const = 0;
	// "Error" for an index at or beyond the count.
	virtual std::u16string_view getTip(uint32 index) const = 0;
	virtual const std::vector<TipEntry>& getTips() const = 0;
};

class Properties : public Core::ReferenceImpl<IProperties, std::atomic<int>>
{
public:
	// A new bag of the node's "property" children, one reference for the caller.
	static Properties* create(const FTagNode& node);

	std::string_view findValue(const char8* name) const override;
	std::string_view findExtendedValue(const char8* name) const override;
	std::string_view findValueByHash(uint64 nameHash) const override;
	std::string_view findExtendedValueByHash(uint64 nameHash) const override;
	bool hasValues() const override { return !values.empty(); }
	bool hasExtendedValues() const override { return !extendedValues.empty(); }
	const std::vector<PropertyEntry>& getValues() const override { return values; }
	const std::vector<PropertyEntry>& getExtendedValues() const override { return extendedValues; }
	bool hasTips() const override { return !tips.empty(); }
	uint32 countTips() const override { return static_cast<uint32>(tips.size()); }
	std::u16string_view getTip(uint32 index) const override;
	const std::vector<TipEntry>& getTips() const override { return tips; }

	bool isEmpty() const { return values.empty() && extendedValues.empty() && tips.empty(); }

private:
	explicit Properties(const FTagNode& node);

	// Destroyed in reverse: tips, extended, plain.
	std::vector<PropertyEntry> values;
	std::vector<PropertyEntry> extendedValues;
	std::vector<TipEntry> tips;
};

} // namespace AppUI
} // namespace Quillmark
