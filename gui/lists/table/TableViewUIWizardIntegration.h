#pragma once
// The skin elements of tables: "table-view" builds a skin-built table for the controller the
// view is made for, from a template of column definitions and a template of one row;
// "table-view-column-header" is the empty view a column definition's header cell shows.

#include "base/Types.h"

#include <optional>
#include <string>

namespace Quillmark {
class UView;
namespace AppUI {
class CreatorParams;
}
} // namespace Quillmark

namespace Quillmark::TableView {

// Registers both elements with the creator registry; once, at start-up.
void installUIWizardIntegration();
// The table (its colour scene area), one reference for the caller, or null.
UView* createWizardTableView(const AppUI::CreatorParams& params);
UView* createColumnHeaderView(const AppUI::CreatorParams& params);

// Skin text readers of the element, exposed for their tests.
// A four-character text packs big-endian with its first byte sign-extended; anything else reads
// its leading decimal digits (0 without any).
uint64 parseColumnId(const char8* text);
// A width or height in units of 25 pixels; absent for a text that is empty or not a number,
// and for values that are not finite, below 0 or above 10,000 units.
std::optional<double> parseUnitLength(const char8* text);
// A keyword list of the table element: the values of the recognised keywords, or-ed; absent
// when the first word is unknown.
std::optional<int32> parseTableKeywords(const char8* text, const std::pair<const char8*, int32>* table, int32 count);

} // namespace Quillmark::TableView
