#pragma once
// A path held as one UTF-8 text with "/" separators.

#include "core/String.h"
#include "core/StringView.h"

#include <utility>

namespace Quillmark::Core {

class Path
{
public:
	Path() = default;
	explicit Path(StringView text) : pathText(text.view()) {}
	explicit Path(String text) : pathText(std::move(text)) {}

	const String& text() const { return pathText; }
	void setText(StringView text) { pathText.assign(text.view()); }

	bool operator==(const Path& other) const { return pathText == other.pathText; }
	bool operator!=(const Path& other) const { return pathText != other.pathText; }
	bool operator<(const Path& other) const { return pathText < other.pathText; }

private:
	String pathText;
};

} // namespace Quillmark::Core
