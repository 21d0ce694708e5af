// Filtering a column tree context of 20,000 rows (200 parents of 99 children, two texts each)
// by a search text, against a plain loop that runs the same case-folded substring test over the
// same strings with the C library's mapping and stores a visible flag per row.

#include "gui/lists/tree/ColumnTreeContext.h"

#include <benchmark/benchmark.h>

#include <clocale>
#include <locale.h>
#include <string>
#include <vector>
#include <wctype.h>

using namespace Quillmark;

namespace {

constexpr int kParents = 200;
constexpr int kChildren = 99;
// The capital Ö meets a small ö in the rows, so nothing matches without case folding. "öffnen 104"
// matches, "öffnen 5" does not.
const std::u16string kFilter = u"\u00d6ffnen 1";

std::u16string numbered(const char16* stem, int number)
{
	std::u16string text(stem);
	for(char c : std::to_string(number))
		text.push_back(char16(c));
	return text;
}

// The list is flat: each parent is followed directly by its 99 children at depth 1. Child 4 of
// parent 3 takes stem (3 + 4) % 5 = 2 and number 304, giving "Schließen 304". Numbers stay unique
// because c is below 100.
std::vector<TreeView::ColumnCellData> makeRows()
{
	std::vector<TreeView::ColumnCellData> rows;
	rows.reserve(kParents * (kChildren + 1));
	const char16* stems[] = {u"\u00f6ffnen ", u"Sichern ", u"Schlie\u00dfen ", u"Datei ", u"ZOOM "};
	for(int p = 0; p < kParents; p++)
	{
		TreeView::ColumnCellData parent;
		parent.texts = {{numbered(u"Kategorie ", p), u""}, {u"", u""}};
		parent.hasChildren = true;
		rows.push_back(parent);
		for(int c = 0; c < kChildren; c++)
		{
			TreeView::ColumnCellData child;
			child.depth = 1;
			child.texts = {{numbered(stems[(p + c) % 5], p * 100 + c), u"tip"}, {numbered(u"Cmd+", c), u""}};
			rows.push_back(child);
		}
	}
	return rows;
}

// The rows are made and set once, outside the timing; each round applies the same filter to the
// same context again.
void treeApplyFilter(benchmark::State& state)
{
	auto context = Core::ReferencePtr<TreeView::ColumnTreeContext>::adopt(new TreeView::ColumnTreeContext);
	context->setCells(makeRows());
	for(auto _ : state)
	{
		context->applyFilter(kFilter.c_str(), int64(kFilter.size()));
		benchmark::DoNotOptimize(context->getCells().data());
	}
	state.counters["visible"] = context->countVisibleRows();
	state.SetItemsProcessed(state.iterations() * kParents * (kChildren + 1));
}
BENCHMARK(treeApplyFilter)->Unit(benchmark::kMicrosecond);

// Folds only the text, so the needle must already be in lower case. The comparison goes unit by
// unit, and an empty needle matches any text.
bool plainContains(const std::u16string& text, const std::u16string& needle, locale_t locale)
{
	if(text.size() < needle.size())
		return false;
	for(size_t start = 0; start + needle.size() <= text.size(); start++)
	{
		size_t i = 0;
		while(i < needle.size() && char16(towlower_l(wint_t(text[start + i]), locale)) == needle[i])
			i++;
		if(i == needle.size())
			return true;
	}
	return false;
}

void plainFilterLoop(benchmark::State& state)
{
	const std::vector<TreeView::ColumnCellData> rows = makeRows();
	// Only the first string of each column is searched; the second, such as "tip", is left out.
	std::vector<std::pair<std::u16string, std::u16string>> texts;
	for(const TreeView::ColumnCellData& row : rows)
		texts.push_back({row.texts[0].first, row.texts[1].first});
	// Passed explicitly to each mapping call, so the process's global locale stays as it is.
	locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(0));
	std::vector<char> visible(texts.size());
	for(auto _ : state)
	{
		// Folded anew in each round, so that the timed part covers a whole filter call.
		std::u16string needle = kFilter;
		for(char16& unit : needle)
			unit = char16(towlower_l(wint_t(unit), locale));
		// The second text is tested only if the first does not match. Each flag stands for its own
		// row: a matching child does not make its parent visible here.
		for(size_t i = 0; i < texts.size(); i++)
			visible[i] = plainContains(texts[i].first, needle, locale) || plainContains(texts[i].second, needle, locale);
		benchmark::DoNotOptimize(visible.data());
	}
	freelocale(locale);
	state.SetItemsProcessed(state.iterations() * int64(texts.size()));
}
BENCHMARK(plainFilterLoop)->Unit(benchmark::kMicrosecond);

} // namespace
