#pragma once
// The check of the layer table: every `#include "…"` of the sources and headers outside tests/,
// bench/ and fuzz/ is mapped to the folders of the including and the included file, and each
// arrow between two folders must be one the table of docs/ARCHITECTURE.md allows. Circles
// between folders fail too, unless they close through an exception the table documents.
//
// The table has the columns floor, folder, may include, exceptions and what the folder holds.
// "may include" lists folders (`core`), folder trees (`gui/*`) and single headers
// (`base/Types.h`), all on lower floors, and the word below for every folder on a lower floor;
// "exceptions" lists what a folder may include against the floors, each with its reason in the
// document. A file belongs to the row of the longest folder that holds it; a folder whose
// sub-folders have rows of their own holds only the files directly in it.

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Quillmark::Tools {

class LayerCheck
{
public:
	// Reads the table; false when the document cannot be read or holds no valid table (the
	// reasons are among the failures).
	bool readTable(const std::filesystem::path& document);
	// Checks every source and header under the root against the table read before.
	void checkTree(const std::filesystem::path& root);

	// One line each: "file:line: …" for includes, the document's line for table faults.
	const std::vector<std::string>& getFailures() const { return failures; }
	// Circles that close only through documented exceptions.
	const std::vector<std::string>& getNotes() const { return notes; }
	bool passed() const { return failures.empty(); }

	// The row folder that holds a file at the path relative to the root; empty for none.
	std::string folderOf(const std::string& relativePath) const;

private:
	struct Row
	{
		int floor = 0;
		int line = 0;
		bool below = false;
		std::vector<std::string> mayInclude;
		std::vector<std::string> exceptions;
	};

	static bool matches(const std::string& token, const std::string& target, const std::string& targetFolder);
	std::vector<std::string> rowsCoveredBy(const std::string& token) const;
	int floorOf(const std::string& token) const;
	void checkTable(const std::string& document);
	void checkFile(const std::filesystem::path& root, const std::string& relativePath);
	std::string describe(const std::string& folder, const Row& row) const;
	void checkCircles();

	std::map<std::string, Row> rows;
	// Arrows between folders: the ones the floors allow, and those through exceptions.
	std::map<std::string, std::set<std::string>> arrows;
	std::map<std::string, std::set<std::string>> exceptionArrows;
	std::vector<std::string> failures;
	std::vector<std::string> notes;
};

} // namespace Quillmark::Tools
