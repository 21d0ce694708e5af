// The Key Commands dialog's command tree as the posted rebuild after bulk changes makes it, over
// 2,000 commands in 40 categories with a key each, against filling the same cells (texts, key
// texts, action icons) into a plain column tree context.

#include "gui/commands/GCommandManager.h"
#include "gui/commands/keycommandsdialog/GCommandEditTreeContext.h"
#include "gui/lists/tree/ColumnTreeContext.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// With index % 40 choosing the category, each one gets 50 commands, and the tree has 2,040 cells:
// 40 folders and 2,000 rows.
constexpr int kCategories = 40;
constexpr int kCommands = 2000;

std::u16string wide(const String& text)
{
	// toWideString changes the string it is called on, so the conversion works on a copy and the
	// caller's text stays as it was.
	String copy(text);
	copy.toWideString();
	return copy.text16();
}

void registerCommands()
{
	// Both benchmarks call this and read the same manager, so the static's initializer does the
	// registration just once, for whichever runs first and before its timed loop.
	static const bool done = [] {
		GCommandManager& manager = GCommandManager::instance();
		manager.removeAllCommands();
		for(int index = 0; index < kCommands; ++index)
		{
			const std::string category = "Category " + std::to_string(index % kCategories);
			const std::string name = "Command " + std::to_string(index);
			manager.addCommand(category.c_str(), name.c_str(), String(name.c_str()).text16());
			// Each command gets a character of its own, from 0x4E00 up to 0x4E00 + 1999, so no two
			// commands compete for one key.
			manager.assignKey(category.c_str(), name.c_str(), UKeyCode(char16(0x4E00 + index), 0, UKeyCode::kControl));
		}
		return true;
	}();
	benchmark::DoNotOptimize(done);
}

void rebuildCommandTree(benchmark::State& state)
{
	registerCommands();
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		// The tree is let go at the end of each pass, so the time covers releasing it as well as
		// building it. The plain side below does the same.
		auto tree = Core::ReferencePtr<GCommandEditTreeContext>::adopt(new GCommandEditTreeContext(&manager));
		benchmark::DoNotOptimize(tree->getCellCount());
	}
	state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(rebuildCommandTree)->Unit(benchmark::kMillisecond);

// The same rows, made from the manager's lists in their order, with the same texts and icons.
void fillColumnTreeContext(benchmark::State& state)
{
	registerCommands();
	GCommandManager& manager = GCommandManager::instance();
	for(auto _ : state)
	{
		std::vector<TreeView::ColumnCellData> cells;
		cells.reserve(kCommands + kCategories);
		// Ids run on through folders and rows in display order: the first folder is 0, its 50
		// commands are 1 to 50, and the next folder is 51.
		int32 id = 0;
		for(GCommandCategory* category : manager.getCategories())
		{
			TreeView::ColumnCellData folder;
			folder.id = id++;
			folder.hasChildren = true;
			const std::u16string title = wide(category->getTitle());
			folder.texts = {{title, title}};
			cells.push_back(std::move(folder));
			for(GCommand* command : category->getCommands())
			{
				std::vector<GKeyCommand*> keys;
				manager.collectKeys(command->getCategory().text8(), command->getName().text8(), keys);
				std::u16string keyText;
				// The separator goes in only before a second key. With the one key per command
				// registered here, the text is just that key's.
				for(GKeyCommand* keyCommand : keys)
					keyText += (keyText.empty() ? u"" : u"; ") + wide(keyCommand->getKey().makeDisplayString(true));
				TreeView::ColumnCellData row;
				row.id = id++;
				// The list is flat: a row belongs to the folder pushed before it, so the order of
				// the pushes matters as much as the depth.
				row.depth = 1;
				const std::u16string name = wide(command->getTitle());
				row.texts = {{name, name}, {keyText, keyText}};
				row.icons = {{"trashcanIcon", u"Remove Key Command"}, {"undoIcon", u"Reset Key Command"}};
				row.extras = {{1, u"Remove Key Command", 0}, {1, u"Reset Key Command", 0}};
				cells.push_back(std::move(row));
			}
		}
		auto tree = Core::ReferencePtr<TreeView::ColumnTreeContext>::adopt(new TreeView::ColumnTreeContext);
		tree->setCells(std::move(cells));
		tree->collapseAll();
		benchmark::DoNotOptimize(tree->getCellCount());
	}
	state.SetItemsProcessed(state.iterations() * kCommands);
}
BENCHMARK(fillColumnTreeContext)->Unit(benchmark::kMillisecond);

} // namespace
