/*
 * Reads a table of folders and floors out of a text document and holds the quoted includes of a
 * source tree against it. readTable fills rows and must run before checkTree, since folderOf,
 * which places both the including file and the included name, knows only the folders in rows.
 * checkTree gathers the source files and passes them to checkFile, which sorts their includes into
 * arrows, exceptionArrows and failures. checkCircles then searches those arrows for folders that
 * reach each other. Failures pile up across these steps; circles that need an exception become
 * notes instead.
 */
#include "tools/LayerCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace Quillmark::Tools {

namespace LayerCheckDetail {

// Compared with the whole trimmed line, so a changed word or a different spacing between the bars
// means that no table is found.
const std::string kHeader = "| floor | folder | may include | exceptions | what it holds |";

// Drops a carriage return at the end too, so that a document with CRLF line ends gives the same
// cells.
std::string trim(const std::string& text)
{
	const size_t first = text.find_first_not_of(" \t");
	if(first == std::string::npos)
		return {};
	return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// An empty result means that the line is no table row, which is how readTable finds the table's
// end. The outer bars go first, or the split would begin with an empty cell: "| 1 | `base` |"
// gives "1" and "`base`".
std::vector<std::string> splitCells(const std::string& line)
{
	std::vector<std::string> cells;
	std::string text = trim(line);
	if(text.size() < 2 || text.front() != '|' || text.back() != '|')
		return cells;
	std::stringstream stream(text.substr(1, text.size() - 2));
	std::string cell;
	while(std::getline(stream, cell, '|'))
		cells.push_back(trim(cell));
	return cells;
}

// The `quoted` names of a cell.
std::vector<std::string> quotedNames(const std::string& cell)
{
	std::vector<std::string> names;
	size_t start = 0;
	while((start = cell.find('`', start)) != std::string::npos)
	{
		const size_t end = cell.find('`', start + 1);
		// An opening quote without a partner ends the search; the names found before it stay.
		if(end == std::string::npos)
			break;
		names.push_back(cell.substr(start + 1, end - start - 1));
		start = end + 1;
	}
	return names;
}

// A name whose last piece has a dot is a header; the others are folders.
bool isHeader(const std::string& token)
{
	// Looks for the dot from the last slash on, so a dot in a parent folder does not count:
	// "base/Types.h" is a header, "lib.d/core" a folder.
	const size_t slash = token.rfind('/');
	return token.find('.', slash == std::string::npos ? 0 : slash) != std::string::npos;
}

bool isSourceFile(const std::filesystem::path& path)
{
	static const std::set<std::string> extensions = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"};
	return extensions.count(path.extension().string()) != 0;
}

// Top-level folders that hold no layer code; tests/ folders are skipped at every depth.
bool isSkippedFolder(const std::string& name, bool topLevel)
{
	if(name == "tests" || name.empty() || name.front() == '.')
		return true;
	return topLevel && (name == "bench" || name == "fuzz" || name == "build" || name == "docs" || name == "cmake" ||
	                    name == "scripts");
}

// The name of a line's #include "…", or empty.
std::string quotedInclude(const std::string& line)
{
	// Works on the single line: blanks may stand on either side of the #, and an include in angle
	// brackets gives an empty name, which checkFile passes over.
	size_t at = line.find_first_not_of(" \t");
	if(at == std::string::npos || line[at] != '#')
		return {};
	at = line.find_first_not_of(" \t", at + 1);
	if(at == std::string::npos || line.compare(at, 7, "include") != 0)
		return {};
	at = line.find_first_not_of(" \t", at + 7);
	if(at == std::string::npos || line[at] != '"')
		return {};
	const size_t end = line.find('"', at + 1);
	return end == std::string::npos ? std::string() : line.substr(at + 1, end - at - 1);
}

std::string join(const std::vector<std::string>& names)
{
	std::string text;
	for(const std::string& name : names)
		text += (text.empty() ? "" : ", ") + name;
	return text;
}

} // namespace LayerCheckDetail

// True only if a table was found, its rows are well formed and failures is empty. Rows start
// afresh with each call but failures do not, so one left from before also makes the result false.
bool LayerCheck::readTable(const std::filesystem::path& document)
{
	using namespace LayerCheckDetail;
	rows.clear();
	const std::string name = document.string();
	std::ifstream input(document);
	if(!input)
	{
		failures.push_back(name + ": cannot be read");
		return false;
	}
	std::string line;
	int number = 0;
	bool inTable = false;
	bool found = false;
	bool valid = true;
	while(std::getline(input, line))
	{
		number++;
		if(!inTable)
		{
			if(trim(line) == kHeader)
				inTable = found = true;
			continue;
		}
		const std::vector<std::string> cells = splitCells(line);
		if(cells.empty())
			break;
		// The line under the header.
		if(cells[0].find('-') != std::string::npos && cells[0].find_first_not_of("-: ") == std::string::npos)
			continue;
		const std::string where = name + ":" + std::to_string(number) + ": ";
		// With another number of cells there may be no cells[1] to read, so the list stays empty
		// and the row is refused below.
		const std::vector<std::string> folder = cells.size() == 5 ? quotedNames(cells[1]) : std::vector<std::string>{};
		// Digits only and at most four of them: std::stoi can then neither throw nor return a
		// negative floor.
		if(cells.size() != 5 || folder.size() != 1 || cells[0].empty() || cells[0].size() > 4 ||
		   cells[0].find_first_not_of("0123456789") != std::string::npos)
		{
			failures.push_back(where + "a row needs a floor number (0 to 9999), one `folder` and five cells");
			valid = false;
			continue;
		}
		// The first row for a folder stays in force; the second is reported and dropped.
		if(rows.count(folder[0]))
		{
			failures.push_back(where + "a second row for " + folder[0]);
			valid = false;
			continue;
		}
		Row row;
		row.floor = std::stoi(cells[0]);
		row.line = number;
		row.mayInclude = quotedNames(cells[2]);
		// Matches the bare word between blanks, commas or the cell's ends: "below, `base`" sets
		// it, while a quoted `below` is a folder's name.
		row.below = std::regex_search(cells[2], std::regex("(^|[ ,])below([ ,]|$)"));
		row.exceptions = quotedNames(cells[3]);
		rows[folder[0]] = row;
	}
	if(!found)
	{
		failures.push_back(name + ": no layer table (a line \"" + kHeader + "\")");
		return false;
	}
	// Waits for the last row, because a row may name a folder that is listed further down.
	checkTable(name);
	return valid && failures.empty();
}

void LayerCheck::checkTable(const std::string& document)
{
	for(const auto& [folder, row] : rows)
	{
		const std::string where = document + ":" + std::to_string(row.line) + ": ";
		for(const std::string& token : row.mayInclude)
		{
			// The floor must be strictly lower. A name covering several rows counts with its
			// highest: from floor 3, a tree with rows on floors 1 and 3 is refused. Exceptions,
			// below, need a row but may lie on any floor.
			if(rowsCoveredBy(token).empty())
				failures.push_back(where + folder + " may include " + token + ", which has no row");
			else if(floorOf(token) >= row.floor)
				failures.push_back(where + folder + " (floor " + std::to_string(row.floor) + ") may include only lower floors, not " +
				                   token + " (floor " + std::to_string(floorOf(token)) +
				                   "); an include against the floors belongs among the exceptions, with its reason");
		}
		for(const std::string& token : row.exceptions)
			if(rowsCoveredBy(token).empty())
				failures.push_back(where + "the exception " + token + " of " + folder + " has no row");
	}
}

bool LayerCheck::matches(const std::string& token, const std::string& target, const std::string& targetFolder)
{
	if(LayerCheckDetail::isHeader(token))
		return target == token;
	if(token.size() > 2 && token.compare(token.size() - 2, 2, "/*") == 0)
	{
		const std::string tree = token.substr(0, token.size() - 2);
		return targetFolder == tree || targetFolder.rfind(tree + "/", 0) == 0;
	}
	return targetFolder == token;
}

std::vector<std::string> LayerCheck::rowsCoveredBy(const std::string& token) const
{
	if(LayerCheckDetail::isHeader(token))
	{
		const std::string folder = folderOf(token);
		return folder.empty() ? std::vector<std::string>{} : std::vector<std::string>{folder};
	}
	std::vector<std::string> covered;
	for(const auto& [folder, row] : rows)
		if(matches(token, {}, folder))
			covered.push_back(folder);
	return covered;
}

// The highest floor among the rows the name covers.
int LayerCheck::floorOf(const std::string& token) const
{
	// Stays -1 when no row is covered; checkTable rules that case out before it compares.
	int floor = -1;
	for(const std::string& folder : rowsCoveredBy(token))
		floor = std::max(floor, rows.at(folder).floor);
	return floor;
}

// The longest matching row wins. With rows "files" and "files/io", "files/io/deep/A.h" belongs to
// "files/io", but "files/net/B.h" gets an empty result, since "files" has a sub-folder with its
// own row.
std::string LayerCheck::folderOf(const std::string& relativePath) const
{
	const std::string folder = std::filesystem::path(relativePath).parent_path().generic_string();
	std::string best;
	for(const auto& [name, row] : rows)
		if((folder == name || folder.rfind(name + "/", 0) == 0) && name.size() > best.size())
			best = name;
	if(best.empty() || best == folder)
		return best;
	// A sub-folder without a row of its own belongs to its parent's row only when the parent's
	// other sub-folders have none either.
	for(const auto& [name, row] : rows)
		if(name.rfind(best + "/", 0) == 0)
			return {};
	return best;
}

std::string LayerCheck::describe(const std::string& folder, const Row& row) const
{
	std::vector<std::string> allowed = row.mayInclude;
	if(row.below)
		allowed.insert(allowed.begin(), "every folder below floor " + std::to_string(row.floor));
	std::string text = folder + " (floor " + std::to_string(row.floor) + ") may include " +
	                   (allowed.empty() ? std::string("no other folder") : LayerCheckDetail::join(allowed));
	if(!row.exceptions.empty())
		text += "; exceptions " + LayerCheckDetail::join(row.exceptions);
	return text;
}

void LayerCheck::checkFile(const std::filesystem::path& root, const std::string& relativePath)
{
	std::ifstream input(root / relativePath);
	std::string line;
	int number = 0;
	const std::string source = folderOf(relativePath);
	while(std::getline(input, line))
	{
		number++;
		const std::string target = LayerCheckDetail::quotedInclude(line);
		if(target.empty())
			continue;
		// A name without a folder is the including file's neighbour.
		if(target.find('/') == std::string::npos)
			continue;
		const std::string where = relativePath + ":" + std::to_string(number) + ": \"" + target + "\": ";
		if(source.empty())
		{
			failures.push_back(where + "the folder " + std::filesystem::path(relativePath).parent_path().generic_string() +
			                   " has no row in the table");
			// One report is enough: the other includes of this file would fail for the same
			// reason.
			return;
		}
		const std::string targetFolder = folderOf(target);
		if(targetFolder.empty())
		{
			failures.push_back(where + "the folder " + std::filesystem::path(target).parent_path().generic_string() +
			                   " has no row in the table");
			continue;
		}
		// Includes within one row need no permission and leave no arrow, so a folder never points
		// at itself.
		if(targetFolder == source)
			continue;
		const Row& row = rows.at(source);
		auto matching = [&](const std::vector<std::string>& tokens) {
			return std::any_of(tokens.begin(), tokens.end(),
			                   [&](const std::string& token) { return matches(token, target, targetFolder); });
		};
		// Asked before the ordinary rules: an include that both would allow counts as an
		// exception, and a circle through it is noted rather than failed.
		if(matching(row.exceptions))
		{
			exceptionArrows[source].insert(targetFolder);
			continue;
		}
		if(matching(row.mayInclude) || (row.below && rows.at(targetFolder).floor < row.floor))
		{
			arrows[source].insert(targetFolder);
			continue;
		}
		failures.push_back(where + "breaks the rule " + describe(source, row) + "; " + targetFolder + " lies on floor " +
		                   std::to_string(rows.at(targetFolder).floor));
		// The forbidden include still leaves its arrow, so that a circle it closes is reported as
		// well.
		arrows[source].insert(targetFolder);
	}
}

void LayerCheck::checkTree(const std::filesystem::path& root)
{
	using namespace LayerCheckDetail;
	std::vector<std::string> files;
	std::error_code error;
	for(auto it = std::filesystem::recursive_directory_iterator(root, error);
	    !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
	{
		const std::string name = it->path().filename().string();
		if(it->is_directory() && isSkippedFolder(name, it.depth() == 0))
		{
			// Without this the walk would still descend into the skipped folder.
			it.disable_recursion_pending();
			continue;
		}
		if(it->is_regular_file() && isSourceFile(it->path()))
			files.push_back(std::filesystem::relative(it->path(), root).generic_string());
	}
	if(error)
		failures.push_back(root.string() + ": " + error.message());
	// Directory order is unspecified; sorting keeps the order of the failures the same from run to
	// run.
	std::sort(files.begin(), files.end());
	for(const std::string& file : files)
		checkFile(root, file);
	// Needs the arrows of all files, so it comes last.
	checkCircles();
}

void LayerCheck::checkCircles()
{
	// Strongly connected folders (Tarjan), once over the arrows the rules allow and once with
	// the exceptions' arrows as well.
	auto components = [](const std::map<std::string, std::set<std::string>>& graph) {
		// The index is the order of first visit; low is the smallest index known to be reachable
		// among the folders still on the stack.
		std::map<std::string, int> index;
		std::map<std::string, int> low;
		std::vector<std::string> stack;
		std::set<std::string> onStack;
		std::vector<std::vector<std::string>> found;
		int counter = 0;
		std::function<void(const std::string&)> visit = [&](const std::string& node) {
			index[node] = low[node] = counter++;
			stack.push_back(node);
			onStack.insert(node);
			if(auto edges = graph.find(node); edges != graph.end())
				for(const std::string& next : edges->second)
				{
					if(!index.count(next))
					{
						visit(next);
						low[node] = std::min(low[node], low[next]);
					}
					else if(onStack.count(next))
						low[node] = std::min(low[node], index[next]);
				}
			// Only the first visited folder of a component keeps low equal to index. For a to b to
			// c and back to a, the indexes are 0, 1 and 2, c and b end with low 0, and a then pops
			// all three.
			if(low[node] != index[node])
				return;
			std::vector<std::string> members;
			std::string member;
			do
			{
				member = stack.back();
				stack.pop_back();
				onStack.erase(member);
				members.push_back(member);
			} while(member != node);
			// A component of one folder is no circle.
			if(members.size() > 1)
			{
				std::sort(members.begin(), members.end());
				found.push_back(members);
			}
		};
		for(const auto& [node, edges] : graph)
			if(!index.count(node))
				visit(node);
		std::sort(found.begin(), found.end());
		return found;
	};
	std::set<std::string> failing;
	for(const std::vector<std::string>& circle : components(arrows))
	{
		failures.push_back("include circle between the folders " + LayerCheckDetail::join(circle));
		failing.insert(circle.begin(), circle.end());
	}
	std::map<std::string, std::set<std::string>> all = arrows;
	for(const auto& [source, targets] : exceptionArrows)
		all[source].insert(targets.begin(), targets.end());
	// Added arrows can only enlarge a circle, so one that already failed turns up here again;
	// circles sharing a folder with it are left out of the notes.
	for(const std::vector<std::string>& circle : components(all))
		if(std::none_of(circle.begin(), circle.end(), [&](const std::string& folder) { return failing.count(folder) != 0; }))
			notes.push_back("circle through documented exceptions between the folders " + LayerCheckDetail::join(circle));
}

} // namespace Quillmark::Tools
