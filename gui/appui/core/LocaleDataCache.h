#pragma once
// Reads the layout defaults of the "locale" elements that enclose a skin node.

namespace Quillmark {

class FTagNode;

namespace AppUI {
struct LocaleData;
}

class LocaleDataCache
{
public:
	// Fills the fields whose flag is still clear from the enclosing "locale" nodes, nearest first,
	// each level only what is still missing. Unit values are rounded up to quarter units. True
	// when any "locale" node encloses the node.
	static bool findLocaleData(const FTagNode* node, AppUI::LocaleData& data);
};

} // namespace Quillmark
