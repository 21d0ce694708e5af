#pragma once
// A pen's line style: solid, dotted, or a custom dash record that the style owns.

#include "platform/flatcanvas/DashPattern.h"

#include <memory>

namespace Quillmark::GTK {

class LineStyle
{
public:
	enum Kind : int32
	{
		kSolid = 0,
		kDotted = 1,
		kCustom = 2
	};

	LineStyle(int32 kind = kSolid) : kind(kind) {}
	LineStyle(const LineStyle& other) : kind(other.kind) { copyPattern(other); }
	LineStyle& operator=(const LineStyle& other);
	LineStyle(LineStyle&&) noexcept = default;
	LineStyle& operator=(LineStyle&&) noexcept = default;

	int32 getKind() const { return kind; }
	void setKind(int32 value) { kind = value; }
	// Makes the style custom with a copy of the record.
	void setCustom(const DashPattern& record);
	// The custom record, or the solid record when there is none.
	const DashPattern& getPattern() const { return pattern ? *pattern : DashPattern::solid(); }
	bool hasPattern() const { return pattern != nullptr; }
	void clearPattern() { pattern.reset(); }
	// The record a draw device gets: dotted for kind 1, the custom record (or solid) for kind
	// 2, solid for every other kind.
	const DashPattern& getDrawPattern() const;

	// Kinds equal, and neither has a record or both records are equal.
	bool operator==(const LineStyle& other) const;
	bool operator!=(const LineStyle& other) const { return !(*this == other); }

private:
	void copyPattern(const LineStyle& other);

	int32 kind;
	std::unique_ptr<DashPattern> pattern;
};

} // namespace Quillmark::GTK
